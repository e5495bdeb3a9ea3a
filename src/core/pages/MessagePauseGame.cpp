/*
 * Pauses a run by holding the engine's timeScale at 0 while the dialog is up. RequestPause checks
 * that the run may be paused, opens the dialog and calls ShowMessageBox, which sets IsShow and
 * freezes time. From there the run either resumes through the MessageTimeCount countdown or is
 * abandoned, which banks score and coins and resets the main page. IsShow is the shared guard: the
 * button handlers ignore taps without it, and Update keeps time frozen as long as it is set.
 */
#include "core/pages/MessagePauseGame.h"

#include <string>

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageSetting.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/MessageTexts.h"
#include "core/pages/MessageTimeCount.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/pages/MessageHooks.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "localization/AllLanguages.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

MessagePauseGame* MessagePauseGame::Instance = nullptr;

namespace {
std::string OverTarget(int total, int target) { return std::to_string(total) + " / " + std::to_string(target); }

// Builds one column and hands back two texts: the collected count as the result and the target
// above the icon through `header`, which binds the caller's field by reference.
zs::UiText* Counter(zs::GameObject* parent, const std::string& name, const std::string& icon, float x,
                    zs::UiText*& header) {
    zs::GameObject* cell = ui::Rect(parent, name, {x, 0}, {64, 110});
    header = ui::TextOf(ui::Text(cell, "Target", "0", {0, 40}, {64, 28}, 20, dialog::kGold));
    ui::Image(cell, "Icon", icon, {0, 4}, {44, 44});
    zs::UiText* t = ui::TextOf(ui::Text(cell, "Collected", "0 / 0", {0, -36}, {80, 28}, 18));
    return t;
}
} // namespace

std::string ControlsSummary(const zs::Input& in, int languageIndex) {
    // The hints follow the device used last, so the same line shows keys or controller buttons. It
    // is rebuilt by UpdateLanguages, which runs at each opening.
    const zs::Device d = in.lastDevice();
    const zs::Controls& c = in.controls();
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(languageIndex));
    return "\u2191 " + c.Hint(zs::Move::Up, d) + "   \u2193 " + c.Hint(zs::Move::Down, d) + "   \u2190 " +
           c.Hint(zs::Move::Left, d) + "   \u2192 " + c.Hint(zs::Move::Right, d) + "\n" +
           AllLanguages::shopHoverboard[lang] + ": " + c.Hint(zs::Move::Hoverboard, d);
}

zs::GameObject* MessagePauseGame::Build(zs::GameObject* parent) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(parent, "MessagePauseGame");
    auto* me = root->AddComponent<MessagePauseGame>();
    Instance = me;
    me->languageSubscription.Subscribe([me] { me->UpdateLanguages(); });
    AddOpenClose(root, "HideMessage");
    zs::GameObject* box = ShadeAndBox(root, {0, -20}, {400, 600});
    ui::Image(box, "IconPause", "pause", {0, 215}, {64, 64});

    zs::GameObject* row = ui::Rect(box, "Collectables", {0, 110}, {380, 110});
    // Columns are 74 apart and 64 wide, so five of them centred on 0 run from -180 to 180 inside
    // the 380 row.
    me->collectedHearts = Counter(row, "Hearts", "hearts", -148, me->headerHeartTarget);
    me->collectedCrowns = Counter(row, "Crowns", "crown", -74, me->headerCrownTarget);
    me->collectedCampanians = Counter(row, "Campanians", "campanians", 0, me->headerCampanianTarget);
    me->collectedMagicSticks = Counter(row, "MagicSticks", "magicStick", 74, me->headerMagicStickTarget);
    me->collectedCarrots = Counter(row, "Carrots", "carrots", 148, me->headerCarrotsTarget);

    // The buttons look up Instance when tapped instead of capturing `me`, so a tap after the
    // dialog is destroyed finds null and does nothing.
    zs::GameObject* resume = ui::Button(box, "ButtonResume", "", {0, -10}, {300, 72}, kGreen, [] {
        if (Instance) Instance->ButtonCloseClick();
    });
    ui::Image(resume, "IconPlay", "play", {0, 0}, {48, 48});
    zs::GameObject* home = ui::Button(box, "ButtonHome", "", {0, -100}, {300, 72}, kOrange, [] {
        if (Instance) Instance->ButtonHomeClick();
    });
    me->textGoHome = ui::TextOf(ui::Text(home, "Text", "", {0, 0}, {280, 60}, 30));
    me->textGoHome->outline = true;
    zs::GameObject* setting = ui::Button(box, "ButtonSetting", "", {-80, -190}, {140, 56}, kGrey, [] {
        if (Instance) Instance->ButtonSettingClick();
    });
    me->textSetting = ui::TextOf(ui::Text(setting, "Text", "", {0, 0}, {130, 50}, 22));
    me->butShareVideo = ui::Button(box, "ButShareVideo", "", {80, -190}, {140, 56}, kBlue, nullptr);
    me->textButUpVideo = ui::TextOf(ui::Text(me->butShareVideo, "Text", "", {0, 0}, {130, 50}, 22));
    me->textControls = ui::TextOf(ui::Text(box, "TextControls", "", {0, -258}, {380, 56}, 20));

    root->SetActive(false);
    // The countdown panel is a sibling, so it stays up when the dialog closes.
    me->countTimeResume = MessageTimeCount::Build(parent);
    // The effect belongs to the countdown panel; this is only a second pointer to it.
    me->effectCount = me->countTimeResume->GetComponent<MessageTimeCount>()->effectTimeShow;
    return root;
}

