// Resource texts of the shared pages: the tab-separated table, the saved language index
// and the observers that follow it.
#include <gtest/gtest.h>

#include <string>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/LanguageHandler.h"
#include "localization/LanguagePages.h"
#include "localization/TextReader.h"

using Localization::TextReader;

namespace {
// Loads a tab-separated table into a TextReader and follows the language index from a
// LanguageHandler to labels, pictures and selection pages. Start adds the reader before the
// handler and then runs one frame, so the handler starts on a filled table. Observers look up
// their text or picture by the handler's current index. The isSceneLoading flag is static and
// holds observers back, so SetUp clears it and TearDown sets it again.
class ResourceTexts : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        zs::SetLogLevel(zs::LogLevel::Silent);
        LanguageHandler::isSceneLoading = false;
        services = engine.CreateObject("Services");
    }
    void TearDown() override {
        // The log level outlives the fixture, so it is put back for the tests that follow.
        zs::SetLogLevel(zs::LogLevel::Info);
        LanguageHandler::isSceneLoading = true;
    }
    // A reader over `text` and a started handler, as at the start of a scene.
    LanguageHandler* Start(const std::string& text) {
        reader = services->AddComponent<TextReader>();
        reader->LoadText(text, "test.tsv");
        auto* handler = services->AddComponent<LanguageHandler>();
        engine.Frame(1.0 / 60);
        return handler;
    }
    zs::UiText* Label(const std::string& key) {
        zs::GameObject* o = engine.CreateObject("Label_" + key);
        auto* text = o->AddComponent<zs::UiText>();
        // The key is set only after the observer has been added, so a label gets its text from a
        // later frame or refresh.
        o->AddComponent<UITextObserver>()->key = key;
        return text;
    }

    zs::SimClock clock;
    zs::Engine engine{&clock};
    zs::GameObject* services = nullptr;
    TextReader* reader = nullptr;
};

// The header mixes case and padding on purpose: " Russian " must be read as "RUSSIAN" and "french"
// as "FRENCH". The blank last row must add nothing.
const std::string kTable =
    "Key\tEnglish\t Russian \tfrench\r\n"
    "Title\tLanguage\tЯзык\tLangue\r\n"
    "Short\tOnly English\r\n"          // fewer cells than languages
    "Title\tLater\tПозже\tPlus tard\r\n" // a later row of the same key is ignored
    "Yes\tYes\tДа\tOui\r\n"
    "\r\n";
} // namespace

TEST_F(ResourceTexts, ReadsCrLfRowsAndKeepsShortRowsWithoutCrashing) {
    auto* handler = Start(kTable);
    // Four header cells make three languages, because the first column holds the keys.
    ASSERT_EQ(TextReader::numberOfLanguages, 3);
    EXPECT_EQ(reader->allLanguages[1].name, "RUSSIAN");
    EXPECT_EQ(reader->allLanguages[2].name, "FRENCH");
    EXPECT_EQ(reader->allLanguages[2].keyValuePair.at("Yes"), "Oui"); // no carriage return left over

    handler->SetLanguageIndex(1);
    EXPECT_EQ(handler->GetCurrentLanguageText("Title"), "Язык");
    // "Short" has a cell for index 0 only, so in Russian it reads as empty, just like a key the
    // table lacks.
    EXPECT_EQ(handler->GetCurrentLanguageText("Short"), "");
    EXPECT_EQ(handler->GetCurrentLanguageText("Missing"), "");
    handler->SetLanguageIndex(0);
    EXPECT_EQ(handler->GetCurrentLanguageText("Short"), "Only English");
    // Names match whatever their case: "French" finds the column stored as "FRENCH", and its index
    // 2 is saved.
    handler->SetLanguageIndex("French");
    EXPECT_EQ(handler->currentLanguageIndex(), 2);
    EXPECT_EQ(engine.store().GetInt("LanguageIndex"), 2);
    handler->SetLanguageIndex("Klingon");
    // An unknown name and an index past the last column are both ignored, so the index stays at 2.
    handler->SetLanguageIndex(7); // not a column of this table
    EXPECT_EQ(handler->currentLanguageIndex(), 2);
}

