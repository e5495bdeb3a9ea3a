// Choosing the language at start-up: system language first (once), then the saved code.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "localization/LanguageSettings.h"
#include "localization/SystemLanguage.h"

using namespace Localization;

TEST(StartLanguage, ChoosesBySystemLanguageThenSavedCode) {
    struct Case {
        int autoCheck;
        const char* system;
        const char* saved;
        int index;
        bool detected;
    };
    const Case cases[] = {
        {1, "Russian", "", 1, true},      // first start on a Russian system
        {1, "Vietnamese", "EN", 10, true},
        {1, "Chinese", "", 9, true},
        {1, "English", "DE", 3, false},   // English maps to "Null": the saved code decides
        {1, "Spanish", "", 0, false},     // not in the country table either: saved default "EN"
        {1, "Italian", "FR", 2, false},   // "IT" is no language of the game
        {0, "Russian", "JP", 7, false},   // detection is off after the first start
        {0, "Russian", "XX", 0, false},   // a code not in the list is English
        {0, "Unknown", "", 0, false},
    };
    for (const Case& c : cases) {
        const StartLanguage got = ChooseStartLanguage(9, c.autoCheck, c.system, c.saved);
        EXPECT_EQ(got.index, c.index) << c.system << " / " << c.saved;
        EXPECT_EQ(got.detected, c.detected) << c.system << " / " << c.saved;
    }
}

namespace {
class StartLanguageLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::indexLanguage = 9;
        Modules::autoCheckLang = 1;
        Modules::fbName = "Null";
        LanguageSaves::Install(LanguageSaves::Plain());
    }
    void TearDown() override { Modules::fbName = "Null"; }
    zs::MemoryStore& store() { return static_cast<zs::MemoryStore&>(engine.store()); }
    zs::SimClock clock;
    zs::Engine engine{&clock};
};
} // namespace

TEST_F(StartLanguageLoad, RussianFirstStartSelectsRussianAndSwitchesDetectionOff) {
    LoadStartLanguage("Russian");
    EXPECT_EQ(Modules::indexLanguage, 1);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(store().GetString("SaveCheckLanguage"), "0");
    EXPECT_EQ(store().GetString("SaveSetLanguage"), "RU");
    EXPECT_EQ(Modules::fbName, "Без имени");

    // The next start no longer asks the system: the saved choice holds.
    Modules::indexLanguage = 9;
    LoadStartLanguage("German");
    EXPECT_EQ(Modules::indexLanguage, 1);
}

TEST_F(StartLanguageLoad, SavedCodeOutsideTheListSelectsEnglish) {
    Modules::autoCheckLang = 0;
    store().SetString("SaveSetLanguage", "XX");
    LoadStartLanguage("Russian");
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(store().GetString("SaveSetLanguage"), "XX"); // read, not rewritten
    EXPECT_EQ(Modules::fbName, "No name");
}

TEST_F(StartLanguageLoad, GoesThroughInstalledSaves) {
    std::map<std::string, std::string> saved{{"lang", "KR"}};
    int settingsWrites = 0;
    LanguageSaves s;
    s.loadSetLanguage = [&] { return saved["lang"]; };
    s.saveCheckLanguage = [&] { saved["check"] = std::to_string(Modules::autoCheckLang); };
    s.saveSettings = [&] { ++settingsWrites; };
    LanguageSaves::Install(s);
    LoadStartLanguage("English");
    EXPECT_EQ(Modules::indexLanguage, 8);
    EXPECT_EQ(settingsWrites, 0);
    LoadStartLanguage("Japanese");
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(saved["check"], "0");
    EXPECT_EQ(settingsWrites, 1);
    EXPECT_TRUE(store().values().empty());
    LanguageSaves::Install(LanguageSaves::Plain());
}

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
        {{{"LANG", "zh_CN.UTF-8"}}, "Chinese"},
        {{{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
        {{{"LANG", "C.UTF-8"}}, "Unknown"},
        {{{"LANGUAGE", ""}, {"LANG", "POSIX"}}, "Unknown"},
        {{{"LANG", "tlh_XX"}}, "Unknown"},
        {{}, "Unknown"},
    };
    for (const Case& c : cases) {
        const auto env = [&](const char* var) -> const char* {
            auto it = c.env.find(var);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SystemLanguageName(env), c.name);
    }
    EXPECT_EQ(CountryCodeOfLanguage("Czech"), "HK");
    EXPECT_EQ(CountryCodeOfLanguage("Arabic"), "SA");
    EXPECT_EQ(CountryCodeOfLanguage("English"), "Null");
    EXPECT_EQ(CountryCodeOfLanguage("ChineseTraditional"), "Null");
}
