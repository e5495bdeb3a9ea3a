/*
 * Follows the revive offer from a crash to one of its ends: paid by key, paid by video, declined,
 * timed out or reset. Crash sets the state to over and opens the offer; a revive returns the state
 * to play, while a refusal or the timeout banks the run and leads to the results or the welcome
 * bonus. Both ends can be triggered twice or too late, so many tests repeat a click or a callback
 * and check that keys, coins and revive count move once. Modules carries this state between the
 * dialog, the hero and the pages.
 */
#include <climits>

#include "PagesFixture.h"
#include "engine/physics/Physics.h"
#include "persistence/SaveLoadData.h"
#include "runner/BarrierInformation.h"
#include "runner/CharacterData.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"

// The price is 2 to the power of the revives so far. 1 << 30 is the largest power of two an int
// holds, so from 31 on the price stays at INT_MAX instead of overflowing; a negative count is
// priced like zero.
TEST(KeyPrice, DoublesPerReviveAndSaturates) {
    const struct { int revives, price; } cases[] = {
        {0, 1}, {1, 2}, {2, 4}, {3, 8}, {30, 1 << 30}, {31, INT_MAX}, {64, INT_MAX}, {-1, 1}};
    for (auto c : cases) EXPECT_EQ(Modules::ReviveKeyPrice(c.revives), c.price) << c.revives;
}

// A video costs no key but counts as a revive, so the price still doubles after it: 10 - 1 = 9
// keys, 9 after the video, then 9 - 4 = 5.
TEST_F(PagesTest, PricesOneTwoFourWithAVideoReviveBetween) {
    Modules::totalKey = 10;
    Crash();
    ASSERT_TRUE(Shown(Modules::mesSaveMeBox));
    EXPECT_EQ(TextOf(saveMe->textKey), "1");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "9");
    // Gives the closing animation time to finish before the next crash opens the same box.
    Run(0.5);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox)); // closed by its animation

    Crash();
    EXPECT_EQ(TextOf(saveMe->textKey), "2");
    saveMe->ButtonReviveVideoClick();
    ASSERT_EQ(sdk.placements.back(), "Revive");
    sdk.FinishVideo();
    // The second success for one video must be ignored, or timeSaveMe would be 3 and the next
    // price 8.
    saveMe->ReviveSuccess(); // the facade's placement dispatch for the same video
    EXPECT_EQ(Modules::timeSaveMe, 2);
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_EQ(plugin.Count("RevivePage_WatchVideo_Success"), 1);
    Run(0.5);

    Crash();
    EXPECT_EQ(TextOf(saveMe->textKey), "4");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 5);
    EXPECT_EQ(plugin.Count("RevivePage_UseKey_Button"), 2);
}

TEST_F(PagesTest, AVideoRevivesOnlyWhileItsOfferIsOpen) {
    Crash();
    saveMe->ButtonReviveVideoClick();
    saveMe->PanelOutsideClick(); // declined while the video was loading
    // Read after the decline has ended the run, so any difference later could only come from the
    // late video.
    const int coins = Modules::totalCoin;
    sdk.FinishVideo();
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(Modules::totalCoin, coins);
}

TEST_F(PagesTest, NoKeysLeaveTheOfferToRunOutAfterThreeSeconds) {
    Modules::totalKey = 0;
    Modules::coinPlayer = 12;
    Modules::scorePlayer = 50;
    Crash();
    saveMe->ButtonSaveMeClick();
    // Both clicks are refused for lack of a key, yet the store mark is sent once, and the offer
    // stays open with its countdown running.
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(saveMe->mesShow);
    EXPECT_EQ(plugin.Count("Not_Enough_Keys_Store_Page"), 1);

    Run(2.9);
    EXPECT_TRUE(Shown(Modules::mesSaveMeBox));
    EXPECT_GT(saveMe->iconCooldown->fillAmount, 0.0f);
    // At 2.9 s of 3 about 0.03 of the ring should be left; the range allows for frame timing.
    EXPECT_LT(saveMe->iconCooldown->fillAmount, 0.1f);
    EXPECT_FALSE(Shown(Modules::containAchievement));
    Run(0.2);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_EQ(Modules::totalCoin, 12);
    // The offer has closed and banked its 12 coins; a late click must neither revive nor bank them
    // again.
    saveMe->ButtonSaveMeClick(); // too late
    Run(4.0);
    EXPECT_EQ(Modules::totalCoin, 12);
}

