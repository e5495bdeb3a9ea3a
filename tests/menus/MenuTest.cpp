// The menu panel: the free-coins reward, the 72-hour offer, the totals' "+n", and what
// the offer, free coins and free key pay.
#include "MenuFixture.h"

#include "core/pages/MenuRules.h"
#include "core/pages/OfferPages.h"
#include "persistence/DateTimeText.h"

// The pick is passed in rather than drawn at random, so both outcomes can be checked for the same
// count.
TEST(MenuRules, FreeCoinsRewardByWatchedCount) {
    struct Case {
        int watched, pick, reward;
    };
    // The count is of videos already watched. At 3, 6 and 9 the reward is 1000 whatever the pick;
    // at the other counts, 0 included, pick 0 gives 250 and pick 1 gives 500.
    const Case cases[] = {{0, 0, 250}, {0, 1, 500}, {1, 0, 250}, {2, 1, 500}, {3, 0, 1000}, {3, 1, 1000},
                          {4, 1, 500}, {6, 0, 1000}, {9, 1, 1000}};
    for (const Case& c : cases) EXPECT_EQ(menu::FreeCoinsReward(c.watched, c.pick), c.reward) << c.watched;
}

TEST(MenuRules, OfferTimerShowsTheHoursLeftAndHidesOnTheFourthDay) {
    constexpr int64_t h = 3600, d = 86400;
    struct Case {
        const char* what;
        int64_t elapsed;
        bool shown, atStart;
        bool show, restart;
        const char* timer;
    };
    // The timer shows one second less than what is left: 2 d 5 h 3 m is 190980 s, 259200 - 190980
    // = 68220 s or 18:57:00, shown as 18 : 56 : 59. Hours run to 71 and are not split into days.
    // From 3 days the offer hides, from 4 days it starts anew, and a negative elapsed time also
    // restarts it.
    const Case cases[] = {
        {"2 d 5 h 3 m", 2 * d + 5 * h + 3 * 60, true, false, true, false, "18 : 56 : 59"},
        {"just started", 0, true, false, true, false, "71 : 59 : 59"},
        {"3 d at start", 3 * d, true, true, false, false, ""},
        {"3 d on the menu", 3 * d + 10, true, false, false, false, ""},
        {"4 d at start", 4 * d, false, true, true, true, "71 : 59 : 59"},
        {"4 d on the menu", 4 * d + 5, false, false, true, true, "71 : 59 : 59"},
        {"hidden, 3 d 20 h", 3 * d + 20 * h, false, false, false, false, ""},
        {"start in the future", -50 * h, true, false, true, true, "71 : 59 : 59"},
        {"future at start", -10, true, true, true, true, "71 : 59 : 59"},
    };
    for (const Case& c : cases) {
        const menu::OfferStep s = menu::StepOffer(c.elapsed, c.shown, c.atStart);
        EXPECT_EQ(s.show, c.show) << c.what;
        EXPECT_EQ(s.restart, c.restart) << c.what;
        EXPECT_EQ(s.timer, c.timer) << c.what;
    }
    EXPECT_EQ(menu::GainText(3), "+3");
    EXPECT_EQ(menu::GainText(-2), "+-2");
}

TEST_F(MenuTest, OfferOnTheMenuFollowsItsSavedStart) {
    // Saved 2 d 5 h 3 m ago: the timer counts down; with "005" owned the button never shows.
    DateTime start = zs::datetime::FromUnix(kNoon - (2 * 86400 + 5 * 3600 + 3 * 60));
    // The same elapsed time as the first row of the table above, now taken through the saved text,
    // the clock and the page.
    Modules::SaveDateTimeText(Modules::MenuOfferTimer, start);
    page->SetupMenu();
    test::Frames(engine, 2);
    EXPECT_TRUE(Shown(page->menuOfferButton));
    EXPECT_EQ(page->menuOfferTimerText->text, "18 : 56 : 59");
    // The clock set back before the start: 72 hours anew, saved.
    clock.SetUnixTime(kNoon - 5 * 86400);
    // The start now lies 2 d 18 h 57 m ahead of the clock, so the elapsed time is negative and the
    // offer restarts.
    test::Frames(engine, 2);
    EXPECT_EQ(page->menuOfferTimerText->text, "71 : 59 : 59");
    DateTime saved;
    // Read back from the saved text rather than from the page, so a restart that changed only the
    // label would fail here.
    ASSERT_TRUE(Modules::LoadDateTimeText(Modules::MenuOfferTimer, saved));
    EXPECT_EQ(zs::datetime::ToUnix(saved), kNoon - 5 * 86400);
    Modules::listHeroUnlock.push_back("005");
    test::Frames(engine, 2);
    EXPECT_FALSE(Shown(page->menuOfferButton));
}

