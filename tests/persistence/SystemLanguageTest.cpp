/*
 * Checks the conversion of fixed locale names to codes, by way of a language name, and then the
 * choice of locale from the environment, where removing one variable at a time lets the next one
 * decide.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "persistence/SystemLanguage.h"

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
    // The codes aren't simply the region: ar_EG gives SA. The region can still matter, as zh gives
    // CN but zh_CN gives Null.
    for (const auto& c : cases)
        EXPECT_EQ(zs::ToCountryCode(zs::LanguageNameFromLocale(c.locale)), c.code) << c.locale;
}

TEST(SystemLanguage, EnvironmentIsReadInPriorityOrder) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LC_ALL", "C", 1); // not a language: the next variable counts
    // Of this colon-separated list the first entry, ja, decides.
    setenv("LANGUAGE", "ja:en", 1);
    EXPECT_EQ(zs::SystemLanguageCode(), "JP");
    unsetenv("LANGUAGE");
    EXPECT_EQ(zs::SystemLanguageCode(), "FR");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(zs::SystemLanguageCode(), "DE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(zs::SystemLocaleName(), "");
    EXPECT_EQ(zs::SystemLanguageCode(), "Null");
}
