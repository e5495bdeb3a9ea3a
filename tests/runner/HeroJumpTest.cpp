// Jumps, falls, rolls and the hero's life cycle, as scenes on the physics layer.
#include <gtest/gtest.h>

#include "HeroScene.h"
#include "engine/Animation.h"

namespace {
// Three flags have to agree because doneJumpHero alone is not enough: a roll sets it while the
// hero is still in the air. checkFalling rules out the fall, and the status must be back at run.
bool Landed(HeroController* h) { return h->doneJumpHero && !h->checkFalling && h->statusHero == StatusHero::run; }
} // namespace

TEST(HeroJump, ShippedJumpIsAboutNineTenthsOfASecondInTheAir) {
    HeroScene s;
    s.hero->MoveUp(true);
    EXPECT_EQ(s.hero->statusHero, StatusHero::jump);
    EXPECT_EQ(s.hero->mesAniRunNow == TypeAniRun::jumpNormal, true);
    float top = 0;
    // The condition also records the highest y seen, since the peak is over by the time RunUntil
    // returns. If the hero never lands, t is -1 and the lower bound below fails.
    const float t = s.RunUntil([&] {
        top = std::max(top, s.pos().y);
        return Landed(s.hero);
    });
    EXPECT_GE(t, 0.8f);
    EXPECT_LE(t, 1.0f);
    EXPECT_NEAR(top, s.hero->jumpNormalHeight, 0.01f);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::runNormal); // the landing returns to the run clip
}

TEST(HeroJump, RiseIsTheSameAtEveryFrameRate) {
    // The rise's slow-down follows frame time, not frame count.
    float rise60 = 0;
    // 60 must come first: its time is the reference for the other two rates. The tolerance of 1/30
    // s is one frame of the slowest rate, as a rise can only end on a frame.
    for (double fps : {60.0, 30.0, 144.0}) {
        HeroScene s;
        s.hero->MoveUp(true);
        float t = 0;
        while (s.pos().y < s.hero->maxHeightJump && t < 2.0f) {
            s.engine.Frame(1.0 / fps);
            t += static_cast<float>(1.0 / fps);
        }
        if (fps == 60.0) rise60 = t;
        EXPECT_NEAR(t, rise60, 1.0f / 30.0f) << fps;
    }
}

TEST(HeroJump, RollCutsARiseWithAPushOfTwenty) {
    HeroScene s;
    s.hero->MoveUp(true);
    // At 0.15 s the hero is still rising but already more than one unit up, so the roll really
    // cuts a jump short and the drop after it can be measured.
    s.Run(0.15f);
    ASSERT_TRUE(s.hero->mesStartJump);
    const float y = s.pos().y;
    ASSERT_GT(y, 1.0f);
    s.hero->MoveDown(true);
    EXPECT_FALSE(s.hero->mesStartJump);
    EXPECT_TRUE(s.hero->doneJumpHero);
    EXPECT_TRUE(s.hero->isDown);
    const auto* b = s.hero->body();
    // The push is set straight on the body, so it can be read before any frame runs. With
    // speedGame at the scene's 0.78 and a numSpeedAct of 2 it would be -20 * 0.78 * 2 = -31.2.
    EXPECT_FLOAT_EQ(b->velocity.y, -20.0f * Modules::speedGame * s.hero->numSpeedAct);
    EXPECT_TRUE(b->useGravity);
    // Height and centre are halved together. A shape with its bottom at local 0 keeps it there:
    // centre 1 and height 2 become centre 0.5 and height 1. Halving the height alone would lift
    // the bottom off the ground.
    EXPECT_FLOAT_EQ(s.hero->myCollider->localScale.y, s.hero->originScaleY * 0.5f);
    EXPECT_FLOAT_EQ(s.hero->myCollider->localPosition.y, s.hero->originPointY * 0.5f);
    s.Frame();
    EXPECT_LT(s.pos().y, y);
}

TEST(HeroJump, RollLastsItsClipThenTheShapeStandsAgain) {
    HeroScene s;
    s.hero->MoveDown(true);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::downNormal);
    const float t = s.RunUntil([&] { return !s.hero->isDown; });
    EXPECT_NEAR(t, 0.7f, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(s.hero->myCollider->localScale.y, s.hero->originScaleY);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::runNormal);
}

TEST(HeroJump, JumpDuringALaneChangeKeepsTheLaneChangeGoing) {
    HeroScene s;
    s.hero->MoveRight(true);
    s.Run(0.05f);
    s.hero->MoveUp(true);
    EXPECT_TRUE(s.hero->mesStartJump);
    EXPECT_TRUE(s.hero->mesStartMove);
    s.RunUntil([&] { return s.hero->doneMoveLeftRight; });
    // An exact compare on a float: the end of the change has to put x on the lane itself, not
    // merely near it, or small errors would add up from one change to the next.
    EXPECT_EQ(s.pos().x, 5.0f);
    EXPECT_GT(s.pos().y, 1.0f); // still in the air
    EXPECT_TRUE(s.hero->mesAniRunNow == TypeAniRun::jumpNormal); // the rise keeps its clip: no side clip
    s.RunUntil([&] { return Landed(s.hero); });
    EXPECT_EQ(s.pos().x, 5.0f);
}

