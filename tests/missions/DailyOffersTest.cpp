// Replies of the mission-of-the-day and challenge services, the word's letters, the reward
// grant, and the shipped content of the missions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/Game.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "missions/DailyOffers.h"
#include "missions/MissionsContent.h"

using namespace missions;

namespace {
// Plays the part of the shipped letters with plain A to Z. É takes two bytes in UTF-8 and fails
// the size check, while lower case passes, as the word abc below shows, because LetterKey is
// applied first.
struct AtoZ : LetterModels {
    bool HasLetter(const std::string& l) const override {
        const std::string k = LetterKey(l);
        return k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z';
    }
};

class DailyOffersTest : public ::testing::Test {
protected:
    zs::Engine engine;
    // Offers, letters and totals live in static Modules fields, so each test has to start from the
    // defaults.
    void SetUp() override { Modules::ResetToDefaults(); }
    void TearDown() override { Modules::ResetToDefaults(); }
};

TEST_F(DailyOffersTest, MissionReplyChecks) {
    // The fields are date, id, item kind, count, reward kind and amount: the first row asks for 12
    // of item 3 and pays 1500 coins. Date and id are not checked, as x;y shows. Some rows sit on
    // the limits: a count of 1000 passes and 1001 fails, 100 keys pass and 101 fail.
    struct Case {
        const char* text;
        bool ok;
        MissionOffer offer;
    } cases[] = {
        {"2026-12-24;17;3;12;0;1500", true, {3, 12, 0, 1500}},
        {"  2026-12-24;17;5;30;4;5\r\n", true, {5, 30, 4, 5}},
        {"x;y;0;1000;1;100", true, {0, 1000, 1, 100}},
        {"null", false, {}},
        {"", false, {}},
        {" \n", false, {}},
        {"2026-12-24;17;3;12;0", false, {}},          // 5 fields
        {"2026-12-24;17;3;12;0;1500;9", false, {}},   // 7 fields
        {"d;i;6;12;0;1500", false, {}},               // kind outside the list
        {"d;i;-1;12;0;1500", false, {}},
        {"d;i;3;0;0;1500", false, {}},                // count 0
        {"d;i;3;1001;0;1500", false, {}},
        {"d;i;3;12;5;1", false, {}},                  // reward kind 5
        {"d;i;3;12;0;100001", false, {}},             // coins above the limit
        {"d;i;3;12;1;101", false, {}},                // keys above the limit
        {"d;i;3;12;2;21", false, {}},
        {"d;i;3;12;2;0", false, {}},
        {"d;i;3;1 2;0;100", false, {}},
        {"d;i;3;99999999999;0;100", false, {}},       // no overflow
    };
    for (const Case& c : cases) {
        MissionOffer m;
        std::string reason;
        // Six item kinds make 0 to 5 valid, so the rows with 5 and 6 lie on either side of the
        // edge.
        EXPECT_EQ(ParseMissionText(c.text, 6, OfferLimits{}, m, reason), c.ok) << "'" << c.text << "' " << reason;
        if (c.ok) {
            EXPECT_EQ(m.item, c.offer.item);
            EXPECT_EQ(m.count, c.offer.count);
            EXPECT_EQ(m.reward, c.offer.reward);
            EXPECT_EQ(m.amount, c.offer.amount);
        } else {
            EXPECT_FALSE(reason.empty()) << c.text;
        }
    }
}

TEST_F(DailyOffersTest, ChallengeReplyChecks) {
    // The reward may be a code from 0 to 4 or a word in either case: keys gives 1 and Wings gives
    // 3. An unknown word falls back to coins, but an unknown number such as 7 refuses the reply.
    struct Case {
        const char* text;
        bool ok;
        int letters, reward, min, max;
    } cases[] = {
        {"2026-12-24;4;CAT;0;100,200", true, 3, 0, 100, 200},
        {"d;i;HORSES;keys;1,5\n", true, 6, 1, 1, 5},
        {"d;i;abc;Wings;2,2", true, 3, 3, 2, 2},
        {"d;i;ZAP;4;5,1", true, 3, 4, 5, 5},            // max below min gives min
        {"d;i;ZAP;treasure;100,200", true, 3, 0, 100, 200}, // an unknown word is coins
        {"null", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"d;i;CAT;0", false, 0, 0, 0, 0},
        {"d;i;CAT;0;1,2;x", false, 0, 0, 0, 0},
        {"d;i;;0;100,200", false, 0, 0, 0, 0},          // empty word
        {"d;i;ABCDEFGHIJK;0;100,200", false, 0, 0, 0, 0}, // longer than the panel
        {"d;i;ÉTÉ;0;100,200", false, 0, 0, 0, 0},       // É has no model
        {"d;i;C\xff" "T;0;100,200", false, 0, 0, 0, 0},  // broken UTF-8
        {"d;i;C4T;0;100,200", false, 0, 0, 0, 0},       // no model for 4
        {"d;i;CAT;7;100,200", false, 0, 0, 0, 0},       // code outside 0-4
        {"d;i;CAT;0;100", false, 0, 0, 0, 0},
        {"d;i;CAT;0;a,b", false, 0, 0, 0, 0},
        {"d;i;CAT;0;-5,10", false, 0, 0, 0, 0},
        {"d;i;CAT;1;1,101", false, 0, 0, 0, 0},         // keys above the limit
    };
    for (const Case& c : cases) {
        ChallengeOffer o;
        std::string reason;
        EXPECT_EQ(ParseChallengeText(c.text, AtoZ{}, OfferLimits{}, o, reason), c.ok) << "'" << c.text << "' " << reason;
        // Refused rows carry zeros only to fill the struct; their offer is not compared.
        if (!c.ok) continue;
        EXPECT_EQ(static_cast<int>(o.letters.size()), c.letters) << c.text;
        EXPECT_EQ(o.reward, c.reward) << c.text;
        EXPECT_EQ(o.min, c.min) << c.text;
        EXPECT_EQ(o.max, c.max) << c.text;
    }
}

TEST_F(DailyOffersTest, WordsSplitByCodePoint) {
    // One letter is one code point whatever its length: A takes one byte, É two, 日 three and the
    // emoji four. "\x80" "A" is written in two pieces because A is a hex digit and would otherwise
    // become part of the escape.
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> letters;
    } cases[] = {
        {"ABC", true, {"A", "B", "C"}},
        {"ÉTÉ", true, {"É", "T", "É"}},
        {"日本", true, {"日", "本"}},
        {"A\xf0\x9f\x98\x80", true, {"A", "\xf0\x9f\x98\x80"}},
        {"A\xc3", false, {}},           // truncated
        {"\x80" "A", false, {}},        // stray continuation byte
        {"\xc0\xaf", false, {}},        // overlong
        {"\xed\xa0\x80", false, {}},    // surrogate
        {"\xf4\x90\x80\x80", false, {}}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(SplitCodePoints(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.letters) << c.text;
        }
    }
}

