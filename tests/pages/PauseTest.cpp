/*
 * Opens the pause dialog in the fixture's scene and closes it by resume, home or the back key,
 * watching time scale, game state, labels and saved values. The tests set Modules::statusGame
 * before RequestPause, since the request is refused outside a run. Resuming does not free the run
 * at once: ButtonCloseClick hides the dialog and starts a three second countdown that must advance
 * while game time stands still. Tests that pause again therefore first let the countdown run out.
 */
#include "PagesFixture.h"
#include "core/pages/StackManager.h"
#include "engine/Input.h"
#include "core/pages/MessageTimeCount.h"
#include "persistence/SaveLoadData.h"

namespace {
// Stands for the runner: counts the physics steps of the run.
struct StepProbe : zs::Component {
    // Goes up once per physics step, so the difference between two readings tells how much
    // simulated time has passed; it stands still at time scale 0.
    int steps = 0;
    void FixedUpdate(float) override { ++steps; }
};

zs::UiText* CountText(MessagePauseGame* pause) {
    for (zs::GameObject* ch : pause->countTimeResume->children())
        if (ch->name == "EffectCountRun" && !ch->destroyed())
            if (zs::GameObject* n = ch->Find("Number")) return n->GetComponent<zs::UiText>();
    return nullptr;
}
} // namespace

// Measured from the resume click, the number is 3 at 0 s, 2 at 1.05 s and 1 at 2.05 s, and the run
// is free again by 3.05 s.
TEST_F(PagesTest, PauseFreezesTheRunThroughThreeTwoOneAndResumesWhereItStopped) {
    // The bonus road and the collect effects pause and resume as the plain run does.
    for (StatusGame state :
         {StatusGame::play, StatusGame::bonusEffect, StatusGame::flyScene, StatusGame::ChallengeEffect}) {
        // The same checks run for four states, so a failure has to name the state it happened in.
        SCOPED_TRACE(static_cast<int>(state));
        // Emptied for each state, or the single pause mark expected at the end would add up over
        // the passes.
        plugin.marks.clear();
        auto* probe = engine.CreateObject("Runner")->AddComponent<StepProbe>();
        Modules::statusGame = state;
        Run(1.0);
        MessagePauseGame::RequestPause(pause->gameObject());
        ASSERT_TRUE(pause->IsShow);
        EXPECT_EQ(engine.time.timeScale, 0.0f);
        int steps = probe->steps;
        Run(2.0);
        EXPECT_EQ(probe->steps, steps);
        engine.time.timeScale = 1.0f; // an ad restores the time behind the dialog: frozen again next frame
        Run(0.5);
        EXPECT_EQ(engine.time.timeScale, 0.0f);
        // One step may slip through in the frame between the restored time scale and the dialog
        // freezing it again, so the baseline is taken anew afterwards.
        EXPECT_LE(probe->steps, steps + 1);
        steps = probe->steps;
        // Read while frozen and compared again late in the countdown, which shows that the
        // countdown does not consume game time.
        const double gameTime = engine.time.time;

        pause->ButtonCloseClick();
        EXPECT_FALSE(pause->IsShow);
        EXPECT_EQ(TextOf(CountText(pause)), "3");
        // The extra 0.05 s puts this check, and the two that follow at whole seconds, just past
        // the moment the number changes.
        Run(1.05);
        EXPECT_EQ(TextOf(CountText(pause)), "2");
        Run(1.0);
        EXPECT_EQ(TextOf(CountText(pause)), "1");
        EXPECT_EQ(probe->steps, steps);
        EXPECT_NEAR(engine.time.time, gameTime, 1e-6);
        EXPECT_EQ(Modules::statusGame, state);
        Run(1.0);
        EXPECT_EQ(engine.time.timeScale, 1.0f);
        EXPECT_FALSE(Shown(pause->countTimeResume));
        EXPECT_FALSE(Shown(pause->gameObject()));
        Run(1.0);
        // One second holds 50 steps of 0.02 s. The tolerance of 4 takes in the two or three steps
        // already made between the end of the countdown and the previous check.
        EXPECT_NEAR(probe->steps - steps, 50, 4);
        EXPECT_EQ(plugin.Count("GamePlay_Pause_Button"), 1);
        engine.Destroy(probe->gameObject());
    }
}

// Covers two separate reasons to refuse: a state that is not a run, and startViewOnline, which
// blocks the pause even in play and bonusEffect.
TEST_F(PagesTest, PauseButtonWorksOnlyWhileRunning) {
    const struct {
        StatusGame state;
        bool online;
    } cases[] = {{StatusGame::over, false}, {StatusGame::menu, false}, {StatusGame::start, false},
                 {StatusGame::stop, false}, {StatusGame::play, true},  {StatusGame::bonusEffect, true}};
    for (auto c : cases) {
        Modules::statusGame = c.state;
        Modules::startViewOnline = c.online;
        MessagePauseGame::RequestPause(pause->gameObject());
        EXPECT_FALSE(pause->IsShow) << static_cast<int>(c.state);
        EXPECT_EQ(engine.time.timeScale, 1.0f);
    }
    // Not again while the resume countdown runs.
    Modules::startViewOnline = false;
    Modules::statusGame = StatusGame::play;
    MessagePauseGame::RequestPause(pause->gameObject());
    pause->ButtonCloseClick();
    // IsShow is already false here and the state is play, so only the running countdown is left as
    // a reason to refuse.
    MessagePauseGame::RequestPause(pause->gameObject());
    EXPECT_FALSE(pause->IsShow);
}

