/*
 * Checks what the player sees and receives once a run is over: the count-up label, the high score
 * page, the result page with its offers, and the floating points. Most tests fill Modules, set the
 * state to over and call HandleGameOver, which banks the run and opens a page; the ranking path
 * opens the results by hand instead. Rewards arrive through callbacks held by the fake ad facade,
 * so a test decides when a video ends and can report the same success twice. The last test
 * measures the button layout of five screens.
 */
#include <cmath>

#include "PagesFixture.h"
#include "core/pages/EffectUpScore.h"

namespace {
// Passes a null object on as null. Callers read the button straight away, so they need an object
// that has one.
zs::UiButton* ButtonOf(zs::GameObject* o) { return o ? o->GetComponent<zs::UiButton>() : nullptr; }
} // namespace

// For 100 the label gains 10 a step, reaches 100 on the tenth, overshoots to 110 on the eleventh
// and is set to the exact value on the twelfth. The font grows from 30 to 35 by the fifth step and
// is back at 30 by the last.
TEST_F(PagesTest, CountUpTakesTwelveStepsAndASecondStartBeginsAtZero) {
    zs::GameObject* label = ui::Text(canvas, "Score", "0", {0, 0}, {200, 50}, 30);
    auto* fx = label->AddComponent<EffectUpScore>();
    auto* text = label->GetComponent<zs::UiText>();
    fx->StartEffect(100);
    std::vector<std::string> shown;
    std::vector<float> sizes;
    for (int i = 0; i < 12; ++i) {
        // Called directly instead of through engine frames, so the number of steps is exact.
        fx->FixedUpdate(0.02f);
        shown.push_back(text->text);
        sizes.push_back(text->fontSize);
    }
    const std::vector<std::string> want{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "100"};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(sizes[4], 35.0f);  // the peak after the grow phase
    EXPECT_EQ(sizes[11], 30.0f); // back to its own size
    EXPECT_EQ(text->color, zs::Color::White());
    EXPECT_FALSE(fx->mesEffect);

    fx->StartEffect(50);
    fx->FixedUpdate(0.02f);
    fx->FixedUpdate(0.02f);
    fx->FixedUpdate(0.02f);
    // Three steps into the count to 50 the label is enlarged and part-way. The restart must drop
    // both: the next step shows 200 / 10 = 20, and the font still ends at 30, so the enlarged size
    // was not taken as the label's own.
    fx->StartEffect(200); // restart mid-way
    fx->FixedUpdate(0.02f);
    EXPECT_EQ(text->text, "20");
    for (int i = 0; i < 11; ++i) fx->FixedUpdate(0.02f);
    EXPECT_EQ(text->text, "200");
    EXPECT_EQ(text->fontSize, 30.0f);
}

TEST_F(PagesTest, ARunWithoutCoinsShowsDoubleCoinsDisabled) {
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 40;
    Modules::coinPlayer = 0;
    Modules::HandleGameOver();
    auto* page = results();
    ASSERT_TRUE(Shown(Modules::containAchievement));
    EXPECT_TRUE(Shown(page->doubleCoin));
    EXPECT_FALSE(ButtonOf(page->doubleCoin)->interactable);
    EXPECT_FALSE(Shown(page->mFreeCoin));
    EXPECT_FALSE(page->blinking());
    // The direct call goes round the disabled button, so the method itself has to refuse when
    // there are no coins; no video may be requested.
    page->DoubleCoins();
    EXPECT_TRUE(sdk.placements.empty());
}

