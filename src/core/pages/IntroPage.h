// The first-run intro over the menu: hint panels stepped by a continue button; at its end
// it never shows again and the free promo-code page opens.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class IntroPage : public zs::Component {
public:
    std::vector<zs::GameObject*> introButtons; // the hint panels, in order
    zs::UiText* descriptionText = nullptr;
    static const std::array<std::string, 6> allIntroTexts;
    int introValue = 0;
    std::function<void()> onFinished; // opens the free promo-code page

    static IntroPage* Build(zs::GameObject* parent);
    // True while the saved "ShowIntro" is not "false".
    static bool ShouldShow();
    void ShowIntro();
    void ButtonContinueClick();
    // Panels shown so far, for tests.
    std::vector<int> shownPanels;
};
