// Localized texts of the revive, pause and result screens, in the current language.
#pragma once
#include <string>

#include "core/Modules.h"
#include "localization/AllLanguages.h"

inline const std::string& Tr(const AllLanguages::Texts& texts) {
    return texts[static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage))];
}
