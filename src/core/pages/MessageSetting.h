// The settings dialog: music, sound effects, the effect level, swipe sensitivity, the
// opponents' source, the bent world, the language list, the privacy policy and quitting.
// Each change applies at once and is saved with the other settings in one commit; the
// sensitivity slider applies while it moves and saves when it is let go.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
class UiImage;
class UiSlider;
} // namespace zs
class MessageListLanguage;
class MessageControls;

class MessageSetting : public zs::Component {
public:
    inline static MessageSetting* Instance = nullptr;

    zs::UiText *valueLanguage = nullptr, *valueVolumeBG = nullptr, *valueVolumeAT = nullptr,
               *valueReducedEffect = nullptr, *valueSkyEffect = nullptr, *valueCountryEnemy = nullptr,
               *valueCurvedWorld = nullptr, *valueTextSize = nullptr;
    zs::UiImage* iconFlag = nullptr;
    zs::UiSlider* sliderSensitivity = nullptr;
    MessageListLanguage* listLanguages = nullptr;
    zs::GameObject* curvedWorld = nullptr; // active while the bent world is on (may be null)
    zs::UiText *textTitle = nullptr, *textLanguage = nullptr, *textBGMusic = nullptr, *textAGMusic = nullptr,
               *textLevelEffect = nullptr, *textSkyEffect = nullptr, *textSensitivity = nullptr,
               *textCompetitor = nullptr, *textCurvedWorld = nullptr, *textButtonPrivacyPolicy = nullptr,
               *textButtonQuitGame = nullptr, *textTextSize = nullptr;
    zs::UiText* laguageCode = nullptr;
    // The colour-safe look and the pause when the controller is unplugged (desktop settings,
    // kept in the settings file rather than the saves).
    zs::UiText *valueColourSafe = nullptr, *valuePausePad = nullptr, *textColourSafe = nullptr,
               *textPausePad = nullptr, *valueControls = nullptr, *textControls = nullptr;
    MessageControls* controls = nullptr; // the keys and buttons of each move
    std::array<std::string, 11> languageCodes{"en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh", "vi"};

    // Builds the dialog (hidden) under `parent`, with its language list.
    static MessageSetting* Build(zs::GameObject* parent);

    // Shows the dialog: fills it from the settings first, asks for the large native and an
    // interstitial, and pushes its back-key entry.
    void Open();
    void StartShowMessage();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void SliderSensitivity(float value); // while the slider moves: applies, saves nothing
    void SliderReleased();               // let go: saves
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonTextSize(); // the interface's text size: x1.0 → x1.25 → x1.5 → x1.0
    void ButtonLanguageClick();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void ButtonColourSafe();
    void ButtonPausePad();
    void ButtonControls();
    void ButtonCloseMessage();
    void HideMessage(); // the close animation's end
    bool IsShown() const;

    void LanguageListClosed(); // the list opened from here has closed
    bool Call(std::string_view method) override;
    void OnDestroy() override;
    LanguageSubscription languageSubscription;

private:
    void ShowValues();
    bool waitingLanguage_ = false; // the list is open over the dialog's place
};

// The next text size in percent: 100 → 125 → 150 → 100 (anything else → 100); its label.
int NextTextSize(int percent);
std::string TextSizeLabel(int percent);

// The next effect level: high (0) → low (2) → medium (1) → high.
int NextReducedEffect(int level);
