// The device's system language and its two-letter country code. On Linux the language
// comes from the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first set one
// wins). Reads the environment only; no state.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Localization {
// Reads one environment variable; null when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

// The system language as an English name ("Russian", "Chinese", "ChineseTraditional",
// "English", ...); "Unknown" when no locale is set, the locale is C/POSIX, or the
// language is not one the game knows by name.
std::string SystemLanguageName(const EnvLookup& env);
std::string SystemLanguageName(); // from the process environment

// The language name of a locale text ("ru_RU.UTF-8", "pt-BR", "zh_TW", "de"), as above.
std::string LanguageNameOfLocale(std::string_view locale);

// The country lookup: the two-letter code of a system language name, or "Null" for a
// language the table does not list (English, Spanish and both Chinese variants other
// than plain "Chinese" among them). The codes are stored and sent exactly as listed.
std::string CountryCodeOfLanguage(std::string_view languageName);
} // namespace Localization
