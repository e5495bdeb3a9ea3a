// The settings dialog: each switch, the effect level's cycle, the slider, one commit a
// change, the saved values and a bad saved language.
#include "MenuFixture.h"

#include "core/pages/MessagePauseGame.h"
#include "core/pages/MessageScreens.h"
#include "localization/AllLanguages.h"
#include "localization/MessageListLanguage.h"
#include "core/pages/MessageControls.h"
#include "engine/Input.h"

namespace {
// The index of English in the text tables, for comparing labels with the game's own words.
size_t En() { return 0; }
} // namespace

// Adds no set-up of its own: the menu fixture builds the page, and the dialog is reached through
// it.
class SettingsTest : public MenuTest {
protected:
    MessageSetting* dialog() { return page->mesSetting; }
};

TEST_F(SettingsTest, SwitchesApplyAtOnceWithOneCommitEach) {
    dialog()->Open();
    ASSERT_TRUE(dialog()->IsShown());
    // The page's own player, separate from the one that plays the clicks, so music restarts and
    // clicks are counted apart.
    zs::SoundPlayer* music = page->gameObject()->GetComponent<zs::SoundPlayer>();
    ASSERT_NE(music, nullptr);
    struct Press {
        const char* what;
        // A pointer to the member function lets one loop press every switch.
        void (MessageSetting::*press)();
        // Points at the live setting, so it is read after the press.
        int* field;
        int after;
        int clicks; // the press's own click: none when the effects were just turned off
    };
    // The order of the rows matters, because each press starts from the state the last one left.
    // The effect level goes 0, 2, 1, 0 and the text size 100, 125, 150, 100, 125; moving a row
    // changes what the later ones should give.
    const Press presses[] = {
        {"music off", &MessageSetting::ButtonVolumeBGClick, &Modules::volumeBackground, 0, 1},
        {"music on", &MessageSetting::ButtonVolumeBGClick, &Modules::volumeBackground, 1, 1},
        {"effects off", &MessageSetting::ButtonVolumeATClick, &Modules::volumeAction, 0, 0},
        {"effects on", &MessageSetting::ButtonVolumeATClick, &Modules::volumeAction, 1, 1},
        {"high to low", &MessageSetting::ButtonReducedEffects, &Modules::reducedEffect, 2, 1},
        {"low to medium", &MessageSetting::ButtonReducedEffects, &Modules::reducedEffect, 1, 1},
        {"medium to high", &MessageSetting::ButtonReducedEffects, &Modules::reducedEffect, 0, 1},
        {"friends", &MessageSetting::ButtonCountryEnemy, &Modules::countryEnemy, 0, 1},
        {"bent world off", &MessageSetting::ButtonCurvedWorld, &Modules::curvedWorld, 0, 1},
        {"text x1.25", &MessageSetting::ButtonTextSize, &Modules::textSize, 125, 1},
        {"text x1.5", &MessageSetting::ButtonTextSize, &Modules::textSize, 150, 1},
        {"text x1.0", &MessageSetting::ButtonTextSize, &Modules::textSize, 100, 1},
        {"text x1.25 kept", &MessageSetting::ButtonTextSize, &Modules::textSize, 125, 1},
    };
    for (const Press& p : presses) {
        const uint64_t musicPlays = music->playCount();
        // Both counts are read just before the press, so only its own click and commit are
        // measured.
        const int clicks = Clicks(), flushes = store->flushes;
        (dialog()->*p.press)();
        EXPECT_EQ(*p.field, p.after) << p.what;
        EXPECT_EQ(Clicks() - clicks, p.clicks) << p.what;
        EXPECT_EQ(store->flushes - flushes, 1) << p.what;
        // The address of the field picks out the music rows. Turning the music off restarts it
        // too, at volume 0.
        if (p.field == &Modules::volumeBackground) {
            EXPECT_EQ(music->playCount(), musicPlays + 1) << p.what << ": the music restarts";
            EXPECT_EQ(music->volume, static_cast<float>(p.after)) << p.what;
        }
    }
    EXPECT_EQ(dialog()->valueReducedEffect->text, AllLanguages::menuHigh[En()]);
    EXPECT_EQ(dialog()->valueCountryEnemy->text, AllLanguages::menuFriend[En()]);
    EXPECT_EQ(dialog()->valueTextSize->text, "×1.25");
    // The size is stored in percent: 125 / 100 = 1.25, which a float holds exactly.
    EXPECT_EQ(Modules::TextScale(), 1.25f);
    // Kept: what the saves hold reads back.
    Modules::ResetToDefaults();
    // The reset has put the defaults back, so the 0 of the two switches and the 125 can only come
    // from the saves.
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::reducedEffect, 0);
    EXPECT_EQ(Modules::textSize, 125);
    // A damaged saved size draws texts at their own size and cycles from there.
    Modules::textSize = 7;
    // 7 is none of the sizes 100, 125 and 150, so the scale falls back to 1 and the next press
    // gives 100.
    EXPECT_EQ(Modules::TextScale(), 1.0f);
    EXPECT_EQ(NextTextSize(Modules::textSize), 100);
}

