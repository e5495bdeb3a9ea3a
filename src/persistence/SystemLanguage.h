// The system language of the desktop and its two-letter code. The language comes from the
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first one set to a real locale);
// the code is the one the country lookup and the language detection use.
#pragma once
#include <string>

namespace zs {
// The locale name the environment gives for messages, e.g. "fr_FR.UTF-8"; "" when none
// is set (or only "C"/"POSIX").
std::string SystemLocaleName();
// A locale name mapped to a language name: "fr_FR.UTF-8" → "French", "zh_TW" →
// "ChineseTraditional", "" or an unknown language → "Unknown".
std::string LanguageNameFromLocale(const std::string& locale);
// The two-letter code of a language name ("French" → "FR", "Czech" → "HK"); "Null" for a
// language without one (English, Spanish, the two written forms of Chinese, unknown).
std::string ToCountryCode(const std::string& languageName);
// ToCountryCode(LanguageNameFromLocale(SystemLocaleName())).
std::string SystemLanguageCode();
} // namespace zs