TEST_F(PagesTest, TapOutsideEndsTheRunOnce) {
    Modules::coinPlayer = 7;
    Modules::scorePlayer = 20;
    Crash();
    saveMe->PanelOutsideClick();
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    // The second tap falls on a closed offer. Ending the run again would bank 14 coins instead of
    // 7.
    saveMe->PanelOutsideClick();
    Run(4.0);
    EXPECT_EQ(Modules::totalCoin, 7);
}

// The timeout leads to the bonus page first: 5000 coins are granted and saved at once, while the
// run's own 3 coins are banked when the page is closed, which makes 5003.
TEST_F(PagesTest, FirstRunTimingOutGrantsTheWelcomeBonusOnce) {
    Modules::bonusFirst = 0;
    Modules::coinPlayer = 3;
    Modules::scorePlayer = 10;
    Crash();
    Run(3.2);
    EXPECT_EQ(Modules::totalCoin, 5000);
    // Counts entries instead of just looking for one, because the unlock list could otherwise hold
    // the same item twice.
    EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "5000");
    ASSERT_TRUE(Shown(Modules::bonusFirstBox));
    EXPECT_FALSE(Shown(Modules::containAchievement));
    auto* bonus = Modules::bonusFirstBox->GetComponent<MessageBonusFirst>();
    EXPECT_EQ(TextOf(bonus->textTitle), Tr(AllLanguages::playBonusTitle));
    EXPECT_EQ(plugin.Count("Bonus_Page"), 1);
    bonus->ButtonCloseBox();
    // A double click on claim must send one mark and bank the run once.
    bonus->ButtonCloseBox();
    EXPECT_EQ(plugin.Count("Bonus_Page_Claim_Button"), 1);
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_EQ(Modules::totalCoin, 5003);

    // The next run of the same install goes straight to the results.
    results()->ButtonGoHomeClick();
    // Clears the run but must leave bonusFirst at 1, or the bonus would be granted again. The new
    // run adds just its 4 coins: 5007.
    Modules::ResetGame();
    Modules::coinPlayer = 4;
    Crash();
    Run(3.2);
    EXPECT_FALSE(Shown(Modules::bonusFirstBox));
    EXPECT_EQ(Modules::totalCoin, 5007);
    EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
}

// The offer needs the state over and no online view; the last case has the right state and is
// refused for the online view alone.
TEST_F(PagesTest, NoOfferOutsideACrashOrOnceTheRunIsBanked) {
    const struct { StatusGame state; bool online; } cases[] = {
        {StatusGame::stop, false}, {StatusGame::play, false}, {StatusGame::menu, false}, {StatusGame::over, true}};
    for (auto c : cases) {
        Modules::statusGame = c.state;
        Modules::startViewOnline = c.online;
        MessageSaveMe::ShowBoxSaveMe();
        EXPECT_FALSE(Shown(Modules::mesSaveMeBox)) << static_cast<int>(c.state);
    }
    // A water crash banks the run at once; a late offer must not reopen it.
    Modules::startViewOnline = false;
    Modules::statusGame = StatusGame::over;
    // The run is banked here while the state still says over, so the offer has to check for
    // banking as well as for the state.
    Modules::HandleGameOver();
    MessageSaveMe::ShowBoxSaveMe();
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
}

// With a radius of 100, the obstacle at 60 goes and the one at 140 stays. Inside the radius two
// things are spared: a barrier marked neverDestroy and an item of type nextGate. The coin at 30 is
// cleared.
TEST_F(PagesTest, ReviveClearsObstaclesAroundTheHero) {
    Modules::mainCharacter = engine.CreateObject("Hero");
    Modules::speedGame = 0.5f; // radius 100
    auto obstacle = [&](const char* name, float z, bool never) {
        zs::GameObject* o = engine.CreateObject(name);
        o->localPosition = {0, 0, z};
        o->AddComponent<zs::BoxCollider>();
        o->AddComponent<BarrierInformation>()->neverDestroy = never;
        return o;
    };
    auto item = [&](const char* name, float z, TypeItems kind) {
        zs::GameObject* o = engine.CreateObject(name);
        o->localPosition = {0, 0, z};
        // Items are triggers, unlike the solid obstacles above, so the clearing has to find both
        // kinds of collider.
        o->AddComponent<zs::BoxCollider>()->isTrigger = true;
        o->AddComponent<ItemInformation>()->typeItem = kind;
        return o;
    };
    zs::GameObject* near = obstacle("Near", 60, false);
    zs::GameObject* far = obstacle("Far", 140, false);
    zs::GameObject* ground = obstacle("Ground", 20, true);
    zs::GameObject* coin = item("Coin", 30, TypeItems::coin);
    zs::GameObject* gate = item("Gate", 30, TypeItems::nextGate);
    Crash();
    saveMe->ButtonSaveMeClick();
    EXPECT_FALSE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
}

