/*
 * Builds the login page on its own hidden canvas and turns the answer to a sign-in into the
 * opening of the next scene. The sign-in buttons go through AgreementsChecked to
 * LoginHandler::Login, and the answer comes back through two subscriptions that are held while the
 * page is enabled. Both answers end in Proceed, which saves the acceptance and calls
 * openNextScene, so that callback has to be set before the player can sign in.
 */
#include "core/pages/LoginSceneCalls.h"

#include "core/pages/LoginHandler.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "localization/MessageListLanguage.h"
#include "platform/PluginManager.h"
#include "util/UiFactory.h"

namespace {
void Toast(const std::string& s) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(s);
}
void OpenLink(const std::string& url) {
    if (auto& open = Services::Get().platform.openUrl) open(url);
}
} // namespace

bool LoginSceneCalls::Accepted() { return zs::Engine::Get().store().GetInt(kAcceptedKey, 0) == 1; }

LoginSceneCalls* LoginSceneCalls::Build(zs::Engine& e) {
    using namespace dialog;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasLogin", 35);
    auto* me = canvas->AddComponent<LoginSceneCalls>();
    ui::Panel(canvas, "Background", {0, 0}, {kCoverW, kCoverH}, zs::Color::Hex(0x1d1840), 0);
    ui::Text(canvas, "Title", "Zanthor Squad Run", {0, 250}, {460, 70}, 44, kGold);
    ui::Button(canvas, "LoginGuest", "Play as guest", {0, 60}, {300, 70}, kGreen, [me] { me->GuestClick(); }, 28);
    ui::Button(canvas, "LoginFacebook", "Facebook", {-80, -30}, {150, 56}, kBlue, [me] { me->FacebookClick(); }, 22);
    ui::Button(canvas, "LoginTwitter", "Twitter", {80, -30}, {150, 56}, kBlue, [me] { me->TwitterClick(); }, 22);
    // Makes one agreement row: a 44-wide box centred at x -170 (-192 to -148) and a clear link
    // button from -130 to 210, so ticking and reading are separate taps. It returns the check
    // mark, which starts hidden to match the flags that start false.
    auto box = [&](const std::string& name, const std::string& label, float y, std::function<void()> toggle,
                   std::function<void()> link) {
        zs::GameObject* b = ui::Button(canvas, name, "", {-170, y}, {44, 44}, kGrey, std::move(toggle));
        zs::GameObject* check = ui::Image(b, "Check", "check", {0, 0}, {36, 36}, kGold);
        check->SetActive(false);
        ui::Button(canvas, name + "Link", label, {40, y}, {340, 44}, zs::Color::Clear(), std::move(link), 20);
        return check;
    };
    me->privacyCheck = box("AgreePrivacy", "I agree to the Privacy Policy", -130, [me] { me->TogglePrivacy(); },
                           [me] { me->PrivacyLinkClick(); });
    me->userCheck = box("AgreeUser", "I agree to the User Agreement", -190, [me] { me->ToggleUser(); },
                        [me] { me->UserAgreementLinkClick(); });
    ui::Button(canvas, "LoginLanguage", "Language", {0, -290}, {180, 50}, kGrey, [me] { me->LanguageClick(); }, 22);
    me->loadingIndicator = ui::Text(canvas, "Loading", "Loading...", {0, -360}, {300, 40}, 24);
    me->loadingIndicator->SetActive(false);
    me->listLanguages = BuildLanguageListPage(canvas);
    canvas->SetActive(false);
    return me;
}

// The page listens only while it is enabled. A token that isn't 0 means the subscription exists,
// so a repeated call can't add a second listener.
void LoginSceneCalls::OnEnable() {
    LoginHandler& h = LoginHandler::Get();
    if (!authToken_)
        authToken_ = h.Subscribe(LoginHandler::Note::Authenticated, [this](const std::string&) { Proceed(false); });
    if (!failToken_)
        failToken_ = h.Subscribe(LoginHandler::Note::AuthenticationFailed, [this](const std::string&) { Proceed(true); });
}

void LoginSceneCalls::OnDisable() {
    LoginHandler::Get().Unsubscribe(authToken_);
    LoginHandler::Get().Unsubscribe(failToken_);
    // Back to 0, or the next OnEnable would take the old tokens for live subscriptions and the
    // page would miss its answers.
    authToken_ = failToken_ = 0;
}

void LoginSceneCalls::TogglePrivacy() {
    privacyAgreed = !privacyAgreed;
    if (privacyCheck) privacyCheck->SetActive(privacyAgreed);
}
void LoginSceneCalls::ToggleUser() {
    userAgreed = !userAgreed;
    if (userCheck) userCheck->SetActive(userAgreed);
}

// Stops at the first box left open, so with both open the player sees only the privacy toast, and
// the user agreement toast on a later try.
bool LoginSceneCalls::AgreementsChecked() {
    if (!privacyAgreed) {
        Toast("Please Agree Privacy Policy");
        return false;
    }
    if (!userAgreed) {
        Toast("Please Agree User Agreement");
        return false;
    }
    return true;
}

// A guest sign-in is answered inside Login itself: Authenticated is raised there, so Proceed has
// already run when this returns.
void LoginSceneCalls::GuestClick() {
    if (AgreementsChecked()) LoginHandler::Get().Login(LoginType::GUEST);
}
void LoginSceneCalls::FacebookClick() {
    if (AgreementsChecked()) LoginHandler::Get().Login(LoginType::FACEBOOK);
}
void LoginSceneCalls::TwitterClick() {
    if (AgreementsChecked()) LoginHandler::Get().Login(LoginType::TWITTER);
}
void LoginSceneCalls::PrivacyLinkClick() { OpenLink(GameSettings::Get().privacyUrl); }
void LoginSceneCalls::UserAgreementLinkClick() { OpenLink(GameSettings::Get().termsUrl); }

void LoginSceneCalls::LanguageClick() {
    if (!listLanguages) return;
    dialog::Open(listLanguages->gameObject());
    listLanguages->StartShowMessage();
    // The entry gives the back action its way to close the list. The callback removes the entry
    // before closing, so it doesn't stay on the stack for a closed list.
    StackManager::Get().Push("LoginLanguage", listLanguages->gameObject(), [this] {
        StackManager::Get().Remove("LoginLanguage");
        listLanguages->CloseListLanguage();
    });
}

// Success and failure both save the acceptance and open the next scene; a failure only adds the
// toast. The boxes were checked before Login was called.
void LoginSceneCalls::Proceed(bool failed) {
    // A later answer stops here, so the scene isn't opened twice.
    if (opened > 0) return;
    if (failed) Toast("Authentication Failed");
    ++opened;
    auto& store = zs::Engine::Get().store();
    store.SetInt(kAcceptedKey, 1);
    store.Flush();
    if (loadingIndicator) loadingIndicator->SetActive(true);
    if (openNextScene) openNextScene();
}
