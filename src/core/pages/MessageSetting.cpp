/*
 * Builds and runs the settings dialog: a tap on a toggle changes a value in Modules or
 * GameSettings, redraws the value labels from there and stores the choice. Labels are built empty
 * and filled when the dialog opens or the language changes while it is shown. The language list
 * and the controls page take the dialog's place instead of covering it, and closing either one
 * opens it again. Each opening pushes an entry on StackManager, so a path that hides the dialog
 * has to remove that entry too.
 */
#include "core/pages/MessageSetting.h"

#include <cmath>

#include "core/pages/MessageControls.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/MessageListLanguage.h"
#include "platform/SDKManager.h"
#include "runner/ColourVision.h"
#include "util/UiFactory.h"

namespace {
// On the language list: when the list closes, whichever way, the dialog it came from opens again.
class BackToSettings : public zs::Component {
public:
    MessageSetting* dialog = nullptr;
    void OnDisable() override {
        if (dialog) dialog->LanguageListClosed();
    }
};

constexpr const char* kStackId = "MessageSetting";
constexpr const char* kListStackId = "MessageListLanguage";

size_t Lang() { return static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage)); }
// Just 1 counts as on. The toggles below test the same way, so a stray 5 shows as off and the
// first tap makes it 1.
const std::string& OnOff(int v) { return v == 1 ? AllLanguages::menuOn[Lang()] : AllLanguages::menuOff[Lang()]; }
// The level tells how far effects are reduced, so a larger number reads as a lower setting: 0 is
// high, 1 medium, 2 low. Values other than 1 and 2 also read as high.
const std::string& Level(int v) {
    if (v == 2) return AllLanguages::menuLow[Lang()];
    if (v == 1) return AllLanguages::menuMedium[Lang()];
    return AllLanguages::menuHigh[Lang()];
}
void Set(zs::UiText* t, const std::string& s) {
    if (t) t->text = s;
}
void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// One row: caption on the left, a button with its value label on the right.
zs::UiText* Row(zs::GameObject* box, const std::string& name, float y, zs::UiText** caption,
                std::function<void()> click) {
    // The caption goes out through the pointer, the value label is the return value. Rows are 50
    // tall and Build places them 52 apart, which leaves a gap of 2.
    zs::GameObject* row = ui::Rect(box, name, {0, y}, {400, 50});
    *caption = ui::TextOf(ui::Text(row, "Caption", "", {-90, 0}, {210, 44}, 22, zs::Color::White(), zs::TextAlign::Left));
    zs::GameObject* b = ui::Button(row, "Button" + name, "", {110, 0}, {150, 44}, dialog::kBlue, std::move(click));
    // The label sits directly under the button; Build relies on that when it hangs the flag on the
    // label's parent.
    return ui::TextOf(ui::Text(b, "Value", "", {0, 0}, {140, 40}, 22));
}
} // namespace

// Cycles 100, 125, 150 and back to 100. A percent outside these steps, say 110, also goes to 100,
// so one tap brings a stray value back into the cycle.
int NextTextSize(int percent) {
    if (percent == 100) return 125;
    if (percent == 125) return 150;
    return 100;
}

std::string TextSizeLabel(int percent) {
    if (percent == 125) return "×1.25";
    if (percent == 150) return "×1.5";
    return "×1.0";
}

// Steps 0, 2, 1, 0, which on the label reads high, low, medium, high. An unknown level goes to 0.
int NextReducedEffect(int level) {
    if (level == 0) return 2;
    if (level == 2) return 1;
    return 0;
}

