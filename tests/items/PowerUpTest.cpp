/*
 * Follows power-ups from pick-up to end: how long they last, which slot their timer panel takes,
 * and how they are stopped, refreshed or replaced. RunFunctionItem sets a flag in Modules, adds a
 * model or multiplier and opens a PanelShowUseItem that counts physics steps. When the panel has
 * run out and closed, it ends the power-up, so flag, model and panel have to agree at each stage.
 * Tests shorten totalTime to reach the end quickly, and allow a little extra time for the closing
 * animation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ItemsScene.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

// Checks the range of seconds for each kind. Both ends grow by 3 s a level: a magnet lasts 5 to 10
// s at level 0 and 35 to 40 s at level 10, a board 10 to 12 s and 40 to 42 s.
TEST(PowerUpTime, DurationPerKindAndLevel) {
    Modules::ResetToDefaults();
    // The pointer names the level that should drive the kind, so a kind reading another kind's
    // level fails at level 10.
    struct Case {
        TypeItems kind;
        int* level;
        float lo0, hi0;
    } cases[] = {{TypeItems::sneaker, &Modules::levelUpgradePower, 5, 10},
                 {TypeItems::magnet, &Modules::levelUpgradeMagnet, 5, 10},
                 {TypeItems::jetpack, &Modules::levelUpgradeRocket, 5, 10},
                 {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 5, 10},
                 {TypeItems::hoverbike, &Modules::levelUpgradeCable, 5, 10},
                 {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 10, 12},
                 {TypeItems::key, &Modules::levelUpgradeSkis, 10, 12}}; // any other kind: the board's row
    for (const Case& c : cases) {
        for (int level : {0, 10}) {
            *c.level = level;
            const FloatPair t = Modules::GetTimeItemUse(c.kind);
            EXPECT_FLOAT_EQ(t.first, c.lo0 + 3.0f * static_cast<float>(level)) << static_cast<int>(c.kind);
            EXPECT_FLOAT_EQ(t.second, c.hi0 + 3.0f * static_cast<float>(level)) << static_cast<int>(c.kind);
            *c.level = 0;
        }
    }
}

TEST(PowerUpTime, PanelDrawsWholeSecondsInItsRange) {
    ItemsScene s;
    Modules::levelUpgradeMagnet = 10;
    // The duration is drawn at random, so it is drawn repeatedly to test the range.
    for (int i = 0; i < 20; ++i) {
        Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
        PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::magnet);
        ASSERT_NE(p, nullptr);
        // Time is kept in physics steps, 50 to the second. At level 10 the range is 1750 to 2000
        // steps, and a multiple of 50 means a whole second.
        EXPECT_EQ(p->totalTime % 50, 0);
        EXPECT_GE(p->totalTime, 35 * 50);
        EXPECT_LE(p->totalTime, 40 * 50);
    }
}

TEST(PanelSlots, ChoiceTable) {
    // Without consumables the smallest free slot is taken, so {0, 2} gives 1. With them only odd
    // slots are used, so {1, 3} gives 5 and {3} gives 1.
    struct Case {
        std::vector<int> used;
        bool owns;
        int slot;
    } cases[] = {{{}, false, 0}, {{}, true, 1},     {{0}, false, 1},      {{0, 1}, false, 2},
                 {{0, 2}, false, 1}, {{1}, true, 3}, {{1, 3}, true, 5},   {{3}, true, 1},
                 {{0, 1, 2}, false, 3}};
    for (const Case& c : cases) EXPECT_EQ(PanelShowUseItem::ChooseSlot(c.used, c.owns), c.slot);
}

TEST(PanelSlots, WithHeadStartsPanelsTakeOddSlotsAndCloseTheGap) {
    ItemsScene s;
    // Owning head starts keeps the even slots free, so the two panels go to 1 and 3 instead of 0
    // and 1.
    Modules::totalHeadStart = 2;
    s.hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    PanelShowUseItem* shoes = PanelShowUseItem::Find(TypeItems::sneaker);
    PanelShowUseItem* magnet = PanelShowUseItem::Find(TypeItems::magnet);
    ASSERT_TRUE(shoes && magnet);
    EXPECT_EQ(shoes->numberSlot, 1);
    EXPECT_EQ(magnet->numberSlot, 3);
    s.hero->RemoveProgress(TypeItems::sneaker);
    s.Run(0.5f);
    EXPECT_FALSE(Modules::usePower);
    EXPECT_EQ(s.Models("ShoeLeftFront"), 0);
    // It must be the same panel moved down from 3 to 1; a new one would lose the time already
    // counted.
    ASSERT_EQ(PanelShowUseItem::Find(TypeItems::magnet), magnet);
    EXPECT_EQ(magnet->numberSlot, 1);
}

TEST(PanelSlots, WithoutConsumablesPanelsFillSlotsInOrderAndReuseTheSmallest) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    s.hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::sneaker)->numberSlot, 0);
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::magnet)->numberSlot, 1);
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::xpoint)->numberSlot, 2);
    s.hero->RemoveProgress(TypeItems::sneaker);
    s.Run(0.5f);
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::xpoint)->numberSlot, 0); // same side moves down
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::magnet)->numberSlot, 1);
    // The multiplier has moved to 0 and the magnet still holds 1, so the smallest free slot is now
    // 2.
    s.hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::sneaker)->numberSlot, 2);
}

TEST(PanelTimer, CountsWholeStepsInPlayAndFlightsAlways) {
    ItemsScene s;
    // Panels are opened directly, without starting the power-ups, so the test can set the flight
    // flag by itself and watch only the counting.
    Modules::SetPanelShowItem(TypeItems::magnet, "magnet");
    Modules::SetPanelShowItem(TypeItems::jetpack, "jetpack");
    PanelShowUseItem* magnet = PanelShowUseItem::Find(TypeItems::magnet);
    PanelShowUseItem* jet = PanelShowUseItem::Find(TypeItems::jetpack);
    s.Steps(10);
    EXPECT_EQ(magnet->runTimeCool, 10);
    EXPECT_EQ(jet->runTimeCool, 10);
    Modules::useRocket = true; // flying: only the flight counts
    s.Steps(10);
    EXPECT_EQ(magnet->runTimeCool, 10);
    EXPECT_EQ(jet->runTimeCool, 20);
    Modules::useRocket = false;
    Modules::statusGame = StatusGame::bonusEffect; // not in play
    s.Steps(10);
    EXPECT_EQ(magnet->runTimeCool, 10);
    EXPECT_EQ(jet->runTimeCool, 30);
    auto* bar = magnet->imgProgressBar;
    ASSERT_NE(bar, nullptr);
    // The bar shows the share of time left. Only the first 10 steps counted for the magnet, hence
    // totalTime - 10 over totalTime.
    EXPECT_NEAR(bar->fillAmount, static_cast<float>(magnet->totalTime - 10) / static_cast<float>(magnet->totalTime), 1e-5f);
}

TEST(PanelTimer, ClosesWithTriCloseThenGoesAndEndsItsPowerUp) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::magnet);
    p->totalTime = 3;
    // One step more than the 3 of totalTime is enough to see the panel start to close.
    s.Steps(4);
    EXPECT_TRUE(p->closing);
    EXPECT_TRUE(p->gameObject()->GetComponent<zs::Animator>()->IsInState("Close"));
    EXPECT_TRUE(Modules::useMagnet); // ends with the panel, 0.3 s later
    // Just over the 0.3 s of closing, after which panel, flag and model must all be gone.
    s.Run(0.35f);
    EXPECT_EQ(s.Panels(TypeItems::magnet), 0);
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(s.Models("Magnet"), 0);
}

TEST(PanelTimer, GameOverTakesThePanelsWithoutEndingThePowerUps) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    Modules::statusGame = StatusGame::over;
    s.Steps(2);
    EXPECT_EQ(s.Panels(TypeItems::sneaker), 0);
    // The flag stays set here, unlike when a timer runs out: game over removes the panel without
    // running the power-up's end.
    EXPECT_TRUE(Modules::usePower);
}

TEST(Magnet, SecondPickUpRestartsTheTimerWithoutASecondPanelOrModel) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    EXPECT_EQ(s.hero->typeAniRun, TypeAniRun::runMagnet);
    s.Steps(30);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::magnet);
    EXPECT_EQ(p->runTimeCool, 30);
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    // The same panel object has to be kept, with its count back at 0. A second one would later end
    // the magnet while the first still ran.
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::magnet), p);
    EXPECT_EQ(p->runTimeCool, 0);
    EXPECT_EQ(s.Panels(TypeItems::magnet), 1);
    EXPECT_EQ(s.Models("Magnet"), 1);
}

TEST(Multiplier, DoublesOnceAndDropsBackByItsGain) {
    struct Case {
        int start, doubled;
    } cases[] = {{1, 2}, {3, 6}};
    for (const Case& c : cases) {
        ItemsScene s;
        Modules::xPointPlayer = c.start;
        s.hero->RunFunctionItem(TypeItems::xpoint, 0, false);
        // The second pick-up must only refresh the timer; doubling again would turn 3 into 12.
        s.hero->RunFunctionItem(TypeItems::xpoint, 0, false);
        EXPECT_EQ(Modules::xPointPlayer, c.doubled);
        EXPECT_EQ(s.Panels(TypeItems::xpoint), 1);
        Modules::xPointPlayer += 1; // a score booster used meanwhile stays
        s.hero->RemoveProgress(TypeItems::xpoint);
        s.Run(0.5f);
        // The gain is subtracted, not the value halved. From 3 it doubles to 6, the booster makes
        // 7, and taking off the gain of 3 leaves 4; halving 7 would lose the booster's point.
        EXPECT_EQ(Modules::xPointPlayer, c.start + 1);
        EXPECT_FALSE(Modules::useXPoint);
    }
}

TEST(Caps, TotalsStopAtTheirCapsAndAreSavedAtPickUp) {
    ItemsScene s;
    struct Case {
        TypeItems kind;
        int* total;
        int* cap;
        const char* key;
    } cases[] = {{TypeItems::hoverboard, &Modules::totalSkis, &Modules::maxHoverboard, "SaveSkis"},
                 {TypeItems::headStart, &Modules::totalHeadStart, &Modules::maxHeadstart, "SaveHeadStart"},
                 {TypeItems::scoreBooster, &Modules::totalScoreBooster, &Modules::maxScorebooster, "SaveScoreBooster"}};
    // Starting one below the cap lets the first pick-up reach it and the second run into it. The
    // saved text must equal the cap as well, so the lost item is not stored either.
    for (const Case& c : cases) {
        *c.total = *c.cap - 1;
        s.hero->RunFunctionItem(c.kind, 0, false);
        EXPECT_EQ(*c.total, *c.cap);
        s.hero->RunFunctionItem(c.kind, 0, false); // one past the cap is lost
        EXPECT_EQ(*c.total, *c.cap);
        EXPECT_EQ(ItemsScene::Saved(c.key), std::to_string(*c.cap));
    }
    Modules::totalKey = 4;
    s.hero->RunFunctionItem(TypeItems::key, 0, false);
    EXPECT_EQ(ItemsScene::Saved("SaveKey"), "5");
}

TEST(Flights, JetpackEndsATrampolineAndTheReverse) {
    {
        ItemsScene s;
        s.hero->RunFunctionItem(TypeItems::trampoline, 0, false);
        EXPECT_TRUE(Modules::useJumper);
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
        // Lets the jump get under way, so the jetpack has to break off a flight and not just a
        // flag.
        s.Run(0.3f);
        s.hero->RunFunctionItem(TypeItems::jetpack, 0, false);
        EXPECT_FALSE(Modules::useJumper);
        EXPECT_TRUE(Modules::useRocket);
        EXPECT_EQ(s.Models("Rocket"), 1);
        // Each flight sets its own speed factor, 2.0 here and 1.5 for the trampoline. It is
        // replaced and not multiplied, or the change would give 3.0.
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
        EXPECT_FLOAT_EQ(s.hero->maxHeightJump, s.hero->jumpRocketHeight);
        s.Run(6.0f);
        EXPECT_NEAR(s.hero->Position().y, s.hero->jumpRocketHeight, 1e-3f);
    }
    {
        ItemsScene s;
        s.hero->RunFunctionItem(TypeItems::jetpack, 0, false);
        s.Run(0.5f);
        s.hero->RunFunctionItem(TypeItems::trampoline, 0, false);
        EXPECT_FALSE(Modules::useRocket);
        EXPECT_TRUE(Modules::useJumper);
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
        // Longer than the 0.3 s a panel takes to close, so the jetpack's panel and model are gone
        // while the new flight goes on.
        s.Run(0.4f);
        EXPECT_EQ(s.Models("Rocket"), 0);
        EXPECT_EQ(s.Panels(TypeItems::jetpack), 0);
        EXPECT_EQ(s.hero->typeAniRun, TypeAniRun::runJumper);
    }
}

TEST(Flights, JetpackFlightEndsWithItsPanelAndFallsBack) {
    ItemsScene s;
    // The 5 is the item's x and puts the hero in the right lane, where he must still be after
    // landing.
    s.hero->RunFunctionItem(TypeItems::jetpack, 5, false);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    PanelShowUseItem::Find(TypeItems::jetpack)->totalTime = 100; // 2 s
    // Twice the shortened flight time, which leaves room for the panel to close and the descent to
    // begin.
    s.Run(4.0f);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(s.Models("Rocket"), 0);
    s.Run(3.0f);
    EXPECT_LT(s.hero->Position().y, 1.0f);
    EXPECT_FLOAT_EQ(s.hero->Position().x, 5.0f);
}

TEST(LaneSnap, ItemXGivesTheLane) {
    ItemsScene s;
    struct Case {
        float x;
        int lane;
    } cases[] = {{-5, -1}, {0, 0}, {5, 1}, {0.5f, 0}, {1.2f, 0}, {1.5f, 1}, {-2.5f, -1}};
    // Lanes are 5 apart, yet the snap is not to the nearest one: 1.2 stays in the middle while 1.5
    // already counts as the right lane.
    for (const Case& c : cases) {
        s.hero->SetLaneFollowItem(c.x);
        EXPECT_EQ(s.hero->numberLaneOld, c.lane) << c.x;
        // Old and new lane must be equal, or the hero would still have a lane change to carry out
        // after the snap.
        EXPECT_EQ(s.hero->numberLaneNew, c.lane) << c.x;
        EXPECT_FLOAT_EQ(s.hero->Position().x, 5.0f * static_cast<float>(c.lane)) << c.x;
        EXPECT_FLOAT_EQ(s.hero->oldPointBefore.x, 5.0f * static_cast<float>(c.lane)) << c.x;
    }
}

TEST(Revive, ResetItemUseTakesTheModelsAndTheMultiplier) {
    ItemsScene s;
    for (TypeItems t : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint})
        s.hero->RunFunctionItem(t, 0, false);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    s.hero->ResetItemUse();
    // Checked without running a frame, so the reset itself has to take the models and not wait for
    // the panels to close.
    for (const char* n : {"ShoeLeftFront", "ShoeRightBack", "Magnet"}) EXPECT_EQ(s.Models(n), 0) << n;
    EXPECT_EQ(Modules::xPointPlayer, 1);
}

TEST(BonusRoad, PickUpEndsEveryPowerUpWithoutTheirClipChanges) {
    ItemsScene s;
    Modules::totalSkis = 3;
    // The board is started by its own call and not by a pick-up, since a hoverboard pick-up only
    // adds to the stock.
    s.hero->UseSkis();
    for (TypeItems t : {TypeItems::magnet, TypeItems::xpoint}) s.hero->RunFunctionItem(t, 0, false);
    s.hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    // The flags must be off at once, before the next frame; only the panels get the half second
    // below to disappear.
    EXPECT_FALSE(Modules::useSkis || Modules::useMagnet || Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    s.Run(0.5f);
    EXPECT_EQ(s.Panels(TypeItems::magnet) + s.Panels(TypeItems::hoverboard) + s.Panels(TypeItems::xpoint), 0);
    EXPECT_EQ(s.Models("Skis"), 0);
}

TEST(PanelTimer, PickUpWhilePanelClosesKeepsThePowerUp) {
    ItemsScene s;
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    PanelShowUseItem* p = PanelShowUseItem::Find(TypeItems::magnet);
    p->totalTime = 2;
    s.Steps(3);
    // Makes sure the next pick-up falls inside the closing time, which is the case under test.
    ASSERT_TRUE(p->closing);
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    // Runs past the moment when the closing panel would have ended the magnet. Its late end must
    // not take away the power-up that was just renewed.
    s.Run(0.5f);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(s.Panels(TypeItems::magnet), 1);
    EXPECT_EQ(s.Models("Magnet"), 1);
}

// A contact in flight marks the jump done; leaving that object must not hand the flight to
// gravity, and whatever cut the jump short, the flight ends with its timer.
TEST(Flights, ContactAndExitInFlightStillEndWithTheTimer) {
    for (TypeItems kind : {TypeItems::jetpack, TypeItems::hoverbike}) {
        ItemsScene s;
        s.hero->RunFunctionItem(kind, 0, false);
        // Both flights go through the same steps, and the pointer selects the flag that belongs to
        // the kind.
        bool* flag = kind == TypeItems::jetpack ? &Modules::useRocket : &Modules::useCable;
        PanelShowUseItem::Find(kind)->totalTime = 150; // 3 s
        s.Run(1.0f);
        zs::GameObject* roof = s.engine.CreateObject("Roof");
        roof->layer = zs::Layers::Barrier;
        zs::Collision c;
        c.gameObject = roof;
        s.hero->OnCollisionEnter(c);
        // Marks the roof as the object last entered, so that the exit below is handled as leaving
        // it.
        s.hero->checkEnterExitCol = roof->id();
        s.hero->HandleExitTerrain();
        ASSERT_NE(s.hero->body(), nullptr);
        // A kinematic body is not pulled down by gravity, so this shows that the flight still
        // holds the hero up.
        EXPECT_TRUE(s.hero->body()->isKinematic) << static_cast<int>(kind);
        // Whatever else cuts the jump short, the timer still ends the flight.
        s.hero->ResetStatus();
        // With the first second this makes 4 s, past the 3 s timer and the closing of its panel.
        // The next 3 s are for the fall to the ground.
        s.Run(3.0f);
        EXPECT_FALSE(*flag) << static_cast<int>(kind);
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
        s.Run(3.0f);
        EXPECT_LT(s.hero->Position().y, 1.0f) << static_cast<int>(kind);
    }
}