TEST(HeroJump, SneakerJumpUnderACeilingKeepsTheNormalHeightAndTheLongHang) {
    struct Case {
        float ceilingBottom; // < 0: no ceiling
        // The switch lies between an underside of 10.6 and one of 10.7: up to 10.6 the jump is
        // held to 5, from 10.7 on it gets the full 7, the same as with no ceiling at all.
        float expectedTop;
    } cases[] = {{-1, 7}, {10.5f, 5}, {10.6f, 5}, {10.7f, 7}, {20, 7}};
    for (const auto& c : cases) {
        HeroScene s;
        // The box is 1 high and placed by its centre, so adding 0.5 puts its underside exactly at
        // ceilingBottom.
        if (c.ceilingBottom > 0) s.Box("Roof", zs::Vec3(0, c.ceilingBottom + 0.5f, 0), zs::Vec3(40, 1, 40), zs::Layers::Barrier);
        Modules::usePower = true;
        s.hero->MoveUp(true);
        // The height is chosen inside MoveUp, before any frame has run, so the roof has to be in
        // the scene before the swipe.
        EXPECT_FLOAT_EQ(s.hero->maxHeightJump, c.expectedTop) << c.ceilingBottom;
        EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::jumpPower);
        // The hang at the top is the sneakers' 0.3 s plus the normal 0.2 s in every case.
        s.RunUntil([&] { return s.pos().y >= c.expectedTop; });
        // The wait before this one ends on reaching the top, so this time holds the hang alone:
        // 0.3 + 0.2 = 0.5 s, give or take two frames.
        const float hang = s.RunUntil([&] { return !s.hero->mesStartJump; });
        EXPECT_NEAR(hang, 0.5f, 2.0f / 60.0f) << c.ceilingBottom;
    }
}

TEST(HeroJump, JumpAskedWhileTheJumpClipPlaysIsQueuedUntilTheLanding) {
    HeroScene s;
    s.hero->MoveUp(true);
    s.Run(0.2f);
    s.hero->MoveUp(true);
    // addMoreMove holds one waiting swipe as a code: 1 left, 2 right, 3 up, 0 none.
    EXPECT_EQ(s.hero->addMoreMove, 3);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::jumpNormal);
    // Waiting for the fall first matters: mesStartJump is still true from the first jump, and the
    // next wait would otherwise end at once on the wrong jump.
    s.RunUntil([&] { return s.hero->checkFalling; });
    // The landing resets the clip kind and runs the queued jump at once.
    const float t = s.RunUntil([&] { return s.hero->mesStartJump; });
    // A time above zero rules out the -1 of a timeout, and the low y shows that the second jump
    // starts from the ground and not in mid-air.
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(s.pos().y, 0.5f);
    EXPECT_EQ(s.hero->addMoreMove, 0);
}

TEST(HeroJump, JumpWhileOnlyTheClipKindIsAJumpIsQueued) {
    HeroScene s;
    // This sets the clip kind to a jump without starting one, so the queueing below can only come
    // from the clip kind and not from mesStartJump.
    s.hero->CallAniNew(s.hero->aniJumpNormal, TypeAniRun::jumpNormal, false, 0.45f, 0, -1);
    s.hero->MoveUp(true);
    EXPECT_FALSE(s.hero->mesStartJump);
    EXPECT_EQ(s.hero->addMoreMove, 3);
}

TEST(HeroJump, FlightsHoldTheirHeightAndTheTrampolineHangsThenFalls) {
    {
        HeroScene s;
        Modules::useRocket = true;
        // The flag has to be set before JumpHero, which picks the kind of flight from it. The body
        // turns kinematic, so gravity cannot pull the hero down during the long hold.
        s.hero->JumpHero();
        EXPECT_TRUE(s.hero->body()->isKinematic);
        s.Run(6.0f);
        EXPECT_FLOAT_EQ(s.pos().y, s.hero->jumpRocketHeight);
        EXPECT_TRUE(s.hero->mesStartJump); // waits at flight height while the jetpack lasts
        // Clearing the flag is all that ends the flight; half a second is then enough for the hero
        // to leave the hold.
        Modules::useRocket = false;
        s.Run(0.5f);
        EXPECT_FALSE(s.hero->mesStartJump);
    }
    {
        HeroScene s;
        Modules::useJumper = true;
        s.hero->JumpHero();
        // The first wait covers the rise, so the 2.2 s measured next is only the time spent at the
        // top.
        s.RunUntil([&] { return s.pos().y >= s.hero->jumpJumperHeight; });
        const float hang = s.RunUntil([&] { return !s.hero->mesStartJump; });
        EXPECT_NEAR(hang, 2.2f, 2.0f / 60.0f);
        EXPECT_FALSE(Modules::useJumper); // the fall ends the trampoline
        EXPECT_TRUE(s.hero->checkFalling);
    }
}

