// The compiled text table: every key in order with a text for every language, the texts
// the game depends on, and the language lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "localization/AllLanguages.h"

namespace {
// Pins the compiled text table against lists written out by hand: key order and counts, selected
// texts, the game title inside longer texts, and the flags and fonts of each language. The tests
// only read static data, so they need no set-up and can run in any order. Languages are addressed
// by position throughout, from 0 for English to 10 for Vietnamese. This list is the expected key
// order; a new key has to be entered here at the same position as in the table, and the counts
// below raised with it.
const std::vector<std::string> kKeyOrder = {
    "menuWaitMoment", "menuTapToPlay", "menuGetFree", "menuOn", "menuOff", "menuLow", "menuMedium", "menuHigh",
    "menuFriend", "menuCountry", "menuApply", "menuCancel", "menuUpVideo", "menuMissions", "menuChallenge",
    "menuTitleMissions", "menuTitleChallenge", "menuNoMissions", "menuNoChallenge", "menuNoteMissions",
    "menuNoteChallenge", "menuTopRun", "menuHero", "menuShop", "menuOnline", "menuPlay", "menuGetHoverboard",
    "menuGetKeys", "menuShare", "menuButtonShare", "menuNoteShare", "menuInvite", "menuButtonInvite",
    "menuNoteInvite", "menuFindOpponents", "menuRate", "menuButtonRate", "menuNoteRate", "menuNoteHoverboard",
    "menuNoteKeys", "menuPleaseWait", "menuClickView", "menuSetting", "menuLanguage", "menuBGMusic",
    "menuActionSound", "menuLevelEffect", "menuSkyEffect", "menuSensitivity", "menuSpeedJump", "menuCompititor",
    "menuCurvedWorld", "menuTextSize", "menuPrivacyPolicy", "menuQuitGame", "menuInforDetail", "menuInforStart", "menuInforEnd",
    "menuMessageInvite", "menuTitleInvite", "playBonus", "playRoad", "playWinTop", "playLoseTop", "playWinDown",
    "playLoseDown", "playYouWin", "playYouLose", "playCoins", "playWinXTimes", "playBonusTitle", "playBonusButton",
    "playBonusContent", "playHighScore", "playSwipeLeft", "playSwipeRight", "playSwipeUp", "playSwipeDown",
    "playUseHoverboard", "playUseHoverbike", "playBeginMove", "playSaveMe", "playSetting", "playGoHome",
    "playStartIn", "playKeyNeed", "heroCharacters", "heroHoverboard", "heroNotEnough", "heroSelected",
    "heroUnlocked", "heroInfoHero", "heroInfoHoverboard", "topScore", "topNoName", "topDoubleCoin", "topLoading",
    "topTopFriend", "topTopCountry", "topTopWorld", "topTopMultiplayer", "topLoginFacebook", "topNoteGetStart",
    "topNoteGetEnd", "shopButtonBuy", "shopBuyItem", "shopUpgrades", "shopBuyCoin", "shopBuyKey", "shopSingleUse",
    "shopTotal", "shopUseRight", "shopNotEnough", "shopMaxLevel", "shopMaxNumber", "shopPackage",
    "shopStartPurchase", "shopEndCoinPurchase", "shopEndKeysPurchase", "shopHoverboard", "shopChestBox",
    "shopHeadStart", "shopScoreBooster", "shopJetpack", "shopSneaker", "shopCoinMagnet", "shop2xMultiplier",
    "shopHoverbike", "shopDetailUpgrades", "shopDetailHoverboard", "shopDetailChestbox", "shopDetailHeadstart",
    "shopDetailScoreBooster", "otherNewHighScore", "otherTapContinue", "otherTapOpen", "otherNameItemBonus",
    "otherInfoItemBonus", "notifiTitle", "notifiContent", "launcherName", "launcherComment",
    "rewardDailyTitle", "rewardDay", "rewardScratchCard", "rewardBigPrize", "rewardClaim", "rewardDoubleVideo",
    "rewardToday", "rewardCollect", "menuIconLabel", "rewardSpinTitle", "rewardSpin", "rewardSpinReady",
    "rewardSpinVideo", "rewardSpinNext", "rewardYouWon", "menuColourSafe", "menuPausePad", "menuControls",
    "menuPressKey", "menuKeyTaken", "menuMoveBack", "menuSaved", "rewardItemCount", "rewardVideos",
    "rewardFreeTitle", "rewardPerVideo", "rewardWatch", "rewardTotal", "rewardGiftTitle", "rewardWatchVideo",
    "rewardMilestones", "rewardClaimed", "rewardAdded", "rewardAddedDaily", "rewardList",
    "pageAchievements", "pageNoAchievements", "pageHome", "pageProfileBody", "pageFriendsTitle", "pageMoreGames",
    "pageGotIt", "pageOpponentsTitle", "pageOpponentsNote", "pageOK", "pageFreeCoins", "pageFreeCoinsNote",
    "pageSpecialOffer", "pageOfferNote", "pageShareNote", "pageGiftTitle", "pageGiftNote", "exitTitle", "exitNote",
    "exitInstall", "exitExit", "cardHint", "cardCover", "menuReady", "rewardTreasureCount", "missionGoal", "missionOneRun",
    "storeTestTitle", "storeTestNote", "storeNotCharged", "storeBuy", "adSkip", "adClose", "offerSurprise",
    "offerSurpriseNote", "offerStore", "offerNotEnoughKeys", "heroSelect"};

// Position of Chinese in each per-language array, matching "CN" in the list of short codes.
constexpr int CN = 9;
} // namespace

