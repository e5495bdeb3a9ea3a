// The whole game on its real track: a run nobody steers ends in a crash into one of the
// track's obstacles, with a crash clip, the chaser's end clip, and the results flow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/pages/PageMainGame.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "runner/BarrierInformation.h"
#include "runner/EnemyController.h"
#include "runner/HeroController.h"

namespace fs = std::filesystem;

TEST(FullRun, AnUnsteeredRunEndsInACrashAndTheRunIsBanked) {
    const fs::path dir = fs::temp_directory_path() / ("zs_collide_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Modules::ResetToDefaults();
    Services::Get().pages.reviveOffer = nullptr;
    {
        zs::SimClock clock;
        zs::Engine engine(&clock, 7);
        AppOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        Game game(engine, o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        auto frame = [&] {
            clock.Advance(1.0 / 60.0);
            game.Frame();
        };
        for (int i = 0; i < 1200 && !PageMainGame::Instance; ++i) frame();
        ASSERT_NE(PageMainGame::Instance, nullptr);
        for (int i = 0; i < 30; ++i) frame();
        Modules::gameGuide = "NO"; // the tutorial hides every obstacle
        Modules::bonusFirst = 1;   // a first install's first run ends in the first-win gift instead
        PageMainGame::Instance->ClickPlayGame(true);
        int frames = 0;
        while (Modules::statusGame != StatusGame::over && frames < 60 * 180) {
            frame();
            ++frames;
        }
        ASSERT_EQ(Modules::statusGame, StatusGame::over) << "no crash in 3 minutes";
        ASSERT_NE(Modules::mainCharacter, nullptr);
        auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
        const TypeAniRun clip = hero->mesAniRunNow;
        EXPECT_GE(static_cast<int>(clip), static_cast<int>(TypeAniRun::dieFront)) << static_cast<int>(clip);
        // The clip belongs to the crash: by the state, and for a head-on crash by the obstacle.
        switch (hero->statusHero) {
        case StatusHero::fallA: {
            const zs::GameObject* hit = hero->myBarrier.Get();
            ASSERT_NE(hit, nullptr);
            const auto* bi = hit->GetComponent<BarrierInformation>();
            EXPECT_EQ(clip, bi->typeFalling == TypeFalling::front ? TypeAniRun::dieFront : TypeAniRun::dieBack);
            break;
        }
        case StatusHero::fallB: EXPECT_EQ(clip, TypeAniRun::dieBackScene); break;
        case StatusHero::fallC: EXPECT_EQ(clip, TypeAniRun::dieCatch); break;
        default: ADD_FAILURE() << "not a crash state: " << static_cast<int>(hero->statusHero);
        }
        EnemyController* chaser = EnemyController::Find(engine);
        ASSERT_NE(chaser, nullptr);
        EXPECT_EQ(chaser->hero(), hero);
        // The revive offer opens after the crash and runs out after its 3 s countdown.
        for (int i = 0; i < 60 * 6; ++i) frame();
        EXPECT_TRUE(chaser->overGame);
        EXPECT_TRUE(Modules::RunBanked());
        EXPECT_TRUE(Modules::showScorePlay);
        std::printf("crash after %.1f s, clip %d, hero state %d, distance %d\n", frames / 60.0,
                    static_cast<int>(clip), static_cast<int>(hero->statusHero), Modules::distanceEnemy);
    }
    Modules::ResetToDefaults();
    fs::remove_all(dir);
}
