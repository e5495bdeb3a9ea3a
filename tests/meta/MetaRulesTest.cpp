// Buying, selecting and unlocking characters and boards, the shop's items and upgrades, the
// 48-hour wait and the mystery box's draw and claim, on a memory store.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "meta/HeroUnlocks.h"
#include "meta/MysteryBoxRules.h"
#include "meta/ShopRules.h"
#include "persistence/DateTimeText.h"
#include "persistence/Persistence.h"
#include "persistence/SaveLoadData.h"

namespace {
// The engine is given the clock's address, so the clock is declared first and outlives it. Modules
// holds static state that would pass from one test to the next without the resets here.
class MetaRules : public ::testing::Test {
protected:
    zs::SimClock clock;
    zs::Engine engine{&clock};
    void SetUp() override {
        Modules::ResetToDefaults();
        engine.store().SetInt(Modules::UnlocKedUnicornCount, 1);
    }
    void TearDown() override { Modules::ResetToDefaults(); }
    // Reads the saved text instead of the value in Modules, so a purchase that changed memory
    // alone would fail.
    std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
};

TEST_F(MetaRules, BuyOrSelectCharacter) {
    struct Case {
        const char* name;
        std::string code;
        int price, coins;
        meta::BuyOutcome want;
        int coinsAfter;
        const char* useAfter;
    };
    // Every refusal expects the old coins and the old selection. 8999 and 9000 lie on either side
    // of the price check, and price 0 with 100000 coins shows that NotForSale has nothing to do
    // with being short of coins.
    const Case cases[] = {
        {"owned: selected, nothing paid", "001", 9000, 100, meta::BuyOutcome::Selected, 100, "001"},
        {"coins short: nothing changes", "003", 9000, 8999, meta::BuyOutcome::NotEnough, 8999, "001"},
        {"exact coins leave 0", "003", 9000, 9000, meta::BuyOutcome::Bought, 0, "003"},
        {"video character not sold for coins", "005", 0, 100000, meta::BuyOutcome::NotForSale, 100000, "001"},
        {"goal character not sold for coins", "012", 0, 100000, meta::BuyOutcome::NotForSale, 100000, "001"},
        {"timer character only by get-now", "002", 0, 100000, meta::BuyOutcome::NotForSale, 100000, "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per case. Without this call the 003 bought
        // in the third case would stay selected, and the later cases expecting 001 would fail.
        SetUp();
        Modules::totalCoin = c.coins;
        EXPECT_EQ(meta::BuyOrSelectHero(c.code, c.price), c.want);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(Modules::codeHeroUse, c.useAfter);
        if (c.want == meta::BuyOutcome::Bought) {
            // Coins, owned list and selection all on the store, as a restart reads them.
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(c.coinsAfter));
            EXPECT_EQ(Saved("SaveHeroUnlock"), "001;" + c.code);
            EXPECT_EQ(Saved("SaveBodyHero"), c.code);
            EXPECT_EQ(meta::UnlockedCount(), 2);
        }
    }
}

TEST_F(MetaRules, GetNowOf002AtItsFixedPrice) {
    // The refusal goes first, so the flag it reads back cannot be one that the purchase left in
    // the store.
    for (int coins : {49999, 50000}) {
        SCOPED_TRACE(coins);
        SetUp();
        Modules::totalCoin = coins;
        // With the default third argument 002 is NotForSale, as the table above shows; false lets
        // it through to the coin check.
        const auto got = meta::BuyOrSelectHero("002", meta::kGetNowPrice002, false);
        EXPECT_EQ(got, coins == 50000 ? meta::BuyOutcome::Bought : meta::BuyOutcome::NotEnough);
        EXPECT_EQ(Modules::totalCoin, coins == 50000 ? 0 : 49999);
        EXPECT_EQ(engine.store().GetString(Modules::UnlockedUnicorn_2, "false"), coins == 50000 ? "true" : "false");
    }
}

TEST_F(MetaRules, BoardBuyStoresSelectionAndSelectingOwnedStoresIt) {
    Modules::totalCoin = 3000;
    EXPECT_EQ(meta::BuyOrSelectSkis("004", 3000), meta::BuyOutcome::Bought);
    EXPECT_EQ(Saved("SaveSkisHero"), "004");
    EXPECT_EQ(Saved("SaveSkisUnlock"), "001;004");
    // 001 is owned from the start, so only the selection changes. Ownership decides this, not the
    // price of 0: the owned case above has price 9000 and pays nothing either.
    EXPECT_EQ(meta::BuyOrSelectSkis("001", 0), meta::BuyOutcome::Selected);
    EXPECT_EQ(Saved("SaveSkisHero"), "001");
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(MetaRules, OnlyNewUnlocksCount) {
    // The first grant returns true and moves the count from the 1 set in SetUp to 2; the repeats
    // return false and leave it there.
    EXPECT_TRUE(meta::GrantHero("005"));
    EXPECT_FALSE(meta::GrantHero("005")); // a second pack report, a restore, a listener
    EXPECT_FALSE(meta::GrantHero("005"));
    EXPECT_EQ(meta::UnlockedCount(), 2);
    EXPECT_TRUE(Modules::Unicorn5Unlocked);
    EXPECT_EQ(engine.store().GetString(Modules::UnlockedUnicorn_5), "true");
    EXPECT_NE(engine.store().GetString(Modules::AllUnicornsUnlocked, "false"), "true");
    // Nine more distinct unlocks make ten counted: "AllUnicornsUnlocked" is set.
    for (const char* code : {"003", "004", "006", "007", "008", "009", "010", "011"}) meta::GrantHero(code);
    // The count stands at 2 before the loop, and its eight codes, none of them granted before, add
    // one each: 2 + 8 = 10.
    EXPECT_EQ(meta::UnlockedCount(), 10);
    EXPECT_EQ(engine.store().GetString(Modules::AllUnicornsUnlocked), "true");
}

// The grants write to the store, the reset clears the lists in memory, and LoadDataGame has to
// rebuild the owned list from what was stored. 003 and 010 are never granted here, so they can
// come only from the all-unlocked flag.
TEST_F(MetaRules, RestartFoldsTheFlagsIntoTheOwnedList) {
    Persistence::SetDeviceIdForTests("k3y9x-0000-test");
    SaveLoadData::khoaBiMat = "k3y9x";
    meta::GrantHero("002");
    meta::GrantHero("005");
    engine.store().SetString(Modules::AllUnicornsUnlocked, "true");
    Modules::ResetToDefaults();
    Persistence::LoadDataGame();
    for (const char* code : {"001", "002", "003", "005", "010"})
        EXPECT_NE(std::find(Modules::listHeroUnlock.begin(), Modules::listHeroUnlock.end(), code),
                  Modules::listHeroUnlock.end())
            << code;
    EXPECT_TRUE(Modules::Unicorn5Unlocked);
    Persistence::Reset();
}

TEST_F(MetaRules, WaitFor002) {
    const int64_t start = clock.UnixTime();
    struct Case {
        int64_t elapsed;
        const char* text;
        bool over;
    };
    // The text runs one second below the wait that is left. After 3661 s, 172800 - 3661 = 169139 s
    // remain and 169138 are shown: 46 h, 58 min, 58 s. One second before the end it already reads
    // zero while WaitOver is still false, so the text cannot decide whether the wait is over.
    const Case cases[] = {{0, "47 : 59 : 59", false},
                          {3600 + 61, "46 : 58 : 58", false},
                          {meta::kWaitSeconds - 1, "00 : 00 : 00", false},
                          {meta::kWaitSeconds, "00 : 00 : 00", true},
                          {meta::kWaitSeconds + 5000, "00 : 00 : 00", true},
                          {-7200, "47 : 59 : 59", false}}; // a clock behind the start never shows more
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(meta::WaitText(meta::WaitSecondsLeft(start, start + c.elapsed)), c.text);
        EXPECT_EQ(meta::WaitOver(start, start + c.elapsed), c.over);
    }
}

TEST_F(MetaRules, WaitStartIsKeptOrRestartedWhenItCannotBeTrusted) {
    const int64_t now = clock.UnixTime();
    const int64_t first = meta::EnsureWaitStart(now);
    EXPECT_EQ(first, now);
    EXPECT_EQ(meta::EnsureWaitStart(now + 100), first); // later openings keep the first
    // Clock set back: the stored start lies in the future.
    EXPECT_EQ(meta::EnsureWaitStart(now - 3600), now - 3600);
    // A start that does not read as a date-time.
    engine.store().SetString(Modules::UnicornTimer, "yesterday-ish");
    EXPECT_EQ(meta::EnsureWaitStart(now), now);
    DateTime back;
    // The unreadable text must also have been replaced in the store, or the wait would begin again
    // at every opening.
    EXPECT_TRUE(zs::datetime::Parse(engine.store().GetString(Modules::UnicornTimer), back));
}

TEST_F(MetaRules, VideoGoalIsMetOnceAndGrantsItsOwnCharacter) {
    // One call alone returns true, the one that reaches the goal: six give false, the seventh
    // true, the eighth false again with the count held at 7.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(meta::AddGoalVideo(1, 7));
    EXPECT_TRUE(meta::AddGoalVideo(1, 7));
    EXPECT_TRUE(meta::GoalDone(1));
    EXPECT_FALSE(meta::AddGoalVideo(1, 7)); // a late video after the goal
    EXPECT_EQ(meta::GoalVideos(1), 7);
    EXPECT_FALSE(meta::GoalDone(2));
    EXPECT_EQ(meta::GoalHeroCode(1), "011");
    EXPECT_EQ(meta::GoalHeroCode(4), "");
}

TEST_F(MetaRules, ShopItems) {
    struct Case {
        const char* name;
        int code, price, coins, owned;
        meta::ItemOutcome want;
        int coinsAfter, ownedAfter;
    };
    // An owned value of -1 marks entries that keep no count, and ItemCount returns the same -1 for
    // them. The rows at a cap have coins enough, so unchanged coins show that the cap refuses
    // without payment: 9 headstarts become 10 for 2000 coins, while 10 stay 10 and all 9000 coins
    // remain.
    const Case cases[] = {
        {"exact price", meta::HeadStart, 2000, 2000, 0, meta::ItemOutcome::Bought, 0, 1},
        {"coins short", meta::HeadStart, 2000, 1999, 0, meta::ItemOutcome::NotEnough, 1999, 0},
        {"tenth headstart", meta::HeadStart, 2000, 9000, 9, meta::ItemOutcome::Bought, 7000, 10},
        {"eleventh headstart refused without charge", meta::HeadStart, 2000, 9000, 10, meta::ItemOutcome::AtCap, 9000, 10},
        {"eighth booster refused", meta::ScoreBooster, 3000, 9000, 7, meta::ItemOutcome::AtCap, 9000, 7},
        {"boards stop at 9999", meta::Hoverboard, 500, 9000, 9999, meta::ItemOutcome::AtCap, 9000, 9999},
        {"coin pack only through the store", meta::CoinPack, 0, 9000, -1, meta::ItemOutcome::Store, 9000, -1},
        {"box: coins stay until its page opens", meta::MysteryBox, 5000, 5000, -1, meta::ItemOutcome::OpenBox, 5000, -1},
        {"unknown code", 9, 10, 9000, -1, meta::ItemOutcome::NotForSale, 9000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Modules::totalCoin = c.coins;
        if (c.owned >= 0) {
            if (c.code == meta::HeadStart) Modules::totalHeadStart = c.owned;
            if (c.code == meta::ScoreBooster) Modules::totalScoreBooster = c.owned;
            if (c.code == meta::Hoverboard) Modules::totalSkis = c.owned;
        }
        EXPECT_EQ(meta::BuyItem(c.code, c.price), c.want);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(meta::ItemCount(c.code), c.ownedAfter);
        if (c.want == meta::ItemOutcome::Bought) {
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(c.coinsAfter));
        }
    }
    Modules::totalCoin = 5000;
    // BuyItem only answers OpenBox for the box; payment happens here. 5000 coins cover one box
    // exactly, and with 0 left even a price of 1 is refused.
    EXPECT_TRUE(meta::PayShopBox(5000));
    EXPECT_FALSE(meta::PayShopBox(1));
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(MetaRules, UpgradePricesAndLevels) {
    // The price doubles with each level, 500 times 2 to the power of the level: level 9 costs 500
    // * 512 = 256000 unless maxCost is lower.
    const int want[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000};
    for (int level = 0; level < 10; ++level) EXPECT_EQ(meta::UpgradePrice(level, 1000000), want[level]);
    EXPECT_EQ(meta::UpgradePrice(9, 100000), 100000); // held to maxCost
    Modules::totalCoin = 1000000;
    Modules::levelUpgradeMagnet = 9;
    // The held price is the one charged, 1000000 - 100000 = 900000, and level 9 becomes 10, the
    // highest.
    EXPECT_TRUE(meta::BuyUpgrade(2, meta::UpgradePrice(9, 100000)));
    EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules::totalCoin, 900000);
    EXPECT_EQ(Saved("SaveLevelMagnet"), "10");
    EXPECT_FALSE(meta::BuyUpgrade(2, 100000)); // level 10: nothing changes
    EXPECT_EQ(Modules::totalCoin, 900000);
    Modules::totalCoin = 499;
    EXPECT_FALSE(meta::BuyUpgrade(0, 500));
    EXPECT_EQ(Modules::levelUpgradeRocket, 0);
    // Saved levels outside 0 … 10 come back held to the range.
    SaveLoadData::SaveData("SaveLevelSkis", "57", true);
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::levelUpgradeSkis, 10);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
}