TEST_F(ResourceTexts, StartReadsTheSavedIndexBackAndObserversFollowChanges) {
    // The index has to be in the store before Start, because the handler reads it when it starts.
    engine.store().SetInt("LanguageIndex", 1);
    zs::UiText* title = Label("Title");
    zs::UiText* yes = Label("Yes");
    auto* handler = Start(kTable);
    EXPECT_EQ(handler->currentLanguageIndex(), 1);
    EXPECT_EQ(title->text, "Язык");
    EXPECT_EQ(yes->text, "Да");

    handler->SetLanguageIndex(2);
    EXPECT_EQ(title->text, "Langue");
    // While hidden, this label keeps "Oui" from index 2 although the title already moves on to
    // "Language".
    yes->gameObject()->SetActive(false); // hidden observers are not refreshed
    handler->SetLanguageIndex(0);
    EXPECT_EQ(title->text, "Language");
    EXPECT_EQ(yes->text, "Oui");
    yes->gameObject()->SetActive(true); // and catch up when shown again
    EXPECT_EQ(yes->text, "Yes");
}

TEST_F(ResourceTexts, ObserversWaitForTheSceneAndPicturesFollowTheIndex) {
    auto* handler = Start(kTable);
    // Marks the scene as loading again, so the observers created below stay blank even through a
    // whole frame.
    LanguageHandler::OnSceneUnloaded();
    zs::UiText* title = Label("Title");
    zs::GameObject* flag = engine.CreateObject("Flag");
    auto* img = flag->AddComponent<zs::UiImage>();
    auto* pictures = flag->AddComponent<ImageObserver>();
    pictures->targetImg = img;
    // The sprites stand in the order of the table's columns: index 1 shows "flag_RU".
    pictures->sourceSprites = {"flag_EN", "flag_RU", "flag_FR"};
    engine.Frame(1.0 / 60);
    EXPECT_EQ(title->text, "");
    EXPECT_EQ(img->icon, "");
    // The end of loading refreshes the waiting observers at once; no frame runs before the checks.
    LanguageHandler::OnSceneLoaded();
    // Never saved: the default language 10 is no column of this table, so the first one serves.
    EXPECT_EQ(title->text, "Language");
    EXPECT_EQ(img->icon, "flag_EN");
    handler->SetLanguageIndex(1);
    EXPECT_EQ(title->text, "Язык");
    EXPECT_EQ(img->icon, "flag_RU");
}

TEST_F(ResourceTexts, GameTableHasEveryTextInElevenLanguages) {
    reader = services->AddComponent<TextReader>(); // loads data/MultiLanguageData.tsv
    ASSERT_EQ(TextReader::numberOfLanguages, 11);
    // English is the yardstick: each of its keys must exist with a non-empty text in every column,
    // its own included.
    const auto& english = reader->allLanguages[0].keyValuePair;
    EXPECT_GE(english.size(), 20u);
    for (const auto& lang : reader->allLanguages)
        for (const auto& [key, text] : english) {
            auto it = lang.keyValuePair.find(key);
            ASSERT_NE(it, lang.keyValuePair.end()) << lang.name << " " << key;
            EXPECT_FALSE(it->second.empty()) << lang.name << " " << key;
        }
    // Toast texts are looked up by their English wording, so these keys must match it letter for
    // letter.
    for (const char* toastKey : {"Gold Added Successfully", "Diamond Added Successfully", "Authentication Failed",
                                 "Please Agree Privacy Policy", "Please Agree User Agreement"})
        EXPECT_TRUE(english.count(toastKey)) << toastKey;
    // The default index 10 lands on this column, so the column order matters.
    EXPECT_EQ(reader->allLanguages[10].name, "VIETNAMESE");
}

TEST_F(ResourceTexts, LibraryPagesSelectByRowAndByCaption) {
    auto* handler = Start(kTable);
    zs::GameObject* page = engine.CreateObject("MultiLanguagePage");
    // The page stays inactive until its ticks are in place, so that switching it on finds them and
    // marks the current language, here index 0.
    page->SetActive(false);
    auto* ticks = page->AddComponent<MultiLangugaePageOpen>();
    for (int i = 0; i < 3; ++i) ticks->ticks.push_back(engine.CreateObject("Tick", page));
    page->SetActive(true);
    EXPECT_TRUE(ticks->ticks[0]->activeSelf());
    ticks->SelectBtn_Click(2);
    EXPECT_EQ(handler->currentLanguageIndex(), 2);
    EXPECT_FALSE(ticks->ticks[0]->activeSelf());
    EXPECT_TRUE(ticks->ticks[2]->activeSelf());

    auto* dropDown = page->AddComponent<SelectLanguageHandler>();
    dropDown->options = {"English", "Russian", "French"};
    engine.Frame(1.0 / 60);
    // The drop-down takes its value from the handler's index, which the tick page has just set to
    // 2.
    EXPECT_EQ(dropDown->value, 2);
    // Setting the value only marks a choice; SelectLanguage applies it. Option 1 is "Russian",
    // which is column 1 of the table.
    dropDown->value = 1;
    dropDown->SelectLanguage();
    EXPECT_EQ(handler->currentLanguageIndex(), 1);
}
