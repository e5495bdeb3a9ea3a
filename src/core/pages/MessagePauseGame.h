// The pause dialog: game time frozen while it is open; resuming counts 3-2-1 first; home
// abandons the run, banking its coins and best score without the result pages.
#pragma once
#include <string>
#include <string_view>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class MessageTimeCount;
namespace zs {
class Input;
}
// The pause dialog's line of controls: each move's key (or button, after a controller was
// used last), as the player bound them.
std::string ControlsSummary(const zs::Input& input, int languageIndex);

class MessagePauseGame : public zs::Component {
public:
    static MessagePauseGame* Instance;

    zs::GameObject* countTimeResume = nullptr; // the countdown panel (MessageTimeCount)
    zs::GameObject* effectCount = nullptr;      // the countdown effect template
    zs::GameObject* butShareVideo = nullptr;
    zs::UiText *textSetting = nullptr, *textGoHome = nullptr, *textButUpVideo = nullptr;
    zs::UiText* textControls = nullptr; // the keys or buttons of each move, for the device used last
    zs::UiText *collectedHearts = nullptr, *collectedCrowns = nullptr, *collectedCampanians = nullptr,
               *collectedMagicSticks = nullptr, *collectedCarrots = nullptr;
    zs::UiText *headerHeartTarget = nullptr, *headerCrownTarget = nullptr, *headerCampanianTarget = nullptr,
               *headerMagicStickTarget = nullptr, *headerCarrotsTarget = nullptr;
    bool IsShow = false;

    // Builds the dialog and its countdown panel (both hidden) under `parent`.
    static zs::GameObject* Build(zs::GameObject* parent);

    // The in-run pause button: only while running (not after a crash, not in a watched
    // match, not while already paused or counting down).
    static void RequestPause(zs::GameObject* dialogRoot);

    void ShowMessageBox();
    void UpdateLanguages();
    void UpdateCollectables();
    void ButtonCloseClick();
    void ButtonHomeClick();
    void ButtonSettingClick(); // the settings dialog over the paused run
    // The countdown is on screen.
    bool Resuming() const;

    void Update(float dt) override;
    bool Call(std::string_view method) override;
    void OnDestroy() override;
    LanguageSubscription languageSubscription; // texts follow language changes
};
