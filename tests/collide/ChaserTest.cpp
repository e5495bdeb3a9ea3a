// The chaser: its delayed copy of the hero's moves, its set-up on each run's new hero, and
// its end-of-run clips.
#include <gtest/gtest.h>

#include "CollideScene.h"
#include "core/pages/RunFlowHooks.h"
#include "engine/Animation.h"

TEST(Chaser, RepeatsALaneChangeExactlyTimeDelayFollowStepsLate) {
    for (int delay : {10, 4, 1}) {
        CollideScene s;
        EnemyController* chaser = CreateChaser(s.engine, nullptr);
        chaser->timeDelayFollow = delay;
        chaser->ReStart(true);
        // Frames until exactly one more physics step has run.
        auto step = [&] {
            const uint64_t n = s.engine.time.fixedStepCount;
            while (s.engine.time.fixedStepCount == n) s.engine.Frame(s.engine.time.fixedDeltaTime * 0.5);
            ASSERT_EQ(s.engine.time.fixedStepCount, n + 1);
        };
        // It waits in its idle clip until the hero's first running step reaches it.
        EXPECT_EQ(chaser->aniEnemy->current(), chaser->aniIdleStart);
        for (int i = 0; i < delay; ++i) step();
        EXPECT_EQ(chaser->aniEnemy->current(), chaser->aniIdleStart);
        step();
        EXPECT_EQ(chaser->aniEnemy->current(), chaser->aniRun);
        for (int i = 0; i < 30; ++i) step();
        s.hero->MoveRight(true);
        int heroStep = -1, chaserStep = -1;
        for (int i = 0; i < 200 && chaserStep < 0; ++i) {
            step();
            if (heroStep < 0 && chaser->stepHero.back().x != 0.0f) heroStep = i;
            if (chaserStep < 0 && chaser->pointNewEnemy.x != 0.0f) chaserStep = i;
        }
        ASSERT_GE(heroStep, 0);
        EXPECT_EQ(chaserStep - heroStep, delay) << "timeDelayFollow " << delay;
        // And it follows the whole move into the new lane.
        for (int i = 0; i < 60; ++i) step();
        EXPECT_EQ(chaser->pointNewEnemy.x, 5.0f);
        EXPECT_NEAR(chaser->gameObject()->position().x, 5.0f, 0.01f);
    }
}

TEST(Chaser, TakesTheRunsNewHeroAtEveryRestartAndNeverAStaleOne) {
    CollideScene s;
    EnemyController* chaser = CreateChaser(s.engine, nullptr);
    // Before its first set-up it has no hero and does nothing.
    s.Run(0.2f);
    EXPECT_TRUE(chaser->stepHero.empty());
    chaser->ReStart(true);
    EXPECT_EQ(chaser->hero(), s.hero);
    EXPECT_TRUE(chaser->shown); // run start: near
    s.Run(0.2f);
    EXPECT_FALSE(chaser->stepHero.empty());
    // The run ends and the hero is made again for the next one.
    s.engine.Destroy(s.hero->gameObject());
    Modules::mainCharacter = nullptr;
    s.Run(0.1f);
    EXPECT_EQ(chaser->hero(), nullptr);
    s.hero = CreateHero(s.engine, LoadCharacter("001"));
    Modules::mainCharacter = s.hero->gameObject();
    s.hero->ReStart();
    Modules::distanceEnemy = 2; // after a revive: far
    chaser->ReStart(false);
    EXPECT_EQ(chaser->hero(), s.hero);
    EXPECT_TRUE(chaser->stepHero.empty());
    EXPECT_FALSE(chaser->shown);
    EXPECT_EQ(chaser->aniEnemy->current(), chaser->aniRun);
    EXPECT_EQ(chaser->gameObject()->position().z, chaser->pointZFar);
}

TEST(Chaser, EndOfRunClipByTheHerosCrashState) {
    struct Case {
        TypeFalling kind;
        bool attack;
    } cases[] = {{TypeFalling::front, false}, {TypeFalling::backScene, false}, {TypeFalling::policeCatch, true}};
    for (const Case& c : cases) {
        CollideScene s;
        EnemyController* chaser = s.Chaser();
        s.Run(0.2f);
        s.hero->ColliderWithBarrier(c.kind);
        s.Run(0.05f);
        EXPECT_TRUE(chaser->overGame);
        EXPECT_EQ(chaser->aniEnemy->current(), c.attack ? chaser->aniAttack : chaser->aniStan);
    }
}

TEST(Chaser, RunFlowHookMakesTheChaserOnceAndSetsItUp) {
    CollideScene s;
    Modules::containMainGame = s.engine.CreateObject("ContainMainGame");
    RunFlow::RestartChaser(true);
    EnemyController* chaser = EnemyController::Find(s.engine);
    ASSERT_NE(chaser, nullptr);
    EXPECT_EQ(chaser->hero(), s.hero);
    RunFlow::RestartChaser(false);
    EXPECT_EQ(EnemyController::Find(s.engine), chaser);
    Modules::containMainGame = nullptr;
}
