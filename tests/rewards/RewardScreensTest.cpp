// The reward screens in the assembled game: the calendar over the menu on a first start,
// the menu's spin button once the wheel is unlocked, and a free spin asked for on the
// results page opening the wheel when the menu shows again.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "core/pages/PageMainGame.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "persistence/GameData.h"
#include "persistence/Persistence.h"
#include "rewards/DailyBonusManager.h"
#include "rewards/DailySpinHandler.h"

TEST(RewardScreens, CalendarAtFirstStartThenTheWheelFromTheResults) {
    const std::string dir = std::filesystem::temp_directory_path() / ("zs_reward_screens_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    Persistence::Reset();
    {
        zs::SimClock clock;
        zs::Engine engine(&clock);
        AppOptions o;
        o.dataDir = dir;
        Game game(engine, o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        auto run = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
                clock.Advance(1.0 / 60.0);
                game.Frame();
            }
        };
        for (int i = 0; i < 600 && !game.MainSceneOpen(); ++i) run(1.0f / 60.0f);
        ASSERT_TRUE(game.MainSceneOpen());
        run(0.5f);
        ASSERT_NE(DailyBonusManager::Instance, nullptr);
        EXPECT_TRUE(DailyBonusManager::Instance->gameObject()->activeInHierarchy()) << "the calendar at a first start";
        EXPECT_EQ(DailyBonusManager::Instance->day, 1);
        zs::GameObject* menu = engine.FindRoot("CanvasMainGame");
        ASSERT_NE(menu, nullptr);
        zs::GameObject* spinButton = menu->FindDeep("ButtonMenuSpin");
        ASSERT_NE(spinButton, nullptr);
        EXPECT_FALSE(spinButton->activeSelf()) << "no wheel before the first results page";

        // As the results page's free spin does: the wheel unlocked, then back to the menu.
        GameDataHandler::Instance().GameData.mSpinWheelUnlocked = true;
        Modules::mOpenSpin = true;
        ASSERT_NE(PageMainGame::Instance, nullptr);
        PageMainGame::Instance->ResetGame();
        EXPECT_FALSE(Modules::mOpenSpin);
        EXPECT_TRUE(spinButton->activeSelf());
        ASSERT_NE(DailySpinHandler::Instance, nullptr);
        EXPECT_TRUE(DailySpinHandler::Instance->gameObject()->activeInHierarchy());
        EXPECT_TRUE(DailySpinHandler::Instance->mIsSpinAvailable) << "the first opening offers a spin";
    }
    Persistence::Reset();
    Modules::ResetToDefaults();
    std::filesystem::remove_all(dir);
}
