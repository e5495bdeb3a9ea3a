/*
 * Checks that the content loader accepts the shipped folder and refuses damaged ones with an exact
 * message. The failing cases work on a temporary copy of the shipped content with a single file
 * changed, so the error can only come from that change. LoadContent reports a problem by throwing
 * ContentError, and a load that succeeds is recorded as a failure. The copies are removed at the
 * end of each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Backends.h"
#include "Content.h"

using namespace zserver;
namespace fs = std::filesystem;

TEST(ServerContent, ShippedContentLoads) {
    const Content c = LoadContent(DefaultContentFolder());
    // 60 is also the least the loader takes, as the words.txt case with two words shows.
    EXPECT_GE(c.words.size(), 60u);
    EXPECT_FALSE(c.missions.empty());
    EXPECT_FALSE(c.challengeRewards.empty());
    EXPECT_TRUE(fs::exists(c.assetsFolder + "/avatars/rainbow.png"));
}

// Each broken file is reported as file:line: entry: reason, never loaded.
TEST(ServerContent, ABadEntryNamesFileLineAndEntry) {
    const struct {
        const char* file;
        std::string text;
        std::string expect;  // the tail of the message after the folder
    } cases[] = {
        {"missions.txt", "# c\nok;0;5;0;300\nbad;6;5;0;300\n", "missions.txt:3: bad: kind '6' is not a whole number in 0…5"},
        {"missions.txt", "a;0;31;0;300\n", "missions.txt:1: a: count '31' is not a whole number in 1…30"},
        {"missions.txt", "a;0;5;0;250\n", "missions.txt:1: a: a coin amount is a whole number of hundreds"},
        {"missions.txt", "a;0;5;1;11\n", "missions.txt:1: a: amount '11' is not a whole number in 1…10"},
        {"missions.txt", "a;0;5;3;6\n", "missions.txt:1: a: amount '6' is not a whole number in 1…5"},
        {"missions.txt", "a;0;5;0\n", "missions.txt:1: a: needs five fields id;kind;count;reward;amount"},
        {"missions.txt", "a;0;5;0;300\na;1;5;0;300\n", "missions.txt:2: a: id used twice"},
        {"words.txt", "UNICORN\nRainbow\n", "words.txt:2: Rainbow: a word is 3–8 capital letters A–Z"},
        {"words.txt", "UNICORN\nHORSESHOE\n", "words.txt:2: HORSESHOE: a word is 3–8 capital letters A–Z"},
        {"words.txt", "UNICORN\nMAGNET\n", "words.txt:0: words: at least 60 are needed, 2 listed"},
        {"challenge_rewards.txt", "coins;100,3000\n", "challenge_rewards.txt:1: coins: max '3000' is not a whole number in 100…2000"},
        {"challenge_rewards.txt", "keys;4,2\n", "challenge_rewards.txt:1: keys: max is below min"},
        {"challenge_rewards.txt", "gems;1,2\n", "challenge_rewards.txt:1: gems: reward is one of coins, keys, hoverboards, wings, scorebooster"},
        {"coupon.json", "{\"coupon_code\": \"A1\",\n \"discount\": 10,\n \"expiry_date\": \"2025-02-30\"}", "coupon.json:3: coupon.expiry_date: a date yyyy-MM-dd"},
        {"coupon.json", "{\"coupon_code\": \"A;1\", \"discount\": 10, \"expiry_date\": \"2025-02-03\"}", "coupon.json:1: coupon.coupon_code: 1–32 of A–Z, a–z, 0–9, -"},
        {"CommonData.json", "{\n  \"MenuAd\": 3\n}", "CommonData.json:2: CommonData.MenuAd: must be a record"},
        {"CommonData.json", "{ \"MoreGames\": ", "CommonData.json:1: json: not valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string dir = servertest::TempFolder("content");
        fs::copy(DefaultContentFolder(), dir, fs::copy_options::recursive);
        std::ofstream(dir + "/" + c.file) << c.text;
        try {
            LoadContent(dir);
            ADD_FAILURE() << c.file << " loaded: " << c.text;
        } catch (const ContentError& e) {
            // Compares the full message, folder included, so a change of wording in the loader
            // must be made here too.
            EXPECT_EQ(std::string(e.what()), dir + "/" + c.expect);
        }
        fs::remove_all(dir);
    }
}

TEST(ServerContent, ConfigurationRecordsNeedEveryMember) {
    const std::string dir = servertest::TempFolder("content");
    fs::copy(DefaultContentFolder(), dir, fs::copy_options::recursive);
    std::string base;
    {
        // The inner block closes the reader before the same file is opened for writing.
        std::ifstream in(dir + "/BaseData.json");
        base.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = base.find("  \"isalterAds\": false,\n");
    // Stops here if the line is not found, since substr with npos as its start would throw.
    ASSERT_NE(at, std::string::npos);
    // Cuts out the 23 characters of the text searched for, from its two leading spaces to its line
    // feed. The comma goes with the member, so the complaint is about a missing member and not
    // about broken JSON.
    std::ofstream(dir + "/BaseData.json") << base.substr(0, at) + base.substr(at + 23);
    try {
        LoadContent(dir);
        ADD_FAILURE() << "loaded without isalterAds";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("BaseData.isalterAds: missing"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}