TEST_F(DailyOffersTest, CoinsRoundToTheEvenHundredAndTotalsSaturate) {
    // Half a hundred goes to the even side: 150 is 1.5 hundreds and gives 200, 250 is 2.5 and
    // gives 200 too, 1050 is 10.5 and gives 1000. Small and negative amounts are raised to 100.
    const std::pair<int, int> rounding[] = {{130, 100}, {150, 200}, {250, 200}, {350, 400}, {40, 100},
                                            {149, 100}, {151, 200}, {100, 100}, {-5, 100}, {1050, 1000}};
    for (auto [in, out] : rounding) EXPECT_EQ(RoundCoins(in), out) << in;

    // Only 50 more coins fit below INT_MAX, so a grant of 300 is cut to 50 instead of overflowing.
    // The returned amount is what was added, not what was offered.
    Modules::totalCoin = INT_MAX - 50;
    EXPECT_EQ(GrantReward(0, 300).amount, 50);
    EXPECT_EQ(Modules::totalCoin, INT_MAX);
    Modules::totalHeadStart = 8;
    const Granted g = GrantReward(3, 5);
    EXPECT_EQ(g.kind, 3);
    EXPECT_EQ(g.amount, 2) << "capped at maxHeadstart";
    Modules::totalScoreBooster = 50; // above the cap already: kept, nothing added
    EXPECT_EQ(GrantReward(4, 3).amount, 0);
    EXPECT_EQ(Modules::totalScoreBooster, 50);
    // Kind 9 lies outside 0 to 4 and comes back as -1; it does not fall back to coins as an
    // unknown word does.
    EXPECT_EQ(GrantReward(9, 3).kind, -1);
}

TEST_F(DailyOffersTest, OffersAreNotRepeatedTheDayTheyWereCompleted) {
    Modules::dataMissionsOld = "2026-12-23;3;1;5;0;500";
    // A completed offer is recognised by its text. On the same day that text is refused, with or
    // without a line break at its end; a new day or a different text makes the reply offerable.
    struct Case {
        bool newDay;
        const char* reply;
        bool offerable;
    } cases[] = {
        {false, "2026-12-23;3;1;5;0;500", false},
        {false, "2026-12-23;3;1;5;0;500\n", false},
        {true, "2026-12-23;3;1;5;0;500", true},
        {false, "2026-12-24;4;2;5;0;500", true},
    };
    for (const Case& c : cases) {
        Modules::newMissions = c.newDay;
        EXPECT_EQ(OfferableMission(c.reply), c.offerable) << c.reply << " new day " << c.newDay;
    }
}

