// Buying through the test store: only a confirmed purchase of a pending, catalogued
// product with a new order id grants, once, saved at once and kept over a restart.
#include "StoreFixture.h"
#include "platform/SampleAdChannel.h"

using namespace channel;

using StoreTest = StoreFixture;

// Drives purchases from request to delivery. Buy sends a pay request through the channel to
// TestStore, which queues a confirmation; Answer settles it, the result text goes back through the
// receiver, and Purchases decides whether to call the bridge, which raises `granted`. Some tests
// skip the store and hand the receiver a result text of their own to see what is refused. Counters
// live in Modules and outlast Restart, which replaces just the Purchases object, so tests compare
// against a baseline or set the counters first. The last two tests call the bridge's grants and
// the catalogue parser directly.
TEST_F(StoreTest, ConfirmedPurchaseGrantsOnceSavedAndKept) {
    Modules::totalKey = 3;
    int done = 0;
    // Adding `ok` counts successful callbacks: a second successful call would leave 2 at the check
    // below.
    ASSERT_TRUE(purchases->Buy(17, [&](bool ok) { done += ok; }));
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].title, "Test purchase");
    EXPECT_EQ(confirms[0].productName, "25 Keys");
    EXPECT_EQ(confirms[0].buy, "Buy");
    EXPECT_EQ(Modules::totalKey, 3); // nothing before the answer
    Answer(true);
    // Answer copies the callback and leaves the confirmation in the list, so this repeats the same
    // request. 3 + 25 gives 28; a second grant would show 53.
    Answer(true); // a second tap on the page
    EXPECT_EQ(Modules::totalKey, 28);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(plugin.toasts.back(), "Đã nhận 25 chìa khóa!"); // in the game's language
    EXPECT_EQ(noAd.isLogin, true);
    // Wiping the counter in memory means the 28 below can come only from the save.
    Modules::totalKey = 0;
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalKey, 28);
}