MessageSetting* MessageSetting::Build(zs::GameObject* parent) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(parent, "MessageSetting");
    auto* me = root->AddComponent<MessageSetting>();
    Instance = me;
    // Call below answers to this same string by running HideMessage, which does the clean-up; keep
    // the two in step.
    AddOpenClose(root, "HideMessage");
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {440, 780});
    me->textTitle = ui::TextOf(ui::Text(box, "Title", "", {0, 355}, {300, 50}, 32, kGold)); // clear of the close button

    // Rows 52 apart from the top: the text size above the slider, the desktop rows below it.
    me->valueLanguage = Row(box, "Language", 300, &me->textLanguage, [me] { me->ButtonLanguageClick(); });
    me->iconFlag = ui::Image(me->valueLanguage->gameObject()->parent(), "Flag", "", {-50, 0}, {36, 24})
                       ->GetComponent<zs::UiImage>();
    me->valueVolumeBG = Row(box, "VolumeBG", 248, &me->textBGMusic, [me] { me->ButtonVolumeBGClick(); });
    me->valueVolumeAT = Row(box, "VolumeAT", 196, &me->textAGMusic, [me] { me->ButtonVolumeATClick(); });
    me->valueReducedEffect = Row(box, "ReducedEffect", 144, &me->textLevelEffect, [me] { me->ButtonReducedEffects(); });
    me->valueSkyEffect = Row(box, "SkyEffect", 92, &me->textSkyEffect, [] {});
    me->valueCountryEnemy = Row(box, "CountryEnemy", 40, &me->textCompetitor, [me] { me->ButtonCountryEnemy(); });
    me->valueCurvedWorld = Row(box, "CurvedWorld", -12, &me->textCurvedWorld, [me] { me->ButtonCurvedWorld(); });

    me->valueTextSize = Row(box, "TextSize", -64, &me->textTextSize, [me] { me->ButtonTextSize(); });
    zs::GameObject* sens = ui::Rect(box, "Sensitivity", {0, -116}, {400, 50});
    me->textSensitivity = ui::TextOf(ui::Text(sens, "Caption", "", {-90, 0}, {210, 44}, 22, zs::Color::White(),
                                              zs::TextAlign::Left));
    zs::GameObject* slider = ui::Panel(sens, "SliderSensitivity", {110, 0}, {170, 20}, kGrey, 10);
    me->sliderSensitivity = slider->AddComponent<zs::UiSlider>();
    // Dragging takes effect at once, while the save waits for the release, so one drag does not
    // store the settings at every step.
    me->sliderSensitivity->onValueChanged = [me](float v) { me->SliderSensitivity(v); };
    me->sliderSensitivity->onRelease = [me] { me->SliderReleased(); };

    me->valueColourSafe = Row(box, "ColourSafe", -168, &me->textColourSafe, [me] { me->ButtonColourSafe(); });
    me->valuePausePad = Row(box, "PausePad", -220, &me->textPausePad, [me] { me->ButtonPausePad(); });
    me->valueControls = Row(box, "Controls", -272, &me->textControls, [me] { me->ButtonControls(); });
    me->controls = MessageControls::Build(parent);

    // The rows end just above these buttons: the last one, at -272, reaches down to -297 and the
    // buttons begin at -304. Another row at -324 would run into them, so adding one means moving
    // the buttons and enlarging the box.
    zs::GameObject* privacy = ui::Button(box, "ButtonPrivacyPolicy", "", {-100, -330}, {180, 52}, kGrey,
                                         [me] { me->ButtonPrivacyPolicy(); });
    me->textButtonPrivacyPolicy = ui::TextOf(ui::Text(privacy, "Text", "", {0, 0}, {170, 46}, 20));
    zs::GameObject* quit = ui::Button(box, "ButtonQuitGame", "", {100, -330}, {180, 52}, kOrange,
                                      [me] { me->ButtonQuitGame(); });
    me->textButtonQuitGame = ui::TextOf(ui::Text(quit, "Text", "", {0, 0}, {170, 46}, 20));
    me->laguageCode = ui::TextOf(ui::Text(box, "LanguageCode", "", {0, -374}, {80, 26}, 18, kGrey));
    ui::Button(box, "ButtonCloseMessage", "X", {190, 355}, {56, 56}, kOrange, [me] { me->ButtonCloseMessage(); });

    me->listLanguages = BuildLanguageListPage(parent);
    // Tying the return to the list's object being disabled covers each way of closing it, where a
    // hook on one button would miss the others.
    me->listLanguages->gameObject()->AddComponent<BackToSettings>()->dialog = me;
    me->languageSubscription.Subscribe([me] {
        if (me->IsShown()) me->StartShowMessage();
    });
    root->SetActive(false);
    return me;
}

