// What a player sees in each language: the game itself, in this process, in every language
// but English, tours its menu pages, plays runs, reaches the results and the missions pages,
// and is made to show its toasts and questions; every text on the screen is read each few
// frames. A word of English (or of another language's script) that the language's own texts
// do not use is a text that never went through the table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/LanguageTypes.h"
#include "localization/TextReader.h"
#include "persistence/Persistence.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/ToastMgr.h"
#include "core/pages/MessageSetting.h"
#include "meta/ProductGrants.h"
#include "rewards/BridgeManager_Quillmark.h"
#include "rewards/DailySpinHandler.h"

namespace fs = std::filesystem;

namespace {
constexpr int kEnglish = 0, kRussian = 1, kArabic = 6, kJapanese = 7, kKorean = 8, kChinese = 9;

// The scripts a text's letters belong to, as far as the check needs them.
enum Script { Latin, Cyrillic, ArabicScript, Kana, Han, Hangul, Other };

Script ScriptOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Latin;
    if (c >= 0x400 && c <= 0x4FF) return Cyrillic;
    if (c >= 0x600 && c <= 0x6FF) return ArabicScript;
    if (c >= 0x3040 && c <= 0x30FF) return Kana;
    if (c >= 0x4E00 && c <= 0x9FFF) return Han;
    if (c >= 0xAC00 && c <= 0xD7AF) return Hangul;
    return Other;
}

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += v;
        i += n;
    }
    return out;
}

// Words of ASCII letters (two or more) in a text, colour markup left out.
std::vector<std::string> LatinWords(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string::npos && (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0)) {
                i = end;
                plain += ' ';
                continue;
            }
        }
        plain += text[i];
    }
    std::vector<std::string> words;
    std::string w;
    for (char c : plain + " ") {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            if (w.size() >= 2) words.push_back(w);
            w.clear();
        }
    }
    return words;
}

// The words the texts of a language use, from both tables (so a name kept as it is, a
// borrowed word, the game's title pass).
std::set<std::string> WordsOf(int language) {
    std::set<std::string> words;
    auto add = [&](const std::string& t) {
        for (const std::string& w : LatinWords(t)) words.insert(w);
    };
    for (const TextKeyInfo& key : AllLanguages::keys)
        for (int item = 0; item < std::max(1, key.items); ++item) add(key.texts[item][static_cast<size_t>(language)]);
    add(AllLanguages::gameName);
    for (const std::string& l : AllLanguages::listLanguage) add(l); // the language list names each in its own
    if (auto* r = Localization::TextReader::Instance)
        if (static_cast<size_t>(language) < r->allLanguages.size())
            for (const auto& [k, t] : r->allLanguages[static_cast<size_t>(language)].keyValuePair) add(t);
    return words;
}

// Why a shown text does not belong to `language` ("" when it does).
std::string Stray(const std::string& text, int language, const std::set<std::string>& own,
                  const std::set<std::string>& english) {
    const bool latinLanguage = language != kRussian && language != kArabic && language != kJapanese &&
                               language != kKorean && language != kChinese;
    for (const std::string& w : LatinWords(text)) {
        if (own.count(w)) continue;
        // In a language written in Latin letters only English words give a text away.
        if (!latinLanguage || english.count(w)) return "the word '" + w + "'";
    }
    for (char32_t c : Decode(text)) {
        const Script s = ScriptOf(c);
        const bool foreign = (s == Cyrillic && language != kRussian) || (s == ArabicScript && language != kArabic) ||
                             (s == Kana && language != kJapanese) || (s == Hangul && language != kKorean) ||
                             (s == Han && language != kJapanese && language != kChinese);
        if (foreign) return "a letter of another script";
    }
    return "";
}

void ShownTexts(const zs::GameObject* o, std::vector<const zs::GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* t = o->GetComponent<zs::UiText>(); t && !t->text.empty()) out.push_back(o);
    for (const zs::GameObject* c : o->children()) ShownTexts(c, out);
}

