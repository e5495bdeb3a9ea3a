// Choosing the language at start-up: system language first (once), then the saved code.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/state/Modules.h"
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
        {1, "English", "DE", 0, true},    // the game has English, whatever the country table says
        {1, "Spanish", "", 4, true},
        {1, "ChineseSimplified", "", 9, true},
        {1, "ChineseTraditional", "DE", 3, false}, // the game's Chinese is simplified: the saved code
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
        Modules::ResetToDefaults();
        Modules::indexLanguage = 9;
        Modules::autoCheckLang = 1;
        Modules::fbName = "Null";
        Services::Get().languageSaves = PlainLanguageSaves();
    }
    void TearDown() override { Modules::fbName = "Null"; }
    zs::MemoryStore& store() { return static_cast<zs::MemoryStore&>(engine.store()); }
    zs::SimClock clock;
    zs::Engine engine{&clock};
};
} // namespace

// The first start on a system of each locale: the locale's language, when the game has it.
TEST(StartLanguage, FirstStartFromTheSystemLocale) {
    const struct {
        const char* locale;
        int index;
        bool detected;
    } cases[] = {{"es_ES.UTF-8", 4, true}, {"zh_CN.UTF-8", 9, true}, {"zh_SG", 9, true}, {"zh", 9, true},
                 {"zh_TW.UTF-8", 0, false}, {"pt_BR.UTF-8", 5, true}, {"en_GB.UTF-8", 0, true}, {"C", 0, false}};
    for (const auto& c : cases) {
        const std::string locale = c.locale;
        const std::string name = SystemLanguageName([&](const char* var) -> const char* {
            return std::string_view(var) == "LANG" ? locale.c_str() : nullptr;
        });
        const StartLanguage got = ChooseStartLanguage(9, 1, name, "");
        EXPECT_EQ(got.index, c.index) << c.locale;
        EXPECT_EQ(got.detected, c.detected) << c.locale;
    }
}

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
    Services::Get().languageSaves = s;
    LoadStartLanguage("Italian"); // no texts in it: the saved code decides
    EXPECT_EQ(Modules::indexLanguage, 8);
    EXPECT_EQ(settingsWrites, 0);
    LoadStartLanguage("Japanese");
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(saved["check"], "0");
    EXPECT_EQ(settingsWrites, 1);
    EXPECT_TRUE(store().values().empty());
    Services::Get().languageSaves = PlainLanguageSaves();
}
