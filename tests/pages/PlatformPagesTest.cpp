// The platform's pages in a scene: the sample ad page on real time, the store's
// confirmation answered once, and the revive offer's key pack bought through it.
#include "PagesFixture.h"
#include "core/pages/PlatformPages.h"
#include "platform/Purchases.h"
#include "platform/SDKInterfaceNoAd.h"
#include "platform/StoreCatalogue.h"
#include "platform/TestStore.h"
#include "rewards/BridgeManager_Quillmark.h"

// The first opening is skipped after 1 s and reports false; the second outlasts its 5 s bar and
// reports true. The skip and close buttons are never both shown.
TEST_F(PagesTest, SamplePageSkipsAtOnceAndGrantsOnlyAfterTheBar) {
    PlatformPages pages = BuildPlatformPages(engine);
    std::vector<bool> ends;
    auto open = [&] {
        SampleAdRequest r;
        r.seconds = 5.0;
        r.done = [&](bool watched) { ends.push_back(watched); };
        pages.sampleAd->Open(std::move(r));
    };
    open();
    engine.time.timeScale = 0.0f; // a video freezes game time; the bar runs on real time
    Run(1.0);
    EXPECT_TRUE(Shown(pages.sampleAd->skip));
    EXPECT_FALSE(Shown(pages.sampleAd->close));
    pages.sampleAd->SkipClick();
    open();
    Run(5.2);
    EXPECT_FALSE(Shown(pages.sampleAd->skip));
    ASSERT_TRUE(Shown(pages.sampleAd->close));
    pages.sampleAd->CloseClick();
    // A second close must not call done again, or ends would hold a third entry.
    pages.sampleAd->CloseClick();
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    EXPECT_FALSE(pages.sampleAd->IsOpen());
}

// Joins the purchase path end to end: a payment request reaches channel.payHandler and the store,
// the store opens the confirmation page, and its reply goes back through receiver. The grant
// callback then hands the purchased index to grants.
class KeyPackTest : public PagesTest {
protected:
    StoreCatalogue catalogue;
    // Declared before receiver and realSdk, which keep its address, so it is destroyed after them.
    SDKInterfaceNoAd channel;
    ChannelSdkCallback receiver{&channel};
    SDKManager realSdk{&channel};
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Purchases> purchases;
    BridgeManager_Quillmark grants;
    PlatformPages pages;

    void SetUp() override {
        // Goes first because it resets the shared state and builds the dialogs that the purchase
        // wiring is then laid over.
        PagesTest::SetUp();
        std::string error;
        ASSERT_TRUE(catalogue.Load(std::string(ZANTHOR_DATA_DIR) + "/store/catalogue.txt", error)) << error;
        store = std::make_unique<TestStore>(catalogue);
        pages = BuildPlatformPages(engine);
        store->confirmView = [this](StoreConfirmRequest r) { pages.storeConfirm->Open(std::move(r)); };
        store->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
        channel.payHandler = [this](const std::string& json) { store->HandlePay(json); };
        purchases = std::make_unique<Purchases>(catalogue, realSdk);
        purchases->grant = [this](int index) { grants.RestorePurchases(index); };
        Purchases::SetInstance(purchases.get());
    }
    void TearDown() override {
        // The global pointer is cleared while purchases still exists; the object itself dies
        // later, with the fixture.
        Purchases::SetInstance(nullptr);
        PagesTest::TearDown();
    }
};

// Half a second of the three second offer is used before the store opens. The 5 s spent there do
// not count, so about 2.5 s remain and the last 4 s are enough to end it.
TEST_F(KeyPackTest, CancelledTheOfferGoesOnAndEnds) {
    Modules::totalKey = 0;
    Crash();
    Run(0.5);
    saveMe->KeysPackBuyBtnClick();
    ASSERT_TRUE(Shown(pages.storeConfirm->gameObject()));
    Run(5.0); // longer than the offer: it holds
    EXPECT_TRUE(saveMe->mesShow);
    pages.storeConfirm->Answer(false);
    EXPECT_FALSE(Modules::stopSaveMeTimer);
    Run(4.0); // the countdown goes on and ends the run
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_EQ(Modules::totalKey, 0);
}

TEST_F(KeyPackTest, BoughtKeysPayTheRevive) {
    Modules::totalKey = 0;
    Crash();
    Run(0.5);
    saveMe->KeysPackBuyBtnClick();
    ASSERT_TRUE(Shown(pages.storeConfirm->gameObject()));
    Run(5.0);
    EXPECT_TRUE(saveMe->mesShow);
    EXPECT_EQ(Modules::totalKey, 0); // nothing before "Buy"
    pages.storeConfirm->Answer(true);
    // The repeated answer must grant nothing: one pack gives 25 keys, two would give 50. The first
    // revive then costs one key and leaves 24.
    pages.storeConfirm->Answer(true);
    EXPECT_FALSE(Modules::stopSaveMeTimer);
    EXPECT_EQ(Modules::totalKey, 25);
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalKey, 24);
}