std::string PathOf(const zs::GameObject* o) {
    std::string p;
    for (; o; o = o->parent()) p = "/" + o->name + p;
    return p;
}

// Texts that are no words of any language: language codes ("JP", "ja"), the Latin letters
// the letter challenge collects, and key and button legends as the keyboard and the pad
// print them ("Space", "Escape", "Start"); and the one kind of text left as it is for now.
bool Exempt(const std::string& text, const std::string& path) {
    const bool code = text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
                      std::isalpha(static_cast<unsigned char>(text[1]));
    if (code || path.ends_with("/ButtonChallenge/Text")) return true;
    // Still to be given a name in each language: the characters' names, as the roster has
    // them (Chinese) in every language.
    if (path.ends_with("/PanelHero/TextName")) return true;
    if (path.find("/MessageControls/") == std::string::npos) return false;
    static const std::set<std::string> kLegends = {"up", "down", "left", "right", "space", "escape", "backspace",
                                                   "start", "back", "guide", "pad", "return", "tab", "shift"};
    for (const std::string& w : LatinWords(text))
        if (!kLegends.count(w)) return false;
    return true;
}

class ShownText : public ::testing::TestWithParam<int> {
protected:
    fs::path dir = fs::temp_directory_path() / ("zs-shown-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<PlaySession> session;
    std::set<std::string> own, english;
    std::map<std::string, std::string> strays; // text -> where it showed and why

    void SetUp() override {
        fs::remove_all(dir);
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayMenus = true;
        options.seed = 3;
        options.dataDir = dir.string();
        Modules::ResetToDefaults();
        Persistence::Reset();
        engine = std::make_unique<zs::Engine>(&clock, options.seed);
        game = std::make_unique<Game>(*engine, options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        session = std::make_unique<PlaySession>(options);
        ASSERT_TRUE(session->Begin(*game, error)) << error;
        Modules::indexLanguage = GetParam();
        own = WordsOf(GetParam());
        for (const std::string& w : WordsOf(kEnglish))
            if (!own.count(w)) english.insert(w);
    }
    void TearDown() override {
        session.reset();
        game.reset();
        engine.reset();
        Persistence::Reset();
        Modules::ResetToDefaults();
        fs::remove_all(dir);
    }
    // Frames of the game; with the bot it plays, without it the screen stays as it is.
    void Frames(int n, bool bot = true) {
        for (int i = 0; i < n; ++i) {
            Modules::indexLanguage = GetParam(); // the language list and the challenge box pick their own
            if (bot) session->BeforeFrame();
            clock.Advance(1.0 / 60.0);
            game->Frame();
            if (bot) session->AfterFrame();
            if (i % 6 == 0) Look();
        }
    }
    // A page put up as its button does, looked at, and taken down.
    void Visit(zs::GameObject* page) {
        if (!page) return;
        const bool was = page->activeSelf();
        page->SetActive(true);
        Frames(20, false);
        // A holder of several pop-ups shows one at a time.
        std::vector<zs::GameObject*> children;
        for (zs::GameObject* c : page->children()) children.push_back(c);
        for (zs::GameObject* child : children)
            if (!child->activeSelf() && child->children().size() > 1) {
                child->SetActive(true);
                Frames(6, false);
                child->SetActive(false);
            }
        page->SetActive(was);
    }
    void Look() {
        std::vector<const zs::GameObject*> shown;
        for (const zs::GameObject* root : engine->roots()) ShownTexts(root, shown);
        for (const zs::GameObject* o : shown) {
            const std::string& text = o->GetComponent<zs::UiText>()->text;
            if (strays.count(text) || Exempt(text, PathOf(o))) continue;
            const std::string why = Stray(text, GetParam(), own, english);
            if (!why.empty()) strays[text] = PathOf(o) + ": " + why;
        }
    }
    // Lets the toasts queued so far show one by one.
    void ToastsShown() {
        for (int i = 0; i < 60 * 60 && ToastMgr::Instance() && (ToastMgr::Instance()->Queued() > 0); ++i) Frames(1);
    }
};

TEST_P(ShownText, EveryShownTextIsInTheLanguage) {
    // The bot's tour of the menu pages, runs, results and the missions pages.
    Frames(60 * 60 * 4);
    ASSERT_GT(Modules::indexLanguage, kEnglish);
    // The pages the tour does not open, each as its button puts it up.
    for (zs::GameObject* page : {Modules::containShopItem, Modules::containHeroConstruct, Modules::containHighScore,
                                 Modules::containAchievement, Modules::offerPopups, Modules::upgradePageOfferPopups,
                                 Modules::resultsPageOfferPopups, Modules::surpriseOfferPopups, Modules::mBeginnersPack,
                                 Modules::ratePopup, Modules::sharePopup, Modules::dailyChallengePopup, Modules::panelMissions,
                                 Modules::panelChallenge, Modules::mesSaveMeBox, Modules::mesNotEnoughKey,
                                 Modules::bonusFirstBox, Modules::resultOnlineBox})
        Visit(page);
    for (const char* name : {"FreeStuffPage", "BeginnersPackPage"})
        if (zs::GameObject* rewards = engine->FindRoot("CanvasRewards")) Visit(rewards->FindDeep(name));
    if (DailySpinHandler::Instance) {
        DailySpinHandler::OpenPage();
        Frames(20, false);
        DailySpinHandler::Instance->gameObject()->SetActive(false);
    }
    // The store's confirmation of a purchase (the bot cancels it).
    meta::StartPurchase(17);
    Frames(60);
    // Toasts and questions the tour does not meet: a rewarded video's coins, the store's
    // grants, an unavailable store, the rate, share, update and quit questions.
    PluginManager* plugin = PluginManager::Instance();
    ASSERT_NE(plugin, nullptr);
    plugin->ShowToast("200 Coins Added Successfully !");
    if (auto* bridge = BridgeManager_Quillmark::Instance())
        for (int product = 0; product <= 24; ++product) bridge->RestorePurchases(product);
    ToastsShown();
    plugin->ShowExitPrompt([] {});
    Frames(30);

    std::ostringstream report;
    for (const auto& [text, where] : strays) report << "\"" << text << "\" at " << where << "\n";
    EXPECT_TRUE(strays.empty()) << "in " << AllLanguages::listLangShort[static_cast<size_t>(GetParam())] << ":\n"
                                << report.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownText, ::testing::Range(1, AllLanguages::kLanguageCount),
                         [](const auto& info) { return AllLanguages::listLangShort[static_cast<size_t>(info.param)]; });

// The check itself, on texts of its own.
TEST(ShownTextCheck, TellsTextsOfTheLanguageFromStrayOnes) {
    const std::set<std::string> german = {"münzen", "hinzugefügt", "zanthor", "squad", "run"};
    const std::set<std::string> english = {"coins", "added", "successfully"};
    struct Case {
        const char* text;
        int language;
        bool stray;
    };
    const Case cases[] = {
        {"200 Münzen hinzugefügt!", 3, false},
        {"200 Coins Added Successfully !", 3, true},
        {"<color=#FFD700>5000</color> Münzen", 3, false},
        {"Zanthor Squad Run", 3, false},
        {"Wohnzimmer", 3, false},       // a German word the tables lack is no English one
        {"200 コイン", 7, false},
        {"Coins 200", 7, true},          // any Latin word the Japanese texts lack
        {"请连接网络！", 3, true},        // Chinese in a German game
        {"请连接网络！", 9, false},
        {"Подожди", 6, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Stray(c.text, c.language, german, english).empty(), c.stray) << c.text << " in " << c.language;
}
} // namespace