// Walks the table beside kKeyOrder, so a key that is moved, renamed or dropped is reported with
// its position. For each key it then visits each item in each of the 11 languages, which catches a
// text left blank in just one of them.
TEST(TextTable, HasEveryKeyInTableOrderWithATextPerLanguage) {
    // These three are ASSERTs because the loops below index by them: with lists of unequal length,
    // kKeyOrder[k] could read past its end.
    ASSERT_EQ(AllLanguages::kLanguageCount, 11);
    ASSERT_EQ(AllLanguages::keys.size(), 215u);
    ASSERT_EQ(kKeyOrder.size(), 215u);
    // Counts the keys that hold a single text instead of a list.
    int plain = 0;
    for (size_t k = 0; k < AllLanguages::keys.size(); ++k) {
        const TextKeyInfo& key = AllLanguages::keys[k];
        EXPECT_EQ(key.name, kKeyOrder[k]) << "position " << k;
        // An item count of 0 marks a plain key, not an empty one. Its single text still sits at
        // texts[0], so the next line turns 0 into 1; without that the inner loops would skip plain
        // keys altogether.
        if (key.items == 0) ++plain;
        const int items = key.items == 0 ? 1 : key.items;
        for (int item = 0; item < items; ++item)
            for (int lang = 0; lang < 11; ++lang) {
                const std::string& text = key.texts[item][static_cast<size_t>(lang)];
                // The Chinese shopTotal is the one text that is blank on purpose. Comparing
                // empty() with this flag works both ways: a blank text elsewhere fails, and so
                // does a Chinese shopTotal that gains a text.
                const bool mayBeEmpty = key.name == "shopTotal" && lang == CN;
                EXPECT_EQ(text.empty(), mayBeEmpty) << key.name << " item " << item << " language " << lang;
            }
    }
    // 206 plain keys out of 215 leave nine that hold lists. Turning a plain key into a list lowers
    // this number while the total stays the same.
    EXPECT_EQ(plain, 206);
    // List lengths are pinned by hand because the loop above takes each length from the table
    // itself and so would accept a list that had lost an item.
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
    EXPECT_EQ(AllLanguages::shopPackage.size(), 3u);
    EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::rewardItemCount.size(), 5u);
    EXPECT_EQ(AllLanguages::rewardTreasureCount.size(), 4u);
    EXPECT_EQ(AllLanguages::missionGoal.size(), 18u);
    EXPECT_EQ(AllLanguages::shopTotal[CN], "");
}

