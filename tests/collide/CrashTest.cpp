// Stumbles and the chaser's distance, crashes and what follows them, the board break and the
// clearing around the hero.
#include <gtest/gtest.h>

#include "core/state/Services.h"
#include "CollideScene.h"
#include "engine/KeyValueStore.h"
#include "runner/CameraController.h"
#include "engine/Render.h"

namespace {
// A long train standing in lane 1: a right swipe from lane 0 runs into its side.
zs::GameObject* TrainInLane1(CollideScene& s) {
    return s.Obstacle("Train", zs::Vec3(5, 0, 0), zs::Vec3(4, 5, 40), 2.5f);
}
void HitTheTrain(CollideScene& s, zs::GameObject* train) {
    s.hero->myBarrier.Reset();
    s.hero->MoveRight(true);
    ASSERT_TRUE(s.RunUntil([&] { return s.Touched(train); }));
}
} // namespace

TEST(Stumble, SideHitWhenFarHaltsTheWorldBouncesBackAndBringsTheChaserForFiveSeconds) {
    CollideScene s;
    EnemyController* chaser = s.Chaser();
    s.Run(5.0f); // five seconds into the run the chaser falls back
    EXPECT_EQ(Modules::distanceEnemy, 2);
    s.Run(2.0f);
    EXPECT_FALSE(chaser->shown);
    zs::GameObject* train = TrainInLane1(s);
    HitTheTrain(s, train);
    EXPECT_EQ(s.hero->typeCollider, TypeCollider::right);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f); // the track stands still
    EXPECT_FALSE(s.hero->doneBackHero);
    ASSERT_FALSE(s.hero->listCollCheck.empty());
    ASSERT_TRUE(s.RunUntil([&] { return s.hero->doneBackHero; }, 1.0f));
    EXPECT_EQ(s.pos().x, 0.0f);                // back in its old lane
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f); // and the world runs again
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    s.Run(2.0f);
    EXPECT_TRUE(chaser->shown);
    EXPECT_NEAR(chaser->gameObject()->position().z, chaser->pointZNear, 1e-3f);
    s.Run(2.6f); // just under 5 s after the hit
    EXPECT_EQ(Modules::distanceEnemy, 1);
    s.Run(0.3f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    s.Run(2.5f);
    EXPECT_FALSE(chaser->shown);
    EXPECT_NEAR(chaser->gameObject()->position().z, chaser->pointZFar, 1e-3f);
}

TEST(Stumble, SecondSideHitWithinFiveSecondsIsACatch) {
    CollideScene s;
    EnemyController* chaser = s.Chaser();
    Modules::distanceEnemy = 2;
    zs::GameObject* train = TrainInLane1(s);
    HitTheTrain(s, train);
    s.RunUntil([&] { return s.hero->doneBackHero; }, 1.0f);
    s.Run(2.0f);
    HitTheTrain(s, train);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(s.hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::dieCatch);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    s.Run(0.1f);
    EXPECT_TRUE(chaser->overGame);
    EXPECT_EQ(chaser->aniEnemy->current(), chaser->aniAttack);
    // The revive offer follows 1.5 s after a catch, once.
    s.Run(1.3f);
    EXPECT_EQ(s.offers, 0);
    s.Run(0.3f);
    EXPECT_EQ(s.offers, 1);
    s.Run(2.0f);
    EXPECT_EQ(s.offers, 1);
}

