/*
 * Converts between Unix seconds, local calendar fields and the saved text form. FromUnix and
 * ToUnix both use the system's time zone, and AddSeconds goes through them. Formatting does not
 * check its input; Parse does, through IsValid.
 */
#include "persistence/DateTimeText.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/Engine.h"

namespace zs::datetime {
DateTime FromUnix(int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C struct counts years from 1900 and months from 0; ToUnix takes the same offsets off
    // again.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime NowLocal() { return FromUnix(Engine::Get().clock().UnixTime()); }

int64_t ToUnix(const DateTime& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    // Minus one lets mktime work out whether daylight saving applies; 0 would read summer times as
    // standard time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Elapsed seconds are added, so 23:59:50 plus 20 normally rolls over to 00:00:10 the next day, and
// a daylight saving change shifts the clock reading.
DateTime AddSeconds(const DateTime& t, int64_t seconds) { return FromUnix(ToUnix(t) + seconds); }

bool IsValid(const DateTime& t) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

std::string Format(const DateTime& t) {
    std::string text;
    FormatInto(t, text);
    return text;
}

void FormatInto(const DateTime& t, std::string& out) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                                t.minute, t.second);
    // snprintf returns the length it wanted, which can exceed the buffer, so the count is clamped
    // to what was written.
    out.assign(buf, n > 0 ? std::min(static_cast<size_t>(n), sizeof buf - 1) : 0);
}

bool Parse(const std::string& text, DateTime& out) {
    // Exactly 19 characters, digits where the form has digits.
    static constexpr char kForm[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != sizeof kForm - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char f = kForm[i], c = text[i];
        if (f == 'd' ? (c < '0' || c > '9') : (c != f && !(f == 'T' && c == ' '))) return false;
    }
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const DateTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
    if (!IsValid(t)) return false;
    // Reached only after both checks, so a refused text leaves out unchanged.
    out = t;
    return true;
}
} // namespace zs::datetime