// HandleGameOver banks the 37 coins first, and the video adds the same amount again, which makes
// 74 in both the bank and the run's own count.
TEST_F(PagesTest, DoublingThirtySevenCoinsCountsUpToSeventyFour) {
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 40;
    Modules::coinPlayer = 37;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 37);
    auto* page = results();
    EXPECT_EQ(TextOf(page->doubleCoinText), "37");
    EXPECT_TRUE(page->blinking());
    page->DoubleCoins();
    ASSERT_EQ(sdk.placements.back(), "DoubleReward");
    EXPECT_EQ(Modules::totalCoin, 37); // nothing before the video is watched
    sdk.FinishVideo();
    // One video can report success by two routes. The second must change nothing, or the bank
    // would hold 111 and the mark would be sent twice.
    page->DoubleCoinsSuccess(); // the placement dispatch of the same video
    EXPECT_EQ(Modules::totalCoin, 74);
    EXPECT_EQ(Modules::coinPlayer, 74);
    EXPECT_FALSE(ButtonOf(page->doubleCoin)->interactable);
    EXPECT_FALSE(page->blinking());
    // The bank changes at once, but the label counts up and needs some time to arrive at 74.
    Run(0.5);
    EXPECT_EQ(TextOf(page->textHighCoin), "74");
    EXPECT_EQ(plugin.Count("ResultPage_DoubleReward_Success"), 1);
}

// Without a finished run the page shows the stored best and total, and the free coins button takes
// the place of double coins. Opening it this way must not count as a play, so userPlayCount stays
// 4 and FirstPlay stays set.
TEST_F(PagesTest, ResultsFromTheRankingButtonShowBestAndTotalWithFreeCoins) {
    Modules::statusGame = StatusGame::menu;
    Modules::totalScore = 1234;
    Modules::totalCoin = 555;
    Modules::topRunClicked = true;
    auto& record = GameDataHandler::Instance().GameData;
    record.userPlayCount = 4;
    Modules::containAchievement->SetActive(true);
    // HandleGameOver is not part of this path, so the page is activated and started by hand.
    results()->CallStart();
    Run(0.5);
    auto* page = results();
    EXPECT_EQ(TextOf(page->textHighScore), "1234");
    EXPECT_EQ(TextOf(page->textHighCoin), "555");
    EXPECT_EQ(TextOf(page->fbScore), "1234");
    EXPECT_FALSE(Shown(page->doubleCoin));
    EXPECT_TRUE(Shown(page->mFreeCoin));
    EXPECT_EQ(record.userPlayCount, 4);
    // The page uses the flag up, so a later opening is not mistaken for one from the ranking
    // button.
    EXPECT_FALSE(Modules::topRunClicked);
    EXPECT_TRUE(record.FirstPlay); // only a finished run clears it
    for (zs::GameObject* loading : page->loadingPanels) EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(TextOf(page->textLoadings[0]), Tr(AllLanguages::topLoading));

    page->FreeCoins();
    ASSERT_EQ(sdk.placements.back(), "ResultsFreeCoins");
    sdk.FinishVideo();
    // Repeats the success of the same video; 555 + 200 = 755 shows that the reward is given once.
    page->FreeCoinSuccess();
    EXPECT_EQ(Modules::totalCoin, 755);
}

// The counterpart of the ranking case: a finished run raises the play count to 1 and clears
// FirstPlay, both of which stay untouched when the results are merely looked at.
TEST_F(PagesTest, AFinishedRunCountsAPlayBeforeTheStartClearsFirstPlay) {
    auto& record = GameDataHandler::Instance().GameData;
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 40;
    Modules::coinPlayer = 2;
    Modules::HandleGameOver();
    EXPECT_EQ(record.userPlayCount, 1);
    EXPECT_FALSE(record.FirstPlay);
    EXPECT_FALSE(Modules::showScorePlay);
    EXPECT_EQ(Modules::achievementPageOpenedCount, 1);
}