// A null `dialogRoot` means the dialog in Instance; a root without this component ends the
// request.
void MessagePauseGame::RequestPause(zs::GameObject* dialogRoot) {
    if (Modules::startViewOnline) return;
    // Pausable while the run goes on, the bonus road and the collect effects included. Not
    // before the run starts, nor after a crash: the revive offer would count on behind the
    // dialog, and home would bank the run a second time.
    switch (Modules::statusGame) {
    case StatusGame::play:
    case StatusGame::flyScene:
    case StatusGame::bonusEffect:
    case StatusGame::ChallengeEffect: break;
    default: return;
    }
    MessagePauseGame* me = dialogRoot ? dialogRoot->GetComponent<MessagePauseGame>() : Instance;
    if (!me) return;
    // IsShow is already false during the countdown, so Resuming is needed as well to refuse a new
    // pause until the count is over.
    if (me->IsShow || me->Resuming()) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Opening activates the object and starts the animation, which runs on real time and so still
    // plays after ShowMessageBox stops the game's time.
    dialog::Open(me->gameObject());
    me->ShowMessageBox();
    MarkReachedPage("GamePlay_Pause_Button");
}

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    // Set before time is frozen, since from here Update guards the freeze and the buttons respond.
    IsShow = true;
    // Back while paused resumes, as the resume button does.
    StackManager::Get().Push("MessagePauseGame", gameObject(), [this] { ButtonCloseClick(); });
    engine().time.timeScale = 0.0f;
    UpdateCollectables();
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenNativeLucency();
        sdk->ShowBigNative();
        sdk->ShowInters();
    }
}

void MessagePauseGame::UpdateLanguages() {
    if (textSetting) textSetting->text = Tr(AllLanguages::playSetting);
    if (textGoHome) textGoHome->text = Tr(AllLanguages::playGoHome);
    if (textButUpVideo) textButUpVideo->text = Tr(AllLanguages::menuUpVideo);
    if (textControls) textControls->text = ControlsSummary(engine().input(), Modules::indexLanguage);
}

// Filled once per opening. Each text shows collected over target, so 3 of 10 reads "3 / 10", and
// the header repeats the 10. Texts that were not built are skipped.
void MessagePauseGame::UpdateCollectables() {
    auto set = [](zs::UiText* t, const std::string& s) {
        if (t) t->text = s;
    };
    set(collectedHearts, OverTarget(Modules::totalHearts, Modules::targetHeartsCount));
    set(collectedCrowns, OverTarget(Modules::totalCrowns, Modules::targetCrownCount));
    set(collectedCampanians, OverTarget(Modules::totalCampanians, Modules::targetCampaniansCount));
    set(collectedMagicSticks, OverTarget(Modules::totalMagicSticks, Modules::targetMagicStickCount));
    set(collectedCarrots, OverTarget(Modules::totalCarrots, Modules::targetCarrotsCount));
    set(headerHeartTarget, std::to_string(Modules::targetHeartsCount));
    set(headerCrownTarget, std::to_string(Modules::targetCrownCount));
    set(headerCampanianTarget, std::to_string(Modules::targetCampaniansCount));
    set(headerMagicStickTarget, std::to_string(Modules::targetMagicStickCount));
    set(headerCarrotsTarget, std::to_string(Modules::targetCarrotsCount));
}

