// Strict checks of the service's replies, written as the game's readers take them apart:
// a ranking is LF-separated rows of exactly "name;avatar;score"; the mission of the day
// six ";" fields, the challenge five; the time "d-m-y#h:m:s". Each returns "" when the
// reply passes, else what is wrong.
#pragma once
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace replycheck {

// Keeps empty pieces and gives one more part than there are separators: "a;;b" becomes "a", "",
// "b", and an empty string becomes one empty part. The result is therefore never empty, which
// callers rely on when they use back() or the first part.
inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) { out.push_back(cur); cur.clear(); }
        else cur += c;
    }
    out.push_back(cur);
    return out;
}

// Takes no sign, space or empty text. Ten digits at most, so the value fits the long long that
// Ranking reads it into.
inline bool Digits(const std::string& s) { return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); }

// byScore: rows must be best first by score (the world and country rankings).
inline std::string Ranking(const std::string& body, size_t limit, bool byScore) {
    // The reply for an empty ranking passes whatever the limit.
    if (body == "null") return "";
    if (body.empty()) return "empty body (the service says \"null\" for none)";
    auto lines = Split(body, '\n');
    // "a;Null;5\n" splits into the row and an empty part, which is dropped here. Only one is
    // dropped, so a second line feed at the end is reported as an empty line.
    if (lines.back().empty()) lines.pop_back();  // a final line feed is allowed
    if (lines.size() > limit) return "more rows than the limit";
    // -1 means no row has been read yet; a score cannot be negative because Digits refuses a minus
    // sign.
    long long last = -1;
    for (const std::string& l : lines) {
        if (l.empty()) return "empty line between rows";
        const auto f = Split(l, ';');
        if (f.size() != 3) return "row '" + l + "' has " + std::to_string(f.size()) + " fields";
        if (f[0].empty()) return "empty name";
        // unsigned char matters: as signed values, the bytes of UTF-8 names from 0x80 up would be
        // negative and count as control characters.
        for (unsigned char c : f[0])
            if (c < 0x20 || c == 0x7F) return "control character in a name";
        if (f[1] != "Null" && f[1].rfind("http://", 0) != 0 && f[1].rfind("https://", 0) != 0) return "avatar '" + f[1] + "' is not a link";
        if (!Digits(f[2])) return "score '" + f[2] + "' is not a whole number";
        const long long s = std::stoll(f[2]);
        // Equal scores may follow each other; 100 followed by 200 is an error.
        if (byScore && last >= 0 && s > last) return "rows are not best first";
        last = s;
    }
    return "";
}

// Checks the shape only, so 2025-99-99 passes.
inline bool IsDay(const std::string& s) { return std::regex_match(s, std::regex(R"(\d{4}-\d{2}-\d{2})")); }

inline std::string Mission(const std::string& body) {
    const auto f = Split(body, ';');
    if (f.size() != 6) return "not six fields";
    if (!IsDay(f[0]) || f[1].empty()) return "fields 0 and 1 are the day and an id";
    // Comes before the conversions, since stoi throws on text that is not a number.
    for (int i = 2; i < 6; ++i)
        if (!Digits(f[i])) return "field " + std::to_string(i) + " is not a whole number";
    const int kind = std::stoi(f[2]), count = std::stoi(f[3]), reward = std::stoi(f[4]), amount = std::stoi(f[5]);
    // No test for negative values is needed here, because Digits has already ruled them out.
    if (kind > 5) return "item kind past the six the service uses";
    if (count < 1 || count > 30) return "count outside 1…30";
    if (reward > 4) return "reward code past 4";
    // For reward 0, 300 passes and 250 fails on the remainder.
    if (reward == 0 && (amount < 100 || amount > 5000 || amount % 100)) return "coins outside 100…5000 in hundreds";
    if (reward == 1 && (amount < 1 || amount > 10)) return "keys outside 1…10";
    if (reward >= 2 && (amount < 1 || amount > 5)) return "amount outside 1…5";
    return "";
}

inline std::string Challenge(const std::string& body) {
    const auto f = Split(body, ';');
    if (f.size() != 5) return "not five fields";
    if (!IsDay(f[0]) || f[1].empty()) return "fields 0 and 1 are the day and an id";
    if (!std::regex_match(f[2], std::regex("[A-Z]{3,8}"))) return "word is not 3–8 capitals";
    static const std::set<std::string> kRewards = {"coins", "keys", "hoverboards", "wings", "scorebooster"};
    if (!kRewards.count(f[3])) return "reward '" + f[3] + "' is not a word the game reads";
    const auto r = Split(f[4], ',');
    if (r.size() != 2 || !Digits(r[0]) || !Digits(r[1])) return "range is not min,max";
    const int lo = std::stoi(r[0]), hi = std::stoi(r[1]);
    if (hi < lo) return "max below min";
    // Since hi is at least lo by now, testing the lower bound on lo and the upper bound on hi
    // covers both. "coins" with 100,2000 passes; "keys" with 1,6 does not.
    if (f[3] == "coins" ? (lo < 100 || hi > 2000) : (lo < 1 || hi > 5)) return "range outside the agreed amounts";
    return "";
}

inline std::string Time(const std::string& body) {
    std::smatch m;
    // Day, month and clock parts may have one or two digits, so 3-2-2025#4:5:6 passes. The groups
    // point into `body`, which must outlive `m`.
    if (!std::regex_match(body, m, std::regex(R"((\d{1,2})-(\d{1,2})-(\d{4})#(\d{1,2}):(\d{1,2}):(\d{1,2}))"))) return "not d-m-y#h:m:s";
    const int d = std::stoi(m[1]), mo = std::stoi(m[2]), h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
    // Second 60 is let through, as a leap second has it. The year in group 3 is checked only for
    // its four digits.
    if (d < 1 || d > 31 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 60) return "a field is out of range";
    return "";
}

inline std::string WorldTime(const std::string& body) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the next test.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("datetime") || !j["datetime"].is_string()) return "no \"datetime\" text";
    // The offset must be exactly -05:00, in summer too; fractions of a second are optional.
    if (!std::regex_match(j["datetime"].get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?-05:00)")))
        return "datetime is not an EST date-time";
    return "";
}

inline std::string Coupon(const std::string& body) {
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return "not a JSON record";
    // From here on, the text returned is the name of the member that failed.
    if (!j.contains("coupon_code") || !j["coupon_code"].is_string()) return "coupon_code";
    // 10 passes; 10.5 and the text "10" do not.
    if (!j.contains("discount") || !j["discount"].is_number_integer()) return "discount";
    // The order matters: the value is taken as a string only after is_string has held, since get
    // would throw on another type.
    if (!j.contains("expiry_date") || !j["expiry_date"].is_string() || !std::regex_match(j["expiry_date"].get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2})")))
        return "expiry_date";
    return "";
}

}  // namespace replycheck