// Uses a built hero in place of a bare object, so the revive has to reach the controller: the fall
// ends in running, and the magnet picked up before the crash is switched off.
TEST_F(PagesTest, PayingAKeyPutsTheRealHeroBackOnItsFeet) {
    Modules::gameGuide = "NO";
    HeroController* hero = CreateHero(engine, LoadCharacter("001"));
    Modules::mainCharacter = hero->gameObject();
    Modules::listHeroUse = {hero->gameObject()};
    hero->ReStart();
    Run(0.2);
    Modules::useMagnet = true;
    hero->statusHero = StatusHero::fallA;
    Modules::statusGame = StatusGame::over;
    hero->ShowBoxSaveMe(); // the hero's timed call after the crash
    ASSERT_TRUE(Shown(Modules::mesSaveMeBox));
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // The results after the run show a copy of that hero, not the run's own model.
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    zs::GameObject* shown = results()->mainCharacter;
    ASSERT_NE(shown, nullptr);
    // The results must own a separate object under their page; moving or stripping the run's own
    // model would damage the next run.
    EXPECT_NE(shown, hero->gameObject());
    EXPECT_TRUE(shown->IsChildOf(Modules::containAchievement));
    // A few frames pass before the check, since removing a component need not take effect at once.
    Run(0.05);
    EXPECT_EQ(shown->GetComponentInChildren<zs::Rigidbody>(true), nullptr); // display only
}

// A reset abandons the run, so its 9 coins are dropped, not banked. The 4 s wait outlasts the
// offer and would show a countdown that still ended the run.
TEST_F(PagesTest, AResetDuringTheOfferClosesItWithoutEndingTheRun) {
    Modules::coinPlayer = 9;
    Crash();
    Run(1.0);
    Modules::ResetGame(); // home from somewhere while the offer counts
    Run(4.0);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    EXPECT_FALSE(Shown(Modules::containAchievement));
    EXPECT_EQ(Modules::totalCoin, 0);
}

// The fake still holds the success callback from before the reset, so the callback itself has to
// notice that its offer is gone and leave the menu state alone.
TEST_F(PagesTest, AVideoEndingAfterAResetRevivesNothing) {
    Crash();
    saveMe->ButtonReviveVideoClick();
    Modules::ResetGame();
    Modules::mesSaveMeBox->SetActive(false); // what the reset to the menu does with the dialog
    sdk.FinishVideo();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::timeSaveMe, 0);
}

// One second is used before the video, the 5 s of playing do not count, and 1.9 s more makes 2.9 s
// with the offer still open. Another 0.3 s passes the 3 s limit.
TEST_F(PagesTest, TheCountdownHoldsWhileAReviveVideoPlaysAndGoesOnWhenItIsClosedEarly) {
    Crash();
    Run(1.0);
    saveMe->ButtonReviveVideoClick();
    // Set by hand because the fake facade only stores the callbacks. Closing the video early has
    // to clear it again, or the offer would never end.
    Modules::stopSaveMeTimer = true; // the facade freezes the offer while the video plays
    Run(5.0);
    EXPECT_TRUE(saveMe->mesShow);
    EXPECT_FALSE(Shown(Modules::containAchievement));
    sdk.CloseVideoEarly();
    EXPECT_FALSE(Modules::stopSaveMeTimer);
    Run(1.9);
    EXPECT_TRUE(saveMe->mesShow);
    Run(0.3);
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_EQ(Modules::timeSaveMe, 0);
}

// Tapping the pack must leave the offer open, since the keys it sells are meant to pay for this
// same revive.
TEST_F(PagesTest, KeyPackButtonSendsItsMark) {
    Crash();
    saveMe->KeysPackBuyBtnClick();
    EXPECT_EQ(plugin.Count("SaveMe_Keys_25_Button_Buy_Button"), 1);
    EXPECT_TRUE(saveMe->mesShow);
}