TEST_F(SettingsTest, SliderAppliesWhileMovedAndSavesWhenLetGo) {
    dialog()->Open();
    struct Case {
        float slider;
        int stored;
        float shift;
    };
    // The setting is the slider times 100. The middle leaves the swipe distance alone and the ends
    // move it by 10, a lower slider making it longer. 0.53 is 0.03 above the middle, 0.6 of a step
    // at 20 steps for the whole slider, and comes out as a whole -1.
    const Case cases[] = {{0.53f, 53, -1.0f}, {0.5f, 50, 0.0f}, {0.0f, 0, 10.0f}, {1.0f, 100, -10.0f}};
    for (const Case& c : cases) {
        const int flushes = store->flushes;
        dialog()->sliderSensitivity->SetValue(c.slider);
        dialog()->sliderSensitivity->SetValue(c.slider); // a drag's frames
        EXPECT_EQ(Modules::valueSensitivity, c.stored) << c.slider;
        // Measured from the original distance, not the last one, so the repeated move and the rows
        // before it don't add up.
        EXPECT_EQ(page->minSwipeDistX, page->originSwipeDistX + c.shift) << c.slider;
        EXPECT_EQ(store->flushes, flushes) << "nothing saved while it moves";
        // Letting go is the only step that commits, so a long drag costs one write.
        dialog()->sliderSensitivity->onRelease();
        EXPECT_EQ(store->flushes, flushes + 1);
    }
    // Set behind the slider's back, so only opening the dialog can bring the slider to 20 / 100 =
    // 0.2.
    Modules::valueSensitivity = 20;
    dialog()->Open(); // the slider shows the setting before any touch
    EXPECT_FLOAT_EQ(dialog()->sliderSensitivity->value, 0.2f);
}

TEST_F(SettingsTest, BadSavedLanguageShowsEnglish) {
    // One index below zero and two above the last language; the text tables must not be read with
    // any of them.
    for (int bad : {-3, 11, 99}) {
        Modules::indexLanguage = bad;
        dialog()->Open();
        EXPECT_EQ(dialog()->valueLanguage->text, AllLanguages::listLangShort[0]) << bad;
        EXPECT_EQ(dialog()->textTitle->text, AllLanguages::menuSetting[0]) << bad;
        EXPECT_EQ(dialog()->laguageCode->text, "en") << bad;
        // The language is saved as a code, not as its index, so saving a bad index writes "EN" and
        // the next load finds a real language.
        Modules::SaveSettingValue();
        EXPECT_EQ(engine.store().GetString("SaveSetLanguage", ""), "EN") << bad;
    }
}

TEST_F(SettingsTest, LanguageListReturnsToTheDialogAndQuitAsksTheApp) {
    dialog()->Open();
    // The list takes the dialog's place and puts its own entry on the back stack, which the back
    // call below uses.
    dialog()->ButtonLanguageClick();
    EXPECT_FALSE(dialog()->IsShown());
    ASSERT_TRUE(Shown(dialog()->listLanguages->gameObject()));
    EXPECT_TRUE(StackManager::Get().Back()); // back closes the list ...
    test::Frames(engine, 2);
    EXPECT_TRUE(dialog()->IsShown()); // ... and the dialog is there again
    dialog()->ButtonQuitGame();
    EXPECT_TRUE(quit);
}

