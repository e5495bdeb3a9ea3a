/*
 * Exercises the timed free-item boxes, from the saved start of the wait through the claim to the
 * reward. A box compares the time stored under its key with the simulated clock, fills its bar and
 * sets allowClick once the wait is over. A claim goes out through the replaceable rewardRoute,
 * whose callback decides whether anything is granted. Totals, saved times and the language index
 * are shared through Modules, so the scenes reset them.
 */
#include <gtest/gtest.h>

#include "ItemsScene.h"
#include "core/pages/MainPageScene.h"
#include "util/UiFactory.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "persistence/DateTimeText.h"
#include "runner/CooldownBoxes.h"

namespace {
// Builds a bare box with just the bar and two texts wired up, so box logic can run without the
// menu. Make must be called before box, bar or the texts are used, since they start as null.
struct BoxScene : ItemsScene {
    CooldownBox* box = nullptr;
    zs::UiImage* bar = nullptr;
    zs::UiText *status = nullptr, *count = nullptr;
    template <typename T>
    void Make() {
        Modules::indexLanguage = 0;
        zs::GameObject* root = engine.CreateObject("Box");
        box = root->AddComponent<T>();
        bar = ui::Image(root, "Bar", "", {0, 0}, {100, 10})->template GetComponent<zs::UiImage>();
        // Starts empty, so a filled bar later can only come from the box's own update.
        bar->fillAmount = 0.0f;
        status = ui::Text(root, "Status", "", {0, 0}, {100, 10}, 20)->template GetComponent<zs::UiText>();
        count = ui::Text(root, "Count", "", {0, 0}, {100, 10}, 20)->template GetComponent<zs::UiText>();
        box->runProgress = bar;
        box->textStatus = status;
        box->textNumMenu = count;
    }
};
// Entry 0 matches the indexLanguage of 0 that the tests set.
const std::string& En(const AllLanguages::Texts& t) { return t[0]; }
} // namespace

