// The language list dialog: one row per language, and a press applies that row's language.
#include <gtest/gtest.h>

#include <vector>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/LanguageSettings.h"
#include "localization/MessageListLanguage.h"

namespace {
// Builds the language list page on a bare canvas and drives it as a player would: open it, read
// its rows, press one. The outcome of a press is read in three places: Modules::indexLanguage, the
// stored SaveSetLanguage and the count of LanguageChanged notices. Open must come before Rows, and
// again after each press, because a choice closes the page.
class LanguageList : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        Services::Get().languageSaves = Localization::PlainLanguageSaves();
        // Starting away from 0 lets the tests tell a kept language from one that fell back to the
        // first.
        Modules::indexLanguage = 3;
        zs::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<zs::UiCanvas>();
        list = BuildLanguageListPage(canvas);
        // The callback captures this fixture, so the token is kept for TearDown; a subscription
        // left behind would call into a destroyed object.
        token = Localization::LanguageChanged::Subscribe([this] { ++changes; });
    }
    void TearDown() override { Localization::LanguageChanged::Unsubscribe(token); }

    // Gives the rows in child order, which the tests use as the language index. "Item" is the
    // inactive template the content also holds, so it is left out.
    std::vector<zs::GameObject*> Rows() const {
        std::vector<zs::GameObject*> rows;
        for (zs::GameObject* c : list->content->children())
            if (c->name != "Item") rows.push_back(c);
        return rows;
    }
    void Open() {
        list->gameObject()->SetActive(true);
        list->StartShowMessage();
    }

    // The engine keeps a pointer to the clock, so the clock is declared first and destroyed last.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    MessageListLanguage* list = nullptr;
    int changes = 0;
    int token = 0;
};
} // namespace

TEST_F(LanguageList, ShowsElevenRowsWithFlagAndNameInTheirOwnFont) {
    Open();
    Open(); // opening again rebuilds, it does not add rows
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 11u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i]->activeInHierarchy());
        EXPECT_EQ(rows[i]->FindDeep("Avatar")->GetComponent<zs::UiImage>()->icon,
                  Localization::FlagIconName(static_cast<int>(i)));
        auto* name = rows[i]->FindDeep("Name")->GetComponent<zs::UiText>();
        EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
        EXPECT_EQ(name->fontName, AllLanguages::listFontLangA[i]);
        EXPECT_EQ(rows[i]->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
        if (i) {
            EXPECT_LT(rows[i]->GetComponent<zs::UiRect>()->CanvasRect().y,
                      rows[i - 1]->GetComponent<zs::UiRect>()->CanvasRect().y);
        }
    }
    // Opening the list keeps the player's language and titles it in that language.
    EXPECT_EQ(Modules::indexLanguage, 3);
    // Index 3 is German, hence the German title.
    EXPECT_EQ(list->textTitle->text, "SPRACHE");
    EXPECT_FALSE(list->content->Find("Item")->activeSelf());
}

TEST_F(LanguageList, PressingEachRowAppliesAndSavesItsLanguage) {
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
        Open();
        // The rows are fetched anew on each pass, since opening rebuilds them and earlier pointers
        // may no longer hold.
        Rows()[static_cast<size_t>(i)]->GetComponent<zs::UiButton>()->Click();
        EXPECT_EQ(Modules::indexLanguage, i);
        EXPECT_EQ(engine.store().GetString("SaveSetLanguage"), AllLanguages::listLangShort[static_cast<size_t>(i)]);
        // One notice per press: the index goes from 3 to 0 and then up by one, so each press is a
        // real change and the count after row 3 is 4.
        EXPECT_EQ(changes, i + 1);
        EXPECT_FALSE(list->gameObject()->activeSelf()) << "the list closes after a choice";
        engine.Frame(1.0 / 60);
    }
}

// Valid indexes run from 0 to 10, so 42 and -1 miss on either side. The missing store key shows
// that the old language is not written again either.
TEST_F(LanguageList, AnIndexOutsideTheTableChangesNothing) {
    Open();
    list->ChangeLanguage(42);
    list->ChangeLanguage(-1);
    EXPECT_EQ(Modules::indexLanguage, 3);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(engine.store().HasKey("SaveSetLanguage"));
}
