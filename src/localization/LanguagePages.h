// The shared library's language pages over the resource texts: a button grid with a
// highlight, a list with a tick, and a drop-down. Each selects through LanguageHandler,
// which saves the index and refreshes the observers. UI models only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zs {
class GameObject;
class UiImage;
} // namespace zs

// Buttons in language order; the current one shows the highlight picture.
class LanguageSelection : public zs::Component {
public:
    std::vector<zs::UiImage*> buttons;
    std::string highlightIcon = "buttonHighlight", normalIcon = "buttonNormal";
    std::function<void()> refreshSignInState;             // the platform's sign-in display
    std::function<void(std::function<void()>)> pushBack;  // the page stack: back closes the page

    void OnEnable() override;
    void OnLanguageSelect(int index);
    void Highlight();
    void Close();
};

// Rows in language order with one tick on the current language.
class MultiLangugaePageOpen : public zs::Component {
public:
    std::vector<zs::GameObject*> ticks;
    zs::GameObject* settingsPage = nullptr; // reopened with "TriOpen" when this page closes

    void OnEnable() override;
    void SelectBtn_Click(int index);
    void Close_Click();
    void ShowTick();
};

// A drop-down of language captions; the chosen caption names the language.
class SelectLanguageHandler : public zs::Component {
public:
    std::vector<std::string> options; // captions in language order ("English", "Russian", ...)
    int value = 0;                    // the shown option

    void Start() override;
    void SelectLanguage();
};