void MessagePauseGame::ButtonCloseClick() {
    // Back and the resume button both end here; after the first call IsShow is false, so a second
    // cannot restart the countdown.
    if (!IsShow) return;
    StackManager::Get().Remove("MessagePauseGame");
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowNativeLucency(0.6f, 0.6f);
        sdk->ShowBanner("0");
    }
    dialog::Close(gameObject());
    if (countTimeResume) {
        // The panel is activated before StartCount, and Resuming needs it both active and running.
        countTimeResume->SetActive(true);
        if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) count->StartCount();
    }
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // From here Update stops forcing timeScale to 0. This method does not restore time itself, so
    // the run is still frozen when it returns.
    IsShow = false;
}

void MessagePauseGame::ButtonHomeClick() {
    if (!IsShow) return; // one abandon per pause: the run is banked once
    // Cleared before timeScale goes back to 1 below; otherwise the next Update would freeze time
    // again.
    IsShow = false;
    StackManager::Get().Remove("MessagePauseGame");
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBigNative();
    Modules::CheckShowAds();
    engine().time.timeScale = 1.0f;
    Modules::UpdateIndexRunTerrain();
    // The stored best only rises: with 1000 stored, a rounded score of 1200 is saved and 900
    // changes nothing. Score and coins are banked before ResetMainPage is called.
    if (Modules::RoundScore(Modules::scorePlayer) > Modules::totalScore) {
        Modules::totalScore = Modules::RoundScore(Modules::scorePlayer);
        Modules::SaveScore();
    }
    // Coins add up whatever the score: 500 in total and 40 from this run give 540.
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    if (auto& report = Services::Get().report.onRunEnd) report("abandoned");
    // Hidden directly, with no close animation, because the page is reset straight after.
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    RunEnd::ResetMainPage();
    // This callback runs after the main page's reset, and is skipped when the game has not set it.
    if (auto& reset = Services::Get().runEnd.resetOneRunMissionData) reset();
    if (auto* p = PluginManager::Instance()) p->ShowPauseToHomeInterstitalAd();
}

// The settings over the paused run: the dialog stays open (time frozen) beneath them, so
// closing them, by their button or by back, returns to it, and resuming still counts 3-2-1.
void MessagePauseGame::ButtonSettingClick() {
    if (!IsShow) return;
    PageMainGame* page = PageMainGame::Instance;
    // Needs the main page and its settings panel; with the settings already up, a second tap
    // neither opens them again nor plays the sound.
    if (!page || !page->mesSetting || page->mesSetting->IsShown()) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    page->mesSetting->Open();
    MarkReachedPage("GamePlay_Pause_Setting_Button");
}

// True only while the countdown panel is both active and counting, so a panel left active after
// its count does not block a new pause.
bool MessagePauseGame::Resuming() const {
    if (!countTimeResume || !countTimeResume->activeSelf()) return false;
    auto* count = countTimeResume->GetComponent<MessageTimeCount>();
    return count && count->Running();
}

// Code that wants time to run again has to clear IsShow first, as ButtonHomeClick does, or the
// scale is put back to 0 here.
void MessagePauseGame::Update(float /*dt*/) {
    // An ad or another screen may have restored the time while the dialog is open.
    if (IsShow && engine().time.timeScale != 0.0f) engine().time.timeScale = 0.0f;
}

// Receives the end event of the close animation that ButtonCloseClick starts. IsShow was cleared
// there, so only the object is left to hide.
bool MessagePauseGame::Call(std::string_view method) {
    if (method == "HideMessage") {
        gameObject()->SetActive(false);
        return true;
    }
    return false;
}

void MessagePauseGame::OnDestroy() {
    // An older dialog destroyed after a newer one was built must not clear the newer one's
    // pointer.
    if (Instance == this) Instance = nullptr;
}