// From the settings: a key pressed goes to the move and is written to the settings file; a
// name another move has is refused with a message and nothing changes (nor is written).
TEST_F(SettingsTest, ControlsDialogMovesAKeyAndRefusesAConflict) {
    std::vector<std::pair<std::string, std::string>> written;
    // Stands in for the settings file and collects each key and value; returning true reports the
    // write as done.
    Services::Get().platform.saveDesktopSetting = [&](const std::string& k, const std::string& v) {
        written.emplace_back(k, v);
        return true;
    };
    zs::Input& in = engine.input();
    // Default controls, so the first label and the conflicts don't depend on what was bound
    // before.
    in.SetControls(zs::Controls{});
    dialog()->Open();
    dialog()->ButtonControls();
    MessageControls* c = dialog()->controls;
    ASSERT_TRUE(Shown(c->gameObject()));
    EXPECT_FALSE(dialog()->IsShown());
    // The move's number is also the index of its label.
    const auto left = static_cast<size_t>(zs::Move::Left);
    EXPECT_EQ(c->keyLabels[left]->text, "Left, A");

    // The rows build on each other: the second is refused because the first gave "J" to Left, and
    // the fourth because the third gave "y" to Hoverboard. Keyboard and controller names are tried
    // separately.
    const struct {
        zs::Move move;
        zs::Device device;
        const char* pressed;
        bool kept;
        const char* messageHas;
    } cases[] = {{zs::Move::Left, zs::Device::Keyboard, "J", true, "J"},
                 {zs::Move::Right, zs::Device::Keyboard, "J", false, AllLanguages::menuKeyTaken[En()].c_str()},
                 {zs::Move::Hoverboard, zs::Device::Controller, "y", true, "Y"},
                 {zs::Move::Back, zs::Device::Controller, "y", false, "(" /* names the move that has it */}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pressed);
        // Copied before the press, so a refusal can be shown to leave the names as they were.
        const std::vector<std::string> before = in.controls().Names(k.move, k.device);
        const size_t writes = written.size();
        c->StartWaiting(k.move, k.device);
        // A press on the device that is not being waited for; it must neither bind nor end the
        // waiting.
        in.NotePress(k.device == zs::Device::Keyboard ? zs::Device::Controller : zs::Device::Keyboard, "x");
        test::Frames(engine, 1);
        EXPECT_TRUE(c->waiting()); // the other device's press does not count
        in.NotePress(k.device, k.pressed);
        test::Frames(engine, 1);
        EXPECT_FALSE(c->waiting());
        EXPECT_NE(c->textMessage->text.find(k.messageHas), std::string::npos) << c->textMessage->text;
        if (k.kept) {
            // The new name replaces all the old ones: Left had "Left, A" and is now "J" alone.
            EXPECT_EQ(in.controls().Names(k.move, k.device), std::vector<std::string>{k.pressed});
            ASSERT_EQ(written.size(), writes + 1);
            EXPECT_EQ(written.back().second, k.pressed);
        } else {
            EXPECT_EQ(in.controls().Names(k.move, k.device), before);
            EXPECT_EQ(written.size(), writes);
        }
    }
    // Only the two accepted rows were written, so the first and last entries are theirs; the
    // file's key joins the device and the move.
    EXPECT_EQ(written.front().first, "key_left");
    EXPECT_EQ(written.back().first, "pad_hoverboard");
    EXPECT_EQ(c->keyLabels[left]->text, "J");
    EXPECT_TRUE(StackManager::Get().Back()); // back closes it and the settings come back
    test::Frames(engine, 60);
    EXPECT_FALSE(Shown(c->gameObject()));
    EXPECT_TRUE(dialog()->IsShown());
    // The handler holds a reference to a local list and the services outlive the test, so it must
    // be removed before the list is gone.
    Services::Get().platform.saveDesktopSetting = nullptr;
    in.SetControls(zs::Controls{});
}

// The pause dialog's settings button: the settings over the paused run, back closes them
// and leaves the run paused, the next back resumes through 3-2-1.
TEST_F(MenuTest, SettingsFromThePauseReturnToItAndTheRunResumesThroughTheCountdown) {
    RunEndScreens screens = BuildRunEndScreens(engine);
    auto* pause = screens.mesPauseGame->GetComponent<MessagePauseGame>();
    // The pause is asked for in the middle of a run, so the state is set first.
    Modules::statusGame = StatusGame::play;
    MessagePauseGame::RequestPause(screens.mesPauseGame);
    ASSERT_TRUE(pause->IsShow);
    screens.mesPauseGame->FindDeep("ButtonSetting")->GetComponent<zs::UiButton>()->Click();
    EXPECT_TRUE(page->mesSetting->IsShown());
    // The canvas with the higher order is drawn later; with a lower one the settings would open
    // unseen behind the pause.
    EXPECT_GT(page->mesSetting->gameObject()->parent()->GetComponent<zs::UiCanvas>()->sortOrder,
              screens.dialogCanvas->GetComponent<zs::UiCanvas>()->sortOrder)
        << "drawn over the pause";
    test::Run(engine, 0.5);
    // Opening the settings must not set the game's time going again.
    EXPECT_EQ(engine.time.timeScale, 0.0f);

    // The stack now holds two entries, the settings above the pause, so this press reaches only
    // the settings.
    EXPECT_TRUE(StackManager::Get().Back()); // the settings close
    test::Run(engine, 0.5);
    EXPECT_FALSE(page->mesSetting->IsShown());
    EXPECT_TRUE(pause->IsShow);
    EXPECT_TRUE(Shown(screens.mesPauseGame));
    EXPECT_EQ(engine.time.timeScale, 0.0f);

    // Resuming closes the pause at once but only starts the countdown; the game's time stays
    // stopped until it ends.
    EXPECT_TRUE(StackManager::Get().Back()); // the pause's own entry: resume
    EXPECT_FALSE(pause->IsShow);
    EXPECT_TRUE(Shown(pause->countTimeResume));
    // 2.0 s is inside the three-second count and 2.0 + 1.5 = 3.5 s is past it. The count has to
    // run on real time, as the scaled time stands still.
    test::Run(engine, 2.0);
    EXPECT_EQ(engine.time.timeScale, 0.0f) << "still counting";
    test::Run(engine, 1.5);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    // Both entries are used up, so the next back press can't reach a closed dialog.
    EXPECT_TRUE(StackManager::Get().pages.empty());
}
