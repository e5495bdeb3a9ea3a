// The built-in text table of the eleven languages, read as
// AllLanguages::<key>[Modules::indexLanguage] (nested keys as key[item][language]).
// The table itself is compiled from data/lang/*.txt at build time; this header adds the
// few look-ups the pages and the renderer share. Nothing here changes state.
#pragma once
#include <string>
#include <string_view>

#include "localization/AllLanguagesTable.h"

namespace Localization {
// Index of a short code ("EN" ... "VN") in AllLanguages::listLangShort, or -1.
int IndexOfShortCode(std::string_view shortCode);
// A valid language index for any input: out-of-range values give English (0).
int SafeLanguageIndex(int index);
// The procedural icon name a page puts on a UiImage to show a language's flag
// ("flag_EN"), and the flag behind such a name (null when the name is no flag).
std::string FlagIconName(int languageIndex);
const FlagIcon* FlagForIconName(std::string_view iconName);
// The installed face behind a font slot name of listFontLangA / listFontLangB, or null.
const FontFace* FindFontFace(std::string_view slot);
// Font slot names of a language (font A for titles and buttons, B for body text).
const std::string& FontA(int languageIndex);
const std::string& FontB(int languageIndex);
} // namespace Localization