TEST_F(MenuTest, OfferIsBoughtOnlyThroughTheStore) {
    page->MenuOfferButtonClick();
    ASSERT_TRUE(Shown(page->menuOfferPopup));
    // The price comes from catalogue entry 18, so the popup and the store can't show different
    // amounts.
    EXPECT_EQ(page->menuOfferPopupCostText->text, catalogue.Find(18)->priceLabel);
    // Searches the list anew at each call, because the purchase changes it between the checks.
    auto owned = [] {
        for (const std::string& c : Modules::listHeroUnlock)
            if (c == "005") return true;
        return false;
    };
    page->MenuOfferPopupBuyClick();
    ASSERT_TRUE(Shown(pages.storeConfirm->gameObject()));
    EXPECT_FALSE(owned()); // nothing before the answer
    // A refusal grants nothing and leaves the popup open, so the same buy button can be pressed
    // again below.
    pages.storeConfirm->Answer(false);
    EXPECT_FALSE(owned());
    EXPECT_FALSE(Modules::Unicorn5Unlocked);
    EXPECT_TRUE(Shown(page->menuOfferPopup));
    page->MenuOfferPopupBuyClick();
    pages.storeConfirm->Answer(true);
    // The grant shows in three places: the hero list, the flag in memory and the saved text
    // "true".
    EXPECT_TRUE(owned());
    EXPECT_TRUE(Modules::Unicorn5Unlocked);
    EXPECT_EQ(engine.store().GetString(Modules::UnlockedUnicorn_5, ""), "true");
    EXPECT_FALSE(Shown(page->menuOfferPopup));
    EXPECT_FALSE(Shown(page->menuOfferButton));
    EXPECT_TRUE(Shown(page->containUIMenu));
}

TEST_F(MenuTest, FreeCoinsAndTheFreeKeyPayOncePerVideo) {
    // Starting from zero makes the total equal to the sum of the payments.
    Modules::totalCoin = 0;
    page->ButtonFreeCoinsClick();
    // With nothing watched yet the reward is 250 or 500 by chance, so the test reads the amount
    // the popup promised and expects exactly that to be paid.
    const int shown = std::stoi(page->mFreeCoinsPopupRewardText->text);
    EXPECT_TRUE(shown == 250 || shown == 500) << shown;
    page->FreeCoinsPopupWatchClick(); // the no-ad channel grants at once, through the placement
    page->FreeCoinsSuccess();         // a second report of the same video
    EXPECT_EQ(Modules::totalCoin, shown);
    EXPECT_EQ(Modules::MenuFreeCoinsWatchedCount(), 1);
    EXPECT_EQ(page->freeCoinsPaid, 1);
    // The fourth video pays 1000.
    Modules::SetMenuFreeCoinsWatchedCount(3);
    page->ButtonFreeCoinsClick();
    EXPECT_EQ(page->mFreeCoinsPopupRewardText->text, "1000");
    page->FreeCoinsPopupWatchClick();
    // The first payment plus 1000, for example 250 + 1000 = 1250; a second payment for either
    // video would break the sum.
    EXPECT_EQ(Modules::totalCoin, shown + 1000);

    Modules::totalKey = 0;
    page->ButtonFreeKeyVideoClick();
    page->ButtonFreeKeyVideoSuccess(); // the placement route reporting the same video
    // One more report of the same video, this time from the plugin's own finish call; the key
    // total must still be 1.
    plugin.MainThreadOnRewardedFinished();
    EXPECT_EQ(Modules::totalKey, 1);
}

TEST_F(MenuTest, TotalsShowTheirGainOnlyOnTheMenu) {
    test::Run(engine, 2.5); // the first check shows the whole totals as gains
    // Kept as the base, since the totals come from the defaults and the test depends only on the
    // change.
    const int shownBoards = Modules::totalSkis;
    EXPECT_EQ(page->oldValueSkis, shownBoards);
    // One total rises and the other falls, so the check has to follow losses as well as gains.
    Modules::totalSkis += 3;
    Modules::totalKey -= 1;
    Modules::statusGame = StatusGame::play;
    // Long enough for a check to fall due, so the unchanged old value shows that the game's state
    // held it back and not the time.
    test::Run(engine, 2.1);
    EXPECT_EQ(page->oldValueSkis, shownBoards); // not during a run
    Modules::statusGame = StatusGame::menu;
    test::Run(engine, 2.1);
    // The gain made during the run is not lost: the first check back on the menu takes in all 3 at
    // once.
    EXPECT_EQ(page->oldValueSkis, shownBoards + 3);
    EXPECT_EQ(page->oldValueKeys, Modules::totalKey);
    EXPECT_EQ(page->textTotalSkis->text, std::to_string(Modules::totalSkis));
}

