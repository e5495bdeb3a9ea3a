// The run's score-to-beat panel: with opponents from the leaderboard it shows the next one
// (the last row), its avatar by name and its name in ASCII upper case; without any it
// retries every second five times, then shows the player's own best.
#include <gtest/gtest.h>

#include "core/pages/MainPageScene.h"
#include "core/pages/PageMainGame.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"

using namespace zs;

namespace {
// Swaps the online avatar loader for one that answers at once with "picture:" plus the address and
// notes each request in asked, so a test can tell which picture was set and whether anything was
// requested.
struct ScoreToBeatTest : ::testing::Test {
    SimClock clock;
    Engine engine{&clock};
    MainPageScene scene;
    std::vector<std::string> asked;

    void SetUp() override {
        Modules::ResetToDefaults();
        BuildCharacterModels(engine);
        scene = BuildMainPageScene(engine);
        Services::Get().online.loadAvatar = [this](const std::string& url,
                                                   std::function<void(const std::string&)> done) {
            asked.push_back(url);
            done("picture:" + url);
        };
        Step(0.1f);
    }
    void TearDown() override {
        // The loader captures this fixture, so it has to go before the fixture does, or a later
        // call would reach a dead object.
        Services::Get().online = {};
        Modules::ResetToDefaults();
    }
    void Step(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    std::string Name() const { return Modules::panelHighScoreNow->Find("TextHighScore")->GetComponent<UiText>()->text; }
    std::string Avatar() const { return Modules::panelHighScoreNow->Find("Avatar")->GetComponent<UiImage>()->icon; }
};
} // namespace

TEST_F(ScoreToBeatTest, TheNextOpponentIsTheLastRow) {
    Modules::totalScore = 100;
    // The three lists run in parallel, one row per opponent, so the second row supplies the 500,
    // the name and the picture checked below.
    Modules::fbHighScore = {900, 500};
    Modules::fbNameEnemy = {"ann", "zoë b"};
    Modules::fbAvatarEnemy = {"http://x/a.png", "http://x/b.png"};
    scene.page->CheckAvatarEnemy();
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    // Only the letters a to z are raised; the ë passes through unchanged.
    EXPECT_EQ(Name(), "ZOë B");
    EXPECT_EQ(Avatar(), "picture:http://x/b.png");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500);
}

TEST_F(ScoreToBeatTest, WithoutOpponentsItRetriesFiveTimesThenShowsTheOwnBest) {
    Modules::totalScore = 321;
    scene.page->CheckAvatarEnemy();
    // Runtime has counted to 5 within these 270 frames, but the panel waits for one more tick,
    // which falls within the next Step, before 5.5 s in total.
    Step(4.5f);
    EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf()) << "still retrying";
    EXPECT_EQ(scene.page->Runtime, 5);
    Step(1.0f);
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_EQ(scene.page->Runtime, 0) << "the count starts again for the next run";
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 321);
    EXPECT_EQ(Avatar(), Modules::iconAvatarNull);
    // The own best goes with the placeholder picture, so the loader must not have been called.
    EXPECT_TRUE(asked.empty());
}