TEST_F(DailyOffersTest, PreparingARunDrawsTheAmountAndStartsAtNoLetters) {
    zs::Random random{3};
    Modules::dataChallengeUse = "d;i;CAT;coins;100,200";
    Modules::listTextColect = {"C", "A"};
    // Each amount starts at min and stays below max, so 100,200 gives 100 to 199. The offer itself
    // stays in place, so the same word is prepared in every round.
    for (int i = 0; i < 50; ++i) {
        ResetChallenge(random);
        EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"C", "A", "T"}));
        EXPECT_TRUE(Modules::listTextColect.empty());
        EXPECT_GE(Modules::totalBonusChallenge, 100);
        EXPECT_LT(Modules::totalBonusChallenge, 200);
        EXPECT_EQ(Modules::currentDailyChallengeReward, Modules::totalBonusChallenge);
    }
    // Read as item 4, count 7, reward kind 1 and amount 3. The progress of 5 from an earlier run
    // has to go back to 0, or the new run would need only two more items.
    Modules::dataMissionsUse = "d;i;4;7;1;3";
    Modules::runItemMissions = 5;
    ResetMissions();
    EXPECT_EQ(Modules::indexItemMissions, 4);
    EXPECT_EQ(Modules::totalItemMissions, 7);
    EXPECT_EQ(Modules::indexBonusMissions, 1);
    EXPECT_EQ(Modules::totalBonusMissions, 3);
    EXPECT_EQ(Modules::runItemMissions, 0);
}

TEST_F(DailyOffersTest, BadSavedOffersAreDroppedAtStart) {
    Modules::dataMissionsUse = "d;i;9;7;1;3";       // kind outside the list
    Modules::dataChallengeUse = "d;i;CAT;0;100,200"; // sound
    // Each offer is judged separately: the mission with kind 9 goes and the sound challenge stays.
    // The second call then meets a word with broken UTF-8 and drops that too.
    DropBadSavedOffers(6, AtoZ{}, OfferLimits{});
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Modules::dataChallengeUse, "d;i;CAT;0;100,200");
    Modules::dataChallengeUse = "d;i;C\xff;0;100,200";
    DropBadSavedOffers(6, AtoZ{}, OfferLimits{});
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
}

