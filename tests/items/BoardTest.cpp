/*
 * Drives the hero's hoverboard, head start, score booster and wings through a small game scene,
 * then checks what each action leaves behind. Each test builds its own scene, but the stocks and
 * the flags for what is in use sit in static Modules fields, so a test sets these after building
 * the scene and before it acts. An action starts with a direct call on the hero or a button click;
 * the scene is then stepped, because timed effects show only after some game time. Results are
 * read from Modules, the saved values, the scene's models and the number labels.
 */
#include <gtest/gtest.h>

#include "core/state/Services.h"
#include "ItemsScene.h"
#include "engine/Animation.h"
#include "engine/Ui.h"
#include "runner/ButtonItemBuy.h"
#include "runner/HeroSkis.h"
#include "runner/WingsController.h"

namespace {
// Gives "?" when there is no Number child or it carries no text, so a comparison with a digit
// fails instead of dereferencing null. The object passed in must itself be non-null.
std::string NumberOf(zs::GameObject* o) {
    zs::GameObject* n = o->Find("Number");
    auto* t = n ? n->GetComponent<zs::UiText>() : nullptr;
    return t ? t->text : "?";
}
} // namespace

// A refused ride must cost no board, leave the riding flag alone and open no panel. Every case
// starts from three boards, so the block under test is what stops the ride, not an empty stock.
TEST(Hoverboard, RefusedWithoutBoardsInAFlightOnTheBonusRoadAndInTheTutorial) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {{"no boards", [] { Modules::totalSkis = 0; }},
                 {"jetpack", [] { Modules::useRocket = true; }},
                 {"trampoline", [] { Modules::useJumper = true; }},
                 {"hoverbike", [] { Modules::useCable = true; }},
                 {"riding", [] { Modules::useSkis = true; }},
                 {"bonus road", [] { Modules::useBonus = true; }},
                 {"tutorial", [] { Modules::gameGuide = "YES"; }},
                 {"not in play", [] { Modules::statusGame = StatusGame::start; }}};
    for (const Case& c : cases) {
        ItemsScene s;
        Modules::totalSkis = 3;
        // Must follow the stock of three: the "no boards" case overwrites it with 0.
        c.set();
        const int before = Modules::totalSkis;
        // Taken after the case is set, since in the "riding" case the flag is already true and
        // must stay true; expecting plain false would fail there.
        const bool riding = Modules::useSkis;
        s.hero->UseSkis();
        EXPECT_EQ(Modules::totalSkis, before) << c.name;
        EXPECT_EQ(Modules::useSkis, riding) << c.name;
        EXPECT_EQ(s.Panels(TypeItems::hoverboard), 0) << c.name;
    }
}

TEST(Hoverboard, RideStartsWithTheBoardHungAndTheCountSaved) {
    ItemsScene s;
    Modules::totalSkis = 3;
    s.hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, 2);
    EXPECT_EQ(ItemsScene::Saved("SaveSkis"), "2");
    EXPECT_EQ(s.Models("Skis"), 1);
    EXPECT_EQ(s.hero->typeAniRun, TypeAniRun::runSkis);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::hoverboard);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(NumberOf(p->gameObject()), "2"); // boards left after this one
    // The board on the back hides while one is ridden.
    s.Steps(1);
    auto* back = s.hero->gameObject()->GetComponent<CheckUseSkis>();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->meshShowSkis->activeSelf());
    // Ends the ride through its progress entry rather than by waiting for it to run out. The half
    // second that follows lets the ending play through before the flag, model and animation are
    // checked.
    s.hero->RemoveProgress(TypeItems::hoverboard);
    s.Run(0.5f);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(s.Models("Skis"), 0);
    EXPECT_EQ(s.hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_TRUE(back->meshShowSkis->activeSelf());
}

