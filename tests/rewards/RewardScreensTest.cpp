// The reward screens in the assembled game: the calendar over the menu on a first start,
// the menu's spin button once the wheel is unlocked, and a free spin asked for on the
// results page opening the wheel when the menu shows again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "GameOnClock.h"
#include "app/Game.h"
#include "core/pages/PageMainGame.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "util/UiFactory.h"
#include "persistence/GameData.h"
#include "persistence/Persistence.h"
#include "rewards/DailyBonusManager.h"
#include "rewards/DailySpinHandler.h"

TEST(RewardScreens, CalendarAtFirstStartThenTheWheelFromTheResults) {
    // The process id keeps test runs going on at the same time out of each other's saves.
    const std::string dir = std::filesystem::temp_directory_path() / ("zs_reward_screens_" + std::to_string(::getpid()));
    // Cleared beforehand as well as at the end, because an aborted run with the same id could
    // leave saves behind and this would no longer be a first start.
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    Persistence::Reset();
    {
        // The game lives in its own block so that it is gone before the persistence is reset and
        // its directory deleted.
        GameOnClock g(dir);
        zs::Engine& engine = g.engine;
        std::string error;
        ASSERT_TRUE(g.game.Start(error)) << error;
        ASSERT_TRUE(g.OpenMainScene());
        // Opening the scene is not enough: the game needs some time on its clock before the
        // calendar is expected to be up.
        g.Run(0.5f);
        ASSERT_NE(DailyBonusManager::Instance, nullptr);
        EXPECT_TRUE(DailyBonusManager::Instance->gameObject()->activeInHierarchy()) << "the calendar at a first start";
        EXPECT_EQ(DailyBonusManager::Instance->day, 1);
        // Its words in the player's language, shown again each time it opens.
        zs::GameObject* calendar = DailyBonusManager::Instance->gameObject();
        // Looks inside one day's cell, or in the whole calendar when cell is null. A missing
        // object or text gives "?", which shows up as a plain mismatch instead of a crash on a
        // null pointer.
        const auto text = [&](const char* cell, const char* name) {
            zs::GameObject* c = cell ? calendar->FindDeep(cell) : calendar;
            zs::GameObject* o = c ? c->FindDeep(name) : nullptr;
            return o && o->GetComponent<zs::UiText>() ? o->GetComponent<zs::UiText>()->text : std::string("?");
        };
        struct Words {
            int language;
            const char *title, *day3, *coins, *oneKey, *card, *lastDay;
        };
        // The rows also test count forms. Russian needs three of them here: 1 ключ, 2 ключа and
        // 500 монет. The last day joins its two amounts with the language's own comma, as in
        // Japanese and Chinese.
        const Words words[] = {{0, "Daily Reward", "Day 3", "500 Coins", "1 Key", "Scratch card", "2000 Coins, 2 Keys"},
                               {1, "Ежедневная награда", "День 3", "500 монет", "1 ключ", "Скретч-карта", "2000 монет, 2 ключа"},
                               {3, "Tägliche Belohnung", "Tag 3", "500 Münzen", "1 Schlüssel", "Rubbellos", "2000 Münzen, 2 Schlüssel"},
                               {7, "デイリーボーナス", "3日目", "500 コイン", "1 カギ", "スクラッチカード", "2000 コイン、2 カギ"},
                               {9, "每日奖励", "第3天", "500 金币", "1 钥匙", "刮刮卡", "2000 金币，2 钥匙"}};
        for (const Words& w : words) {
            Modules::indexLanguage = w.language;
            calendar->SetActive(false);
            calendar->SetActive(true);
            EXPECT_EQ(text(nullptr, "Title"), w.title);
            EXPECT_EQ(text("Day3", "DayText"), w.day3);
            EXPECT_EQ(text("Day1", "Amount"), w.coins);
            EXPECT_EQ(text("Day2", "Amount"), w.oneKey);
            EXPECT_EQ(text("Day4", "Amount"), w.card);
            EXPECT_EQ(text("Day7", "Amount"), w.lastDay);
        }
        // Leaves a language other than English in use, so the wheel's texts at the end are checked
        // against entry 10 of the tables and English left in place would be noticed.
        Modules::indexLanguage = 10;
        calendar->SetActive(false);
        calendar->SetActive(true);
        zs::GameObject* menu = engine.FindRoot("CanvasMainGame");
        ASSERT_NE(menu, nullptr);
        zs::GameObject* spinButton = menu->FindDeep("ButtonMenuSpin");
        ASSERT_NE(spinButton, nullptr);
        EXPECT_FALSE(spinButton->activeSelf()) << "no wheel before the first results page";

        // As the results page's free spin does: the wheel unlocked, then back to the menu.
        GameDataHandler::Instance().GameData.mSpinWheelUnlocked = true;
        // A one-time request: ResetGame opens the wheel because of it and clears it, so a later
        // return to the menu does not open the wheel again.
        Modules::mOpenSpin = true;
        ASSERT_NE(PageMainGame::Instance, nullptr);
        // One call has to do both things checked below: show the spin button, now that the wheel
        // is unlocked, and open the wheel itself.
        PageMainGame::Instance->ResetGame();
        EXPECT_FALSE(Modules::mOpenSpin);
        EXPECT_TRUE(spinButton->activeSelf());
        ASSERT_NE(DailySpinHandler::Instance, nullptr);
        EXPECT_TRUE(DailySpinHandler::Instance->gameObject()->activeInHierarchy());
        EXPECT_TRUE(DailySpinHandler::Instance->mIsSpinAvailable) << "the first opening offers a spin";
        // In the language in use, as the calendar.
        const size_t lang = static_cast<size_t>(Modules::indexLanguage);
        EXPECT_EQ(DailySpinHandler::Instance->gameObject()->Find("Title")->GetComponent<zs::UiText>()->text,
                  AllLanguages::rewardSpinTitle[lang]);
        EXPECT_EQ(ui::TextOf(DailySpinHandler::Instance->gameObject()->Find("ButtonSpin"))->text, AllLanguages::rewardSpin[lang]);
    }
    Persistence::Reset();
    Modules::ResetToDefaults();
    std::filesystem::remove_all(dir);
}

