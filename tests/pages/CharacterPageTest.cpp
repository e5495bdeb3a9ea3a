// The character page and the shop on the thirteen characters of the game's data: the strip
// filling in, buying and selecting, the routes of "002" and "011", and packs that grant only
// from the store's report.
#include "pages/PagesFixture.h"

#include "core/pages/MainPageScene.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageOpenMysteryBox.h"
#include "core/pages/PageShopItems.h"
#include "engine/KeyValueStore.h"
#include "meta/BoardModels.h"
#include "meta/HeroUnlocks.h"
#include "platform/PlatformSetup.h"
#include "rewards/BridgeManager_Quillmark.h"
#include "meta/ShopContent.h"
#include "meta/ShopRules.h"
#include "persistence/SaveLoadData.h"
#include "engine/Animation.h"
#include "runner/HeroController.h"
#include "util/EventManager.h"

namespace {
// Each test calls the pages' button handlers directly, steps the simulated engine with Run or
// Frame, and then reads the global Modules state, the saved data and which panels are shown. SetUp
// builds the shop, box and character pages over the loaded shop content and opens the character
// page, so a test starts with the strip filled. Modules is shared by the pages and outlives a
// single case, which is why the tests that loop over cases put back ownership, coins and open
// pages before each one.
class CharacterPage : public PagesTest {
protected:
    // Another name for the base fixture's sdk, not a second object; the video test ends its videos
    // through it.
    FakeSdk& store = sdk;
    PageConstructHero* page = nullptr;
    // A fatal failure in here skips the test body, but TearDown still runs, so TearDown cannot
    // count on the character page having been built.
    void SetUp() override {
        PagesTest::SetUp();
        zs::DataErrors errors;
        ASSERT_TRUE(meta::LoadShopContent(meta::ShopContent::DefaultPath(), errors)) << errors.Joined();
        // One unlock on top of this stored 1 gives the 2 that the video and pack tests expect from
        // UnlockedCount().
        engine.store().SetInt(Modules::UnlocKedUnicornCount, 1);
        ASSERT_EQ(BuildCharacterModels(engine), 13);
        BuildBoardModels(engine);
        PageShopItems::Build(engine);
        PageOpenMysteryBox::Build(engine);
        PageConstructHero::Build(engine);
        page = PageConstructHero::Find();
        Open();
    }
    // The event manager is a singleton, so listeners left behind would carry over into the next
    // test and spoil the count of exactly one that the video test starts from.
    void TearDown() override {
        if (Modules::containHeroConstruct) engine.Destroy(Modules::containHeroConstruct);
        KestrelTools::EventManager::Instance().Clear();
        PagesTest::TearDown();
    }
    // Thirteen thumbnails at one per 0.02 s step need 0.26 s, so half a second leaves the strip
    // complete.
    void Open() {
        Modules::containHeroConstruct->SetActive(true);
        page->CallStart();
        Run(0.5); // the strip fills in
    }
    void Show(const std::string& code) { page->ButtonHeroClick(code); }
};

TEST_F(CharacterPage, TheStripFillsInOneThumbnailPerPhysicsStep) {
    // Switching to the character strip empties it at once; the refill starts only with the next
    // step.
    page->ButtonBuyHeroClick(false);
    EXPECT_TRUE(page->entriesHero.empty());
    std::vector<size_t> counts;
    for (int step = 0; step < 4; ++step) {
        engine.Frame(0.02); // one physics step
        counts.push_back(page->entriesHero.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4}));
    // Nine thumbnails are still to come, 0.18 s of steps.
    Run(0.5);
    EXPECT_EQ(page->entriesHero.size(), 13u);
    page->ButtonBuySkisClick(false);
    Run(0.5);
    EXPECT_EQ(page->entriesSkis.size(), 10u);
}