TEST_F(MetaRules, BoxDrawFollowsTheWeights) {
    // A roll from 0 to 99 is matched against running totals of the weights 40, 20, 15, 15 and 10,
    // so the kinds begin at 0, 40, 60, 75 and 90. The checks sit at the edges, where a wrong
    // comparison would show.
    EXPECT_EQ(meta::BoxKindFor(0), 0);
    EXPECT_EQ(meta::BoxKindFor(39), 0);
    EXPECT_EQ(meta::BoxKindFor(40), 1);
    EXPECT_EQ(meta::BoxKindFor(59), 1);
    EXPECT_EQ(meta::BoxKindFor(60), 2);
    EXPECT_EQ(meta::BoxKindFor(75), 3);
    EXPECT_EQ(meta::BoxKindFor(89), 3);
    EXPECT_EQ(meta::BoxKindFor(90), 4);
    EXPECT_EQ(meta::BoxKindFor(99), 4);
    meta::BoxRanges ranges{};
    // The coin range starts at 50, below the smallest payout, so low draws have to be raised to
    // 100.
    ranges[0] = {50, 1000};
    for (int k = 1; k < 5; ++k) ranges[static_cast<size_t>(k)] = {1, 3};
    // A fixed seed repeats the same 20000 draws in every run, so the tolerance check below does
    // not fail now and then by chance.
    zs::Random rng(7);
    std::array<int, 5> hits{};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const meta::BoxReward r = meta::DrawBoxReward(rng, ranges);
        hits[static_cast<size_t>(r.kind)] += 1;
        if (r.kind == 0) {
            ASSERT_GE(r.amount, 100);
            ASSERT_EQ(r.amount % 100, 0);
            ASSERT_EQ(r.mark, "");
        } else {
            ASSERT_GE(r.amount, 1);
            ASSERT_LE(r.amount, 3);
            ASSERT_EQ(r.mark, r.kind >= 2 ? "x" : "");
        }
    }
    const double weight[] = {0.40, 0.20, 0.15, 0.15, 0.10};
    // 0.015 of 20000 draws is 300 hits: coins must come up between 7700 and 8300 times.
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(hits[k] / double(n), weight[k], 0.015) << k;
}

