// The exit page, after "Yes" to "Do you want to exit?": the picture of the game we
// promote (downloaded at start-up; a road drawn here until it arrives or when no server
// answers) and three answers. Exit writes the saves and quits; cancel hides the page,
// brings the side menu back and removes the page's own back entry (never another
// popup's); install opens the promoted game's store page in the browser, only as an
// http(s) address.
#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"

namespace zs {
class GameObject;
class PictureStore;
class UiImage;
} // namespace zs

class ExitPage : public zs::Component {
public:
    static ExitPage* Build(zs::GameObject* canvas);

    void Show();
    void ButtonExitClick();
    void ButtonCancelClick();
    void ButtonInstallClick();
    bool IsShown() const;

    // The browser address of the promoted game's store page; none when no package is
    // configured or the desktop has no web store page.
    static std::optional<std::string> InstallLink();
    // The drawn stand-in picture (made once in `pictures`); its name.
    static const char* DrawFallback(zs::PictureStore& pictures);
    static constexpr const char* kBackId = "ExitPage";

    zs::GameObject* sideMenu = nullptr; // hidden while the page shows
    zs::UiImage* picture = nullptr;
    zs::GameObject* installButton = nullptr;
};