TEST_F(CharacterPage, BuyingWithCoinsOrGoingToTheShop) {
    struct Case {
        const char* name;
        std::string code;
        int coins;
        bool bought, shop;
    };
    // "006" costs 12000, so 11999 is one coin short and 12000 leaves exactly 0. The price of "004"
    // is 8000.
    const Case cases[] = {
        {"coins short: the shop opens", "006", 11999, false, true},
        {"exact coins: bought, 0 left", "006", 12000, true, false},
        {"a label that is not a number charges the price anyway", "004", 8000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the globals: without this reset the shop opened by the first case would
        // still be showing in the second, and "006" bought in the second would stay owned.
        Modules::listHeroUnlock = {"001"};
        Modules::codeHeroUse = "001";
        Modules::containShopItem->SetActive(false);
        Modules::containHeroConstruct->SetActive(true);
        Modules::totalCoin = c.coins;
        Show(c.code);
        // Written after Show, so nothing refreshes it before the purchase. A charge read from this
        // text could not take exactly 8000 coins and leave 0.
        page->textValueHero->text = "1,2k"; // whatever the label says
        page->ButtonCoinHeroClick();
        EXPECT_EQ(meta::OwnsHero(c.code), c.bought);
        EXPECT_EQ(Modules::totalCoin, c.bought ? 0 : c.coins);
        EXPECT_EQ(Shown(Modules::containShopItem), c.shop);
        if (c.shop) {
            // The shop's back button goes by this placement; Upgrade leads back to the character
            // page.
            EXPECT_EQ(Modules::shopPagePlacement, ShopPagePlacement::Upgrade);
        }
        if (c.bought) {
            EXPECT_EQ(Modules::codeHeroUse, c.code);
            EXPECT_EQ(SaveLoadData::LoadData("SaveBodyHero", true), c.code); // a restart keeps it
        }
    }
}

// An unlock by videos must go to the character whose button asked for them, not to the one on show
// when the last video ends.
TEST_F(CharacterPage, VideoGoalMetWhileAnotherCharacterShows) {
    EXPECT_EQ(KestrelTools::EventManager::Instance().ListenerCount(KestrelTools::ClientEventType::RefeshHeroUnLock), 1u);
    Open();
    Open(); // openings do not add listeners
    EXPECT_EQ(KestrelTools::EventManager::Instance().ListenerCount(KestrelTools::ClientEventType::RefeshHeroUnLock), 1u);
    // Plenty of coins, so that the unchanged total at the end shows the video route charged
    // nothing.
    Modules::totalCoin = 100000;
    Show("011");
    ASSERT_TRUE(Shown(page->ObjBtnVideo_7));
    // Six videos are watched to the end here. The seventh is started below and finishes only after
    // the page has moved to "009".
    for (int i = 0; i < 6; ++i) {
        page->ObjBtnVideo_7->GetComponent<HeroItem>()->OnClick();
        store.FinishVideo();
    }
    page->ObjBtnVideo_7->GetComponent<HeroItem>()->OnClick();
    Show("009"); // the player looks at another character while the last video plays
    store.FinishVideo();
    EXPECT_TRUE(meta::OwnsHero("011"));
    EXPECT_FALSE(meta::OwnsHero("009"));
    EXPECT_EQ(Modules::totalCoin, 100000);
    // The unlocked character also becomes the one in use, although "009" is on the stage.
    EXPECT_EQ(Modules::codeHeroUse, "011");
    EXPECT_EQ(meta::UnlockedCount(), 2);
}

TEST_F(CharacterPage, TheWaitFor002EndsOnTheFirstStepAfter48Hours) {
    Show("002");
    EXPECT_TRUE(Shown(page->panelUnicorn2));
    // The timer shows one second less than what is left: a full 48 hours reads 47 : 59 : 59, and
    // one remaining second reads 00 : 00 : 00. A timer at zero is therefore not yet an unlock.
    EXPECT_EQ(page->textTimer2->text, "47 : 59 : 59");
    // The page's own start of the wait; the clock is set relative to it so that both sides of the
    // limit are hit to the second.
    const int64_t start = page->savedTime;
    clock.SetUnixTime(start + meta::kWaitSeconds - 1); // one second left
    engine.Frame(0.02);
    EXPECT_FALSE(meta::OwnsHero("002"));
    EXPECT_EQ(page->textTimer2->text, "00 : 00 : 00");
    clock.SetUnixTime(start + meta::kWaitSeconds);
    // A single step is enough, with no tap or reopening: the open page checks the wait as it runs.
    engine.Frame(0.02);
    EXPECT_TRUE(meta::OwnsHero("002"));
    EXPECT_FALSE(Shown(page->panelUnicorn2));
    EXPECT_EQ(engine.store().GetString(Modules::UnlockedUnicorn_2), "true");
}

TEST_F(CharacterPage, PacksGoThroughTheStoresConfirmationAndItsReportGrantsOnce) {
    // The desktop's test store with its confirmation, and the grants of a finished purchase.
    PlatformSetup platform;
    PlatformOptions po;
    po.catalogueFile = std::string(ZANTHOR_DATA_DIR) + "/store/catalogue.txt";
    std::string error;
    ASSERT_TRUE(platform.Install(po, nullptr, error)) << error;
    BridgeManager_Quillmark grants;
    std::vector<std::string> asked;
    std::function<void(bool)> answer;
    auto& up = Services::Get().platform;
    // The answer is kept instead of being given at once, so the test can look at the keys while
    // the confirmation is still open and then choose to cancel or accept.
    up.openStoreConfirm = [&](const std::string&, const std::string&, const std::string& product, const std::string&,
                              std::function<void(bool)> a) {
        asked.push_back(product);
        answer = std::move(a);
    };
    // A finished purchase comes back as an index, and grants turns that index into keys or a
    // character.
    up.restorePurchases = [&](int index) { grants.RestorePurchases(index); };
    Modules::containShopItem->SetActive(true);
    PageShopItems* shop = PageShopItems::Find();
    shop->CallStart();
    ProductButton* keys300 = nullptr;
    for (ProductButton* p : shop->packs)
        if (p->Name == "NormalKeys") keys300 = p;
    ASSERT_NE(keys300, nullptr);
    const int keys = Modules::totalKey;
    keys300->OnClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Modules::totalKey, keys); // the tap grants nothing
    answer(false);                      // cancelled
    EXPECT_EQ(Modules::totalKey, keys);
    keys300->OnClick();
    // A cancelled purchase does not block the pack: the next tap asks again.
    ASSERT_EQ(asked.size(), 2u);
    answer(true);
    EXPECT_EQ(Modules::totalKey, keys + 300);
    // The pack of "005" reported twice counts one unlock, and the page shows it owned.
    Show("005");
    grants.RestorePurchases(12);
    grants.RestorePurchases(12);
    EXPECT_TRUE(meta::OwnsHero("005"));
    // The 1 from SetUp plus one for "005"; a second count for the repeated report would make it 3.
    EXPECT_EQ(meta::UnlockedCount(), 2);
    EXPECT_FALSE(Shown(page->panelUnicorn5));
    // The local platform is destroyed when the test body ends, before TearDown runs, so the
    // fixture's own fakes are put back as the instances first.
    SDKManager::SetInstance(&sdk);
    PluginManager::SetInstance(&plugin);
}