TEST_F(MenuTest, EachShownButtonOpensItsPanelAndBackClosesIt) {
    struct Case {
        const char* button;
        zs::GameObject* panel;
    };
    // Each pair is a button's object name and the panel it must open; the rows share one scene, so
    // each must leave the menu as it found it.
    const Case cases[] = {{"ButtonSetting", page->mesSetting->gameObject()},
                          {"ButtonAchievement", page->containAchievements},
                          {"ButtonProfile", page->containProfileItem},
                          {"ButtonFreeCoins", page->mFreeCoinsPopup},
                          {"MenuOfferButton", page->menuOfferPopup},
                          {"ButtonOnline", page->findOpponentsBox},
                          {"ButtonWobblroz", page->containWobblroz},
                          {"ButtonShareFacebook", page->shareFBBox}};
    for (const Case& c : cases) {
        zs::GameObject* b = scene.canvas->FindDeep(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        b->GetComponent<zs::UiButton>()->Click();
        EXPECT_TRUE(Shown(c.panel)) << c.button;
        // True means that an entry was waiting, so the panel registered itself for the back key
        // when it opened.
        EXPECT_TRUE(StackManager::Get().Back()) << c.button;
        test::Run(engine, 0.3); // closing animations
        EXPECT_FALSE(Shown(c.panel)) << c.button;
        EXPECT_TRUE(Shown(page->containUIMenu)) << c.button;
        // An entry left behind would take the next back press and close nothing.
        EXPECT_TRUE(StackManager::Get().pages.empty()) << c.button;
    }
    // Pages not in the game have no button.
    for (const char* hidden : {"ButtonBeginnerPack", "MoreGames"})
        EXPECT_EQ(scene.canvas->FindDeep(hidden), nullptr) << hidden;
}

// Each menu show makes a video ready; a second after the menu first starts the
// subscription plans are readied, once a process however often the menu starts again.
TEST_F(MenuTest, MenuPreloadsAVideoAndReadiesTheSubscriptionOncePerProcess) {
    // Counts the requests instead of passing them on, so no video is made ready and only the
    // number of calls matters.
    struct CountingPlugin : PluginManager {
        int preloads = 0;
        void RequestRewardedVideoAd() override { ++preloads; }
    } counting;
    counting.SetCatalogue(&catalogue);
    PluginManager::SetInstance(&counting);
    BuildOfferPages(engine);
    SubscriptionHandler* sub = SubscriptionHandler::Find();
    ASSERT_NE(sub, nullptr);
    // A static flag that an earlier test in the same process may have set; cleared so that this
    // start counts as the first.
    PageMainGame::subscriptionAsked = false;
    // -1 marks the plans as not readied; readying them selects one, which makes the index 0 or
    // more.
    sub->SelectedIndex = -1;
    page->Start(); // the menu starts
    EXPECT_EQ(counting.preloads, 1);
    // The delay is bracketed: 0.8 s is too early, and 0.8 + 0.4 = 1.2 s is past the second.
    test::Run(engine, 0.8);
    EXPECT_EQ(sub->SelectedIndex, -1) << "not before a second";
    test::Run(engine, 0.4);
    EXPECT_GE(sub->SelectedIndex, 0);
    EXPECT_FALSE(sub->SubscriptionPage->activeSelf()) << "the page itself stays closed";
    // Put back to -1 so that a second readying would show.
    sub->SelectedIndex = -1;
    page->ResetGame(); // back to the menu, and a menu that starts again
    page->Start();
    test::Run(engine, 1.5);
    EXPECT_EQ(sub->SelectedIndex, -1);
    // One request from the first start, then one from the reset and one from the second start.
    EXPECT_EQ(counting.preloads, 3);
    PluginManager::SetInstance(&plugin);
}

// The icon buttons' labels follow the language, on a change and when the menu shows again.
TEST_F(MenuTest, IconLabelsSpeakThePlayersLanguage) {
    zs::GameObject* menu = engine.FindRoot("CanvasMainGame")->FindDeep("ContainUIMenu");
    ASSERT_NE(menu, nullptr);
    // Looks the text up at each call, below the named button's own "Label" child, since the
    // buttons share that child name.
    const auto label = [&](const char* button) { return menu->FindDeep(button)->Find("Label")->GetComponent<zs::UiText>()->text; };
    struct Case {
        int language;
        const char *settings, *signIn;
    };
    for (const Case& c : {Case{0, "Settings", "Sign in"}, Case{3, "Optionen", "Anmelden"}, Case{7, "設定", "ログイン"}}) {
        Modules::indexLanguage = c.language;
        // Hiding and showing the menu is what makes the labels take up the new language here; the
        // index alone was set directly.
        menu->SetActive(false);
        menu->SetActive(true);
        EXPECT_EQ(label("ButtonSetting"), c.settings);
        EXPECT_EQ(label("FacebookBtn"), c.signIn);
    }
}
