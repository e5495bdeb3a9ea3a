/*
 * Turns the reply of a web time service into UTC seconds, with the device clock as the fallback.
 * GetNetworkTime starts a routine that sends the request, waits for it and hands the text to the
 * parser; whatever fails on the way ends in the same callback with the local time and false. The
 * parser computes the seconds itself, so the device's time zone has no part in the result.
 */
#include "online/NetworkTime.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Web.h"

namespace zs::online {
namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian), without the C library's zone.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last: January 1970 is month 10 of
    // 1969. For 1970-01-01 era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468
    // gives 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
}
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
} // namespace

std::optional<std::time_t> ParseNetworkDateTime(std::string_view replyJson) {
    const auto j = nlohmann::json::parse(replyJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("datetime");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    const std::string& s = it->get_ref<const std::string&>();
    int y, mo, d, h, mi, se;
    // The order matters: the length test stands before the first direct index, and Digits checks
    // its own bounds.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, se))
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Second 60 is let through for a leap second and simply counts into the next minute.
    if (y < 2000 || y > 2100 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 60)
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    size_t p = 19;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
    }
    long long offset = 0;
    if (p < s.size()) {
        if (s[p] == 'Z' && p + 1 == s.size()) {
        } else if ((s[p] == '+' || s[p] == '-') && s.size() == p + 6 && s[p + 3] == ':') {
            int oh, om;
            if (!Digits(s, p + 1, 2, oh) || !Digits(s, p + 4, 2, om) || oh > 14 || om > 59) return std::nullopt;
            // The offset is local minus UTC, hence subtracted below: 07:08:09-05:00 has offset
            // -18000 and becomes 12:08:09 UTC.
            offset = (oh * 3600LL + om * 60LL) * (s[p] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    const long long local =
        DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400LL + h * 3600LL + mi * 60LL + se;
    return static_cast<std::time_t>(local - offset);
}

std::string NetworkTimeUrl(const std::string& base) {
    // An empty base stays empty instead of becoming "/EST".
    if (base.empty()) return base;
    return base + (base.back() == '/' ? "" : "/") + "EST";
}

void NetworkTimeUtility::GetNetworkTime(std::function<void(std::time_t, bool)> done) {
    StartRoutine(Fetch(std::move(done)));
}

zs::Routine NetworkTimeUtility::Fetch(std::function<void(std::time_t, bool)> done) {
    std::shared_ptr<WebRequest> r = engine().web().Get(url);
    co_await WaitWeb(r); // the client's time-outs bound this wait
    std::optional<std::time_t> t;
    if (r->ok) t = ParseNetworkDateTime(r->text);
    if (done) done(t ? *t : localNow(), t.has_value());
}

} // namespace zs::online