// No frame runs between the request and the checks, so opening the dialog has to fill the labels
// itself: 3 hearts of 50 give "3 / 50", while the header has the target alone.
TEST_F(PagesTest, PauseShowsCollectablesOverTargetsAndItsLabels) {
    Modules::totalHearts = 3;
    Modules::targetHeartsCount = 50;
    Modules::totalCarrots = 7;
    Modules::targetCarrotsCount = 100;
    Modules::statusGame = StatusGame::play;
    MessagePauseGame::RequestPause(pause->gameObject());
    EXPECT_EQ(TextOf(pause->collectedHearts), "3 / 50");
    EXPECT_EQ(TextOf(pause->headerHeartTarget), "50");
    EXPECT_EQ(TextOf(pause->collectedCarrots), "7 / 100");
    EXPECT_EQ(TextOf(pause->textGoHome), Tr(AllLanguages::playGoHome));
    EXPECT_EQ(TextOf(pause->textSetting), Tr(AllLanguages::playSetting));
}

TEST_F(PagesTest, HomeFromPauseWithANewBestBanksScoreAndCoinsWithoutResultPages) {
    Modules::totalScore = 100;
    Modules::totalCoin = 10;
    Modules::scorePlayer = 512.4f;
    Modules::coinPlayer = 37;
    Modules::statusGame = StatusGame::play;
    MessagePauseGame::RequestPause(pause->gameObject());
    pause->ButtonHomeClick();
    // A second click must not bank again: the total is 10 + 37 = 47, and a repeat would make it
    // 84.
    pause->ButtonHomeClick();
    EXPECT_EQ(Modules::totalScore, 512); // the best score is kept whole
    EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "512");
    EXPECT_EQ(Modules::totalCoin, 47);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "47");
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FALSE(Modules::autoTapPlay);
    // Waits long enough to catch a result page that opens late or coins that are added late.
    Run(4.0);
    EXPECT_FALSE(Shown(Modules::containHighScore));
    EXPECT_FALSE(Shown(Modules::containAchievement));
    EXPECT_FALSE(Shown(pause->gameObject()));
    EXPECT_EQ(Modules::totalCoin, 47);
}

// The texts are read straight after ApplyLanguage, with no frame and no reopening, so screens that
// are already built, even hidden ones, must be rewritten by the call.
TEST_F(PagesTest, ScreensFollowALanguageChange) {
    ASSERT_TRUE(Localization::ApplyLanguage(0));
    EXPECT_EQ(TextOf(pause->textGoHome), AllLanguages::playGoHome[0]);
    EXPECT_EQ(TextOf(saveMe->textSaveMe), AllLanguages::playSaveMe[0]);
    EXPECT_EQ(TextOf(PageHighScore::Find()->textTitleHighScore), AllLanguages::otherNewHighScore[0]);
    EXPECT_EQ(TextOf(results()->textLoadings[2]), AllLanguages::topLoading[0]);
    ASSERT_TRUE(Localization::ApplyLanguage(2));
    EXPECT_EQ(TextOf(results()->textNote),
              AllLanguages::topNoteGetStart[2] + " 10000 " + AllLanguages::topNoteGetEnd[2]);
}

TEST_F(PagesTest, BackKeyPausesARunAndResumesItOnTheMenuAsksToExit) {
    // The stack is reached through a global instance, so entries left in it would take the first
    // back press.
    StackManager::Get().Clear();
    int exits = 0;
    auto back = [&] {
        HandleBackKey([this] { MessagePauseGame::RequestPause(pause->gameObject()); }, [&] { ++exits; });
    };
    Modules::statusGame = StatusGame::play;
    back();
    ASSERT_TRUE(pause->IsShow);
    back(); // the pause's own entry: resume, through the countdown
    EXPECT_FALSE(pause->IsShow);
    EXPECT_EQ(TextOf(CountText(pause)), "3");
    // Resuming must take the pause's entry off the stack, or the next back press would go to a
    // dialog that is already closed.
    EXPECT_TRUE(StackManager::Get().pages.empty());
    EXPECT_EQ(exits, 0);
    Run(3.5);
    Modules::statusGame = StatusGame::menu;
    back();
    EXPECT_EQ(exits, 1);
}

// The pause names each move's key, or its button once a controller was used last, as bound.
TEST_F(PagesTest, PauseShowsTheControlsOfTheDeviceUsedLast) {
    zs::Input& in = engine.input();
    in.SetControls(zs::Controls{});
    Modules::indexLanguage = 0; // English
    const struct {
        zs::Device device;
        std::vector<std::string> has;
    } cases[] = {{zs::Device::Keyboard, {"\u2191 Up", "\u2190 Left", "Hoverboard: Space"}},
                 {zs::Device::Controller, {"\u2191 D-pad \u2191", "\u2192 D-pad \u2192", "Hoverboard: A"}}};
    for (const auto& c : cases) {
        in.SetLastDevice(c.device);
        Modules::statusGame = StatusGame::play;
        MessagePauseGame::RequestPause(pause->gameObject());
        ASSERT_TRUE(pause->IsShow);
        for (const std::string& part : c.has) EXPECT_NE(pause->textControls->text.find(part), std::string::npos) << pause->textControls->text;
        pause->ButtonCloseClick();
        // Outlasts the three second countdown; during it the next pass's pause request would be
        // refused.
        Run(3.5);
    }
    std::string why;
    ASSERT_TRUE(in.Rebind(zs::Move::Up, zs::Device::Keyboard, {"I"}, why));
    in.SetLastDevice(zs::Device::Keyboard);
    MessagePauseGame::RequestPause(pause->gameObject());
    // The blank after the key makes this match the whole name "I" and not the start of a longer
    // one.
    EXPECT_NE(pause->textControls->text.find("\u2191 I "), std::string::npos) << pause->textControls->text;
    in.SetControls(zs::Controls{});
}