TEST_F(PagesTest, NewBestShowsTheHighScorePageThenTheResultsByItself) {
    Modules::statusGame = StatusGame::over;
    Modules::totalScore = 100;
    Modules::scorePlayer = 900;
    Modules::HandleGameOver();
    ASSERT_TRUE(Shown(Modules::containHighScore));
    auto* high = PageHighScore::Find();
    ASSERT_NE(high->myHero, nullptr);
    const zs::Vec3 start = high->myHero->localPosition;
    Run(0.5);
    EXPECT_EQ(TextOf(high->textHighScore), "900");
    // Compares distances to the target point, not positions, so the test holds whatever the exact
    // path or speed of the hero's entrance.
    EXPECT_LT(glm::length(high->myHero->localPosition - high->pointShowHero), glm::length(start - high->pointShowHero));
    EXPECT_FALSE(Shown(Modules::containAchievement));
    Run(2.6);
    EXPECT_FALSE(Shown(Modules::containHighScore));
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_EQ(TextOf(results()->fbScore), "900");
}

TEST_F(PagesTest, FirstResultsShowTheSpinWheelPopUpThenTheOffersOnLaterVisits) {
    zs::GameObject* offers = engine.CreateObject("ResultsOffers");
    offers->SetActive(false);
    Modules::resultsPageOfferPopups = offers;
    auto* page = results();
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    // The pop-up is due about one second after the page opens: not yet at 0.9 s, there at 1.1 s.
    Run(0.9);
    EXPECT_FALSE(Shown(page->mSpinWheelUnlockedPopUp));
    Run(0.2);
    EXPECT_TRUE(Shown(page->mSpinWheelUnlockedPopUp));
    EXPECT_FALSE(offers->activeSelf());
    page->ButtonFreeSpinUnlockedPopUp();
    EXPECT_TRUE(Modules::mOpenSpin);
    EXPECT_FALSE(Shown(Modules::containAchievement));

    // Forgets the banked run, so the next HandleGameOver counts as the end of a new one. On this
    // second visit the offers take the pop-up's place.
    Modules::ResetGame();
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    Run(1.1);
    EXPECT_FALSE(Shown(page->mSpinWheelUnlockedPopUp));
    EXPECT_TRUE(offers->activeSelf());
}

TEST_F(PagesTest, ResultButtonsSendTheirMarks) {
    Modules::HandleGameOver();
    auto* page = results();
    // Member pointers let one loop click ten different buttons. The count of exactly one also
    // shows that no earlier click in the table has sent the same mark.
    const struct { void (PageAchievement::*click)(); const char* mark; } cases[] = {
        {&PageAchievement::ButtonMoreGamesClick, "ResultPage_More_Games_Button"},
        {&PageAchievement::ShareClick, "ResultPage_Facebook_Share_Button"},
        {&PageAchievement::RateCloseClick, "RatePopup_Close_Button"},
        {&PageAchievement::ShareCloseClick, "SharePopup_Close_Button"},
        {&PageAchievement::Get250CoinsPopupClose, "Get250CoinsPopup_Close_Button"},
        {&PageAchievement::WatchVideoToGet250Coins, "Get250CoinsPopup_Watch_Button"},
        {&PageAchievement::ButtonShopClick, "ResultPage_Store_Page"},
        {&PageAchievement::ButtonUnicornClick, "ResultPage_Upgrade_Button"},
        {&PageAchievement::ButtonPlayClick, "ResultPage_Play_Button"},
        {&PageAchievement::ButtonGoHomeClick, "ResultPage_Home_Button"},
    };
    for (auto c : cases) {
        (page->*c.click)();
        EXPECT_EQ(plugin.Count(c.mark), 1) << c.mark;
    }
    EXPECT_EQ(Modules::shopPagePlacement, ShopPagePlacement::Results);
    // Read after all ten clicks, so only one of them may have counted as opening the shop.
    EXPECT_EQ(Modules::shopPageOpenedCount, 1);
    EXPECT_TRUE(Modules::autoTapPlay);
}

// The colour switches every 0.5 s: once by 0.55 s, and a second time by 1.05 s, which brings the
// first colour back. The extra 0.05 s keeps the checks off the moment of switching.
TEST_F(PagesTest, DoubleCoinsBlinksEveryHalfSecondUntilThePageCloses) {
    Modules::statusGame = StatusGame::over;
    Modules::coinPlayer = 5;
    Modules::HandleGameOver();
    auto* page = results();
    auto* img = page->doubleCoin->GetComponent<zs::UiImage>();
    const zs::Color first = img->color;
    Run(0.55);
    EXPECT_NE(img->color, first);
    Run(0.5);
    EXPECT_EQ(img->color, first);
    page->ButtonGoHomeClick();
    EXPECT_FALSE(page->blinking());
}

