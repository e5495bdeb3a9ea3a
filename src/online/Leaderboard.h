// The leaderboard service as the game speaks it: the form fields of the score post and the
// ranking requests, the exact acceptance reply, and the reading of a ranking reply into
// rows. Knows no page: the results page and the run panel build their views from the rows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Web.h"

namespace zs::online {

struct ScorePost {
    std::string idUser, name, avatar, country;
    double score = 0; // the best score; sent rounded
    int win = 0, lose = 0, fail = 0;
};

// Endpoints under the leaderboard server's base address.
struct LeaderboardLinks {
    std::string post, get, getCountry, getMultiplayer;
    static LeaderboardLinks Under(const std::string& base);
};

inline constexpr const char* kLeaderboardTable = "usePondrivel";
inline constexpr int kRankingLimit = 30;

// Fields in the order the server reads them; an empty avatar or country goes as "Null".
FormFields PostScoreFields(const ScorePost& p);
// The same fields written over `out`, reusing its room (the results page posts after every
// run and keeps one list).
void FillPostScoreFields(const ScorePost& p, FormFields& out);
FormFields CountryRankingFields(const std::string& country);
FormFields RankingFields(); // world and multiplayer
// Only the exact reply "Done" accepts a post ("Done\n" does not).
bool IsPostAccepted(std::string_view reply);

struct RankRow {
    std::string name;   // plain text: no markup, no control characters
    std::string avatar; // link, "Null" when none
    double score = 0;
    int index = 0; // 1, 2, 3 … without gaps
};

// Reads a ranking reply: rows by line feed, best first; a row of other than exactly three
// ";" fields or whose score is no number is skipped; at most `limit` rows. "null" and an
// empty reply give no rows.
std::vector<RankRow> ParseRanking(std::string_view reply, int limit = kRankingLimit);

// A display name as plain text: control characters, markup tags and broken UTF-8 removed,
// at most `maxBytes` bytes (cut at a character boundary).
std::string PlainName(std::string_view raw, size_t maxBytes = 48);
// Upper case of the ASCII letters only; every other byte (a multi-byte letter) stays.
std::string AsciiUpper(std::string_view s);

// The opponents still to beat for the run panel: the rows whose score is above the
// player's best, best first (so the last one is the next to beat).
struct Opponents {
    std::vector<float> scores;
    std::vector<std::string> names, avatars;
};
Opponents OpponentsAbove(const std::vector<RankRow>& rows, double best);

} // namespace zs::online
