// The whole game on the shipped track: a run started from the menu collects the coins of
// its lane through the hero's trigger, a double tap starts a board ride, a jetpack flies.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameOnClock.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "rewards/DailyBonusManager.h"
#include "runner/HeroController.h"

TEST(RunOnTrack, CoinsOfTheLaneAreCollectedAndADoubleTapRidesABoard) {
    const std::string dir = std::filesystem::temp_directory_path() / "zs_items_run";
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    GameOnClock g(dir);
    zs::Engine& engine = g.engine;
    engine.input().SetScreenSize(480, 800);
    engine.ui().SetScreenSize(480, 800);
    std::string error;
    ASSERT_TRUE(g.game.Start(error)) << error;
    ASSERT_TRUE(g.OpenMainScene());
    g.Run(0.5f); // the page has started: the menu is up
    // under the daily bonus of a first start, which is taken first.
    ASSERT_NE(DailyBonusManager::Instance, nullptr);
    DailyBonusManager::Instance->OnClaimBtnClick();
    DailyBonusManager::Instance->RewardPopUpCollectClick();
    Modules::gameGuide = "NO";
    zs::GameObject* canvas = engine.FindRoot("CanvasMainGame");
    ASSERT_NE(canvas, nullptr);
    zs::GameObject* playArea = canvas->FindDeep("PlayArea");
    ASSERT_NE(playArea, nullptr);
    const zs::Vec2 p = engine.ui().ScreenCenter(playArea);
    engine.input().Push({zs::InputEvent::Type::PointerDown, 0, p.x, p.y});
    engine.input().Push({zs::InputEvent::Type::PointerUp, 0, p.x, p.y});
    g.Run(6.0f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    g.Run(20.0f);
    EXPECT_GT(Modules::coinPlayer, 0);
    // A double tap in the middle of the screen.
    Modules::totalSkis = 2;
    const int before = Modules::totalSkis;
    for (int k = 0; k < 2; ++k) {
        engine.input().Push({zs::InputEvent::Type::PointerDown, 0, 240, 500});
        engine.input().Push({zs::InputEvent::Type::PointerUp, 0, 240, 500});
        g.Run(2.0f / 60.0f);
    }
    if (Modules::statusGame == StatusGame::play && !Modules::useRocket && !Modules::useCable && !Modules::useJumper) {
        EXPECT_TRUE(Modules::useSkis);
        EXPECT_EQ(Modules::totalSkis, before - 1);
    }
    // A jetpack lifts the hero over the track and the coins of the sky.
    if (Modules::statusGame == StatusGame::play) {
        auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
        hero->RunFunctionItem(TypeItems::jetpack, 0, false);
        g.Run(3.0f);
        EXPECT_TRUE(Modules::useRocket);
        EXPECT_NEAR(hero->Position().y, hero->jumpRocketHeight, 0.5f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
    g.game.OnQuit();
    Modules::ResetToDefaults();
    std::filesystem::remove_all(dir);
}
