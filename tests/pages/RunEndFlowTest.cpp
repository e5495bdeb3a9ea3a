// The screens on the real main page, hero and run flow: crash, revive with a key, crash
// again, decline, the results counting up, and play again.
#include <gtest/gtest.h>

#include "core/pages/MainPageScene.h"
#include "core/pages/MessagePauseGame.h"
#include "core/pages/MessageSaveMe.h"
#include "core/pages/MessageScreens.h"
#include "core/state/Modules.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageMainGame.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "persistence/GameData.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroController.h"

namespace {
// Drives the real page and screens frame by frame. The engine is given the clock's address, so the
// clock must stay declared above it: members are built in declaration order and destroyed in
// reverse.
struct RunEndFlowTest : ::testing::Test {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    MainPageScene scene;
    RunEndScreens screens;

    void SetUp() override {
        Modules::ResetToDefaults();
        GameDataHandler::Instance().Reset();
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        zs::GameObject* floor = engine.CreateObject("Floor");
        floor->localPosition = {0, -0.5f, 0};
        floor->layer = zs::Layers::Terrain;
        floor->AddComponent<zs::BoxCollider>()->size = {40, 1, 400};
        BuildCharacterModels(engine);
        scene = BuildMainPageScene(engine);
        screens = BuildRunEndScreens(engine);
        // BuildRunEndScreens isn't given the page, so the page's pointers to the revive and pause
        // boxes are set by hand here, before the first frame runs.
        scene.page->mesSaveMeBox = screens.mesSaveMeBox;
        scene.page->mesPauseGame = screens.mesPauseGame;
        Step(0.1f);
    }
    void TearDown() override { Modules::ResetToDefaults(); }
    // Turns seconds into whole frames of 1/60 s, rounded to the nearest: 0.1 s gives 6 frames and
    // 3.1 s gives 186. The 0.5 keeps a product just under a whole number from losing a frame.
    void Step(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    }
    // Looked up on each call rather than stored, since the main character can be null; the result
    // is then null too.
    HeroController* Hero() const {
        return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    }
    // Returns void because ASSERT_EQ leaves the function it stands in with a plain return.
    void StartRun() {
        scene.page->ClickPlayGame(false);
        Step(3.1f);
        Step(4.0f);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
};
} // namespace

TEST_F(RunEndFlowTest, CrashReviveDeclineResultsAndPlayAgain) {
    // One key pays for the revive, 3 to 2, and the second revive box must then show "2".
    Modules::totalKey = 3;
    StartRun();
    // Something to clear in front of the hero.
    zs::GameObject* block = engine.CreateObject("Block");
    block->localPosition = {5, 0.5f, 40};
    block->layer = zs::Layers::Barrier;
    block->AddComponent<zs::BoxCollider>()->size = {4, 1, 2};
    block->AddComponent<BarrierInformation>();

    // The crash is reported to the hero directly, so the test doesn't depend on steering it into
    // the block.
    Hero()->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // The state is over at once, but the revive box is looked for only 72 frames later.
    Step(1.2f);
    ASSERT_TRUE(screens.mesSaveMeBox->activeInHierarchy());
    // The revive takes effect within the click: the state, the key and the block are checked
    // before another frame runs.
    MessageSaveMe::Instance->ButtonSaveMeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_FALSE(block->activeSelf());
    Step(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // Set after the revive, so these 12 coins belong to the run that is declined and must reach
    // the total once.
    Modules::coinPlayer = 12;
    Hero()->ColliderWithBarrier(TypeFalling::front);
    Step(1.2f);
    ASSERT_TRUE(screens.mesSaveMeBox->activeInHierarchy());
    EXPECT_EQ(MessageSaveMe::Instance->textKey->text, "2");
    MessageSaveMe::Instance->PanelOutsideClick();
    ASSERT_TRUE(screens.containAchievement->activeInHierarchy());
    // Half a second, 30 frames, is enough for the counted-up text to reach its final 12.
    Step(0.5f);
    auto* results = PageAchievement::Find();
    EXPECT_EQ(results->textHighCoin->text, "12");
    EXPECT_EQ(Modules::totalCoin, 12);

    results->ButtonPlayClick();
    EXPECT_FALSE(screens.containAchievement->activeInHierarchy());
    EXPECT_FALSE(screens.mesSaveMeBox->activeInHierarchy());
    EXPECT_TRUE(scene.page->containUITarget->activeSelf()); // straight to the target panel
    // Longer than the 7.1 s StartRun waits, so the target panel has given way to play.
    Step(7.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::timeSaveMe, 0);
}

TEST_F(RunEndFlowTest, PauseButtonOfTheRunFreezesItAndHomeBanksTheRun) {
    StartRun();
    Modules::coinPlayer = 5;
    zs::UiButton* pause = scene.page->buttonPause->GetComponent<zs::UiButton>();
    pause->Click();
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    ASSERT_TRUE(screens.mesPauseGame->activeInHierarchy());
    MessagePauseGame::Instance->ButtonHomeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::totalCoin, 5);
    // Home must also lift the freeze, or the menu would inherit a time scale of 0.
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_TRUE(scene.page->containUIMenu->activeSelf());
}
