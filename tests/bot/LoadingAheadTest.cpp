// The loading's frames played ahead of real time (loading::StepAhead, as the window and the
// start-up benchmark load): never while the start-up waits on the network or a login page
// waits on the player, never once the menu is open, and the game steps the same frames to
// its menu however many run per shown frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/Game.h"
#include "app/LoadingAhead.h"
#include "core/pages/LoginSceneCalls.h"
#include "core/pages/StartupFlow.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "persistence/Persistence.h"

namespace fs = std::filesystem;

namespace {
class LoadingAhead : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("zs-loadahead-" + std::to_string(::getpid()));
    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
    std::unique_ptr<Game> game;

    void Begin(bool firstRunPages) {
        game.reset();
        engine.reset();
        fs::remove_all(dir);
        Modules::ResetToDefaults();
        Persistence::Reset();
        AppOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.firstRunPages = firstRunPages;
        engine = std::make_unique<zs::Engine>(&clock, 1);
        game = std::make_unique<Game>(*engine, o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
    }
    void TearDown() override {
        game.reset();
        engine.reset();
        Persistence::Reset();
        Modules::ResetToDefaults();
        fs::remove_all(dir);
    }
    void Step() {
        clock.Advance(loading::kFrameSeconds);
        game->Frame();
    }
    // As many frames ahead as the loading allows (no time limit: the budget far off).
    int Ahead() {
        return loading::StepAhead(*game, std::chrono::steady_clock::now() + std::chrono::hours(1), [this] {
            clock.Advance(loading::kFrameSeconds);
        }, [this] { game->Frame(); });
    }
    // Game frames to the menu, `ahead` loading frames after each shown one or none.
    int FramesToMenu(bool ahead) {
        Begin(false);
        int frames = 0;
        while (!game->MainSceneOpen() && frames < 60 * 30) {
            Step();
            ++frames;
            if (ahead) frames += Ahead();
        }
        return frames;
    }
};

TEST_F(LoadingAhead, OnlyTheLoadingRunsAheadAndTheMenuComesAfterTheSameFrames) {
    const int shownOneByOne = FramesToMenu(false);
    const int playedAhead = FramesToMenu(true);
    EXPECT_TRUE(game->MainSceneOpen());
    EXPECT_EQ(playedAhead, shownOneByOne);
    EXPECT_EQ(Ahead(), 0) << "the menu is open";
}

TEST_F(LoadingAhead, NeverWhileTheNetworkOrTheLoginPageIsWaited) {
    Begin(true);
    ASSERT_NE(game->startup(), nullptr);
    ASSERT_FALSE(game->startup()->networkDone);
    EXPECT_EQ(Ahead(), 0) << "the network's time-outs are real seconds";
    for (int i = 0; i < 600 && !game->startup()->done; ++i) Step();
    ASSERT_TRUE(game->startup()->done);
    ASSERT_TRUE(game->login()->gameObject()->activeInHierarchy()) << "a fresh install asks for the agreements";
    EXPECT_EQ(Ahead(), 0) << "the login page waits on the player";
    game->login()->TogglePrivacy();
    game->login()->ToggleUser();
    game->login()->GuestClick();
    for (int i = 0; i < 30 && game->login()->gameObject()->activeInHierarchy(); ++i) Step();
    ASSERT_FALSE(game->login()->gameObject()->activeInHierarchy());
    EXPECT_GT(Ahead(), 0);
    EXPECT_TRUE(game->MainSceneOpen());
}
} // namespace