TEST_F(CharacterPage, TheShopsBoxChargesOnceItsPageIsOpen) {
    Modules::containShopItem->SetActive(true);
    // Exactly the price of one box, so a total of 0 afterwards means it was charged once.
    Modules::totalCoin = meta::ShopContent::Get().itemPrice[meta::MysteryBox];
    zs::GameObject* item = Modules::containShopItem->FindDeep("Item3");
    ASSERT_NE(item, nullptr);
    item->FindDeep("ButtonBuy")->GetComponent<ButtonBuyItem>()->ButtonClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_TRUE(Shown(Modules::containOpenBox));
    EXPECT_FALSE(Shown(Modules::containShopItem));
    // Tells the box page to return to the shop after the claim instead of going on to the results.
    EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
}
} // namespace

namespace {
TEST_F(CharacterPage, ShopBackLeadsWhereTheShopWasOpenedFrom) {
    struct Case {
        ShopPagePlacement from;
        // The address of the global pointer, followed only when checked, so it gives the page that
        // is current at that moment.
        zs::GameObject** to;
    };
    const Case cases[] = {{ShopPagePlacement::Menu, &Modules::containMainGame},
                          {ShopPagePlacement::Upgrade, &Modules::containHeroConstruct},
                          {ShopPagePlacement::Results, &Modules::containAchievement}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // With all three hidden first, the page found open afterwards was opened by the back
        // button and not left over from the case before.
        for (zs::GameObject* r : {Modules::containMainGame, Modules::containHeroConstruct, Modules::containAchievement})
            r->SetActive(false);
        Modules::shopPagePlacement = c.from;
        Modules::containShopItem->SetActive(true);
        PageShopItems::Find()->ButtonBackClick();
        EXPECT_FALSE(Shown(Modules::containShopItem));
        EXPECT_TRUE(Shown(*c.to));
        // (Back to the results sets resultsShopBackClicked, which the results page takes as it opens.)
    }
}

TEST_F(CharacterPage, UpgradeBoughtOnTheShopPageChargesItsShownPrice) {
    Modules::containShopItem->SetActive(true);
    PageShopItems* shop = PageShopItems::Find();
    shop->CallStart();
    // The first magnet level costs 500, leaving 0. The label then shows 1000 for the next level,
    // which the second tap cannot pay.
    Modules::totalCoin = 500;
    zs::GameObject* row = Modules::containShopItem->FindDeep("Upgrade2");
    ASSERT_NE(row, nullptr);
    auto* buy = row->FindDeep("ButtonUpgrade")->GetComponent<ButtonUpgradesItem>();
    buy->ButtonClick();
    EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(buy->controller->textCost->text, "1000");
    buy->ButtonClick(); // 1000 coins short: nothing happens
    EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
}
} // namespace