TEST_F(StoreTest, NothingGrantedWithoutAGoodResult) {
    ASSERT_TRUE(purchases->Buy(4));
    Answer(true);
    ASSERT_EQ(granted, 1);
    // The repeated-order rows need an id that was really delivered. This relies on a new TestStore
    // reporting its first order as test-1; with another id those rows would be fresh orders and
    // would grant.
    const std::string deliveredOrder = "test-1";
    struct Row {
        const char* name;
        std::function<void()> act;
    };
    // The rows run in order on the same saves, and each has to end with nothing pending for the
    // next Buy. The unknown-product row abandons its own purchase for that reason. The restart row
    // swaps in a new Purchases, so the delivered order must be recognised from saved data.
    const std::vector<Row> rows = {
        {"cancelled", [&] { purchases->Buy(4); Answer(false); }},
        {"failure code", [&] { purchases->Buy(4); receiver.recieveMessageFromAndroid(PayResultText(PAY_FAILED, "zsr.keys.300", "X-1")); }},
        {"no purchase pending", [&] { receiver.recieveMessageFromAndroid(PayResultText(PAY_SUCCESS, "zsr.keys.300", "X-2")); }},
        {"unknown product", [&] { purchases->Buy(4); receiver.recieveMessageFromAndroid(PayResultText(PAY_SUCCESS, "zsr.nothing", "X-3")); purchases->Abandon(); }},
        {"repeated order id", [&] { purchases->Buy(4); receiver.recieveMessageFromAndroid(PayResultText(PAY_SUCCESS, "zsr.keys.300", deliveredOrder)); }},
        {"repeated order after a restart", [&] { Restart(); purchases->Buy(4); receiver.recieveMessageFromAndroid(PayResultText(PAY_SUCCESS, "zsr.keys.300", deliveredOrder)); }},
        {"not in the catalogue", [&] { EXPECT_FALSE(purchases->Buy(28)); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Product 4 is worth 300 keys, so a wrong grant would show as this baseline plus 300 and
        // as `granted` 2.
        const int keys = Modules::totalKey;
        r.act();
        EXPECT_EQ(Modules::totalKey, keys);
        EXPECT_EQ(granted, 1);
        EXPECT_FALSE(purchases->Pending());
    }
}

TEST_F(StoreTest, OwnedOnceOnlyProductsAreNotSoldAgain) {
    // A writable array, because mkdtemp replaces the X's in place.
    char dir[] = "/tmp/zanthor-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    GameDataHandler::Instance().SetDataDir(dir);
    GameDataHandler::Instance().NoInternetLoadGameData();
    ASSERT_TRUE(purchases->Buy(8));
    Answer(true);
    EXPECT_TRUE(GameDataHandler::Instance().GameData.NoadsPurchased);
    confirms.clear();
    EXPECT_FALSE(purchases->Buy(8));
    ASSERT_TRUE(purchases->Buy(11));
    Answer(true);
    EXPECT_FALSE(purchases->Buy(11));
    // Counted since the clear above: product 11's one sale. Neither refused repeat opened a
    // confirmation.
    EXPECT_TRUE(confirms.size() == 1u);
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(plugin.toasts.back(), "Already owned");
    GameDataHandler::Instance().Reset();
    std::system((std::string("rm -rf ") + dir).c_str());
}

TEST_F(StoreTest, StoreOffSaysSoAndGrantsNothing) {
    purchases->storeAvailable = false;
    EXPECT_FALSE(purchases->Buy(17));
    EXPECT_TRUE(confirms.empty());
    EXPECT_EQ(plugin.toasts.back(), "Purchases are unavailable");
    // A store turned off answers a pay request it still gets with "unavailable".
    purchases->storeAvailable = true;
    store->enabled = false;
    // Buy returns true because the request went out. The store's refusal comes back inside the
    // same call, so nothing is pending once it returns.
    EXPECT_TRUE(purchases->Buy(17));
    EXPECT_FALSE(purchases->Pending());
    EXPECT_EQ(granted, 0);
}

TEST_F(StoreTest, SampleChannelLogsTheLocalPlayerInAndUsesTheSameStore) {
    SampleAdChannel sample{SampleAdSettings{}};
    SDKInterfaceAndroid channel{&sample};
    sample.reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
    sample.store = store.get();
    // Both ends have to move to the new channel: sdk sends the request and receiver takes the
    // reply. The confirmation still lands in `confirms`, since the store is the fixture's own.
    sdk.SetChannel(&channel);
    receiver.SetChannel(&channel);
    EXPECT_FALSE(channel.isLogin);
    Modules::totalKey = 0;
    ASSERT_TRUE(purchases->Buy(3));
    EXPECT_TRUE(channel.isLogin);
    Answer(true);
    EXPECT_EQ(Modules::totalKey, 50);
}

TEST_F(StoreTest, GrantRows) {
    struct Row {
        int index;
        int coins, keys, boards, hearts;
    };
    for (const Row& r : std::vector<Row>{{0, 10000, 0, 0, 0}, {4, 0, 300, 0, 0}, {6, 10000, 0, 0, 50},
                                         {19, 10000, 50, 5, 0}, {22, 10000, 2, 2, 0}, {24, 5000, 0, 0, 0},
                                         {25, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}, {28, 0, 0, 0, 0}}) {
        SCOPED_TRACE(r.index);
        Modules::totalCoin = Modules::totalKey = Modules::totalSkis = Modules::totalHearts = 0;
        // The result tells whether the index is in the table, not whether a counter moved: 25
        // returns true with the four counters at 0, while -1 and 28 return false.
        EXPECT_EQ(bridgeManager.RestorePurchases(r.index), r.index >= 0 && r.index <= 27);
        EXPECT_EQ(Modules::totalCoin, r.coins);
        EXPECT_EQ(Modules::totalKey, r.keys);
        EXPECT_EQ(Modules::totalSkis, r.boards);
        EXPECT_EQ(Modules::totalHearts, r.hearts);
    }
    // 001 is one of the ten and 011 is not, so the first call adds nine to reach 11 and the second
    // adds none.
    Modules::listHeroUnlock = {"001", "011"};
    bridgeManager.RestorePurchases(10);
    bridgeManager.RestorePurchases(10);
    EXPECT_EQ(Modules::listHeroUnlock.size(), 11u); // 001..010 and the one already owned
}

TEST(StoreCatalogueText, FaultsNameFileLineAndEntry) {
    std::string good;
    // A text is accepted only when indexes 0 to 27 are present, hence 28 generated entries.
    for (int i = 0; i < 28; ++i)
        good += std::to_string(i) + " | p." + std::to_string(i) + " | N | $1 | 100 | consumable\n";
    StoreCatalogue c;
    std::string error;
    ASSERT_TRUE(c.Parse(good, "cat.txt", error)) << error;
    EXPECT_EQ(c.Find(27)->productId, "p.27");
    struct Row {
        std::string text, error;
    };
    // Most of these texts also lack other indexes, yet they report the fault in their own line:
    // the check for absent indexes comes last. For a duplicate, the second entry is blamed.
    const std::vector<Row> rows = {
        {"0 | a | N | $1 | 1\n", "cat.txt:1: 0: expected 6 fields separated by '|', found 5"},
        {"x | a | N | $1 | 1 | once\n", "cat.txt:1: x: index is not a number 0..27"},
        {"0 | a | N | $1 | 1 | once\n0 | b | N | $1 | 1 | once\n", "cat.txt:2: 0: index listed twice"},
        {"0 | a | N | $1 | 1 | once\n1 | a | N | $1 | 1 | once\n", "cat.txt:2: 1: product id 'a' listed twice"},
        {"0 | A B | N | $1 | 1 | once\n", "cat.txt:1: 0: product id must be 1..64 of a-z 0-9 . _"},
        {"0 | a | N | $1 | -5 | once\n", "cat.txt:1: 0: price is not a whole number >= 0"},
        {"0 | a | N | $1 | 1 | forever\n", "cat.txt:1: 0: kind must be 'consumable' or 'once'"},
        {"# only a comment\n", "cat.txt:1: 0: product index missing"},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(c.Parse(r.text, "cat.txt", error));
        EXPECT_EQ(error, r.error);
    }
    EXPECT_EQ(c.Find(27)->productId, "p.27"); // a bad text leaves the loaded one
}