// The missions and challenge boxes tell "cancel" from "apply" by the button's text in any
// language, so no apply text may be any cancel text.
TEST(TextTable, ApplyAndCancelShareNoText) {
    // A set of all cancel texts lets each apply text be checked against every language, not just
    // its own. Repeats do no harm: Spanish and Portuguese both say "Cancelar", which becomes one
    // entry.
    const std::set<std::string> cancel(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end());
    for (const std::string& apply : AllLanguages::menuApply) EXPECT_FALSE(cancel.count(apply)) << apply;
}

// Compares seven keys in full, in language order: English, Russian, French, German, Spanish,
// Portuguese, Arabic, Japanese, Korean, Chinese, Vietnamese. Two translations that swap places
// therefore fail even though no text is missing. Rewording one of these keys in the text sources
// means changing it here too.
TEST(TextTable, KeepsTheGameOwnTexts) {
    const AllLanguages::Texts apply = {"Apply", "Применить", "Appliquer", "Annehmen", "Aplicar", "Aceitar",
                                       "تطبيق", "挑戦する", "도전하기", "接受", "Xác nhận"};
    const AllLanguages::Texts cancel = {"Cancel", "Отмена", "Annuler", "Abbrechen", "Cancelar", "Cancelar",
                                        "إلغاء", "やめる", "취소", "取消", "Hủy bỏ"};
    const AllLanguages::Texts tap = {"Tap to play", "Побежали!", "Touchez pour jouer", "Tippen zum Spielen",
                                     "Toca para jugar", "Toque para jogar", "انقر للعب", "タップしてスタート",
                                     "탭해서 시작", "点击开始", "Chạm để chơi"};
    const AllLanguages::Texts wait = {"Wait a moment...", "Подожди минутку...", "Attendez un moment...",
                                      "Moment mal...", "Espera un momento...", "Espere um momento...",
                                      "انتظر لحظة...", "ちょっと 待って...", "잠시 기다립니다...", "稍等片刻...",
                                      "Chờ giây lát..."};
    const AllLanguages::Texts language = {"LANGUAGE", "ЯЗЫК", "LANGUE", "SPRACHE", "IDIOMA", "LÍNGUA",
                                          "اللغة", "言語", "언어", "语言", "NGÔN NGỮ"};
    const AllLanguages::Texts high = {"HIGH SCORE", "РЕКОРД", "SCORE ÉLEVÉ", "HIGH SCORE",
                                      "ALTA PUNTUACIÓN", "ALTA PONTUAÇÃO", "أعلى الدرجات", "ハイスコア",
                                      "최고 점수", "最高分", "ĐIỂM KỶ LỤC"};
    const AllLanguages::Texts noName = {"No name", "Без имени", "Aucun nom", "Kein name", "Sin nombre",
                                        "Nenhum nome", "لا يوجد اسم", "名前なし", "이름 없음", "没有名字", "Vô danh"};
    EXPECT_EQ(AllLanguages::menuApply, apply);
    EXPECT_EQ(AllLanguages::menuCancel, cancel);
    EXPECT_EQ(AllLanguages::menuTapToPlay, tap);
    EXPECT_EQ(AllLanguages::menuWaitMoment, wait);
    EXPECT_EQ(AllLanguages::menuLanguage, language);
    EXPECT_EQ(AllLanguages::playHighScore, high);
    EXPECT_EQ(AllLanguages::topNoName, noName);

    // The challenge texts are pinned in English and Chinese only; for the other nine languages the
    // table test above checks just that they aren't blank.
    EXPECT_EQ(AllLanguages::menuChallenge[0], "CHALLENGE");
    EXPECT_EQ(AllLanguages::menuChallenge[CN], "挑战");
    EXPECT_EQ(AllLanguages::menuTitleChallenge[0], "Collect letters");
    EXPECT_EQ(AllLanguages::menuTitleChallenge[CN], "收集字母");
    EXPECT_EQ(AllLanguages::menuNoChallenge[0], "No challenge");
    EXPECT_EQ(AllLanguages::menuNoChallenge[CN], "没有挑战");
    EXPECT_EQ(AllLanguages::menuNoteChallenge[0],
              "Letters appear on the road as you run. Pick them up: collect every letter of the word above to win "
              "a random gift.");
    EXPECT_EQ(AllLanguages::menuNoteChallenge[CN],
              "跑步时，你会在路上看到字母。把它们捡起来，集齐上方单词的全部字母，就能获得一份随机礼物。");
}

