// The timed gift over restarts, the free rewards' steps, the beginner's gift per day, the
// video milestones, and the content checks.
#include <filesystem>
#include <fstream>

#include "RewardsFixture.h"
#include "localization/AllLanguages.h"
#include "rewards/BeginnersPack.h"
#include "rewards/FreeStuffController.h"
#include "rewards/RandomGiftTimer.h"

namespace fs = std::filesystem;

// Covers the rewards that depend on saved progress: the timed gift, free rewards paid per video,
// the beginner's gift and the video milestones, plus the loading of the content files. Progress is
// spread over the game record, which Restart reads back from a directory of this test's own, and
// the key stores behind store() and SaveLoadData. Restart imitates a new process for the record
// and one static flag; engine objects and the Modules counters carry on. Time passes only through
// Later, and the timer notices it on the next engine frame.
class GiftsTest : public RewardsTest {
protected:
    fs::path dir;
    void SetUp() override {
        RewardsTest::SetUp();
        // The process id keeps test processes running side by side out of each other's records.
        dir = fs::temp_directory_path() / ("zs-gifts-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Restart();
    }
    void TearDown() override {
        GameDataHandler::Instance().Reset();
        fs::remove_all(dir);
        RewardsTest::TearDown();
    }
    // The game record as a new process reads it from its file.
    void Restart() {
        auto& h = GameDataHandler::Instance();
        h.Reset();
        h.SetDataDir(dir.string());
        h.NoInternetLoadGameData();
        // A static flag would start as true in a new process, but here it outlives the reset and
        // has to be set back by hand.
        BeginnersPack::CanShowGiftBtn = true;
    }
    RandomGiftTimer* Gift() {
        auto* t = Make<RandomGiftTimer>("TimedGift");
        t->mButtonClaim = Child(t->gameObject(), "Claim");
        t->mTimerSet = Child(t->gameObject(), "Timer");
        // Switched on after its widgets are attached, so that whatever runs on activation finds
        // them.
        t->gameObject()->SetActive(true);
        return t;
    }
};

TEST_F(GiftsTest, TimedGiftOverARestart) {
    RandomGiftTimer* t = Gift();
    EXPECT_FALSE(t->randomGiftAvailable);
    EXPECT_EQ(StoredFromNow("RandomGiftTime"), RandomGiftTimer::kGiftPeriod);
    Later(RandomGiftTimer::kGiftPeriod);
    // Moving the clock does not change the timer by itself; a frame has to run for it to see that
    // the gift is due.
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(t->randomGiftAvailable);
    Restart();
    EXPECT_TRUE(GameDataHandler::Instance().GameData.RandomGiftAvailable) << "due is saved when it comes due";
    // Read before the claim, which may choose the next gift and so change the kind.
    const int kind = RandomGiftTimer::GiftKind();
    const Totals before = Zero();
    t->ButtonClaimClick();
    t->ButtonClaimClick();
    // Indexed by kind: 0 is one board, 1 is 100 coins, 2 is one head start.
    const Totals gain[3] = {{0, 0, 1, 0}, {100, 0, 0, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(Inventory(), (Totals{before.coins + gain[kind].coins, 0, gain[kind].boards, gain[kind].headStarts}));
    // Restarted at once: the claim was saved, nothing to claim.
    Restart();
    // The old timer goes, with a frame to let it go, before another is made, so two timers never
    // work on the same saved moment.
    engine.Destroy(t->gameObject());
    engine.Frame(1.0 / 60);
    RandomGiftTimer* again = Gift();
    EXPECT_FALSE(again->randomGiftAvailable);
    // A claim on a gift that is not due must pay nothing, even when called directly.
    again->ButtonClaimClick();
    EXPECT_EQ(Inventory(), (Totals{before.coins + gain[kind].coins, 0, gain[kind].boards, gain[kind].headStarts}));
    Later(RandomGiftTimer::kGiftPeriod);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(again->randomGiftAvailable);
}

TEST_F(GiftsTest, TimedGiftGuardsItsSavedValues) {
    // 7 lies outside the kinds 0 to 2 and is read as 0, which keeps lookups by kind within their
    // table.
    GameDataHandler::Instance().GameData.RandomGift = 7;
    EXPECT_EQ(RandomGiftTimer::GiftKind(), 0);
    // No normal wait is longer than one period, so a due moment three periods ahead is cut to one
    // from now.
    StoreMoment("RandomGiftTime", 3 * RandomGiftTimer::kGiftPeriod); // the clock went back two days
    RandomGiftTimer* t = Gift();
    EXPECT_EQ(StoredFromNow("RandomGiftTime"), RandomGiftTimer::kGiftPeriod);
    EXPECT_FALSE(t->randomGiftAvailable);
}

TEST_F(GiftsTest, FreeRewardsSteps) {
    UseNoAd();
    auto* f = Make<FreeStuffController>("FreeStuffPage");
    f->mTextVideosKeys = Child(f->gameObject(), "Keys")->AddComponent<zs::UiText>();
    f->mTextVideosCoins = Child(f->gameObject(), "Coins")->AddComponent<zs::UiText>();
    f->gameObject()->SetActive(true);
    struct Row {
        const char* name;
        int index, videos;
        Totals gain;
        const char* keysLabel;
        const char* coinsLabel;
    };
    // Progress carries over from row to row. Index 4 pays 10 keys on its fifth video, so four
    // videos leave 4/5 and the next row completes it and returns to 0/5; index 5 needs two videos
    // for 1000 coins. Indexes 0 and 3 pay on one video and move neither label.
    const Row rows[] = {
        {"index 0, one video", 0, 1, {0, 2, 0, 0}, "0/5", "0/2"},
        {"index 4, four videos", 4, 4, {0, 0, 0, 0}, "4/5", "0/2"},
        {"index 4, the fifth", 4, 1, {0, 10, 0, 0}, "0/5", "0/2"},
        {"index 5, the first", 5, 1, {0, 0, 0, 0}, "0/5", "1/2"},
        {"index 5, the second", 5, 1, {1000, 0, 0, 0}, "0/5", "0/2"},
        {"index 3", 3, 1, {0, 0, 0, 2}, "0/5", "0/2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Totals before = Inventory();
        for (int i = 0; i < r.videos; ++i) {
            f->ButtonGetClick(r.index);
            // The click has already paid on the no-ad channel. Were this arrival counted too, four
            // videos would count as eight.
            f->ButtonGetSuccess(); // a second arrival of the same video
        }
        EXPECT_EQ(Inventory(), (Totals{before.coins + r.gain.coins, before.keys + r.gain.keys, before.boards + r.gain.boards,
                                       before.headStarts + r.gain.headStarts}));
        EXPECT_EQ(f->mTextVideosKeys->text, r.keysLabel);
        EXPECT_EQ(f->mTextVideosCoins->text, r.coinsLabel);
    }
}

// The messages after a free reward or a milestone name what was given, in the player's
// language and its count form; no language falls back to the English sentence.
TEST_F(GiftsTest, RewardToastsSpeakEveryLanguage) {
    // Far above the Max of 1 set below, so the milestone is claimable in each language.
    SaveLoadData::SaveData("GetVideoCount", "1000", true);
    auto toasts = [&](int language) {
        Modules::indexLanguage = language;
        plugin.toasts.clear();
        for (int row = 0; row < 4; ++row) FreeStuffController::Pay(row);
        auto* item = Make<PackItem>("Milestone2");
        item->Id = 2;
        item->Max = 1;
        // The claim is remembered under this key; without the reset, the second language would
        // find the milestone claimed and show four messages instead of five.
        store().SetInt("PackItem2", 0);
        item->OnClickbtn();
        engine.Destroy(item->gameObject());
        return plugin.toasts;
    };
    const std::vector<std::string> english = toasts(0);
    ASSERT_EQ(english.size(), 5u);
    EXPECT_EQ(english[0], "2 Keys Added Successfully");
    EXPECT_EQ(english[4], "5 Keys Added Successfully"); // the milestone's own grant
    for (int language = 1; language < AllLanguages::kLanguageCount; ++language) {
        const std::vector<std::string> shown = toasts(language);
        ASSERT_EQ(shown.size(), english.size());
        // A sentence left in English would equal the one at the same position and fail here.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i], english[i]) << "language " << language;
    }
    struct Words {
        int language;
        const char *keys, *boards;
    };
    // An amount of 2 tests the count form: Russian has to say "2 ключа", where 25 would take
    // "ключей". Positions 0 and 2 are the free rewards for keys and boards.
    for (const Words& w : {Words{1, "Получено: 2 ключа", "Получено: 2 ховерборда"},
                           Words{3, "2 Schlüssel erhalten!", "2 Hoverboards erhalten!"},
                           Words{6, "تمت إضافة 2 مفاتيح", "تمت إضافة 2 ألواح طائرة"},
                           Words{7, "2 カギを獲得！", "2 ホバーボードを獲得！"}}) {
        const std::vector<std::string> shown = toasts(w.language);
        EXPECT_EQ(shown[0], w.keys);
        EXPECT_EQ(shown[2], w.boards);
    }
}

TEST_F(GiftsTest, AVideoPaysTheButtonThatAskedForIt) {
    auto* f = Make<FreeStuffController>("FreeStuffPage");
    f->gameObject()->SetActive(true);
    const Totals before = Zero();
    f->ButtonGetClick(1); // the channel holds the video: 500 coins asked for
    // This button would pay 2 keys. The second click must not replace the request already waiting,
    // so the result is 500 coins and no keys.
    f->ButtonGetClick(0); // another button while it shows
    Code("1");
    f->ButtonGetSuccess(); // the placement's dispatch of the same video
    EXPECT_EQ(Inventory(), (Totals{before.coins + 500, 0, 0, 0}));
}

TEST_F(GiftsTest, BeginnersGiftThreeADay) {
    UseNoAd();
    auto* g = Make<BeginnersPack>("BeginnersPackPage");
    // Connects the event to OnGiftTaken, so that a claim which raises it is recorded as taken.
    KestrelTools::EventManager::Instance().RegisterClientEventListener(
        KestrelTools::ClientEventType::HidenButFreeGiftBeginnersPack, [](const auto&) { BeginnersPack::OnGiftTaken(); });
    const Totals before = Zero();
    for (int taken = 1; taken <= 3; ++taken) {
        SCOPED_TRACE(taken);
        ASSERT_TRUE(BeginnersPack::GiftButtonShown());
        g->gameObject()->SetActive(true);
        g->ButtonBuyClick();
        EXPECT_FALSE(g->gameObject()->activeSelf());
        EXPECT_FALSE(BeginnersPack::GiftButtonShown()) << "once per process";
        g->ButtonBuyClick();
        // Each gift adds 10000 coins, 2 keys and 2 boards, so the third round stands at 30000, 6
        // and 6. The second click in a round adds nothing.
        EXPECT_EQ(Inventory(), (Totals{before.coins + 10000 * taken, 2 * taken, 2 * taken, 0}));
        // Restart turns the per-process flag back on, so after the third gift it is the saved
        // count for the day that keeps the button hidden.
        Restart();
        EXPECT_EQ(BeginnersPack::GiftButtonShown(), taken < 3);
    }
    EXPECT_EQ(BeginnersPack::VideoCount(), 0) << "the gift's video is not counted";
    Later(24 * 3600); // counted against the day it is now, not the day the process started
    EXPECT_TRUE(BeginnersPack::GiftButtonShown());
}

TEST_F(GiftsTest, MilestonesLockedClaimableClaimed) {
    auto* item = Make<PackItem>("Milestone1");
    item->Id = 1;
    item->Max = RewardContent::Get().milestones.front().max;
    item->BtnClaim = Child(item->gameObject(), "Button")->AddComponent<zs::UiButton>();
    item->ObjBtnText = Child(item->gameObject(), "Text")->AddComponent<zs::UiText>();
    item->TxtCount = Child(item->gameObject(), "Text (1)")->AddComponent<zs::UiText>();
    item->gameObject()->SetActive(true);
    const Totals before = Zero();
    // One video short of Max is locked and exactly Max is claimable, so the two saves test both
    // sides of the limit.
    SaveLoadData::SaveData("GetVideoCount", std::to_string(item->Max - 1), true);
    item->OnInit();
    EXPECT_EQ(item->state(), PackItem::State::Locked);
    EXPECT_FALSE(item->BtnClaim->interactable);
    EXPECT_EQ(item->TxtCount->text, std::to_string(item->Max - 1) + "/" + std::to_string(item->Max));
    item->OnClickbtn();
    EXPECT_EQ(Inventory(), before);
    SaveLoadData::SaveData("GetVideoCount", std::to_string(item->Max), true);
    // The count was changed behind the item's back; OnInit makes it read the new value.
    item->OnInit();
    EXPECT_EQ(item->state(), PackItem::State::Claimable);
    EXPECT_TRUE(item->BtnClaim->interactable);
    item->OnClickbtn();
    item->OnClickbtn();
    const Grant& g = RewardContent::Get().milestones.front().grant;
    EXPECT_EQ(Inventory(), (Totals{g.coins, g.keys, g.boards, g.headStarts}));
    EXPECT_EQ(store().GetInt("PackItem1", 0), 1); // kept for good: a restart reads it claimed
    EXPECT_EQ(item->state(), PackItem::State::Claimed);
    EXPECT_EQ(item->ObjBtnText->text, AllLanguages::rewardClaimed[static_cast<size_t>(Modules::indexLanguage)]);
    EXPECT_FALSE(item->BtnClaim->interactable);
}

TEST_F(GiftsTest, ContentFaultsNameFileAndEntry) {
    const std::string src = RewardContent::DefaultDir();
    struct Row {
        const char* name;
        const char* file;
        std::string from, to; // one edit of the shipped file ("" for `to`: the line goes)
        std::string error;    // expected in the message
    };
    // The expected line numbers belong to the shipped files, so adding or removing lines above
    // these entries means updating them here.
    const Row rows[] = {
        {"seven sectors", "wheel.txt", "sector 7 |", "",
         "wheel.txt:22: sectors: the wheel needs exactly eight sectors"},
        {"a ninth sector", "wheel.txt", "sector 7 |", "sector 8 |", "wheel.txt:23: sector 8: the wheel has eight sectors"},
        {"an unknown prize", "days.txt", "keys 1     | keys 2", "gems 1     | keys 2", "days.txt:8: day 2: unknown prize 'gems'"},
        {"a milestone without max", "milestones.txt", "| 8  |", "| x  |", "milestone 2: max must be"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path d = dir / "content";
        // Each row starts from new copies of the three files, so a fault from an earlier row
        // cannot be the one reported.
        fs::remove_all(d);
        fs::create_directories(d);
        for (const char* f : {"wheel.txt", "days.txt", "milestones.txt"}) fs::copy_file(src + "/" + f, d / f);
        std::ifstream in(d / r.file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find(r.from);
        // Stops the row if the shipped text has changed and the edit would no longer apply.
        ASSERT_NE(at, std::string::npos);
        // Removes everything from the match through its line break. On a last line without one,
        // npos + 1 wraps to 0 and the count 0 - at becomes huge, so erase runs to the end of the
        // text.
        if (r.to.empty()) text.erase(at, text.find('\n', at) + 1 - at);
        else text.replace(at, r.from.size(), r.to);
        // The temporary stream closes at the end of this statement, so Load reads the complete
        // file.
        std::ofstream(d / r.file) << text;
        zs::DataErrors faults;
        EXPECT_FALSE(RewardContent::Load(d.string(), faults));
        EXPECT_NE(faults.First().find(r.error), std::string::npos) << faults.Joined();
    }
    zs::DataErrors faults;
    EXPECT_TRUE(RewardContent::Load(src, faults)) << faults.Joined();
}
