// The revive dialog: after a crash the player may continue the run by paying keys (the
// price doubles with every revive of the run) or by watching a rewarded video, for three
// seconds. Declining, letting it run out or tapping outside ends the run.
#pragma once
#include <string_view>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"

namespace zs {
class Engine;
class GameObject;
class UiImage;
class UiText;
} // namespace zs

class MessageSaveMe : public zs::Component {
public:
    // The one dialog, registered when it is made (the ad facade reaches it here).
    static MessageSaveMe* Instance;

    zs::UiImage* iconCooldown = nullptr; // the countdown ring, fill 1 → 0
    zs::UiText* textKey = nullptr;       // key price of this revive
    int timeCooldown = 3;                // offer time, seconds
    int totalTime = 0;                   // offer time, physics steps
    int tunTime = 0;                     // physics steps elapsed
    bool mesShow = false;                // countdown running
    zs::GameObject* butShareVideo = nullptr;
    zs::UiText* keysPackCost = nullptr;
    zs::UiText *textSaveMe = nullptr, *textButUpVideo = nullptr;

    // Builds the dialog (hidden) under `parent` and binds Modules::mesSaveMeBox.
    static zs::GameObject* Build(zs::GameObject* parent);

    // Opens the offer a moment after a crash (what HeroController::ShowBoxSaveMe does):
    // nothing while the run is stopped, watched online, or no longer over.
    static void ShowBoxSaveMe();
    // Closes the offer without ending the run (the reset back to the menu).
    static void HideForReset();

    void StartShowMessage();
    void ButtonSaveMeClick();
    void ButtonReviveVideoClick();
    // The video's success action: freezes the countdown, then ReviveSuccess.
    void ReviveVideoWatched();
    // One watched video gives one revive, and only while its offer is open.
    void ReviveSuccess();
    void PanelOutsideClick();
    void KeysPackBuyBtnClick();

    void FixedUpdate(float dt) override;
    bool Call(std::string_view method) override;
    void OnDestroy() override;

    // The not-enough-keys mark was sent for the offer on screen.
    bool notEnoughKeysMarked = false;

private:
    void EndRun();
    void Hide();
    bool videoRequested_ = false; // a revive video was asked for by this offer
    LanguageSubscription languageSubscription; // texts follow language changes
};
