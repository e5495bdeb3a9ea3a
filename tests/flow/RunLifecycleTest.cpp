/*
 * Drives the main game page through a run, from the menu tap over the target panel, the automatic
 * start and the intro to game over, by feeding pointer events and 60 Hz frames to a real engine.
 * The fixture builds the character models and the page scene, and the tests read the outcome from
 * the page and from the static state in Modules. That state outlives a test, so it is reset before
 * and after each one. Frames advance only through Step, which makes the checks around the
 * three-second start repeatable.
 */
#include <gtest/gtest.h>

#include "core/pages/MainPageScene.h"
#include "core/state/Modules.h"
#include "core/pages/PageMainGame.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"
#include "runner/ShadowFixed.h"

using namespace zs;

namespace {
struct RunFlowTest : ::testing::Test {
    SimClock clock;
    Engine engine{&clock};
    MainPageScene scene;
    PageMainGame* page = nullptr;
    AudioClip* tapClip = nullptr;

    void SetUp() override {
        Modules::ResetToDefaults();
        tapClip = engine.audio().AddClip({"tap", 0.2f, {}, 44100});
        Modules::audioTapPlay = tapClip;
        GameObject* sound = engine.CreateObject("Sounds");
        for (int i = 0; i < 3; ++i) Modules::audioSource.push_back(sound->AddComponent<SoundPlayer>());
        // Input and UI get the same 480 by 800 screen, so a centre that Tap reads from the UI
        // lands on the same spot when pushed as a pointer event.
        engine.input().SetScreenSize(480, 800);
        engine.ui().SetScreenSize(480, 800);
        BuildCharacterModels(engine);
        scene = BuildMainPageScene(engine);
        page = scene.page;
        Step(0.1f); // page start: back to the menu
    }
    // Modules holds raw pointers to objects of this engine, which dies with the fixture right
    // after this, so they must not stay behind for the next test.
    void TearDown() override { Modules::ResetToDefaults(); }

    // Rounds to the nearest whole frame: 0.1 s gives 6 frames and one sixtieth gives exactly 1,
    // where plain truncation could lose a frame to float error.
    void Step(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    }
    // Queues the press and the release together and runs one frame, so a tap costs a single frame.
    void Tap(GameObject* target) {
        const Vec2 p = engine.ui().ScreenCenter(target);
        engine.input().Push({InputEvent::Type::PointerDown, 0, p.x, p.y});
        engine.input().Push({InputEvent::Type::PointerUp, 0, p.x, p.y});
        Step(1.0f / 60.0f);
    }
    // Looks through all the players, since the tap may have gone to any of the three that SetUp
    // added.
    bool TapSoundPlayed() const {
        for (auto* p : Modules::audioSource)
            if (p->clip == tapClip && p->playCount() > 0) return true;
        return false;
    }
};
} // namespace

TEST_F(RunFlowTest, TappingTheTargetPanelStartsOnceAndCancelsTheAutomaticStart) {
    Tap(scene.playArea);
    EXPECT_TRUE(TapSoundPlayed());
    EXPECT_TRUE(page->containUITarget->activeSelf());
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    Step(1.0f); // the panel's button turns interactive when its slide-in ends
    Tap(page->targetBG);
    Tap(page->targetBG); // still sliding out: must not start a second time
    EXPECT_EQ(page->goClicks, 1);
    // More than four seconds have passed since the panel opened once this returns, so an automatic
    // start left pending would have raised goClicks to 2.
    Step(3.0f); // past the automatic start
    EXPECT_EQ(page->goClicks, 1);
    EXPECT_TRUE(Modules::mPlayStart);
    EXPECT_FALSE(page->containUITarget->activeSelf());
}

TEST_F(RunFlowTest, WithoutATapTheRunStartsByItselfAfterThreeSeconds) {
    page->ClickPlayGame(true);
    Step(2.9f);
    EXPECT_EQ(page->goClicks, 0);
    // 174 frames have run so far and 12 more make 186, or 3.1 s, so the two checks bracket the
    // three-second mark.
    Step(0.2f);
    EXPECT_EQ(page->goClicks, 1);
    // The menu's play transition ends in the intro walk.
    Step(2.0f);
    EXPECT_NE(Modules::statusGame, StatusGame::menu);
}

TEST_F(RunFlowTest, PlayAgainSkipsTheMenuAndTheTapSound) {
    // ResetGame uses this flag up: it goes straight to the target panel and clears the flag on the
    // way.
    Modules::autoTapPlay = true;
    page->ResetGame();
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    EXPECT_TRUE(page->containUITarget->activeSelf());
    EXPECT_FALSE(TapSoundPlayed());
}

TEST_F(RunFlowTest, TutorialTextsAreThePlayersLanguage) {
    struct Case {
        int language;
        const char* first;
        const char* afterLeft;
    } cases[] = {{0, "Swipe left", "Swipe right"}, {3, "Nach links wischen", "Nach rechts wischen"},
                 {6, "اسحب لليسار", "اسحب لليمين"}, {9, "左滑", "右滑"}};
    auto text = [] { return Modules::panelGameGuide->Find("TextGuide")->GetComponent<UiText>()->text; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Modules::indexLanguage = c.language;
        Modules::gameGuide = "YES";
        page->ResetGame();
        EXPECT_EQ(text(), c.first);
        page->ClickPlayGame(false);
        Step(3.1f);
        Step(4.0f); // transition and intro walk
        // Stops here if the intro hasn't ended, because the swipe below is to be judged during
        // play.
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(text(), c.first);
        EXPECT_EQ(Modules::distanceEnemy, 2);
        Modules::mainCharacter->GetComponent<HeroController>()->MoveLeft(true);
        EXPECT_EQ(text(), c.afterLeft);
    }
}