bool MessageSetting::IsShown() const { return gameObject()->activeSelf(); }

// Also the way back from the language list and the controls page, so the texts are refreshed, the
// ad calls made and the stack entry pushed on each return too.
void MessageSetting::Open() {
    dialog::Open(gameObject());
    StartShowMessage();
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBigNative();
        sdk->ShowInters();
    }
    StackManager::Get().Push(kStackId, gameObject(), [this] { ButtonCloseMessage(); });
}

void MessageSetting::StartShowMessage() {
    const size_t lang = Lang();
    if (iconFlag) iconFlag->icon = Localization::FlagIconName(static_cast<int>(lang));
    Set(textTitle, AllLanguages::menuSetting[lang]);
    Set(textLanguage, AllLanguages::menuLanguage[lang]);
    Set(textBGMusic, AllLanguages::menuBGMusic[lang]);
    Set(textAGMusic, AllLanguages::menuActionSound[lang]);
    Set(textLevelEffect, AllLanguages::menuLevelEffect[lang]);
    Set(textSkyEffect, AllLanguages::menuSkyEffect[lang]);
    Set(textSensitivity, AllLanguages::menuSensitivity[lang]);
    Set(textCompetitor, AllLanguages::menuCompititor[lang]);
    Set(textCurvedWorld, AllLanguages::menuCurvedWorld[lang]);
    Set(textTextSize, AllLanguages::menuTextSize[lang]);
    Set(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy[lang]);
    Set(textButtonQuitGame, AllLanguages::menuQuitGame[lang]);
    Set(textColourSafe, AllLanguages::menuColourSafe[lang]);
    Set(textPausePad, AllLanguages::menuPausePad[lang]);
    Set(textControls, AllLanguages::menuControls[lang]);
    Set(valueControls, "\u2192");
    Set(valueLanguage, AllLanguages::listLangShort[lang]);
    // The language code only for an index the table has.
    if (lang < languageCodes.size()) Set(laguageCode, languageCodes[lang]);
    ShowValues();
    if (sliderSensitivity) sliderSensitivity->SetValue(static_cast<float>(Modules::valueSensitivity) / 100.0f, false);
}

// Reads the stored state, so call it after a change; called before, it would leave the old value
// on screen.
void MessageSetting::ShowValues() {
    Set(valueVolumeBG, OnOff(Modules::volumeBackground));
    Set(valueVolumeAT, OnOff(Modules::volumeAction));
    Set(valueReducedEffect, Level(Modules::reducedEffect));
    Set(valueSkyEffect, OnOff(Modules::skyEffect));
    Set(valueCountryEnemy, Modules::countryEnemy == 1 ? AllLanguages::menuCountry[Lang()] : AllLanguages::menuFriend[Lang()]);
    Set(valueCurvedWorld, OnOff(Modules::curvedWorld));
    Set(valueTextSize, TextSizeLabel(Modules::textSize));
    Set(valueColourSafe, OnOff(GameSettings::Get().colourSafe ? 1 : 0));
    Set(valuePausePad, OnOff(GameSettings::Get().pauseOnPadLoss ? 1 : 0));
}

namespace {
// The colour and pad rows are stored one key at a time as text, apart from
// Modules::SaveSettingValue. Without the platform hook nothing is written here and the change
// stays in memory.
void SaveDesktop(const char* key, bool on) {
    if (auto& save = Services::Get().platform.saveDesktopSetting) save(key, on ? "true" : "false");
}
void ApplyColourSwaps(zs::GameObject* o) {
    if (auto* swap = o->GetComponent<ColourSwap>()) swap->Apply();
    for (zs::GameObject* child : o->children()) ApplyColourSwaps(child);
}
} // namespace

void MessageSetting::ButtonColourSafe() {
    GameSettings& g = GameSettings::Get();
    g.colourSafe = !g.colourSafe;
    ShowValues();
    // What is on screen changes now; what comes into view takes the look as it is shown.
    for (zs::GameObject* root : engine().roots()) ApplyColourSwaps(root);
    SaveDesktop("colour_safe", g.colourSafe);
    ButtonSound();
}

