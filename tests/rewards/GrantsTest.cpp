// What every product index grants, through the store's confirmation only; restores,
// the unlock-all list and the subscription's calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/pages/OfferPages.h"
#include "core/state/Modules.h"
#include "persistence/DateTimeText.h"
#include "platform/StoreFixture.h"
#include "rewards/PromoCodes.h"

namespace {
// Checks what each product index delivers. Most tests call the bridge directly with an index; the
// buy-control test goes from the shop page through Purchases and the store's confirmation. SetUp
// hooks the process-wide parts to this fixture: the Purchases instance the page uses, the bridge's
// clock, which reads `today`, and a listener counting character events. TearDown unhooks the clock
// and the instance. Results are read from the Modules counters, the list of unlocked characters,
// the game record and the toasts.
class GrantsTest : public StoreFixture {
protected:
    // The bridge's clock reads this on each call, so assigning it in a test changes the date at
    // once.
    DateTime today{2026, 1, 5, 10, 0, 0};
    int heroEvents = 0;

    void SetUp() override {
        StoreFixture::SetUp();
        PromoCodes::ResetForTests();
        // A plain pointer to the fixture's object. Restart destroys that object, so a test that
        // calls it here must register the new one.
        Purchases::SetInstance(purchases.get());
        BridgeManager_Quillmark::now = [this] { return today; };
        KestrelTools::EventManager::Instance().RegisterClientEventListener(
            KestrelTools::ClientEventType::RefeshHeroUnLock, [this](const std::vector<std::string>&) { ++heroEvents; });
        Modules::listHeroUnlock = {"001"};
    }
    void TearDown() override {
        // The clock function captures this fixture and is static, so it has to be cleared before
        // the fixture is destroyed.
        BridgeManager_Quillmark::now = nullptr;
        Purchases::SetInstance(nullptr);
        PlatformTest::TearDown();
    }
    // Returns a reference, so tests change the live record and not a copy.
    auto& Data() { return GameDataHandler::Instance().GameData; }
    bool Owns(const char* code) const {
        const auto& l = Modules::listHeroUnlock;
        return std::find(l.begin(), l.end(), code) != l.end();
    }
};

TEST_F(GrantsTest, EveryIndexGrantsItsRowAndNothingOutsideTheTable) {
    struct Row {
        int index, coins, keys, boards, wings, hearts, crowns, campanians, sticks;
        const char* toast;
    };
    // The wings column is compared with totalHeadStart. Indexes 8 to 12, 18 and 25 to 27 move no
    // counter; what they give is ownership, checked after the loop. -1 and 28 lie just outside the
    // table.
    const Row rows[] = {
        {0, 10000, 0, 0, 0, 0, 0, 0, 0, "10000 Coins Added Successfully"},
        {1, 30000, 0, 0, 0, 0, 0, 0, 0, "30000 Coins Added Successfully"},
        {2, 100000, 0, 0, 0, 0, 0, 0, 0, "100000 Coins Added Successfully"},
        {3, 0, 50, 0, 0, 0, 0, 0, 0, "50 Keys Added Successfully"},
        {4, 0, 300, 0, 0, 0, 0, 0, 0, "300 Keys Added Successfully"},
        {5, 0, 500, 0, 0, 0, 0, 0, 0, "500 Keys Added Successfully"},
        {6, 10000, 0, 0, 0, 50, 50, 0, 0, "50 Hearts, 50 Crowns, 10000 Coins Added Successfully"},
        {7, 10000, 0, 0, 0, 0, 0, 50, 50, "50 Campanians, 50 Magic sticks, 10000 Coins Added Successfully"},
        {8, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {9, 0, 0, 0, 0, 0, 0, 0, 0, "All Unicorns Unlocked Successfully !"},
        {10, 0, 0, 0, 0, 0, 0, 0, 0, "All Unicorns Unlocked Successfully !"},
        {11, 0, 0, 0, 0, 0, 0, 0, 0, "Unicorn Unlocked Successfully !"},
        {12, 0, 0, 0, 0, 0, 0, 0, 0, "Unicorn Unlocked Successfully !"},
        {13, 0, 0, 0, 0, 50, 0, 0, 0, "50 Hearts Added Successfully"},
        {14, 0, 0, 0, 0, 0, 50, 0, 0, "50 Crowns Added Successfully"},
        {15, 0, 0, 0, 0, 0, 0, 50, 0, "50 Campanians Added Successfully"},
        {16, 0, 0, 0, 0, 0, 0, 0, 50, "50 Magic sticks Added Successfully"},
        {17, 0, 25, 0, 0, 0, 0, 0, 0, "25 Keys Added Successfully"},
        {18, 0, 0, 0, 0, 0, 0, 0, 0, "Unicorn Unlocked Successfully !"},
        {19, 10000, 50, 5, 5, 0, 0, 0, 0, "10000 Coins, 50 Keys, 5 Hoverboards, 5 Head starts Added Successfully"},
        {20, 250000, 0, 0, 0, 0, 0, 0, 0, "250000 Coins Added Successfully"},
        {21, 0, 150, 0, 0, 0, 0, 0, 0, "150 Keys Added Successfully"},
        {22, 10000, 2, 2, 0, 0, 0, 0, 0, "10000 Coins, 2 Hoverboards, 2 Keys Added Successfully"},
        {23, 2500, 0, 0, 0, 0, 0, 0, 0, "2500 Coins Added Successfully"},
        {24, 5000, 0, 0, 0, 0, 0, 0, 0, "5000 Coins Added Successfully"},
        {25, 0, 0, 0, 0, 0, 0, 0, 0, "Subcription Benifit Given Successfully"},
        {26, 0, 0, 0, 0, 0, 0, 0, 0, "Subcription Benifit Given Successfully"},
        {27, 0, 0, 0, 0, 0, 0, 0, 0, "Subcription Benfit Given Successfully"},
        {-1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {28, 0, 0, 0, 0, 0, 0, 0, 0, ""},
    };
    Modules::indexLanguage = 0; // the toasts name what was given in the game's language
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        Modules::totalCoin = Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = 0;
        Modules::totalHearts = Modules::totalCrowns = Modules::totalCampanians = Modules::totalMagicSticks = 0;
        Modules::targetHeartsCount = Modules::targetCrownCount = 1000; // no card opens here
        Modules::targetCampaniansCount = Modules::targetMagicStickCount = 1000;
        // Indexes 25, 26 and 27 run on the same day, and the benefit is given once a day. Without
        // clearing the date, the later two would show no toast.
        Data().lastBenfitGivenDate.clear();
        // Emptied per row so that an expected empty text means this grant showed nothing, not that
        // an older toast was skipped.
        plugin.toasts.clear();
        EXPECT_EQ(bridgeManager.RestorePurchases(r.index), r.index >= 0 && r.index <= 27);
        EXPECT_EQ(Modules::totalCoin, r.coins);
        EXPECT_EQ(Modules::totalKey, r.keys);
        EXPECT_EQ(Modules::totalSkis, r.boards);
        EXPECT_EQ(Modules::totalHeadStart, r.wings);
        EXPECT_EQ(Modules::totalHearts, r.hearts);
        EXPECT_EQ(Modules::totalCrowns, r.crowns);
        EXPECT_EQ(Modules::totalCampanians, r.campanians);
        EXPECT_EQ(Modules::totalMagicSticks, r.sticks);
        EXPECT_EQ(plugin.toasts.empty() ? std::string() : plugin.toasts.back(), ToastLog::ToastWording(r.toast, {}));
    }
    EXPECT_TRUE(Data().NoadsPurchased);
    // Characters are not reset between rows, so this checks what the whole table has unlocked
    // together.
    for (const char* code : {"002", "005", "010", "011", "013"}) EXPECT_TRUE(Owns(code)) << code;
    // Other languages: each amount in its count form, the language's comma.
    struct Shown {
        int language, index;
        const char* toast;
    };
    // Russian needs different forms within one set of messages: 50 takes "сердец", while 2 takes
    // "ховерборда" and "ключа". Japanese joins the items with its own comma.
    for (const Shown& s : {Shown{1, 6, "Получено: 50 сердец, 50 корон, 10000 монет"},
                           Shown{1, 22, "Получено: 10000 монет, 2 ховерборда, 2 ключа"},
                           Shown{7, 7, "50 カンパニアン、50 魔法のステッキ、10000 コインを獲得！"}}) {
        Modules::indexLanguage = s.language;
        plugin.toasts.clear();
        // The counters are left alone because only the wording is read; 50 more of an item stays
        // well under the target of 1000 set above.
        bridgeManager.RestorePurchases(s.index);
        EXPECT_EQ(plugin.toasts.empty() ? std::string() : plugin.toasts.back(), s.toast) << s.language << " " << s.index;
    }
}

TEST_F(GrantsTest, ABuyControlGrantsOnlyOnTheStoresSuccessAndOnce) {
    zs::GameObject* o = engine.CreateObject("Store");
    auto* list = o->AddComponent<ShopPageBuyProducts>();
    Modules::totalKey = 0;
    // The page numbers its buttons separately from the products: button 5 buys index 4.
    list->OnBuyClick(5); // 300 keys, product 4
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(Modules::totalKey, 0);
    Answer(false);
    EXPECT_EQ(Modules::totalKey, 0);
    // The cancelled purchase must not block a new one. This opens a second confirmation, which is
    // the one Answer then settles.
    list->OnBuyClick(5);
    ASSERT_EQ(confirms.size(), 2u);
    Answer(true);
    EXPECT_EQ(Modules::totalKey, 300);
    Answer(true); // a second answer to the same confirmation
    EXPECT_EQ(Modules::totalKey, 300);
}

TEST_F(GrantsTest, RestoreReappliesOnceOnlyProductsNeverCoins) {
    // Index 0, 10000 coins, is put in the owned list on purpose. Restoring has to skip it by its
    // catalogue kind, so the count is 2 out of three entries and coins stay at 0.
    for (int index : {0, 10, 8})
        Data().PurchasedNonConsumableProducts.push_back(catalogue.Find(index)->productId);
    Modules::totalCoin = 0;
    EXPECT_EQ(bridgeManager.RestoreNonConsumables(catalogue), 2);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_TRUE(Owns("010"));
    EXPECT_TRUE(Data().NoadsPurchased);
}

TEST_F(GrantsTest, UnlockAllAddsTheMissingTenKeepsOthersAndSaves) {
    // Two of the ten are owned already and 012 is outside them, so eight are added: 3 + 8 = 11.
    Modules::listHeroUnlock = {"001", "012", "003"};
    heroEvents = 0;
    bridgeManager.RestorePurchases(10);
    bridgeManager.RestorePurchases(10);
    EXPECT_EQ(Modules::listHeroUnlock.size(), 11u);
    EXPECT_TRUE(Owns("012"));
    // The event is raised for each call, including the second, which adds no character.
    EXPECT_EQ(heroEvents, 2); // the character page counts what is new
    const std::string saved = SaveLoadData::LoadData("SaveHeroUnlock", true);
    EXPECT_NE(saved.find("010"), std::string::npos) << saved;
    EXPECT_NE(saved.find("012"), std::string::npos) << saved;
}

TEST_F(GrantsTest, SubscriptionFollowsTheCalendar) {
    bridgeManager.RestorePurchases(26); // monthly, on the 5th
    EXPECT_EQ(plugin.toasts.size(), 1u);
    EXPECT_TRUE(Owns("011") && Owns("012") && Owns("013"));
    // The month is counted as 30 days: 5 January plus 30 is 4 February, with the time of day kept.
    EXPECT_EQ(Data().SubScriptionExpiryDate, "2026-02-04T10:00:00");

    // A renewal the same day gives no second benefit, but always the characters.
    Modules::listHeroUnlock = {"001"};
    bridgeManager.RestorePurchases(26);
    EXPECT_EQ(plugin.toasts.size(), 1u);
    EXPECT_TRUE(Owns("012"));
    // A renewal extends from the old expiry, not from today: 4 February plus 30 days is 6 March,
    // so the days already paid for are kept.
    EXPECT_EQ(Data().SubScriptionExpiryDate, "2026-03-06T10:00:00");

    // The 5th of next month is another day.
    today = {2026, 2, 5, 9, 0, 0};
    bridgeManager.CheckSubscriptionAtStart();
    EXPECT_EQ(plugin.toasts.size(), 2u);
    bridgeManager.CheckSubscriptionAtStart();
    EXPECT_EQ(plugin.toasts.size(), 2u);

    // Past its expiry it ends at start, and a special character in use gives way to 001.
    struct Row {
        std::string expiry;
    };
    // The first date lies before `today`, now 5 February; the second cannot be read as a date.
    // Both must end the subscription.
    for (const Row& r : {Row{"2026-02-01T00:00:00"}, Row{"soon"}}) {
        SCOPED_TRACE(r.expiry);
        // The row before ended the subscription, so each row buys it anew. The expiry is
        // overwritten afterwards because the purchase sets its own.
        bridgeManager.RestorePurchases(25);
        Data().SubScriptionExpiryDate = r.expiry;
        // 012 is lost when the subscription ends, so leaving it in use would select a character
        // the player no longer owns.
        Modules::codeHeroUse = "012";
        bridgeManager.CheckSubscriptionAtStart();
        EXPECT_FALSE(Data().IsSubscription50Purchased);
        EXPECT_FALSE(Owns("011") || Owns("012") || Owns("013"));
        EXPECT_EQ(Modules::codeHeroUse, "001");
    }
}
} // namespace
