// The player's sign-in: as a guest, or with a social network when the platform has one.
// The type is stored only when a sign-in is confirmed by its authenticated notification;
// the desktop has no social back end, so those sign-ins fail at once and leave GUEST.
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class LoginType : int { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };

class LoginHandler {
public:
    static LoginHandler& Get();

    // The five notifications. A listener is removed by the token Subscribe gave.
    enum class Note { Authenticated, AuthenticationFailed, Share, PictureLoaded, NameLoaded };
    int Subscribe(Note note, std::function<void(const std::string& detail)> fn);
    void Unsubscribe(int token);
    void Raise(Note note, const std::string& detail = "");

    // GUEST: stored, then authenticated, name "Guest", picture. A social network: the
    // platform's sign-in when there is one (it must raise Authenticated with the type's
    // name to be stored), otherwise failed at once.
    void Login(LoginType type);
    void Logout();
    LoginType loginType() const;
    // The platform's social sign-in; unset on the desktop.
    std::function<void(LoginType type)> socialSignIn;

    static constexpr const char* kSavedKey = "SaveLoginType";

private:
    struct Listener {
        int token;
        Note note;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
    int next_ = 1;
    LoginType pending_ = LoginType::GUEST;
};