TEST_F(DailyOffersTest, ShippedContentLoadsAndBadContentNamesItsLine) {
    MissionsContent c;
    std::string error;
    ASSERT_TRUE(LoadMissionsContent(MissionsDataDir(), c, error)) << error;
    EXPECT_EQ(c.kinds.size(), 18u);
    EXPECT_GE(c.items.size(), 6u);
    EXPECT_EQ(c.letters.size(), 26u);
    std::set<std::string> icons;
    for (const auto& item : c.items) icons.insert(item.icon);
    EXPECT_EQ(icons.size(), c.items.size()) << "every item kind has its own icon";
    // Kind 13 has an empty suffix in the shipped file, so an empty text must load as a value and
    // not as an error.
    EXPECT_EQ(c.kinds[13].descSuffix, "");
    EXPECT_EQ(c.kinds[1].descPrefix, "收集");

    // A broken copy: the error names file, line and entry.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "zs_missions_content";
    // Removes what an interrupted earlier run may have left, so the copy starts from the shipped
    // files alone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& f : fs::directory_iterator(MissionsDataDir())) fs::copy(f.path(), dir / f.path().filename());
    struct Case {
        const char* file;
        const char* append;
        const char* expect;
    } cases[] = {
        {"items.txt", "item 6 Moon icon=moon\n  part shape=torus pos=0,0,0 size=1,1,1 color=0xffffff\nend\n",
         "items.txt:"},
        {"letters.txt", "letter A\n  X\nend\n", "letter A: given twice"},
        {"limits.txt", "count 0 5\n", "limits.txt:"},
        {"kinds.txt", "kind 18 Extra coin \"a\" \"b\" \"c\" \"d\"\n", "kind 18"},
    };
    for (const Case& bad : cases) {
        const fs::path file = dir / bad.file;
        const fs::path keep = dir / (std::string(bad.file) + ".keep");
        // The sound file is kept aside and put back at the end of the round; otherwise the next
        // case would meet this error as well.
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of this statement, so the added text is written out
        // before the content is loaded.
        std::ofstream(file, std::ios::app) << bad.append;
        MissionsContent broken;
        EXPECT_FALSE(LoadMissionsContent(dir.string(), broken, error)) << bad.file;
        EXPECT_NE(error.find(bad.expect), std::string::npos) << error;
        fs::copy_file(keep, file, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);

    // The game refuses to start on bad missions content, naming the file.
    const fs::path content = fs::temp_directory_path() / "zs_missions_game";
    fs::remove_all(content);
    fs::copy(ZANTHOR_DATA_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "missions" / "letters.txt", std::ios::app) << "letter Q\n  X\nend\n";
    // contentDir is shared by the whole program. It is cleared at the end so that later tests do
    // not look into the removed directory.
    GameSettings::Get().contentDir = content.string();
    AppOptions options;
    options.dataDir = (content / "saves").string();
    Game game(engine, options);
    EXPECT_FALSE(game.Start(error));
    EXPECT_NE(error.find("letters.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find("letter Q: given twice"), std::string::npos) << error;
    GameSettings::Get().contentDir.clear();
    fs::remove_all(content);
}
} // namespace

#include "track/TrackContent.h"

namespace {
// Letters and mission items lie on about a quarter of every normal scene's blocks, and the
// five event collectables on the track at all (the first set's Companions needs them).
TEST(DailyTrackContent, EveryNormalSceneCarriesLettersMissionItemsAndCollectables) {
    TrackContent track;
    std::string error;
    ASSERT_TRUE(LoadTrackContent(std::string(ZANTHOR_DATA_DIR) + "/track", track, error)) << error;
    std::set<std::string> collectables;
    for (int si : track.NormalScenes()) {
        const TrackScene& scene = track.scenes[static_cast<size_t>(si)];
        // Blocks that a scene uses several times count once, so the shares below are taken over
        // distinct blocks.
        std::set<std::string> codes(scene.codes.begin(), scene.codes.end());
        int letters = 0, items = 0;
        for (const std::string& code : codes) {
            const TrackBlock* b = track.FindBlock(code);
            ASSERT_NE(b, nullptr) << code;
            // These are flags and not counts: a block with three letters still adds only 1 to
            // letters.
            bool letter = false, item = false;
            for (const TrackPiece& p : b->pieces) {
                if (p.kind != "item") continue;
                letter |= p.itemKind == "challenge";
                item |= p.itemKind == "missions";
                for (const char* c : {"hearts", "campanians", "crown", "magicStick", "carrots"})
                    if (p.itemKind == c) collectables.insert(c);
            }
            letters += letter;
            items += item;
        }
        // A double keeps the division from cutting down to 0. With 20 distinct blocks, 4 to 8 may
        // carry letters. A scene without blocks gives 0 / 0, which is not a number and fails the
        // checks.
        const double n = static_cast<double>(codes.size());
        EXPECT_GE(letters / n, 0.2) << "scene " << si;
        EXPECT_LE(letters / n, 0.4) << "scene " << si;
        EXPECT_GE(items / n, 0.2) << "scene " << si;
        EXPECT_LE(items / n, 0.4) << "scene " << si;
    }
    // Gathered over all the normal scenes together; a single scene need not hold all five.
    EXPECT_EQ(collectables.size(), 5u);
}
} // namespace

namespace {
// Every offer the game's own web service can publish passes the game's reply checks with
// the shipped letters, item kinds and limits.
TEST(DailyOffersContract, EveryOfferTheServiceCanPublishIsAccepted) {
    MissionsContent c;
    std::string error;
    ASSERT_TRUE(LoadMissionsContent(MissionsDataDir(), c, error)) << error;
    // Answers from the loaded letters instead of a fixed alphabet, so a word on the service's list
    // that needs a letter without a model fails here.
    struct Letters : LetterModels {
        const MissionsContent* c;
        bool HasLetter(const std::string& l) const override {
            for (const auto& s : c->letters)
                if (s.letter == LetterKey(l)) return true;
            return false;
        }
    } letters;
    // The pointer has no value before this line, so it is set ahead of the first parse.
    letters.c = &c;
    const std::string dir = std::string(ZANTHOR_DATA_DIR) + "/../server/content/";
    // Blank lines and lines starting with # are skipped. An empty result counts as a failure,
    // since the loops below would otherwise pass without checking anything.
    auto rows = [&](const char* file) {
        std::vector<std::string> out;
        std::ifstream in(dir + file);
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') out.push_back(l);
        EXPECT_FALSE(out.empty()) << file;
        return out;
    };
    for (const std::string& m : rows("missions.txt")) {
        MissionOffer offer;
        std::string reason;
        EXPECT_TRUE(ParseMissionText("2026-12-24;" + m, static_cast<int>(c.items.size()), c.limits, offer, reason))
            << m << ": " << reason;
    }
    const auto rewards = rows("challenge_rewards.txt");
    // Each word is tried with each reward row, so 10 words and 4 rows would make 40 replies. The
    // row supplies both the reward kind and its range.
    for (const std::string& word : rows("words.txt"))
        for (const std::string& reward : rewards) {
            ChallengeOffer offer;
            std::string reason;
            EXPECT_TRUE(ParseChallengeText("2026-12-24;w1;" + word + ";" + reward, letters, c.limits, offer, reason))
                << word << ";" << reward << ": " << reason;
        }
}
} // namespace