TEST_F(MetaRules, BoxRounding) {
    // Halves go to the even neighbour. BoxCoins does the same in hundreds: 250 is 2.5 hundreds and
    // gives 200, 350 is 3.5 and gives 400. 40 would round to 0 but is held at 100.
    EXPECT_EQ(meta::RoundHalfEven(2.5), 2);
    EXPECT_EQ(meta::RoundHalfEven(3.5), 4);
    EXPECT_EQ(meta::RoundHalfEven(3.2), 3);
    EXPECT_EQ(meta::BoxCoins(250), 200);
    EXPECT_EQ(meta::BoxCoins(350), 400);
    EXPECT_EQ(meta::BoxCoins(40), 100);
    EXPECT_EQ(meta::BoxCoins(1049), 1000);
}

TEST_F(MetaRules, BoxPaysOncePerBox) {
    // A turn runs Open, Reveal, Claim, and pays for one claim, plain or doubled, whichever comes
    // first.
    meta::BoxTurn turn;
    EXPECT_FALSE(turn.Claim(false)); // nothing before the reveal
    EXPECT_TRUE(turn.Open());
    EXPECT_FALSE(turn.Open());
    Modules::totalScoreBooster = 3;
    Modules::indexLanguage = 0;
    turn.Reveal({4, 6, "x"});
    std::string toast;
    EXPECT_TRUE(turn.Claim(true, &toast)); // double claim of 6 boosters, 3 owned → cap 7
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    // The toast names the full 6 * 2 = 12, although the cap of 7 left room for only 4 more.
    EXPECT_EQ(toast, "12 Score boosters Added Successfully");
    EXPECT_FALSE(turn.Claim(true)); // a second video
    EXPECT_FALSE(turn.Claim(false));
    EXPECT_EQ(Modules::totalScoreBooster, 7);

    meta::BoxTurn coins;
    coins.Open();
    coins.Reveal({0, 300, ""});
    EXPECT_TRUE(coins.Claim(false));
    EXPECT_FALSE(coins.Claim(true)); // a video finishing after the plain claim
    EXPECT_EQ(Modules::totalCoin, 300);
}
} // namespace
