// The daily bonus: when it is offered and which day, one payment per offer whatever the
// videos do, and day 4 without a scratch-card page.
#include "RewardsFixture.h"
#include "rewards/DailyBonusManager.h"

// Checks the daily bonus page against two stored values, the moment of the last offer and the day
// reached. CheckDailyBonus decides from the moment whether an offer is due, and OpenDailyBonus
// advances the day and shows the page; the claim or doubling button and the pop-up's collect
// button then settle the prize. Tests that need a certain day store the one before it and open the
// page. The rule behind most cases is that one offer pays one time, in whatever order clicks and
// video results arrive.
class DailyBonusTest : public RewardsTest {
protected:
    // Built anew for each test. CheckDailyBonus and OpenDailyBonus are static and act on this page
    // without being handed it.
    DailyBonusManager* page = nullptr;
    void SetUp() override {
        RewardsTest::SetUp();
        page = Make<DailyBonusManager>("DailyBonusPage");
        page->mRewardPopUp = Child(page->gameObject(), "PopUp");
        page->mButton2X = Child(page->gameObject(), "Button2X");
        // Bound by reference so that the loop fills the page's own array; a copy would leave its
        // tick marks unset.
        for (auto& t : page->allTickMarks) t = Child(page->gameObject(), "Tick");
    }
    // Gives 0 for an absent key, the same value a Row uses for no stored day.
    int StoredDay() { return store().GetInt(Modules::DailyBonusCurrentDay, 0); }
};

TEST_F(DailyBonusTest, WhenOfferedAndWhichDay) {
    constexpr int64_t H = 3600, M = 60;
    struct Row {
        const char* name;
        int64_t lastAgo;   // seconds since the last offer; INT64_MIN: never; INT64_MAX: unreadable
        int storedDay;     // 0: absent
        bool offered;
        int dayAfter;      // stored and shown after the check
        int64_t lastAfter; // seconds from the stored last offer to now, after the check
    };
    // The limit is inclusive: 23 h 59 min is refused and exactly 24 h is offered. However long the
    // absence, the day moves by one, and 7 or an out-of-range 9 leads to 1. A future or unreadable
    // moment is refused but rewritten to now, so the wait starts over from there.
    const Row rows[] = {
        {"first start", INT64_MIN, 0, true, 1, 0},
        {"23 h 59 min ago", 23 * H + 59 * M, 3, false, 3, 23 * H + 59 * M},
        {"24 h ago", 24 * H, 3, true, 4, 0},
        {"a week away still advances one day", 7 * 24 * H, 2, true, 3, 0},
        {"after day 7", 25 * H, 7, true, 1, 0},
        {"stored 9", 25 * H, 9, true, 1, 0},
        {"clock set back", -3 * H, 2, false, 2, 0},
        {"unreadable last offer", INT64_MAX, 2, false, 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        store().DeleteAll();
        // An offered row leaves the page open, and its active state is the outcome read below, so
        // each row starts with it hidden.
        page->gameObject()->SetActive(false);
        // Both sentinels are sorted out before the negation, because negating INT64_MIN would
        // overflow. For that value nothing is stored.
        if (r.lastAgo == INT64_MAX) store().SetString(Modules::DailyBonusCurrentTime, "not a date");
        else if (r.lastAgo != INT64_MIN) StoreMoment(Modules::DailyBonusCurrentTime, -r.lastAgo);
        if (r.storedDay) store().SetInt(Modules::DailyBonusCurrentDay, r.storedDay);
        EXPECT_EQ(DailyBonusManager::CheckDailyBonus(), r.offered);
        EXPECT_EQ(page->gameObject()->activeSelf(), r.offered);
        EXPECT_EQ(StoredDay(), r.dayAfter);
        // A refused check need not touch the page, whose number may still be from an earlier row.
        if (r.offered) {
            EXPECT_EQ(page->day, r.dayAfter);
        }
        // StoredFromNow is positive for a future moment, so the sign is turned to give elapsed
        // seconds.
        EXPECT_EQ(-StoredFromNow(Modules::DailyBonusCurrentTime), r.lastAfter);
    }
    // Days outside the week are shown as 7; a valid day is shown as it is.
    EXPECT_EQ(DailyBonusManager::ShownDay(9), 7);
    EXPECT_EQ(DailyBonusManager::ShownDay(0), 7);
    EXPECT_EQ(DailyBonusManager::ShownDay(4), 4);
}

TEST_F(DailyBonusTest, EachOfferPaysOnce) {
    struct Row {
        const char* name;
        int day;
        bool doubled;
        Totals gain;
    };
    const Row rows[] = {
        {"day 1", 1, false, {500, 0, 0, 0}},
        {"day 2 doubled", 2, true, {0, 2, 0, 0}},
        {"day 7 doubled", 7, true, {4000, 4, 0, 0}},
    };
    UseNoAd();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        store().DeleteAll();
        // Opening advances the day by one, so the day before is stored; for day 1 that is 0.
        store().SetInt(Modules::DailyBonusCurrentDay, r.day - 1);
        DailyBonusManager::OpenDailyBonus();
        ASSERT_EQ(page->day, r.day);
        const Totals before = Zero();
        if (r.doubled) page->Button2XClick(); // pays at once on the no-ad channel
        else page->OnClaimBtnClick();
        EXPECT_TRUE(page->mRewardPopUp->activeSelf());
        page->RewardPopUpCollectClick();
        page->RewardPopUpCollectClick();
        page->Button2XSuccess(); // a late doubling
        page->OnClaimBtnClick();
        // Five calls have tried to settle this offer by now. Day 7 doubled must still stand at
        // 4000 coins and 4 keys above the baseline.
        EXPECT_EQ(Inventory(), (Totals{before.coins + r.gain.coins, before.keys + r.gain.keys, 0, 0}));
        EXPECT_FALSE(page->gameObject()->activeSelf());
    }
}

