// The device's system language and its two-letter country code. On Linux the language
// comes from the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first one set
// to a real locale wins). Reads the environment only; no state.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Localization {
// Reads one environment variable; null when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

// The locale the environment gives for messages, e.g. "fr_FR.UTF-8"; "" when none is set
// (or only "C"/"POSIX", which name no language: the next variable is asked instead).
std::string SystemLocaleName(const EnvLookup& env);
std::string SystemLocaleName(); // from the process environment

// The system language as an English name ("Russian", "Chinese", "ChineseSimplified",
// "ChineseTraditional", "English", ...); "Unknown" when no locale is set or the language
// is not one the game knows by name.
std::string SystemLanguageName(const EnvLookup& env);
std::string SystemLanguageName(); // from the process environment

// The language name of a locale text ("ru_RU.UTF-8", "pt-BR", "zh_TW", "de"), as above.
// Chinese goes by its written form: a territory or script ("zh_CN", "zh-Hans", "zh_TW",
// "zh-Hant-HK") names simplified or traditional Chinese, a bare "zh" is plain "Chinese".
std::string LanguageNameOfLocale(std::string_view locale);

// The country lookup: the two-letter code of a system language name, or "Null" for a
// language the table does not list (English, Spanish and both written forms of Chinese
// among them; only plain "Chinese" is "CN"). The codes are stored and sent exactly as
// listed (Czech "HK", Greek "JR", Bulgarian "BJ", Faroese "FU", Basque "US" included).
std::string CountryCodeOfLanguage(std::string_view languageName);

// The game's own short code ("EN" ... "VN") of a system language name, or "" when the game
// has no texts in it. Simplified and plain Chinese are 中文 ("CN"); traditional Chinese is
// not, as the game's Chinese texts are simplified. The language choice goes by this, the
// country by the table above.
std::string_view GameLanguageCodeOf(std::string_view languageName);
} // namespace Localization