TEST_F(PagesTest, FloatingPointsShowPlusNAndGoAway) {
    zs::GameObject* tpl = ui::Rect(canvas, "EffectAddPoint", {0, 0}, {100, 40});
    ui::Text(tpl, "TextXPoint", "", {0, 0}, {100, 40}, 24);
    // The template stays hidden; the copies made from it are what appears.
    tpl->SetActive(false);
    Modules::panelEffectAddPoint = tpl;
    zs::GameObject* holder = ui::Rect(canvas, "Holder", {0, 0}, {10, 10});
    Modules::ShowPanelEffectAddPoint(3, zs::Vec3(5, 6, 0), holder, 1.0f);
    ASSERT_EQ(holder->childCount(), 1);
    zs::GameObject* copy = holder->GetChild(0);
    EXPECT_EQ(copy->localPosition, zs::Vec3(5, 6, 0));
    EXPECT_EQ(copy->FindDeep("TextXPoint")->GetComponent<zs::UiText>()->text, "+3");
    // With a lifetime of 1.0 s the copy is still there at 0.9 s and gone from the holder at 1.1 s.
    Run(0.9);
    EXPECT_EQ(holder->childCount(), 1);
    Run(0.2);
    EXPECT_EQ(holder->childCount(), 0);
}

// Without a window to look at: every button of every screen lies on the 480 × 800 canvas
// and no two buttons of a screen overlap (full-screen tap areas aside).
TEST_F(PagesTest, ScreenButtonsFitTheCanvasAndDoNotOverlap) {
    results()->mFreeSpin->SetActive(false);
    std::vector<zs::GameObject*> screens{Modules::mesSaveMeBox, Modules::bonusFirstBox, pause->gameObject(),
                                         Modules::containHighScore, Modules::containAchievement};
    for (zs::GameObject* screen : screens) {
        std::vector<zs::UiButton*> buttons;
        // The true takes in inactive objects too, which is needed because the screens are not open
        // here.
        screen->GetComponentsInChildren<zs::UiButton>(buttons, true);
        // Started afresh for each screen, since buttons of different screens may share the same
        // place.
        std::vector<zs::Vec4> rects;
        for (zs::UiButton* b : buttons) {
            zs::GameObject* o = b->gameObject();
            const auto* rect = o->GetComponent<zs::UiRect>();
            if (rect->stretch || (rect->size.x >= 480 && rect->size.y >= 800)) continue; // tap-anywhere areas
            if (o->name == "FreeCoin" || o->name == "FreeSpin" || o->IsChildOf(results()->mSpinWheelUnlockedPopUp))
                continue; // shown in place of double coins, or over the page
            // x and y are the corner, z and w the width and height. The half unit of slack below
            // allows for rounding.
            const zs::Vec4 r = o->GetComponent<zs::UiRect>()->CanvasRect();
            EXPECT_GE(r.x, -0.5f) << o->name;
            EXPECT_GE(r.y, -0.5f) << o->name;
            EXPECT_LE(r.x + r.z, 480.5f) << o->name;
            EXPECT_LE(r.y + r.w, 800.5f) << o->name;
            for (const zs::Vec4& q : rects) {
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges pass: a button from 0 to 100 and one starting at 100 do not
                // overlap. Each button is compared with those before it, so a pair is tested once.
                const bool apart = r.x + r.z <= q.x || q.x + q.z <= r.x || r.y + r.w <= q.y || q.y + q.w <= r.y;
                EXPECT_TRUE(apart) << screen->name << ": " << o->name;
            }
            rects.push_back(r);
        }
    }
}