// The free rewards and the beginner's gift in every language: no English text falls through
// on either page (a German loanword the same as the English aside), and the amounts take
// their language's count forms.
TEST(RewardScreens, FreeRewardsAndGiftPagesSpeakEveryLanguage) {
    // Named differently from the directory of the test above, since both tests may run in one
    // process and share its id.
    const std::string dir = std::filesystem::temp_directory_path() / ("zs_reward_words_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    Persistence::Reset();
    {
        GameOnClock g(dir);
        zs::Engine& engine = g.engine;
        std::string error;
        ASSERT_TRUE(g.game.Start(error)) << error;
        ASSERT_TRUE(g.OpenMainScene());
        zs::GameObject* rewards = engine.FindRoot("CanvasRewards");
        ASSERT_NE(rewards, nullptr);
        std::vector<zs::GameObject*> pages = {rewards->FindDeep("FreeStuffPage"), rewards->FindDeep("BeginnersPackPage")};
        // If the shop is missing, nothing is added and the size check below stops the test; a page
        // that is not found is added as null and caught by the loop after it.
        if (zs::GameObject* shop = engine.FindRoot("PageShopItems")) pages.push_back(shop->FindDeep("ButtonFreeStuffShop"));
        ASSERT_EQ(pages.size(), 3u);
        for (zs::GameObject* p : pages) ASSERT_NE(p, nullptr);
        // The shop's button shows its words when the shop opens: the shop open meanwhile.
        for (zs::GameObject* up = pages[2]->parent(); up; up = up->parent()) up->SetActive(true);
        // Every text of the pages, shown afresh in `language`, by the object's path.
        auto texts = [&](int language) {
            Modules::indexLanguage = language;
            // Keyed by path so that the same text can be compared across languages. Two siblings
            // with the same name and both with text would share a key, and the later one would
            // win.
            std::map<std::string, std::string> out;
            // The walk calls itself, so it needs a named std::function type; a plain auto lambda
            // could not refer to itself in its own body.
            std::function<void(zs::GameObject*, const std::string&)> walk = [&](zs::GameObject* g, const std::string& path) {
                if (auto* t = g->GetComponent<zs::UiText>()) out[path] = t->text;
                for (zs::GameObject* c : g->children()) walk(c, path + "/" + c->name);
            };
            for (zs::GameObject* p : pages) {
                // The page's earlier state is put back after reading, so one page does not stay
                // open over the others from call to call.
                const bool was = p->activeSelf();
                // The words are written when a page is shown, so a page already open has to be
                // closed first for the new language to take effect.
                p->SetActive(false);
                p->SetActive(true);
                walk(p, p->name);
                p->SetActive(was);
            }
            return out;
        };
        const auto hasLetters = [](const std::string& s) {
            // The cast matters: UTF-8 bytes above 127 may be negative as char, which isalpha does
            // not allow. In the default C locale only A to Z and a to z count, so numbers and
            // purely Cyrillic or Chinese texts have no letters here.
            return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        };
        const std::map<std::string, std::string> english = texts(0);
        EXPECT_EQ(english.at("FreeStuffPage/Box/Row0/What"), "2 Keys");
        EXPECT_EQ(english.at("BeginnersPackPage/Box/What"), "10000 Coins, 2 Keys, 2 Hoverboards");
        // Starts at 1 because language 0 is the English that the others are compared with.
        for (int language = 1; language < AllLanguages::kLanguageCount; ++language) {
            const std::map<std::string, std::string> shown = texts(language);
            // A fatal check, because at() below throws for a path that English does not have.
            ASSERT_EQ(shown.size(), english.size());
            for (const auto& [path, text] : shown) {
                // The exception is this exact text in German only; the same words left standing in
                // another language still fail.
                const bool loanword = language == 3 && text == "2 Hoverboards";
                if (hasLetters(text) && !loanword) {
                    // Only a text with Latin letters can be leftover English. A bare number is the
                    // same in every language and must not be reported.
                    EXPECT_NE(text, english.at(path)) << path << " in language " << language;
                }
                // Catches a missing translation, which the comparison above lets through because
                // an empty text has no letters. A text that is empty in English may stay empty.
                EXPECT_FALSE(text.empty() && !english.at(path).empty()) << path << " in language " << language;
            }
        }
        struct Words {
            int language;
            const char *title, *keys, *milestone;
        };
        // The amounts are the same in every row, 2 keys and 3 videos, so only the wording differs.
        // Chinese puts a measure word between number and noun for the videos but not for the keys,
        // so one pattern cannot serve both.
        for (const Words& w : {Words{1, "Подарки", "2 ключа", "3 видео"}, Words{3, "Gratis-Preise", "2 Schlüssel", "3 Videos"},
                               Words{6, "مكافآت مجانية", "2 مفاتيح", "3 فيديوهات"}, Words{9, "免费奖励", "2 钥匙", "3个视频"}}) {
            const std::map<std::string, std::string> shown = texts(w.language);
            EXPECT_EQ(shown.at("FreeStuffPage/Box/Title"), w.title);
            EXPECT_EQ(shown.at("FreeStuffPage/Box/Row0/What"), w.keys);
            EXPECT_EQ(shown.at("BeginnersPackPage/Box/Milestone1/What"), w.milestone);
        }
    }
    // Both tests share this static state, so it is cleared after the game has closed and before
    // its files are deleted.
    Persistence::Reset();
    Modules::ResetToDefaults();
    std::filesystem::remove_all(dir);
}
