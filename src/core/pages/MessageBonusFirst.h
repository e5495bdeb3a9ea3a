// The first-win bonus dialog: shown once per install when the first revive offer ends
// unused; its claim button goes on to the end of the run.
#pragma once
#include <string_view>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class MessageBonusFirst : public zs::Component {
public:
    zs::UiText *textTitle = nullptr, *textContent = nullptr, *textButton = nullptr;

    // Builds the dialog (hidden) under `parent` and binds Modules::bonusFirstBox.
    static zs::GameObject* Build(zs::GameObject* parent);
    // Shows Modules::bonusFirstBox with its texts in the current language.
    static void ShowBox();

    void UpdateLanguages();
    void ButtonCloseBox();
    bool Call(std::string_view method) override;
    LanguageSubscription languageSubscription; // texts follow language changes
};
