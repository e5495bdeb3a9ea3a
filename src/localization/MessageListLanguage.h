// The language list dialog: one row per supported language (flag, name in its own
// script), opened from the settings and the login page. Pressing a row applies that
// language, saves it and closes the list. A UI model only; the renderer draws it.
#pragma once
#include <string_view>

#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class MessageListLanguage : public zs::Component {
public:
    zs::GameObject* messageBox = nullptr; // the dialog root; closes with "TriClose" when it has an Animator
    zs::UiText* textTitle = nullptr;
    zs::GameObject* content = nullptr;    // parent of the rows; holds the hidden template row "Item"
    float rowSpacing = 58.0f;             // eleven rows of 52 units with a small gap fit the 800-unit canvas

    // Rebuilds the rows for the current language table and titles the dialog.
    void StartShowMessage();
    // Applies the language of the pressed row, saves the settings, refreshes the pages
    // listening for language changes, and closes the list.
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();

    bool Call(std::string_view method) override;
};

// One row's button: remembers its language and the list it belongs to.
class ButtonLanguage : public zs::Cloneable<ButtonLanguage> {
public:
    int indexLang = 0;
    MessageListLanguage* listBox = nullptr;
    void ClickButton();
    void Remap(const zs::ObjectMap& map) override;
};

// Builds the dialog under `parent` (a canvas or a page): a dimmed full-screen root with
// the box, the title, the list with its template row and a close button. The root starts
// hidden; show it and call StartShowMessage.
MessageListLanguage* BuildLanguageListPage(zs::GameObject* parent);
