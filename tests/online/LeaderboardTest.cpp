// What the leaderboard sends and how its replies are read: the post's fields in order, the
// exact acceptance text, rankings that break the format, names that carry markup or control
// characters, the opponents for the run panel, and the country code from language and
// geocoding.
#include <gtest/gtest.h>

#include <limits>

#include "online/CountryCode.h"
#include "online/Leaderboard.h"
#include "online/StoreLinks.h"

using namespace zs::online;

// Checks the texts exchanged with the leaderboard, geocoding and store links as pure functions,
// with no server or engine. A ScorePost becomes an ordered list of form fields, and the reply
// counts as accepted only on an exact match. Ranking text goes through ParseRanking, which drops
// malformed rows, cleans names and numbers what is left; OpponentsAbove then picks from those
// rows. Country codes and links follow the same pattern: a value that passes the checks, or a
// fallback of "Null" or nullopt.
TEST(Leaderboard, PostFieldsInOrderAndOnlyExactDoneAccepts) {
    ScorePost p;
    p.idUser = "dev-1";
    p.name = "Mia";
    // Goes out as "1235": the score is rounded to a whole number, not cut.
    p.score = 1234.6;
    const zs::FormFields f = PostScoreFields(p);
    // Comparing whole lists checks the order as well as the values. Avatar and country were not
    // set on the post, and go out as the word "Null".
    const zs::FormFields want = {
        {"table", "usePondrivel"}, {"idUser", "dev-1"}, {"name", "Mia"}, {"avatar", "Null"}, {"score", "1235"},
        {"country", "Null"},       {"win", "0"},        {"lose", "0"},   {"fail", "0"}};
    EXPECT_EQ(f, want);

    // Written over a list kept from a post before (longer values, more fields), each post
    // is exactly the fields of a fresh one.
    zs::FormFields kept(12, {"an old long field name", std::string(40, 'v')});
    // The kept list starts with 12 entries and a post needs 9, so filling it must also shrink it.
    ScorePost posts[3] = {p, p, p};
    posts[1].avatar = "http://127.0.0.1:8765/avatars/a-rather-long-picture-name.png";
    posts[1].country = "VN";
    // Halves round away from zero, so this is sent as "-8".
    posts[1].score = -7.5;
    posts[1].win = 2147483647;
    posts[1].lose = -3;
    // Infinity has no whole-number form and is sent as "0".
    posts[2].score = std::numeric_limits<double>::infinity();
    posts[2].name.clear();
    // The order of the posts matters: the long avatar of the second is overwritten by the short
    // "Null" of the third, which would expose a leftover tail.
    for (const ScorePost& post : posts) {
        FillPostScoreFields(post, kept);
        EXPECT_EQ(kept, PostScoreFields(post));
    }
    // Positions follow the field order above: 4 is the score, 6 is the win count.
    EXPECT_EQ(PostScoreFields(posts[1])[4].second, "-8");
    EXPECT_EQ(PostScoreFields(posts[1])[6].second, "2147483647");
    EXPECT_EQ(PostScoreFields(posts[2])[4].second, "0");
    // A country that is not known is still sent, as "Null", so the field is never blank.
    EXPECT_EQ(CountryRankingFields("").back(), (std::pair<std::string, std::string>{"country", "Null"}));
    EXPECT_EQ(RankingFields().size(), 2u);

    // The comparison is exact: a line feed, a leading space or another case turns the reply into a
    // refusal.
    for (auto [reply, ok] : std::vector<std::pair<const char*, bool>>{
             {"Done", true}, {"Done\n", false}, {"done", false}, {" Done", false}, {"", false}, {"Error", false}})
        EXPECT_EQ(IsPostAccepted(reply), ok) << reply;
}

TEST(Leaderboard, RankingReplies) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> names; // rows kept, in order
    };
    // Rows p0 to p39 with scores falling from 1000, used below to test the row limit.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "p" + std::to_string(i) + ";Null;" + std::to_string(1000 - i) + "\n";
    // A row is name;avatar;score and must have exactly three fields. The score must be a number to
    // its end: "12x" drops the row and is not read as 12. A carriage return before the line feed
    // is tolerated.
    const std::vector<Case> cases = {
        {"final line feed", "a;Null;30\nb;http://x/b.png;20\n", {"a", "b"}},
        {"empty lines between rows", "a;Null;30\n\n\nb;Null;20", {"a", "b"}},
        {"two and four fields", "a;Null\nb;Null;20;9\nc;Null;10", {"c"}},
        {"letters as score", "a;Null;abc\nb;Null;12x\nc;Null;7", {"c"}},
        {"carriage returns", "a;Null;30\r\nb;Null;20\r\n", {"a", "b"}},
        {"null", "null", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const auto rows = ParseRanking(c.reply);
        // Stops the test on a wrong count, because the loop below indexes both lists together.
        ASSERT_EQ(rows.size(), c.names.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.names[i]) << c.name;
            // The index counts kept rows, not lines: in "two and four fields" row c is the third
            // line but gets index 1.
            EXPECT_EQ(rows[i].index, static_cast<int>(i) + 1) << c.name << ": numbered without gaps";
        }
    }
    // A limit of 30 keeps the first rows in reply order, p0 to p29.
    const auto limited = ParseRanking(forty, 30);
    ASSERT_EQ(limited.size(), 30u);
    EXPECT_EQ(limited.back().name, "p29");
    // An empty avatar field does not make the row malformed; it is replaced by "Null".
    EXPECT_EQ(ParseRanking("a;;5").front().avatar, "Null");
}