TEST_F(DailyBonusTest, TheVideoPaysTheDoubleOnceEvenWhenItArrivesTwice) {
    store().SetInt(Modules::DailyBonusCurrentDay, 2);
    DailyBonusManager::OpenDailyBonus();
    Zero();
    page->Button2XClick(); // the channel holds the video
    page->Button2XClick(); // a second tap while it shows
    PluginManager::RewardPlacement = RewardType_QuillMark::DailyBonus2X;
    page->Button2XSuccess(); // the placement's dispatch
    Code("1");               // and the video's own result
    page->RewardPopUpCollectClick();
    // Stored day 2 opens day 3, whose doubled prize is 2000 coins. Paying for both arrivals would
    // give 4000.
    EXPECT_EQ(Inventory(), (Totals{2000, 0, 0, 0}));
}

TEST_F(DailyBonusTest, DayFourGivesTheCardAndKeepsTheMenu) {
    zs::GameObject* main = engine.CreateObject("ContainMainGame");
    Modules::containMainGame = main;
    // With no card page to open, the claim must leave the main menu active instead of hiding it
    // for a page that cannot appear.
    Modules::containScratchCard = nullptr;
    store().SetInt(Modules::DailyBonusCurrentDay, 3);
    Modules::indexLanguage = 0;
    DailyBonusManager::OpenDailyBonus();
    ASSERT_EQ(page->day, 4);
    EXPECT_FALSE(page->mButton2X->activeSelf());
    const Totals before = Inventory();
    page->OnClaimBtnClick();
    EXPECT_TRUE(Modules::freePromoCode);
    EXPECT_TRUE(Modules::earnedScratchCardFromDailyBonus);
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(page->gameObject()->activeSelf());
    // Day 4's prize is held in the two flags above, so the counters stay as they were.
    EXPECT_EQ(Inventory(), before);
    ASSERT_FALSE(plugin.toasts.empty());
    EXPECT_EQ(plugin.toasts.back(), "Daily Reward Added Successfully !");
}

TEST_F(DailyBonusTest, SeveralCountersSaturateInOneGrant) {
    Modules::totalCoin = INT_MAX - 10;
    Modules::totalKey = 5;
    // INT_MAX - 10 plus 4000 does not fit an int, so coins stop at INT_MAX. Keys are added on
    // their own, 5 + 4, and both results are saved.
    rewards::Give({4000, 4, 0, 0});
    EXPECT_EQ(Modules::totalCoin, INT_MAX);
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(INT_MAX));
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "9");
}

TEST_F(DailyBonusTest, DatesFollowTheNetworkClockOnceKnown) {
    StoreMoment(Modules::DailyBonusCurrentTime, -3600); // an hour ago by the device
    EXPECT_FALSE(DailyBonusManager::CheckDailyBonus());
    // The stored moment is now 25 hours back instead of one, past the 24-hour limit.
    plugin.networkClockOffset = 24 * 3600; // the time service says a day later
    EXPECT_TRUE(DailyBonusManager::CheckDailyBonus());
    plugin.networkClockOffset.reset();
}