TEST(CooldownBox, TenSecondsOfFifteenShowTwoThirdsThenClaimable) {
    BoxScene s;
    s.Make<CooldownSkis>();
    s.clock.SetUnixTime(1'800'000'000);
    Modules::SaveNewDateTime("GetSkis", zs::datetime::NowLocal());
    s.clock.SetUnixTime(1'800'000'010);
    s.box->ShowMessageBox();
    EXPECT_NEAR(s.bar->fillAmount, 10.0f / 15.0f, 1e-5f);
    EXPECT_EQ(s.status->text, En(AllLanguages::menuPleaseWait));
    EXPECT_FALSE(s.box->allowClick);
    // 10 s have passed already, so 5 more complete the 15 s wait.
    s.Run(5.0f); // the clock runs on with the frames; the box updates every second
    EXPECT_TRUE(s.box->allowClick);
    EXPECT_FLOAT_EQ(s.bar->fillAmount, 1.0f);
    EXPECT_EQ(s.status->text, En(AllLanguages::menuClickView));
}

// A clock set back (a time zone to the west) restarts the box's wait and takes nothing away.
TEST(CooldownBox, ClockSetBackRestartsTheWaitAndKeepsWhatIsOwned) {
    struct Case {
        bool skis;
        int* total;
        const char* key;
    } cases[] = {{true, &Modules::totalSkis, "SaveSkis"}, {false, &Modules::totalKey, "SaveKey"}};
    for (const Case& c : cases) {
        BoxScene s;
        if (c.skis) s.Make<CooldownSkis>();
        else s.Make<CooldownKey>();
        *c.total = 7;
        s.clock.SetUnixTime(1'800'000'000);
        Modules::SaveNewDateTime(c.skis ? "GetSkis" : "GetKey", zs::datetime::NowLocal());
        // This is 10,000 s before the saved start, so the elapsed time comes out negative.
        s.clock.SetUnixTime(1'799'990'000);
        s.box->ShowMessageBox();
        EXPECT_EQ(*c.total, 7);
        EXPECT_FALSE(s.box->allowClick);
        DateTime saved;
        ASSERT_TRUE(Modules::LoadOldDateTime(c.skis ? "GetSkis" : "GetKey", saved));
        // The saved start moves to the new present; keeping the old one would add the 10,000 s to
        // the wait.
        EXPECT_EQ(saved, zs::datetime::NowLocal());
    }
}

TEST(CooldownBox, ClaimGoesThroughTheRewardedVideoRoute) {
    BoxScene s;
    s.Make<CooldownSkis>();
    Modules::totalSkis = 1;
    s.clock.SetUnixTime(1'800'000'000);
    Modules::SaveNewDateTime("GetSkis", zs::datetime::NowLocal());
    s.clock.SetUnixTime(1'800'000'100);
    std::function<void(bool)> pending;
    // Holds the callback back instead of answering, so the test can play both outcomes itself.
    CooldownBox::rewardRoute = [&](const std::string&, std::function<void(bool)> done) { pending = std::move(done); };
    // 100 s is well past the wait, and this update is what opens the claim.
    s.box->UpdateTime();
    s.box->ButtonViewAdsClick();
    ASSERT_TRUE(pending);
    EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
    EXPECT_FALSE(s.box->allowClick); // the cooldown restarted at the claim
    pending(false); // closed early or none to show: nothing, and the cooldown is given back
    EXPECT_EQ(Modules::totalSkis, 1);
    EXPECT_TRUE(s.box->allowClick);
    pending(true);
    // One or two boards are granted on top of the 1 owned, giving 2 or 3.
    EXPECT_GE(Modules::totalSkis, 2);
    EXPECT_LE(Modules::totalSkis, 3);
    EXPECT_EQ(ItemsScene::Saved("SaveSkis"), std::to_string(Modules::totalSkis));
    // The route is static and its lambda refers to the local pending, so it must not outlive this
    // test.
    CooldownBox::rewardRoute = nullptr;
}

TEST(CooldownBox, RewardKeysSkisRangesAndCap) {
    ItemsScene s;
    Modules::itemBonusViewAds = "Key";
    Modules::totalKey = 0;
    for (int i = 0; i < 5; ++i) Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalKey, 5); // one a time with (1, 2)
    Modules::itemBonusViewAds = "Skis";
    Modules::maxHoverboard = 4;
    // Already at the cap of 4, so whatever amount is drawn adds nothing.
    Modules::totalSkis = 4;
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, 4);
}

TEST(CooldownBox, MenuPlusButtonOpensTheBoxOverTheMenu) {
    Modules::ResetToDefaults();
    zs::SimClock clock;
    zs::Engine engine(&clock);
    BuildCharacterModels(engine);
    BuildMainPageScene(engine);
    BuildItemScene(engine);
    engine.Frame(1.0 / 60.0);
    Modules::indexLanguage = 0;
    zs::GameObject* boards = engine.FindRoot("CanvasMainGame")->FindDeep("Boards");
    ASSERT_NE(boards, nullptr);
    zs::GameObject* plus = boards->Find("ButtonFree");
    ASSERT_NE(plus, nullptr);
    zs::GameObject* box = engine.FindRoot("CanvasFreeBoxes")->Find("BoxFreeHoverboard");
    EXPECT_FALSE(box->activeSelf());
    ui::ButtonOf(plus)->Click();
    EXPECT_TRUE(box->activeSelf());
    auto* c = box->GetComponent<CooldownSkis>();
    EXPECT_EQ(c->textTitle->text, En(AllLanguages::menuGetHoverboard));
    EXPECT_FALSE(c->textStatus->text.empty());
    ui::ButtonOf(box->FindDeep("ButtonClose"))->Click();
    // Half a second of frames lets the box finish closing before it is checked.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(box->activeSelf());
    // The repeating update has to stop with the box, or it would keep running while hidden.
    EXPECT_FALSE(c->IsInvoking("UpdateTime"));
    Modules::ResetToDefaults();
}