// The magnet has to be running before the ride starts, as that is what turns the expected
// animation from runSkis into runSkisMagnet.
TEST(Hoverboard, MagnetFlavourCarriesOverAndTheRideTimeStandsStillInFlight) {
    ItemsScene s;
    Modules::totalSkis = 1;
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    s.hero->UseSkis();
    EXPECT_EQ(s.hero->typeAniRun, TypeAniRun::runSkisMagnet);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::hoverboard);
    s.hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    s.Frame();
    EXPECT_FALSE(s.hero->skisHide->activeSelf()); // the board is hidden for the flight
    // Sampled once the flight has begun, so the 20 steps after it compare two readings from inside
    // the flight.
    const int counted = p->runTimeCool;
    s.Steps(20);
    EXPECT_EQ(p->runTimeCool, counted);
}

TEST(Hoverboard, BoardSkinFollowsTheSkinInUse) {
    ItemsScene s;
    Modules::codeSkisUse = "002";
    Modules::totalSkis = 1;
    s.hero->UseSkis();
    zs::GameObject* board = s.hero->skisNow.Get();
    ASSERT_NE(board, nullptr);
    auto* deck = board->GetComponentInChildren<zs::MeshRenderer>(true);
    ASSERT_NE(deck, nullptr);
    const zs::Color pink = zs::Color::Hex(0xff4fa0);
    EXPECT_FLOAT_EQ(deck->color.r, pink.r);
    EXPECT_FLOAT_EQ(deck->color.g, pink.g);
}

// The base scene is constructed first, so the buttons are created into a scene that already
// exists. Tests set the stocks after this constructor, and a click spends the Modules count: with
// totalHeadStart set to 2 later, one click leaves 1 and the label reads "1".
struct ButtonsScene : ItemsScene {
    zs::GameObject* headStart = nullptr;
    zs::GameObject* booster = nullptr;
    ButtonsScene() {
        headStart = ButtonItemBuy::Create(Modules::containButtonBuy, "headStart", "headStart", Modules::totalHeadStart, 0);
        booster = ButtonItemBuy::Create(Modules::containButtonBuy, "scoreBooster", "scoreBooster", 0, 100);
    }
    void Click(zs::GameObject* b) { b->GetComponent<ButtonItemBuy>()->ClickButton(); }
    bool Locked() const { return headStart->Find("IconLock")->activeSelf(); }
};