// The notification title must be the game's name and nothing else, whereas the two info texts only
// have to contain it somewhere, since each language places it differently in the sentence.
// Renaming the game means changing the literal below; the loop compares with gameName and follows
// by itself.
TEST(TextTable, EmbedsTheGameTitle) {
    EXPECT_EQ(AllLanguages::gameName, "Zanthor Squad Run");
    for (int lang = 0; lang < 11; ++lang) {
        const size_t i = static_cast<size_t>(lang);
        EXPECT_EQ(AllLanguages::notifiTitle[i], AllLanguages::gameName);
        EXPECT_NE(AllLanguages::menuInforDetail[i].find(AllLanguages::gameName), std::string::npos) << lang;
        EXPECT_NE(AllLanguages::menuInforEnd[i].find(AllLanguages::gameName), std::string::npos) << lang;
        // The colour markup of the bonus text survives in every language.
        EXPECT_NE(AllLanguages::playBonusContent[i].find("<color=#FFD700>5000</color>"), std::string::npos) << lang;
    }
}

// The order of these two lists gives the language numbers their meaning: a saved code such as "KR"
// stands for index 8 because of its place here. Names are written in their own language, and the
// short codes are the game's own, such as "SA" for Arabic and "JP" for Japanese.
TEST(TextTable, ListsTheLanguagesWithFlagsAndFonts) {
    const AllLanguages::Texts names = {"English", "Русский", "Français", "Deutsch", "Español", "Português",
                                       "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
    const AllLanguages::Texts shorts = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listLangShort, shorts);
    for (int lang = 0; lang < 11; ++lang) {
        const size_t i = static_cast<size_t>(lang);
        EXPECT_TRUE(AllLanguages::listSupport[i]);
        EXPECT_FALSE(AllLanguages::listIconLang[i].shapes.empty());
        // Goes from index to icon name and back to the flag. The addresses are compared, so the
        // lookup has to return the list's own element for that language; an equal copy or another
        // language's flag fails.
        EXPECT_EQ(Localization::FlagForIconName(Localization::FlagIconName(lang)), &AllLanguages::listIconLang[i]);
        // Each language names two fonts, A and B, and both must be known to the font lookup, which
        // gives null for a name it can't find.
        EXPECT_NE(Localization::FindFontFace(AllLanguages::listFontLangA[i]), nullptr) << lang;
        EXPECT_NE(Localization::FindFontFace(AllLanguages::listFontLangB[i]), nullptr) << lang;
    }
    // Samples one font from each list: Japanese (7) in list A needs the CJK package, and Arabic
    // (6) in list B the core one.
    EXPECT_EQ(Localization::FindFontFace(AllLanguages::listFontLangA[7])->debianPackage, "fonts-noto-cjk");
    EXPECT_EQ(Localization::FindFontFace(AllLanguages::listFontLangB[6])->debianPackage, "fonts-noto-core");
    // An icon name that isn't a flag gives null instead of some default flag.
    EXPECT_EQ(Localization::FlagForIconName("coin"), nullptr);
}

// Arabic lines are drawn right to left, so an ellipsis belongs at a text's logical end; one
// stored first (a trick for left-to-right drawing) would show at the reader's start.
TEST(TextTable, ArabicEllipsesEndTheirText) {
    // Index 6 is Arabic. Calling rfind with position 0 can match only at the very start, so npos
    // means the text doesn't begin with the dots; dots at the end, as in menuWaitMoment, pass.
    for (const AllLanguages::Texts* t : {&AllLanguages::menuWaitMoment, &AllLanguages::menuPleaseWait,
                                         &AllLanguages::menuFindOpponents})
        EXPECT_EQ((*t)[6].rfind("...", 0), std::string::npos) << (*t)[6];
}