void MessageSetting::ButtonControls() {
    ButtonSound();
    if (!controls) return;
    // Over the settings' place, as the language list: closing it brings the settings back.
    StackManager::Get().Remove(kStackId);
    gameObject()->SetActive(false);
    controls->Open([this] { Open(); });
}

void MessageSetting::ButtonPausePad() {
    GameSettings& g = GameSettings::Get();
    g.pauseOnPadLoss = !g.pauseOnPadLoss;
    ShowValues();
    SaveDesktop("pause_on_pad_loss", g.pauseOnPadLoss);
    ButtonSound();
}

void MessageSetting::ButtonTextSize() {
    Modules::textSize = NextTextSize(Modules::textSize);
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonVolumeBGClick() {
    // Flipped before the restart below, which has to see the new volume. Without a main page there
    // is no object to play on, and the setting is still saved.
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    ShowValues();
    // From the beginning, at the new volume.
    if (PageMainGame::Instance) Modules::PlayAudioClipLoop(Modules::audioBackgrond, PageMainGame::Instance->gameObject());
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound(); // heard only when the effects are now on
}

void MessageSetting::ButtonReducedEffects() {
    Modules::reducedEffect = NextReducedEffect(Modules::reducedEffect);
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::SliderSensitivity(float value) {
    // Rounds to the nearest percent: 0.456 becomes 46, where a plain cast would cut 45.6 to 45.
    Modules::valueSensitivity = static_cast<int>(std::lround(value * 100.0f));
    Modules::UpdateValueSensitivity();
}

void MessageSetting::SliderReleased() { Modules::SaveSettingValue(); }

void MessageSetting::ButtonCountryEnemy() {
    Modules::countryEnemy = Modules::countryEnemy == 1 ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    ShowValues();
    // The member is an object to switch, the Modules value is the setting. With no object set, the
    // choice is still shown and saved.
    if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonLanguageClick() {
    ButtonSound();
    if (!listLanguages) return;
    // Trades the dialog's stack entry for the list's, so a close through the stack acts on what is
    // on screen.
    StackManager::Get().Remove(kStackId);
    gameObject()->SetActive(false);
    zs::GameObject* list = listLanguages->messageBox ? listLanguages->messageBox : listLanguages->gameObject();
    dialog::Open(list);
    listLanguages->StartShowMessage();
    // Marks the list as opened from here. Without it LanguageListClosed would ignore the closing,
    // and the settings would stay hidden.
    waitingLanguage_ = true;
    StackManager::Get().Push(kListStackId, list, [this] { listLanguages->CloseListLanguage(); });
}

void MessageSetting::LanguageListClosed() {
    // The list can also be disabled when this dialog did not open it; that must not bring the
    // settings up.
    if (!waitingLanguage_) return;
    // The list closed (a language picked or its close button): back to the dialog.
    waitingLanguage_ = false;
    StackManager::Get().Remove(kListStackId);
    Open();
}

void MessageSetting::ButtonPrivacyPolicy() {
    if (auto& open = Services::Get().platform.openUrl) open(GameSettings::Get().privacyUrl);
}

void MessageSetting::ButtonQuitGame() {
    ButtonSound();
    if (auto& quit = Services::Get().platform.requestQuit) quit(); // the app saves before it closes
}

void MessageSetting::ButtonCloseMessage() {
    ButtonSound();
    StackManager::Get().Remove(kStackId);
    dialog::Close(gameObject());
}

void MessageSetting::HideMessage() {
    gameObject()->SetActive(false);
    StackManager::Get().Remove(kStackId);
    // Matches ShowBigNative in Open. Switching to the language list or the controls page hides the
    // dialog directly and does not come through here.
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBigNative();
}

bool MessageSetting::Call(std::string_view method) {
    if (method == "HideMessage") HideMessage();
    else if (method == "StartShowMessage") StartShowMessage();
    else return false;
    return true;
}

void MessageSetting::OnDestroy() {
    // A newer dialog may have taken Instance over in Build; destroying the old one must leave that
    // pointer alone.
    if (Instance == this) Instance = nullptr;
}