TEST(Leaderboard, NamesArePlainTextAndUpperCaseTouchesAsciiOnly) {
    // Only the escape byte of a terminal sequence goes; "[31m" is printable and stays. Bytes that
    // are not valid UTF-8 are dropped, while the two bytes of "ë" are kept. Long names are cut to
    // 48.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<color=#ff0000>Red</color>", "Red"},
        {"<b>Bo</b>ld", "Bold"},
        {"tab\there\x1b[31m", "tabhere[31m"},
        {std::string("bad\xff\xfeutf8"), "badutf8"},
        {"Zoë", "Zoë"},
        {std::string(100, 'x'), std::string(48, 'x')},
    };
    for (const auto& [raw, want] : cases) EXPECT_EQ(PlainName(raw), want) << raw;
    // ParseRanking cleans names itself, so its callers receive plain text.
    EXPECT_EQ(ParseRanking("<size=200>Big</size>;Null;5").front().name, "Big");
    // The bytes of "ë" and "ß" pass through unchanged, so the result does not depend on a locale.
    EXPECT_EQ(AsciiUpper("zoë straße"), "ZOë STRAßE");
}

TEST(Leaderboard, OpponentsAreTheRowsAboveTheBestBestFirst) {
    const auto rows = ParseRanking("a;ua;300\nb;ub;200\nme;Null;150\nc;uc;100\n");
    // Only scores strictly above 150 count, so the player's own row at 150 is left out along with
    // c at 100.
    const Opponents o = OpponentsAbove(rows, 150);
    EXPECT_EQ(o.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.avatars.back(), "ub") << "the last one is the next to beat";
    // With no row above the best score the lists are empty, which a caller has to expect.
    EXPECT_TRUE(OpponentsAbove(rows, 500).scores.empty());
}

TEST(CountryCode, LanguagesAsListedAndGeocodeReplies) {
    // A language without an entry, such as "Klingon", gives "Null" and not an error.
    for (auto [lang, code] : std::vector<std::pair<const char*, const char*>>{{"Czech", "HK"},
                                                                              {"Greek", "JR"},
                                                                              {"Bulgarian", "BJ"},
                                                                              {"Faroese", "FU"},
                                                                              {"Basque", "US"},
                                                                              {"English", "Null"},
                                                                              {"Spanish", "Null"},
                                                                              {"Klingon", "Null"}})
        EXPECT_EQ(ToCountryCode(lang), code) << lang;

    // Builds a reply whose first component is a city, so a reader that took the first short_name
    // would return "Paris". The country component has two type elements, and one match among them
    // is enough.
    auto reply = [](const char* status, const char* shortName) {
        return std::string("<?xml version=\"1.0\"?><GeocodeResponse><status>") + status +
               "</status><result><type>street_address</type>"
               "<address_component><long_name>Paris</long_name><short_name>Paris</short_name><type>locality</type></"
               "address_component>"
               "<address_component><long_name>France</long_name><short_name>" +
               shortName +
               "</short_name><type>country</type><type>political</type></address_component></result></GeocodeResponse>";
    };
    const std::string none = "<GeocodeResponse><status>OK</status><result><address_component><short_name>Paris"
                             "</short_name><type>locality</type></address_component></result></GeocodeResponse>";
    // Declares an external entity and uses it as the country name; the reply must give no country,
    // so the file's content never becomes a result.
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                            "<GeocodeResponse><status>OK</status><result><address_component><short_name>&x;"
                            "</short_name><type>country</type></address_component></result></GeocodeResponse>";
    // A status other than OK overrules a usable country in the same reply. The code must be two
    // capital letters: "usa" is too long, and "us" is refused, not raised to capitals.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {reply("OK", "FR"), "FR"},
        {none, std::nullopt},
        {reply("ZERO_RESULTS", "FR"), std::nullopt},
        {"{\"status\":\"OK\"}", std::nullopt},
        {reply("OK", "usa"), std::nullopt},
        {reply("OK", "us"), std::nullopt},
        {dtd, std::nullopt},
    };
    for (const auto& [xml, want] : cases) EXPECT_EQ(CountryFromGeocodeXml(xml), want) << xml;
    // Latitude comes first, and both are written with six decimals.
    EXPECT_EQ(GeocodeUrl("https://maps.example/xml", 48.5, 2.25),
              "https://maps.example/xml?latlng=48.500000,2.250000&sensor=true");
}

TEST(StoreLinks, MoreGamesRateAndWhatMayBeOpened) {
    // A dotted package name leads to that app's page; a name like "Example Studio" becomes a
    // publisher search.
    EXPECT_EQ(MoreGamesLink("com.example.game"), "market://details?id=com.example.game");
    EXPECT_EQ(MoreGamesLink("Example Studio"), "market://search?q=pub:Example Studio");
    EXPECT_EQ(RateUsLink("com.example.zsr"), "market://details?id=com.example.zsr");
    const std::string page = "https://store.example/apps/";
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://example.com/x", "https://example.com/x"},
        {"market://details?id=com.example.game", page + "details?id=com.example.game"},
        {"market://search?q=pub:Studio", page + "search?q=pub:Studio"},
        {"market://details?id=a b", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"intent://x#Intent;end", std::nullopt},
    };
    for (const auto& [link, want] : cases) EXPECT_EQ(OpenableLink(link, page), want) << link;
    // The market link alone would pass; the file: store page is what gets it refused.
    EXPECT_EQ(OpenableLink("market://details?id=x", "file:///store/"), std::nullopt) << "the store page must be web too";
}