// The stage keeps the copies it has shown and shows them again: each time the one shown is
// the chosen character, alone on the stage, its menu clip from the start as a new copy's.
TEST_F(CharacterPage, ShownCharacterIsTheChosenOneFreshlyPosedAcrossReopens) {
    struct Step {
        const char* action; // "show CODE", "close", "open", "boards"
        const char* shown;  // expected character on the stage, "" for none
    };
    // "003" comes up again and again so that a kept copy is reused. After closing with "003" on
    // the stage, reopening expects "001": the character last looked at is not remembered.
    const Step steps[] = {{"show 003", "003"}, {"show 001", "001"}, {"show 003", "003"}, {"close", ""},
                          {"open", "001"},     {"show 003", "003"}, {"boards", ""},     {"show 001", "001"}};
    for (const Step& s : steps) {
        const std::string a = s.action;
        // Five characters are skipped, the word "show" and its space, which leaves the code.
        if (a.rfind("show ", 0) == 0) Show(a.substr(5));
        else if (a == "close") Modules::containHeroConstruct->SetActive(false);
        else if (a == "open") {
            Modules::containHeroConstruct->SetActive(true);
            page->CallStart();
        } else if (a == "boards") page->ButtonBuySkisClick(false);
        SCOPED_TRACE(a);
        // Counts the characters active on the stage, so an earlier copy that was not hidden would
        // make it 2.
        int shownCount = 0;
        for (zs::GameObject* c : page->stage->children())
            if (c->activeInHierarchy() && c->GetComponent<HeroController>()) ++shownCount;
        if (*s.shown == '\0') {
            EXPECT_EQ(shownCount, 0);
        } else {
            ASSERT_NE(page->heroChooseShow, nullptr);
            EXPECT_EQ(shownCount, 1);
            auto* hero = page->heroChooseShow->GetComponent<HeroController>();
            // Stops here on a missing animation or an empty clip list, since front() below needs
            // at least one entry.
            ASSERT_TRUE(hero && hero->aniHero && !hero->aniIdleMenu.empty());
            EXPECT_EQ(hero->idHero, s.shown);
            EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniIdleMenu.front()));
            // No time has passed since the action, so the clip must stand at exactly 0; a copy
            // that kept its old position would still hold the time gained in an earlier Run.
            EXPECT_EQ(hero->aniHero->time(), 0.0f);
            EXPECT_EQ(page->heroChooseShow->localScale, zs::Vec3(0.9f));
        }
        Run(0.7); // the clip moves on, so a copy shown again unreset would show it
    }
}
