// Localized texts of the revive, pause and result screens, in the current language.
#pragma once
#include <string>

#include "core/state/Modules.h"
#include "localization/AllLanguages.h"

inline const std::string& Tr(const AllLanguages::Texts& texts) {
    return texts[static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage))];
}

#include <functional>

#include "localization/LanguageSettings.h"

// A screen's refresh on language changes, ended with the screen.
class LanguageSubscription {
public:
    LanguageSubscription() = default;
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;
    ~LanguageSubscription() { Reset(); }
    void Subscribe(std::function<void()> fn) {
        Reset();
        token_ = Localization::LanguageChanged::Subscribe(std::move(fn));
    }
    void Reset() {
        if (token_) Localization::LanguageChanged::Unsubscribe(token_);
        token_ = 0;
    }

private:
    int token_ = 0;
};
