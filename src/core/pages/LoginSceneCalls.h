// The login page: two agreement boxes, guest and social sign-in, the two agreement links
// and the language list. It shows after the service stage until its agreements have been
// accepted once (saved); then it opens the next scene.
#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
} // namespace zs
class MessageListLanguage;

class LoginSceneCalls : public zs::Component {
public:
    bool privacyAgreed = false, userAgreed = false;
    zs::GameObject *privacyCheck = nullptr, *userCheck = nullptr, *loadingIndicator = nullptr;
    MessageListLanguage* listLanguages = nullptr;
    std::function<void()> openNextScene; // PluginManager.NextScene
    int opened = 0;                      // times the next scene was opened (once)

    static constexpr const char* kAcceptedKey = "SaveAgreementsAccepted";
    static bool Accepted();
    static LoginSceneCalls* Build(zs::Engine& engine);

    void TogglePrivacy();
    void ToggleUser();
    void GuestClick();
    void FacebookClick();
    void TwitterClick();
    void PrivacyLinkClick();
    void UserAgreementLinkClick();
    void LanguageClick();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool AgreementsChecked(); // toasts the missing one
    void Proceed(bool failed);
    int authToken_ = 0, failToken_ = 0;
};
