/*
 * Builds the leaderboard's form posts and reads its replies. Ranking text is split into lines of
 * name;avatar;score, names are stripped of tags and control characters, and lines that do not fit
 * are skipped rather than failing the whole reply. OpponentsAbove then picks from the parsed rows
 * those that beat a given score. The functions share no state, so each can be called on its own.
 */
#include "online/Leaderboard.h"

#include <charconv>
#include <cmath>

namespace zs::online {
namespace {
std::string OrNull(const std::string& s) { return s.empty() ? std::string("Null") : s; }

// A decimal score: digits with an optional sign and fraction, nothing else.
bool ParseScore(std::string_view s, double& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // from_chars stops at the first character it cannot use, so "12abc" is refused by p == end. It
    // also reads "inf" and "nan", which isfinite turns away.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is broken.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0x41 is 1, 0xC3 >> 5 = 6 is 2, 0xE2 >> 4 = 14 is
    // 3, 0xF0 >> 3 = 30 is 4. A continuation byte such as 0x80 gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // 0xC0 and 0xC1 could only encode characters that fit in one byte. 0xC0 0xBC, for instance,
    // would spell '<' in a form PlainName's tag test does not recognise.
    if (n == 2 && c < 0xC2) return 0; // overlong
    return n;
}
} // namespace

// The file names are appended directly, so base must end with its own slash.
LeaderboardLinks LeaderboardLinks::Under(const std::string& base) {
    return {base + "PostScoreBS.php", base + "GetScoreBS.php", base + "GetScoreCountryBS.php",
            base + "GetDataMultiplayerBS.php"};
}

FormFields PostScoreFields(const ScorePost& p) {
    FormFields f;
    FillPostScoreFields(p, f);
    return f;
}

void FillPostScoreFields(const ScorePost& p, FormFields& out) {
    // The size must equal the number of put calls below, because put writes by index without a
    // bounds check. Resizing instead of clearing lets a reused form keep its strings' storage.
    out.resize(9);
    size_t i = 0;
    auto put = [&](const char* name, std::string_view value) {
        out[i].first.assign(name);
        out[i].second.assign(value);
        ++i;
    };
    auto orNull = [](const std::string& s) { return s.empty() ? std::string_view("Null") : std::string_view(s); };
    char buf[24];
    // The view points into buf and lasts until the next call of number; put copies it before that.
    // 24 characters are enough, as the longest long long takes 20 with its sign.
    auto number = [&](long long v) {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return std::string_view(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    };
    put("table", kLeaderboardTable);
    put("idUser", p.idUser);
    put("name", p.name);
    put("avatar", orNull(p.avatar));
    // Rounds halves away from zero, so 12.5 is sent as 13. NaN and infinity have no usable llround
    // result and are sent as 0.
    put("score", std::isfinite(p.score) ? number(std::llround(p.score)) : std::string_view("0"));
    put("country", orNull(p.country));
    put("win", number(p.win));
    put("lose", number(p.lose));
    put("fail", number(p.fail));
}

FormFields CountryRankingFields(const std::string& country) {
    return {{"table", kLeaderboardTable}, {"limit", std::to_string(kRankingLimit)}, {"country", OrNull(country)}};
}

FormFields RankingFields() { return {{"table", kLeaderboardTable}, {"limit", std::to_string(kRankingLimit)}}; }

// An exact match: "Done" followed by a line break does not count.
bool IsPostAccepted(std::string_view reply) { return reply == "Done"; }

std::vector<RankRow> ParseRanking(std::string_view reply, int limit) {
    std::vector<RankRow> rows;
    if (reply.empty() || reply == "null") return rows;
    size_t start = 0;
    // After the last line start becomes size + 1, which ends the loop. A trailing line break just
    // yields one more empty line, which is skipped.
    while (start <= reply.size() && static_cast<int>(rows.size()) < limit) {
        size_t end = reply.find('\n', start);
        if (end == std::string_view::npos) end = reply.size();
        std::string_view line = reply.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string_view> f;
        size_t a = 0;
        for (;;) {
            size_t b = line.find(';', a);
            f.push_back(line.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
            if (b == std::string_view::npos) break;
            a = b + 1;
        }
        double score = 0;
        // A name containing ';' makes four fields, so its line is skipped.
        if (f.size() != 3 || !ParseScore(f[2], score)) continue;
        RankRow r;
        r.name = PlainName(f[0]);
        r.avatar = f[1].empty() ? std::string("Null") : std::string(f[1]);
        r.score = score;
        // Ranks count accepted rows: if the second of three lines is skipped, the third gets rank
        // 2.
        r.index = static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string PlainName(std::string_view raw, size_t maxBytes) {
    std::string out;
    bool inTag = false;
    for (size_t i = 0; i < raw.size();) {
        const size_t n = Utf8Length(raw, i);
        if (n == 0) { // a broken byte: dropped
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(raw[i]);
        // Covers the ASCII controls, DEL and U+0080 to U+009F, which UTF-8 writes as 0xC2 followed
        // by 0x80 to 0x9F.
        const bool control =
            c < 0x20 || c == 0x7f || (n == 2 && c == 0xC2 && static_cast<unsigned char>(raw[i + 1]) < 0xA0);
        // "<b>Hi</b>" becomes "Hi". An unclosed '<' drops the rest of the name, while a '>'
        // outside a tag is kept.
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag && !control) {
            // The limit is in bytes but cuts between characters: with 4 bytes allowed, three ASCII
            // letters and a two-byte one keep just the three.
            if (out.size() + n > maxBytes) break;
            out.append(raw.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    // Changes ASCII letters alone, so the bytes of multi-byte UTF-8 characters stay intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Opponents OpponentsAbove(const std::vector<RankRow>& rows, double best) {
    Opponents o;
    for (const RankRow& r : rows) {
        // Equal scores are left out: for a best of 100, rows of 150, 100 and 90 give one opponent.
        // The three lists are filled together and share an index, in row order.
        if (r.score <= best) continue;
        o.scores.push_back(static_cast<float>(r.score));
        o.names.push_back(r.name);
        o.avatars.push_back(r.avatar);
    }
    return o;
}

} // namespace zs::online