TEST_F(RunFlowTest, NegativeHeroHeightIsRaisedToZeroAtTheIntro) {
    Modules::pointHeroTerrain = -3.0f;
    page->StartMainGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    // The clamp is in place as soon as StartMainGame returns, and three more seconds of frames
    // must not bring the old -3 back.
    EXPECT_EQ(Modules::pointHeroTerrain, 0.0f);
    Step(3.0f);
    EXPECT_EQ(Modules::pointHeroTerrain, 0.0f);
}

TEST_F(RunFlowTest, TheRunsHeroIsACopyOfTheSelectedModel) {
    ASSERT_FALSE(Modules::listHeroUse.empty());
    ASSERT_NE(Modules::mainCharacter, nullptr);
    EXPECT_NE(Modules::mainCharacter, Modules::listHeroUse.front());
    EXPECT_NE(Modules::mainCharacter->GetComponent<HeroController>(), nullptr);
    // It carries its blob shadow, its own template copied with it.
    auto* shadow = Modules::mainCharacter->GetComponent<ShadowFixed>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->fakeShadow, nullptr);
    // The shadow must hang below this copy; a pointer still aimed at the model's own shadow would
    // fail here.
    EXPECT_TRUE(shadow->fakeShadow->IsChildOf(Modules::mainCharacter));
    // A saved character no model carries falls back to the first one.
    Modules::codeHeroUse = "099";
    page->ResetGame();
    // The fallback is written back to the saved code, so the code and the hero's idHero agree.
    EXPECT_EQ(Modules::codeHeroUse, "001");
    ASSERT_NE(Modules::mainCharacter, nullptr);
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "001");
}

// Buttons stack from y 100 in steps of 120, and an item with a zero count takes no slot: boosters
// sit at 100 when alone but at 220 beside a head start.
TEST_F(RunFlowTest, InRunItemButtons) {
    struct Case {
        int headStarts, boosters;
        std::vector<std::pair<std::string, float>> buttons;
    } cases[] = {
        {0, 0, {}},
        {0, 2, {{"scoreBooster", 100.0f}}},
        {1, 3, {{"headStart", 100.0f}, {"scoreBooster", 220.0f}}},
    };
    for (const auto& c : cases) {
        Modules::totalHeadStart = c.headStarts;
        Modules::totalScoreBooster = c.boosters;
        page->ReCreateButtonItemBuys();
        Step(1.0f / 60.0f); // the old buttons go at the end of the frame
        const auto& kids = Modules::containButtonBuy->children();
        ASSERT_EQ(kids.size(), c.buttons.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(kids[i]->GetComponent<UiRect>()->anchoredPosition.y, c.buttons[i].second);
            // With {1, 3} the first button reads 1 and the second 3; with {0, 2} the only button
            // is the booster's and reads 2.
            EXPECT_EQ(kids[i]->Find("Number")->GetComponent<UiText>()->text,
                      std::to_string(i == 0 && c.headStarts ? c.headStarts : c.boosters));
        }
        EXPECT_FALSE(Modules::allowUseHoverbike);
    }
}

TEST_F(RunFlowTest, GameOverOpensTheRightPageAndBanksOnce) {
    GameObject* high = engine.CreateObject("High");
    GameObject* box = engine.CreateObject("Box");
    GameObject* results = engine.CreateObject("Results");
    Modules::containHighScore = high;
    Modules::containOpenBox = box;
    Modules::containAchievement = results;
    struct Case {
        float score, best;
        int boxes;
        GameObject* page;
    } cases[] = {
        {500, 500, 0, results}, // equal to the best is no new best
        {501, 500, 1, high},    // a new best comes before the mystery box
        {400, 500, 2, box},
    };
    for (const auto& c : cases) {
        // The totals are set after this call, so the reset can't change them. Here page is the
        // fixture's main page, while c.page is the object expected to open.
        page->ResetGame();
        for (GameObject* p : {high, box, results}) p->SetActive(false);
        Modules::totalCoin = 10;
        Modules::coinPlayer = 7;
        Modules::scorePlayer = c.score;
        Modules::totalScore = c.best;
        Modules::totalMysteryBox = c.boxes;
        Modules::HandleGameOver();
        Modules::HandleGameOver(); // a second caller must not bank again
        // 10 banked plus 7 from the run makes 17; banking twice would give 24.
        EXPECT_EQ(Modules::totalCoin, 17);
        EXPECT_TRUE(c.page->activeSelf()) << c.score;
        for (GameObject* p : {high, box, results}) {
            if (p != c.page) {
                EXPECT_FALSE(p->activeSelf());
            }
        }
        EXPECT_EQ(Modules::totalScore, std::max(c.score, c.best));
    }
}