TEST(Stumble, BoardTakesTheCatchAndTheRunGoesOn) {
    CollideScene s;
    Modules::distanceEnemy = 1;
    Modules::useSkis = true;
    zs::GameObject* train = TrainInLane1(s);
    HitTheTrain(s, train);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST(Crash, HeadOnWithTheBoardBreaksItAndClearsAroundTheHeroButKeepsMarkersAndWalls) {
    CollideScene s;
    zs::GameObject* pe = s.engine.CreateObject("ParSkisCollider");
    auto* burst = pe->AddComponent<zs::ParticleEmitter>();
    Modules::parSkisCollider = pe;
    Modules::useSkis = true;
    Modules::distanceEnemy = 1;
    const float radius = 200.0f * Modules::speedGame; // 156
    zs::GameObject* head = s.Obstacle("Head", zs::Vec3(0, 0, 8), zs::Vec3(4, 2, 2), 1.0f);
    s.Drive(head, -0.5f, 2.0f);
    zs::GameObject* ahead = s.Obstacle("Ahead", zs::Vec3(5, 0, 60), zs::Vec3(4, 5, 20), 2.5f);
    BarrierController* aheadDrive = s.Drive(ahead, 0.0f, 20.0f);
    zs::GameObject* beyond = s.Obstacle("Beyond", zs::Vec3(-5, 0, radius + 20), zs::Vec3(4, 5, 20), 2.5f);
    zs::GameObject* wall = s.Obstacle("WallLeft", zs::Vec3(-7.75f, 0, 0), zs::Vec3(0.5f, 3, 100), 1.5f,
                                      [](BarrierInformation& b) { b.isWallLeft = b.neverDestroy = true; });
    zs::GameObject* coin = s.Item("Coin", TypeItems::coin, zs::Vec3(-5, 1, 20));
    zs::GameObject* gate = s.Item("Gate", TypeItems::nextGate, zs::Vec3(0, 3, 40));
    zs::GameObject* tunnelIn = s.Item("TunnelStart", TypeItems::startTunner, zs::Vec3(0, 3, 50));
    zs::GameObject* tunnelOut = s.Item("TunnelEnd", TypeItems::endTunner, zs::Vec3(0, 3, 70));
    ASSERT_TRUE(s.RunUntil([&] { return s.Touched(head); }));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(s.hero->statusHero, StatusHero::run);
    EXPECT_TRUE(burst->playing);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(ahead->activeSelf());
    EXPECT_FALSE(aheadDrive->startNow);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(beyond->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(tunnelIn->activeSelf());
    EXPECT_TRUE(tunnelOut->activeSelf());
    Modules::parSkisCollider = nullptr;
}

TEST(Crash, OneBoardBreaksOnceWhileItsPanelStillCloses) {
    CollideScene s;
    Modules::useSkis = true;
    s.hero->RebornSkis();
    // The board's panel has not closed yet: the board still counts as ridden.
    Modules::useSkis = true;
    Modules::distanceEnemy = 1;
    zs::GameObject* o = s.Obstacle("Late", zs::Vec3(0, 0, 30), zs::Vec3(4, 2, 2), 1.0f);
    s.hero->RebornSkis();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_TRUE(o->activeSelf());
    // Once the board has ended, a new one breaks again.
    Modules::useSkis = false;
    s.Run(0.05f);
    Modules::useSkis = true;
    s.hero->RebornSkis();
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(o->activeSelf());
}

TEST(Crash, TableOfKindsStatesClipsAndOfferDelays) {
    struct Case {
        TypeFalling kind;
        StatusHero status;
        TypeAniRun clip;
        float delay;
    } cases[] = {{TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1.0f},
                 {TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1.0f},
                 {TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 1.5f},
                 {TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 1.5f}};
    for (const Case& c : cases) {
        CollideScene s;
        s.hero->ColliderWithBarrier(c.kind);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_EQ(s.hero->statusHero, c.status);
        EXPECT_EQ(s.hero->mesAniRunNow, c.clip);
        // The run's timed calls are gone: the chaser's fall-back no longer comes.
        EXPECT_FALSE(s.hero->IsInvoking("UpdateFarEnemy"));
        EXPECT_FALSE(s.hero->IsInvoking("CheckCeintBlock"));
        s.Run(c.delay - 0.05f);
        EXPECT_EQ(s.offers, 0) << static_cast<int>(c.kind);
        s.Run(0.1f);
        EXPECT_EQ(s.offers, 1) << static_cast<int>(c.kind);
        EXPECT_FALSE(Modules::RunBanked());
    }
}

TEST(Crash, WithoutAReviveDialogTheRunEndsAfterTheDelay) {
    CollideScene s;
    Services::Get().pages.reviveOffer = nullptr;
    s.hero->ColliderWithBarrier(TypeFalling::front);
    s.Run(0.9f);
    EXPECT_FALSE(Modules::RunBanked());
    s.Run(0.2f);
    EXPECT_TRUE(Modules::RunBanked());
}

TEST(Crash, WaterEndsTheRunAtOnceAndTheTrackStartsAgainFromZero) {
    for (bool board : {false, true}) {
        CollideScene s(false);
        Modules::useSkis = board; // a board does not save a drowning hero
        Modules::indexRunTerrain = 7;
        zs::GameObject* water = s.Obstacle("Water", zs::Vec3(0, 0, 0), zs::Vec3(15, 1, 40), -1.5f, [](BarrierInformation& b) {
            b.isWater = true;
            b.typeBarrier = TypeBarrier::alwaysFall;
            b.typeFalling = TypeFalling::front;
            b.neverDestroy = true;
        });
        ASSERT_TRUE(s.RunUntil([&] { return s.Touched(water); }));
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::dieFront);
        EXPECT_TRUE(Modules::RunBanked());
        EXPECT_EQ(Modules::indexRunTerrain, 0);
        EXPECT_EQ(s.engine.store().GetString("SaveIndexRunTerrain"), "0");
        s.Run(2.0f);
        EXPECT_EQ(s.offers, 0);
    }
}

TEST(Crash, IgnoredWhileTheRunIsStopped) {
    CollideScene s;
    s.hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(s.hero->statusHero, StatusHero::fallB);
    for (TypeFalling k : {TypeFalling::front, TypeFalling::back, TypeFalling::backScene, TypeFalling::policeCatch}) {
        s.hero->ColliderWithBarrier(k);
        EXPECT_EQ(Modules::statusGame, StatusGame::stop);
        EXPECT_EQ(s.hero->statusHero, StatusHero::fallB);
    }
    // A contact in stop only remembers what was touched.
    zs::GameObject* block = s.Obstacle("Block", zs::Vec3(0, 0, 0.5f), zs::Vec3(4, 2, 2), 1.0f);
    s.Run(0.1f);
    EXPECT_EQ(s.hero->checkEnterExitCol, block->id());
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    // The stopped run ends all the same, without a revive offer.
    s.Run(2.0f);
    EXPECT_EQ(s.offers, 0);
    EXPECT_TRUE(Modules::RunBanked());
}

// A crash clip that stops the run (its timed offer cancelled with the hero's other calls)
// still leaves a run that ends.
TEST(Crash, AStopDuringTheCrashStillEndsTheRun) {
    CollideScene s;
    s.hero->ColliderWithBarrier(TypeFalling::back);
    s.Run(0.5f);
    s.hero->Call("SetStopGame");
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    s.Run(2.0f);
    EXPECT_TRUE(Modules::RunBanked());
    EXPECT_EQ(s.offers, 0);
}

TEST(Crash, CrackedScreenComesFromTheHardCrashClips) {
    CollideScene s;
    zs::GameObject* crack = s.engine.CreateObject("PanelCrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    s.hero->ColliderWithBarrier(TypeFalling::front);
    s.Run(0.6f);
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::over); // no clip stops the run
    Modules::panelCrackGlass = nullptr;
}

TEST(WallRide, BoardRidesUpASupportingWallAndRefusesSwipesIntoIt) {
    for (bool magnet : {false, true}) {
        CollideScene s;
        Modules::useSkis = true;
        Modules::useMagnet = magnet;
        Modules::distanceEnemy = 1; // a stumble now would cost the board
        zs::GameObject* train = s.Obstacle("Train", zs::Vec3(5, 0, 0), zs::Vec3(4, 5, 40), 2.5f,
                                           [](BarrierInformation& b) { b.supportSkis = true; });
        HitTheTrain(s, train);
        EXPECT_EQ(s.hero->handleJumpSkisWall, 2);
        EXPECT_EQ(s.hero->mesAniRunNow, magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis);
        EXPECT_TRUE(s.hero->mesStartJump);
        EXPECT_TRUE(s.hero->stopMoveLeftRight);
        EXPECT_TRUE(Modules::useSkis);
        EXPECT_EQ(Modules::distanceEnemy, 1);
        const float x = s.pos().x;
        s.hero->MoveRight(true); // into the wall: refused
        s.Run(0.1f);
        EXPECT_EQ(s.hero->numberLaneNew, s.hero->numberLaneOld);
        EXPECT_NEAR(s.pos().x, x, 1e-4f);
        EXPECT_GT(s.pos().y, 0.5f);
        // The ride ends at the top of the rise with a bounce back into the old lane.
        ASSERT_TRUE(s.RunUntil([&] { return s.hero->handleJumpSkisWall == 0; }, 2.0f));
        ASSERT_TRUE(s.RunUntil([&] { return s.hero->doneBackHero; }, 1.0f));
        EXPECT_EQ(s.pos().x, 0.0f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
}

TEST(Crash, ARunEndsOnceAndAWatchedRunEndsWithoutAnOffer) {
    {
        CollideScene s;
        s.hero->ColliderWithBarrier(TypeFalling::front);
        s.Run(0.5f);
        s.hero->ColliderWithBarrier(TypeFalling::policeCatch); // thrown into something else
        EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::dieFront);
        EXPECT_NE(Modules::distanceEnemy, 0);
        s.Run(0.6f);
        EXPECT_EQ(s.offers, 1); // still 1.0 s after the first hit, and once
        s.Run(2.0f);
        EXPECT_EQ(s.offers, 1);
    }
    {
        CollideScene s;
        Modules::startViewOnline = true;
        s.hero->ColliderWithBarrier(TypeFalling::front);
        s.Run(1.1f);
        EXPECT_EQ(s.offers, 0);
        EXPECT_TRUE(Modules::RunBanked());
        Modules::startViewOnline = false;
    }
}

TEST(Crash, CameraComesBackToTheHeroAndAPickUpsCameraTargetIsPutAway) {
    CollideScene s;
    zs::GameObject* rig = s.engine.CreateObject("CameraRig");
    zs::GameObject* camObj = CameraController::CreateMainCamera(s.engine, rig, CameraTuning{});
    auto* cam = camObj->GetComponent<CameraController>();
    s.Run(0.1f);
    zs::GameObject* target = s.engine.CreateObject("GateCamera");
    s.hero->itemCamera = target;
    cam->SetObjectFollow(target);
    cam->timeFollow = 3.0f;
    s.hero->ColliderWithBarrier(TypeFalling::backScene);
    EXPECT_EQ(cam->objectFollow.Get(), s.hero->gameObject());
    EXPECT_EQ(cam->timeFollow, 0.01f); // thrown back: the camera holds still
    s.Run(0.05f);
    // The gate belongs to a pooled block: it is hidden and kept, not destroyed.
    ASSERT_NE(s.engine.FindById(target->id()), nullptr);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(s.hero->itemCamera);
}

TEST(Stumble, OnATrainRoofTheRoofIsNotSomethingToBeThrownInto) {
    CollideScene s;
    s.Run(5.2f); // the chaser has fallen back
    zs::GameObject* roof = s.Obstacle("RoofTrain", zs::Vec3(0, 0, 0), zs::Vec3(4, 5, 60), 2.5f);
    zs::GameObject* tall = s.Obstacle("TallTrain", zs::Vec3(5, 0, 0), zs::Vec3(4, 9, 60), 4.5f);
    s.hero->SetPosition(zs::Vec3(0, 5.5f, 0));
    s.hero->checkFalling = true;
    s.hero->SetRigibodyNormal();
    ASSERT_TRUE(s.RunUntil([&] { return s.Touched(roof); }));
    s.Run(0.2f);
    EXPECT_EQ(s.hero->checkEnterExitCol, roof->id());
    HitTheTrain(s, tall);
    EXPECT_EQ(s.hero->typeCollider, TypeCollider::right);
    ASSERT_TRUE(s.RunUntil([&] { return s.hero->doneBackHero; }, 1.0f));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(s.pos().x, 0.0f);
    EXPECT_NEAR(s.pos().y, 5.0f, 0.05f);
}

TEST(Stumble, StandingOnASlowSlabTheSlabIsNotSomethingToBeThrownInto) {
    CollideScene s;
    s.Run(5.2f);
    s.Obstacle("Slab", zs::Vec3(0, 0, 0), zs::Vec3(5.5f, 0.2f, 40), 0.1f,
               [](BarrierInformation& b) { b.typeBarrier = TypeBarrier::slowSpeed; });
    s.hero->SetPosition(zs::Vec3(0, 0.5f, 0));
    s.Run(0.5f);
    ASSERT_NEAR(s.pos().y, 0.2f, 0.02f);
    Modules::speedAddMoreUse = 1.0f;
    Modules::distanceEnemy = 2;
    zs::GameObject* train = TrainInLane1(s);
    HitTheTrain(s, train);
    ASSERT_TRUE(s.RunUntil([&] { return s.hero->doneBackHero; }, 1.0f));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(s.pos().x, 0.0f);
}

// Running onto a slow patch halts the world like a side hit, but no bounce back follows to
// lift the halt: without any input the world must still run again shortly.
TEST(Stumble, ASlowPatchHaltsTheWorldBrieflyWithoutInput) {
    CollideScene s;
    s.Run(5.2f);
    ASSERT_EQ(Modules::distanceEnemy, 2);
    zs::GameObject* slab = s.Obstacle("Slab", zs::Vec3(0, 0, 0), zs::Vec3(5.5f, 0.2f, 40), 0.1f,
                                      [](BarrierInformation& b) { b.typeBarrier = TypeBarrier::slowSpeed; });
    s.hero->SetPosition(zs::Vec3(0, 0.5f, 0));
    ASSERT_TRUE(s.RunUntil([&] { return s.Touched(slab); }, 1.0f));
    EXPECT_EQ(s.hero->typeCollider, TypeCollider::slower);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f); // the stumble halts the track
    EXPECT_EQ(Modules::distanceEnemy, 1);
    s.Run(0.5f);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f); // and it runs again with no swipe
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    s.Run(5.0f);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST(Stumble, SideHitDuringABounceBackThrowsTheHeroIntoTheScenery) {
    for (bool board : {false, true}) {
        CollideScene s;
        s.Run(5.2f);
        Modules::useSkis = board;
        zs::GameObject* train = TrainInLane1(s);
        HitTheTrain(s, train);
        ASSERT_FALSE(s.hero->doneBackHero);
        // Something stands at the hero's left flank while it is thrown back.
        zs::GameObject* post = s.Obstacle("Post", zs::Vec3(1.6f, 0, 0), zs::Vec3(1, 3, 1), 1.5f);
        ASSERT_TRUE(s.RunUntil([&] { return s.Touched(post); }, 0.5f));
        EXPECT_EQ(s.hero->typeCollider, TypeCollider::left);
        if (board) {
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_FALSE(post->activeSelf()); // the board broke and cleared it
        } else {
            EXPECT_EQ(Modules::statusGame, StatusGame::over);
            EXPECT_EQ(s.hero->statusHero, StatusHero::fallB);
            EXPECT_EQ(s.hero->mesAniRunNow, TypeAniRun::dieBackScene);
        }
    }
}

// The effect level calms the crash's jolt and the bonus cover's flash: none at low, softer at
// medium. The jolt is the view's alone: the camera's object never moves with it.
TEST(Crash, EffectLevelCalmsTheShakeAndTheCoverFlash) {
    struct Row {
        int level;
        float shakeFrom, shakeTo; // the largest swing seen, in metres
    };
    const Row rows[] = {{0, 0.25f, 1.25f * CameraController::kShakeMetres},
                        {1, 0.05f, 0.2f},
                        {2, 0.0f, 0.0f}};
    float lastBrightness = -1.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        CollideScene s;
        Modules::reducedEffect = r.level;
        zs::GameObject* camObj = CameraController::CreateMainCamera(s.engine, s.engine.CreateObject("Rig"), CameraTuning{});
        auto* view = camObj->GetComponent<zs::Camera>();
        s.Run(0.1f);
        const zs::Vec3 before = camObj->position();
        s.hero->ColliderWithBarrier(TypeFalling::front);
        float most = 0.0f;
        for (int i = 0; i < 30; ++i) {
            s.Run(0.02f);
            most = std::max(most, glm::length(view->shake));
        }
        EXPECT_GE(most, r.shakeFrom);
        EXPECT_LE(most, r.shakeTo + 1e-4f);
        EXPECT_EQ(view->shake, zs::Vec3(0.0f)); // faded out
        EXPECT_EQ(camObj->position(), before);
        const zs::Color c = BonusCoverColor();
        const float brightness = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        if (lastBrightness >= 0.0f) {
            EXPECT_LT(brightness, lastBrightness - 0.2f);
        }
        lastBrightness = brightness;
    }
}
