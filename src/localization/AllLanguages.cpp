/*
 * Ties the language index, short code and flag icon name of the built-in table together, and finds
 * a language's font slots and faces. Look-ups by text scan the table and report a miss as -1 or
 * null; those by index pass through SafeLanguageIndex first, so they stay inside the table.
 */
#include "localization/AllLanguages.h"

namespace Localization {
namespace {
constexpr std::string_view kFlagPrefix = "flag_";
}

int IndexOfShortCode(std::string_view shortCode) {
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i)
        if (AllLanguages::listLangShort[static_cast<size_t>(i)] == shortCode) return i;
    return -1;
}

int SafeLanguageIndex(int index) { return index >= 0 && index < AllLanguages::kLanguageCount ? index : 0; }

std::string FlagIconName(int languageIndex) {
    return std::string(kFlagPrefix) + AllLanguages::listLangShort[static_cast<size_t>(SafeLanguageIndex(languageIndex))];
}

// Undoes FlagIconName: "flag_EN" loses its prefix and "EN" is looked up. A name shorter than the
// prefix simply fails the comparison.
const FlagIcon* FlagForIconName(std::string_view iconName) {
    if (iconName.substr(0, kFlagPrefix.size()) != kFlagPrefix) return nullptr;
    const int i = IndexOfShortCode(iconName.substr(kFlagPrefix.size()));
    return i < 0 ? nullptr : &AllLanguages::listIconLang[static_cast<size_t>(i)];
}

const FontFace* FindFontFace(std::string_view slot) {
    for (const FontFace& f : AllLanguages::fontFaces)
        if (f.slot == slot) return &f;
    return nullptr;
}

const std::string& FontA(int languageIndex) {
    return AllLanguages::listFontLangA[static_cast<size_t>(SafeLanguageIndex(languageIndex))];
}
const std::string& FontB(int languageIndex) {
    return AllLanguages::listFontLangB[static_cast<size_t>(SafeLanguageIndex(languageIndex))];
}
} // namespace Localization