TEST(HeroJump, LeavingALedgeFallsWithTheFallClipAndLandsBelow) {
    // The ledge's top is at y = 0 and the lower floor's at -10. The constructor has already run
    // 0.1 s with nothing underfoot, so ReStart is called again once the ledge exists.
    HeroScene s(false);
    zs::GameObject* ledge = s.Box("Ledge", zs::Vec3(0, -0.5f, 0), zs::Vec3(40, 1, 40), zs::Layers::Terrain);
    s.Box("Below", zs::Vec3(0, -10.5f, 0), zs::Vec3(40, 1, 400), zs::Layers::Terrain);
    s.hero->ReStart();
    s.Run(0.2f);
    ledge->SetActive(false);
    s.RunUntil([&] { return s.hero->checkFalling; }, 1.0f);
    EXPECT_EQ(s.hero->statusHero, StatusHero::fall);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::fallNormal);
    s.RunUntil([&] { return Landed(s.hero); });
    EXPECT_NEAR(s.pos().y, -10.0f, 0.05f);
    // A drop of ten units onto ground is an ordinary landing and must not end the run.
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST(HeroLife, DisplayModeIgnoresTheStepAndReStart) {
    HeroScene s;
    s.hero->SetupShowMenu(1);
    s.Frame();
    EXPECT_EQ(s.hero->body(), nullptr);
    EXPECT_EQ(s.hero->myCollider, nullptr);
    s.hero->SetPosition(zs::Vec3(30, 0, 0));
    // These two fields fake a lane change in progress. A step that still ran would carry the hero
    // toward lane 1 at x = 5, so staying at 30 shows that display mode skips it.
    s.hero->mesStartMove = true;
    s.hero->numberLaneNew = 1;
    s.Run(0.5f);
    EXPECT_EQ(s.pos().x, 30.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    s.hero->ReStart();
    EXPECT_EQ(s.pos().x, 30.0f);
    const float len = s.hero->CallAniMenu("ohNo", 2.0f, false);
    EXPECT_FLOAT_EQ(len, 0.6f);
    EXPECT_EQ(s.hero->aniHero->current(), "ohNo");
}

TEST(HeroLife, ReStartCancelsTheTimedCallsOfTheRunBefore) {
    HeroScene s; // ReStart at t = 0
    // The scene starts with this at 1, the very value the chaser call sets, so it is zeroed to
    // make the call visible.
    Modules::distanceEnemy = 0;
    s.Run(3.0f);
    s.hero->ReStart();
    s.Run(2.5f); // 5.5 s after the first start: its chaser call is gone
    EXPECT_EQ(Modules::distanceEnemy, 0);
    // The second start came at about 3.1 s, so its own call is due near 8.1 s with timeFarEnemy at
    // 5. This run ends near 8.6 s.
    s.Run(3.0f);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(s.engine.timedCalls().size(), 1u); // only the ceiling check repeats
}

TEST(HeroLife, CeilingCheckLocksTheHeadStartUnderARoofEveryHalfSecond) {
    HeroScene s;
    zs::GameObject* roof = s.Box("Roof", zs::Vec3(0, 8, 0), zs::Vec3(40, 1, 40), zs::Layers::Barrier);
    // The roof's underside is at 7.5. Each wait in this test spans one half-second check, at about
    // 0.5, 1.0 and 1.5 s after the start.
    s.Run(0.55f);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    roof->SetActive(false);
    s.Run(0.5f);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    s.Box("Sky", zs::Vec3(0, 8, 0), zs::Vec3(40, 1, 40), zs::Layers::Default); // "Default" changes nothing
    s.Run(0.5f);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST(HeroLife, GroundQueriesSeeTheWalkableGroundOnly) {
    HeroScene s;
    EXPECT_TRUE(s.hero->CheckNearGround(5.5f));
    EXPECT_NEAR(s.hero->GetGroundNear(), 0.0f, 1e-4f);
    // The track's probe runs down the middle lane: a crate (obstacle data) on a platform
    // (walkable, top at 2). The hero stands aside in lane 1 with its probe point raised.
    s.hero->SetPosition(zs::Vec3(5, 0, 0));
    // The platform spans x from -2 to 2, so a hero at x = 5 is not above it. At 11.2 up, the
    // probe's 5.5 reach falls short of the floor.
    s.hero->pointCheckRay->localPosition = zs::Vec3(0, 11.2f, 0);
    s.Box("Platform", zs::Vec3(0, 1.5f, 0), zs::Vec3(4, 1, 4), zs::Layers::Terrain);
    // The crate fills y from 3 to 5 and the platform 1 to 2. The expected ground is therefore 2
    // while the crate is skipped and 5 once it counts as walkable.
    zs::GameObject* crate = s.Box("Crate", zs::Vec3(0, 4, 0), zs::Vec3(2, 2, 2), zs::Layers::Barrier);
    auto* info = crate->AddComponent<BarrierInformation>();
    EXPECT_FALSE(s.hero->CheckNearGround(5.5f)); // the floor is 11.2 below the probe
    EXPECT_NEAR(s.hero->GetGroundNear(), 2.0f, 1e-4f); // through the crate to the platform
    info->neverDestroy = true;                        // a walkable obstacle counts as ground
    EXPECT_NEAR(s.hero->GetGroundNear(), 5.0f, 1e-4f);
}