TEST(HeadStart, RefusedUnderARoofAndAllowedAfterTheNextOpenSkyCheck) {
    ButtonsScene s;
    Modules::totalHeadStart = 2;
    zs::GameObject* roof = s.engine.CreateObject("Bridge");
    roof->layer = zs::Layers::Barrier;
    roof->localPosition = zs::Vec3(0, 8, 0);
    roof->AddComponent<zs::BoxCollider>()->size = zs::Vec3(20, 1, 20);
    // 0.6 s is longer than the 0.5 s interval, so at least one check falls inside the wait, both
    // here and after the roof is destroyed.
    s.Run(0.6f); // the ceiling check runs every 0.5 s
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(s.Locked());
    s.Click(s.headStart);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_FALSE(Modules::useCable);
    s.engine.Destroy(roof);
    s.Run(0.6f);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_FALSE(s.Locked());
    s.Click(s.headStart);
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_EQ(ItemsScene::Saved("SaveHeadStart"), "1");
    EXPECT_EQ(NumberOf(s.headStart), "1");
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(s.Models("Cable"), 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_TRUE(s.hero->myWings->activeSelf());
}

TEST(HeadStart, LockIsSetWhenTheButtonIsCreatedEvenIfTheFlagDoesNotChange) {
    ItemsScene s;
    // Written straight to the field, not through the setter, so the lock seen below can only have
    // come from creating the button.
    Modules::allowUseHoverbike = false;
    zs::GameObject* b = ButtonItemBuy::Create(Modules::containButtonBuy, "headStart", "headStart", 1, 0);
    Modules::SetAllowHoverbike(false); // unchanged: does nothing
    EXPECT_TRUE(b->Find("IconLock")->activeSelf());
    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(b->Find("IconLock")->activeSelf());
}

TEST(HeadStart, TheLastOneClosesTheButtonAndTunnelsLockIt) {
    ButtonsScene s;
    Modules::totalHeadStart = 1;
    s.Click(s.headStart);
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_TRUE(s.headStart->GetComponent<zs::Animator>()->IsInState("Close"));
    // Ends the ride the first click began; otherwise useCable would still be true and the next
    // click, made with no stock, would prove nothing.
    s.hero->RemoveCableItem(false);
    s.Click(s.headStart);
    EXPECT_FALSE(Modules::useCable);
    ItemInformation* enter = s.Item(TypeItems::startTunner, zs::Vec3(0, 1, 30));
    ItemInformation* leave = s.Item(TypeItems::endTunner, zs::Vec3(0, 1, 40));
    s.Touch(enter);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    s.Touch(leave);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

// Each booster adds 1 to the multiplier, so two bring it to 3. The third click finds the stock at
// 0 and changes nothing, and in the tutorial a click is refused even with one in stock.
TEST(ScoreBooster, TwoBoostersAddTwoForTheRun) {
    ButtonsScene s;
    Modules::totalScoreBooster = 2;
    s.Click(s.booster);
    s.Click(s.booster);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(ItemsScene::Saved("SaveScoreBooster"), "0");
    s.Click(s.booster);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    s.Run(0.4f);
    EXPECT_EQ(Modules::textXPointPlay, nullptr); // no text in this scene; nothing to show
    Modules::gameGuide = "YES";
    Modules::totalScoreBooster = 1;
    s.Click(s.booster);
    EXPECT_EQ(Modules::totalScoreBooster, 1);
}

TEST(Hoverboard, ACrashInTheRideBreaksTheBoardAndALaterCrashEndsTheRun) {
    ItemsScene s;
    // With no revive offer set, the second crash is expected to go straight to the over state.
    Services::Get().pages.reviveOffer = nullptr;
    Modules::totalSkis = 3;
    s.hero->UseSkis();
    s.Oncoming(12.0f);
    ASSERT_TRUE(s.RunUntil([&] { return !Modules::useSkis; }));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalSkis, 2);
    EXPECT_EQ(s.Models("Skis"), 0);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    s.Run(0.5f);
    // Two boards are still in stock here, yet the run ends: only a board being ridden takes a
    // crash, not one merely owned.
    s.Oncoming(12.0f);
    ASSERT_TRUE(s.RunUntil([&] { return Modules::statusGame != StatusGame::play; }));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST(Hoverboard, ABoardHiddenForAFlightIsForgottenWhenTheRideEnds) {
    ItemsScene s;
    Modules::totalSkis = 2;
    s.hero->UseSkis();
    s.hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    ASSERT_NE(s.hero->skisHide, nullptr);
    s.hero->RemoveProgress(TypeItems::hoverboard);
    s.Run(0.5f);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(s.hero->skisHide, nullptr);
    // The flight outlasts the ride, so the second ride has to wait for it to end. Exactly one
    // board model afterwards shows that the hidden one did not come back beside the new one.
    ASSERT_TRUE(s.RunUntil([] { return !Modules::useRocket; }, 15.0f));
    s.Run(3.0f); // down again; a second ride shows its own board
    s.hero->UseSkis();
    s.Run(1.0f);
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(s.Models("Skis"), 1);
}

TEST(Wings, OpenWithTheLongJumpBeatThenGlideAndFoldAfterTheFlight) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::trampoline, 0, false);
    auto* wings = s.hero->myWings->GetComponent<WingsController>();
    ASSERT_NE(wings, nullptr);
    EXPECT_TRUE(s.hero->myWings->activeSelf());
    EXPECT_EQ(wings->playing, "wingsLongJump");
    s.Run(1.3f);
    EXPECT_EQ(wings->playing, "wingsFly");
    // The long beat plays twice, on opening and again when the flight ends. Each time 1.3 s is
    // enough to get past it: first into the glide, then to the wings being switched off.
    ASSERT_TRUE(s.RunUntil([] { return !Modules::useJumper; }, 6.0f));
    EXPECT_EQ(wings->playing, "wingsLongJump");
    s.Run(1.3f);
    EXPECT_FALSE(s.hero->myWings->activeSelf());
}
