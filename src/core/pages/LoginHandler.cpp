/*
 * Keeps the sign-in state and passes its notifications on to listeners. Login only marks a type as
 * pending; Raise saves that type on Authenticated and resets it to GUEST on failure, so a platform
 * sign-in has to report back through Raise. loginType reads the store and not the pending value,
 * so its answer changes only after a confirmed sign-in or a Logout.
 */
#include "core/pages/LoginHandler.h"

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {
void Store(LoginType t) {
    auto& s = zs::Engine::Get().store();
    s.SetInt(LoginHandler::kSavedKey, static_cast<int>(t));
    s.Flush();
}
} // namespace

LoginHandler& LoginHandler::Get() {
    static LoginHandler handler;
    return handler;
}

// Tokens count up from 1, so a caller can keep 0 to mean "not subscribed", as the login page does.
int LoginHandler::Subscribe(Note note, std::function<void(const std::string&)> fn) {
    listeners_.push_back({next_, note, std::move(fn)});
    return next_++;
}

void LoginHandler::Unsubscribe(int token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->token == token) {
            listeners_.erase(it);
            return;
        }
}

void LoginHandler::Raise(Note note, const std::string& detail) {
    if (note == Note::Authenticated) Store(pending_); // confirmed: now it is the player's type
    if (note == Note::AuthenticationFailed) pending_ = LoginType::GUEST;
    // Copied: a listener may unsubscribe (itself or others) while it runs.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
        if (l.note == note && l.fn) l.fn(detail);
}

void LoginHandler::Login(LoginType type) {
    pending_ = type;
    if (type == LoginType::GUEST) {
        Raise(Note::Authenticated, "GUEST");
        Raise(Note::NameLoaded, "Guest");
        Raise(Note::PictureLoaded, "");
        return;
    }
    if (socialSignIn) return socialSignIn(type);
    ZS_LOG_INFO("login: no social sign-in on this platform");
    Raise(Note::AuthenticationFailed, "Authentication Failed");
}

void LoginHandler::Logout() {
    pending_ = LoginType::GUEST;
    Store(LoginType::GUEST);
}

// A stored number other than 1 or 2, and the default 0, reads as GUEST.
LoginType LoginHandler::loginType() const {
    const int v = zs::Engine::Get().store().GetInt(kSavedKey, 0);
    return v == 1 ? LoginType::FACEBOOK : v == 2 ? LoginType::TWITTER : LoginType::GUEST;
}
