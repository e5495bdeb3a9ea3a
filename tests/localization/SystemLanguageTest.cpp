// The system language read from the locale environment and its country code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "localization/SystemLanguage.h"

// Checks two steps in turn: a locale string or a set of locale variables becomes a language name,
// and that name becomes a two-letter code, with "Null" when the name has none. The codes are the
// lookup's own and need not match the locale's letters, as Czech gives "HK" and Greek "JR". A bare
// "zh" yields "CN", while "zh_CN" names simplified Chinese, which has no code.
TEST(SystemLanguage, LocaleNamesMapToTheirCodes) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"ru_RU.UTF-8", "RU"}, {"fr_CA", "FR"},      {"de_DE@euro", "DE"}, {"pt_BR.UTF-8", "PT"}, {"ar_EG", "SA"},
        {"ja_JP.UTF-8", "JP"}, {"ko_KR", "KR"},      {"vi_VN", "VN"},      {"cs_CZ", "HK"},       {"el_GR", "JR"},
        {"bg_BG", "BJ"},       {"eu_ES", "US"},      {"ca_ES", "ES"},      {"nb_NO", "NO"},       {"hr_HR", "SP"},
        {"zh", "CN"},          {"zh_CN.UTF-8", "Null"}, {"zh_TW", "Null"}, {"en_US.UTF-8", "Null"}, {"es_ES", "Null"},
        {"xx_YY", "Null"},     {"", "Null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::CountryCodeOfLanguage(Localization::LanguageNameOfLocale(c.locale)), c.code) << c.locale;
}

// Peels variables off the real process environment one at a time, so each expectation shows the
// next in line: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. From "ja:en" only the first entry, "ja",
// decides. All four are unset by the end.
TEST(SystemLanguage, EnvironmentIsReadInPriorityOrder) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LC_ALL", "C", 1); // not a language: the next variable counts
    setenv("LANGUAGE", "ja:en", 1);
    EXPECT_EQ(Localization::CountryCodeOfLanguage(Localization::SystemLanguageName()), "JP");
    unsetenv("LANGUAGE");
    EXPECT_EQ(Localization::CountryCodeOfLanguage(Localization::SystemLanguageName()), "FR");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Localization::CountryCodeOfLanguage(Localization::SystemLanguageName()), "DE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(Localization::SystemLocaleName(), "");
    EXPECT_EQ(Localization::CountryCodeOfLanguage(Localization::SystemLanguageName()), "Null");
}

// Passes its own lookup, so the result doesn't depend on the machine's environment.
TEST(SystemLanguage, ReadsTheLocaleEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* name;
    };
    const Case cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {{{"LANGUAGE", "vi:en_US"}, {"LANG", "en_US.UTF-8"}}, "Vietnamese"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "Japanese"},
        {{{"LC_MESSAGES", "pt_BR.UTF-8"}, {"LANG", "C"}}, "Portuguese"},
        {{{"LANG", "zh_CN.UTF-8"}}, "ChineseSimplified"},
        {{{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
        {{{"LANG", "C.UTF-8"}}, "Unknown"},
        {{{"LANGUAGE", ""}, {"LANG", "POSIX"}}, "Unknown"},
        {{{"LANG", "tlh_XX"}}, "Unknown"},
        {{}, "Unknown"},
    };
    for (const Case& c : cases) {
        // Returns null for a missing variable, as getenv does, which keeps unset distinct from the
        // empty LANGUAGE in one row.
        const auto env = [&](const char* var) -> const char* {
            auto it = c.env.find(var);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Localization::SystemLanguageName(env), c.name);
    }
    EXPECT_EQ(Localization::CountryCodeOfLanguage("Czech"), "HK");
    EXPECT_EQ(Localization::CountryCodeOfLanguage("Arabic"), "SA");
    EXPECT_EQ(Localization::CountryCodeOfLanguage("English"), "Null");
    EXPECT_EQ(Localization::CountryCodeOfLanguage("ChineseTraditional"), "Null");
}
