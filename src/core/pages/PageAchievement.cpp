/*
 * Builds the results page and runs a visit to it, from the counting numbers and the hero to the
 * rewards and the ways out. Showing the root enables the component on its MainCamera child;
 * OnEnable then runs ResultsShown, which picks the buttons, and CallStart, which fills in the
 * numbers and starts the score post, the rankings and the timers. Flags in Modules tell a finished
 * run from a visit by menu or shop and are used up on the way. Rewards go through the SDK to a
 * success method that pays while its request flag is set. Hiding the root ends the visit and
 * clears its flags.
 */
#include "core/pages/PageAchievement.h"

#include <cmath>
#include <string>

#include "core/pages/EffectUpScore.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageTexts.h"
#include "core/pages/OfferPages.h"
#include "core/state/Modules.h"
#include "core/pages/PageHighScore.h"
#include "core/pages/MessageHooks.h"
#include "core/pages/TextLoading.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

namespace {
constexpr zs::Color kPage{0.09f, 0.14f, 0.32f, 1.0f};
constexpr zs::Color kCard{1.0f, 1.0f, 1.0f, 0.10f};

// Hands out a reference into the handler's data, so a field set through it changes the live record
// at once; SaveRecord has to follow for the change to be stored.
GameData& Record() { return GameDataHandler::Instance().GameData; }
void SaveRecord() { GameDataHandler::Instance().Save(); }

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }
// Ignores null, so callers can pass the roots and popups held in Modules without testing first
// whether they have been set.
void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The total is raised and saved before the toast, so the payment stands even with no PluginManager
// to announce it. Grant(50) adds 50 to totalCoin and shows "50 Coins Added Successfully".
void Grant(int coins) {
    Modules::totalCoin += coins;
    Modules::SaveCoin();
    if (auto* p = PluginManager::Instance()) p->ShowToast(std::to_string(coins) + " Coins Added Successfully");
}
} // namespace

// ------------------------------------------------------------------------- layout
zs::GameObject* PageAchievement::Build(zs::Engine& engine) {
    using namespace dialog;
    zs::GameObject* root = ui::Canvas(engine, "PageAchievement", 20);
    zs::GameObject* cam = ui::Stretch(root, "MainCamera");
    // The component sits on a child of the root, so showing or hiding the root reaches it as
    // OnEnable and OnDisable. Find looks for this child by name and OnEnable compares its parent
    // with the bound root, so both the name and the depth have to stay as they are.
    auto* me = cam->AddComponent<PageAchievement>();
    // The model lives under a holder of its own: it is made while the root is being shown.
    me->heroHolder = engine.CreateObject("HeroHolder", root);
    me->languageSubscription.Subscribe([me] { me->ChangeAllLanguage(); });
    // Turns a member function pointer into a button callback for this page. Both pointers are
    // captured by value, so the callback does not depend on the locals of Build.
    auto call = [me](void (PageAchievement::*fn)()) { return [me, fn] { (me->*fn)(); }; };

    ui::Panel(root, "Background", {0, 0}, {kCoverW, kCoverH}, kPage, 0);

    // Score card: the run's score, its coins, the best score.
    zs::GameObject* card = ui::Panel(root, "ScoreCard", {0, 232}, {440, 184}, kCard, 20);
    // This label starts empty, like several below: ChangeAllLanguage supplies the wording near the
    // end of Build.
    me->textScoreTitle = ui::TextOf(ui::Text(card, "TextScoreTitle", "", {0, 72}, {400, 34}, 24, kGold));
    zs::GameObject* score = ui::Text(card, "TextHighScore", "0", {0, 25}, {400, 56}, 52);
    me->textHighScore = score->GetComponent<zs::UiText>();
    me->textHighScore->outline = true;
    // The effect has to be on the same object as the text, because CallStart reaches it through
    // textHighScore's game object and skips the count-up if it is not there.
    score->AddComponent<EffectUpScore>();
    ui::Image(card, "IconCoin", "coin", {-60, -26}, {40, 40});
    zs::GameObject* coins = ui::Text(card, "TextHighCoin", "0", {50, -26}, {150, 44}, 36, zs::Color::White(),
                                     zs::TextAlign::Left);
    me->textHighCoin = coins->GetComponent<zs::UiText>();
    coins->AddComponent<EffectUpScore>();
    ui::Image(card, "IconBest", "crown", {-160, -68}, {34, 34});
    me->textBestTitle = ui::TextOf(
        ui::Text(card, "TextBestTitle", "", {-55, -68}, {170, 34}, 22, zs::Color::White(), zs::TextAlign::Left));
    me->fbScore = ui::TextOf(ui::Text(card, "FbScore", "0", {110, -68}, {140, 34}, 26, kGold, zs::TextAlign::Left));

    // Reward buttons: double coins after a run, free coins from the menu, free spin.
    me->doubleCoin = ui::Button(root, "DoubleCoin", "", {0, 95}, {300, 68}, zs::Color::White(), call(&PageAchievement::DoubleCoins));
    ui::Image(me->doubleCoin, "IconVideo", "video", {-118, 0}, {40, 40}, {0.15f, 0.15f, 0.2f, 1.0f}); // seen on both blink colours
    me->textDoubleCoin = ui::TextOf(ui::Text(me->doubleCoin, "Label", "", {-10, 0}, {170, 56}, 24, zs::Color::Black()));
    me->doubleCoinText = ui::TextOf(ui::Text(me->doubleCoin, "Text", "0", {105, 0}, {80, 56}, 28, zs::Color::Black()));
    me->mFreeCoin = ui::Button(root, "FreeCoin", "", {0, 95}, {300, 68}, kOrange, call(&PageAchievement::FreeCoins));
    ui::Image(me->mFreeCoin, "IconVideo", "video", {-118, 0}, {40, 40});
    ui::Text(me->mFreeCoin, "Text", "+200", {20, 0}, {200, 56}, 28)->GetComponent<zs::UiText>()->outline = true;
    me->mFreeSpin = ui::Button(root, "FreeSpin", "", {0, 95}, {300, 68}, kBlue, call(&PageAchievement::ButtonFreeSpinClick));
    ui::Image(me->mFreeSpin, "IconSpin", "gift", {-118, 0}, {44, 44});
    ui::Text(me->mFreeSpin, "Text", Tr(AllLanguages::menuGetFree), {20, 0}, {200, 56}, 28)->GetComponent<zs::UiText>()->outline = true;

    // Leaderboard tabs with their lists; each list shows its loading panel until built.
    zs::GameObject* board = ui::Panel(root, "Leaderboard", {0, -120}, {440, 330}, kCard, 16);
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the centres are -145, 0 and 145; with tabs 138 wide this leaves a gap of
        // 7 between neighbours.
        const float x = -145.0f + 145.0f * static_cast<float>(i);
        // The order is country, world, multiplayer, as in the Board enum. The vectors filled in
        // this loop are later indexed by that enum, so the two orders have to change together.
        void (PageAchievement::*click[3])() = {&PageAchievement::ButtonTopCountryClick, &PageAchievement::ButtonTopWorldClick,
                                               &PageAchievement::ButtonTopMultiplayerClick};
        zs::GameObject* tab = ui::Button(board, "Tab" + std::to_string(i), "", {x, 135}, {138, 48}, kBlue, call(click[i]));
        me->tabButtons.push_back(tab);
        me->textListTitles.push_back(ui::TextOf(ui::Text(tab, "Text", "", {0, 0}, {130, 44}, 18)));
        zs::GameObject* list = ui::Rect(board, "List" + std::to_string(i), {0, -25}, {420, 260});
        me->listPanels.push_back(list);
        zs::GameObject* loading = ui::Panel(list, "Loading", {0, 0}, {420, 260}, {0, 0, 0, 0.25f}, 12);
        zs::GameObject* spinner = ui::Image(loading, "Spinner", "", {0, 30}, {60, 60}, kGold);
        // A corner radius of 30 on a 60 by 60 square makes a disc, and the radial fill of 0.75
        // leaves a quarter of it open.
        spinner->GetComponent<zs::UiImage>()->cornerRadius = 30;
        spinner->GetComponent<zs::UiImage>()->fill = zs::FillMethod::Radial360;
        spinner->GetComponent<zs::UiImage>()->fillAmount = 0.75f;
        me->textLoadings.push_back(ui::TextOf(ui::Text(loading, "Text", "", {0, -30}, {380, 40}, 24)));
        me->loadingPanels.push_back(loading);
    }
    // Has to come after the loop, since it returns without doing anything when there are fewer
    // than three list panels.
    me->BuildBoardTemplates();
    // The three messages made here share one position under the lists and start hidden, so no two
    // of them should be shown together.
    me->textTopFriend = ui::TextOf(ui::Text(board, "TextTopFriend", "", {0, -150}, {420, 30}, 18));
    me->textTopFriend->gameObject()->SetActive(false);
    me->textNoName = ui::TextOf(ui::Text(board, "TextNoName", "", {0, -150}, {420, 30}, 18));
    me->textNoName->gameObject()->SetActive(false);
    me->textLoginFacebook = ui::TextOf(ui::Text(board, "TextLogin", "", {0, -150}, {420, 30}, 18));
    me->textLoginFacebook->gameObject()->SetActive(false);
    me->textNote = ui::TextOf(ui::Text(root, "TextNote", "", {0, -305}, {440, 30}, 18, {1, 1, 1, 0.8f}));

    // Navigation.
    zs::GameObject* play = ui::Button(root, "ButtonPlay", "", {0, -355}, {220, 70}, kGreen, call(&PageAchievement::ButtonPlayClick));
    me->textPlay = ui::TextOf(ui::Text(play, "Text", "", {0, 0}, {200, 60}, 32));
    me->textPlay->outline = true;
    ui::Button(root, "ButtonHome", "", {-175, -355}, {70, 70}, kGrey, call(&PageAchievement::ButtonGoHomeClick));
    ui::Image(root->Find("ButtonHome"), "Icon", "home", {0, 0}, {44, 44});
    ui::Button(root, "ButtonShop", "", {175, -355}, {70, 70}, kOrange, call(&PageAchievement::ButtonShopClick));
    ui::Image(root->Find("ButtonShop"), "Icon", "cart", {0, 0}, {44, 44});
    ui::Button(root, "ButtonUnicorn", "", {-190, 364}, {56, 56}, kBlue, call(&PageAchievement::ButtonUnicornClick));
    ui::Image(root->Find("ButtonUnicorn"), "Icon", "unicorn", {0, 0}, {44, 44});
    ui::Button(root, "ButtonMoreGames", "", {190, 364}, {56, 56}, kBlue, call(&PageAchievement::ButtonMoreGamesClick));
    ui::Image(root->Find("ButtonMoreGames"), "Icon", "plus", {0, 0}, {40, 40});
    zs::GameObject* share = ui::Button(root, "ButtonShare", "", {80, 364}, {130, 56}, kBlue, call(&PageAchievement::ShareClick));
    me->textShare = ui::TextOf(ui::Text(share, "Text", "", {0, 0}, {124, 56}, 22));
    me->textShare->outline = true;

    // First visit: the spin wheel has been unlocked.
    me->mSpinWheelUnlockedPopUp = ui::Stretch(root, "SpinWheelUnlockedPopUp");
    ui::Panel(me->mSpinWheelUnlockedPopUp, "Shade", {0, 0}, {480, 800}, kShade, 0)->GetComponent<zs::UiRect>()->stretch = true;
    zs::GameObject* pop = ui::Panel(me->mSpinWheelUnlockedPopUp, "Box", {0, 0}, {360, 320}, kBox, 24);
    ui::Image(pop, "IconSpin", "gift", {0, 50}, {130, 130});
    ui::Image(pop, "IconUnlocked", "lock", {0, -40}, {56, 56});
    zs::GameObject* spin = ui::Button(pop, "ButtonSpin", "", {0, -115}, {200, 60}, kGreen,
                                      call(&PageAchievement::ButtonFreeSpinUnlockedPopUp));
    ui::Text(spin, "Text", Tr(AllLanguages::menuGetFree), {0, 0}, {190, 54}, 26)->GetComponent<zs::UiText>()->outline = true;
    me->mSpinWheelUnlockedPopUp->SetActive(false);

    // Fills the labels created empty. It follows BuildBoardTemplates because the loading labels
    // need their TextLoading component by now to be given its base text.
    me->ChangeAllLanguage();
    me->ShowListTab(0);
    // Hidden before it is bound on the next line. OnEnable ignores a page whose root is not the
    // one in containAchievement, so building the page counts no run and posts no score.
    root->SetActive(false);
    Modules::containAchievement = root;
    return root;
}

// Gives null before Build has bound a root, and also when the root has no MainCamera child, so the
// result has to be tested.
PageAchievement* PageAchievement::Find() {
    if (!Modules::containAchievement) return nullptr;
    zs::GameObject* cam = Modules::containAchievement->Find("MainCamera");
    return cam ? cam->GetComponent<PageAchievement>() : nullptr;
}

// ---------------------------------------------------------------- shown and start
void PageAchievement::OnEnable() {
    // Only the bound page counts its visits (not the page being built). Showing the root is
    // what opens the page, so whoever shows it gets the shown step and then the start.
    if (!Modules::containAchievement || gameObject()->parent() != Modules::containAchievement) return;
    // This step goes first because it raises userPlayCount, which the achievement check inside
    // CallStart reads.
    ResultsShown();
    CallStart();
}

void PageAchievement::OnDisable() {
    // Without a name this drops the pending calls together: the blink, the delayed spin wheel
    // check and the wait for the score post. Left in place, they would go on working for a hidden
    // page.
    CancelInvoke();
    blinking_ = false;
    shownThisVisit_ = false;
    startedThisVisit_ = false;
    // A video completion that arrives after the page has been hidden finds its flag cleared and
    // pays nothing.
    doubleRequested_ = freeCoinRequested_ = false;
    // Hiding stops the page's routines: a download cut short may start again next visit.
    for (bool& r : requesting_) r = false;
}

// Decides what kind of visit this is. OnEnable and CallStart both call it, and the flag lets just
// the first call through, so a run is counted once. Coming from the ranking button or back from
// the shop offers free coins; otherwise the visit counts as a finished run and offers double
// coins.
void PageAchievement::ResultsShown() {
    if (shownThisVisit_) return;
    shownThisVisit_ = true;
    SetActive(mFreeSpin, false);
    if (Modules::topRunClicked || Modules::resultsShopBackClicked) {
        SetActive(doubleCoin, false);
        SetActive(mFreeCoin, true);
        // Used up here, as resultsShopBackClicked is further down. Left set, it would make the
        // results of the next run look like a visit from the menu.
        Modules::topRunClicked = false;
    } else {
        if (doubleCoinText) doubleCoinText->text = std::to_string(Modules::coinPlayer);
        // With zero coins there is nothing to double: the button stays in view, but DoubleCoins
        // turns the press away.
        if (auto* b = ui::ButtonOf(doubleCoin)) b->interactable = Modules::coinPlayer > 0;
        SetActive(doubleCoin, true);
        SetActive(mFreeCoin, false);
        Record().userPlayCount += 1;
        SaveRecord();
        // The results after a run are the game-over panel of the ad hooks.
        if (auto* sdk = SDKManager::Instance()) {
            sdk->ShowBigNative();
            sdk->ShowInters();
        }
    }
    Modules::resultsShopBackClicked = false;
    SetActive(mSpinWheelUnlockedPopUp, false);
}

void PageAchievement::CallStart() {
    // Once per visit: the root being shown starts the page, and an opener that also calls
    // CallStart must not count the run twice.
    if (startedThisVisit_) return;
    startedThisVisit_ = true;
    // The shown step belongs before the start, whoever opened the page.
    ResultsShown();
    // Kept in a local because showScorePlay is cleared further down while the blink test near the
    // end still needs it. After a run with 1200 points and 35 coins the counters run to 1200 and
    // 35; without a run they show totalScore and totalCoin.
    const bool afterRun = Modules::showScorePlay;
    float shownScore = static_cast<float>(Modules::totalScore);
    int shownCoins = Modules::totalCoin;
    if (afterRun) {
        shownScore = Modules::scorePlayer;
        shownCoins = Modules::coinPlayer;
        // The hooks in Services may be empty, and calling an empty std::function throws, so they
        // are tested before use here and in the button methods.
        if (auto& reset = Services::Get().runEnd.resetOneRunMissionData) reset();
        Record().FirstPlay = false;
        SaveRecord();
    }
    if (textHighScore)
        if (auto* fx = textHighScore->gameObject()->GetComponent<EffectUpScore>()) fx->StartEffect(shownScore);
    if (textHighCoin)
        if (auto* fx = textHighCoin->gameObject()->GetComponent<EffectUpScore>())
            fx->StartEffect(static_cast<float>(shownCoins));
    if (fbScore) fbScore->text = std::to_string(Modules::totalScore);

    // The model of the previous visit goes first, or the holder would gather one more on each
    // visit. Making a new one also brings the hero back after CheckSpinWheelUnlocked has hidden
    // it.
    pagehero::Destroy(mainCharacter);
    mainCharacter =
        pagehero::Create(heroHolder ? heroHolder : gameObject(), afterRun ? PageHeroPose::ResultsStunned : PageHeroPose::ResultsMenu);
    if (mainCharacter) {
        mainCharacter->localPosition = pointShowHero;
        mainCharacter->localScale = scaleShowHero;
        if (!mainCharacterRotations.empty()) {
            const int n = static_cast<int>(mainCharacterRotations.size());
            const int pick = engine().random.Range(0, n);
            // The cap keeps the index in bounds should the range include its upper end: with three
            // rotations, a pick of 3 becomes 2.
            mainCharacter->localEulerAngles = mainCharacterRotations[static_cast<size_t>(std::min(pick, n - 1))];
        }
    }
    // The run has now been presented; opening the page again without a new one shows the totals
    // instead.
    Modules::showScorePlay = false;

    // A list built on an earlier visit stays in view without its loading panel while newer rows
    // are fetched.
    for (size_t i = 0; i < loadingPanels.size(); ++i) SetActive(loadingPanels[i], !listBuilt[i]);
    // The score post, then (once accepted) the lists.
    PostScore();
    // Can be started right away, because PostScoreWorld puts itself off by a second at a time
    // until statusPost is true.
    Invoke("PostScoreWorld", 0.0f);

    if (auto* games = GooglePlayGamesHandler::Instance()) games->ReportScore(std::llround(shownScore), leaderboardId);
    CheckAchievementUnlock(shownScore);

    // The double-coins button blinks while it can still pay (after a run with coins).
    if (afterRun && doubleCoin && doubleCoin->activeSelf() && Modules::coinPlayer > 0) BlinkDoubleCoin();
    // Delayed by a second and dropped by OnDisable if the player leaves the page sooner.
    Invoke("CheckSpinWheelUnlocked", 1.0f);
}

// Compares the play count and the last run's score with fixed limits and reports those reached as
// 100 percent, again on later visits. With 12 plays and a run of 12000 points, entries 0, 1 and 4
// are reported.
void PageAchievement::CheckAchievementUnlock(float /*shownScore*/) {
    auto* games = GooglePlayGamesHandler::Instance();
    // The loop below reads eight identifiers in the order of met, so a shorter list switches the
    // reporting off altogether.
    if (!games || achievementIds.size() < 8) return;
    const int plays = Record().userPlayCount;
    const float score = Modules::scorePlayer;
    const bool met[8] = {plays >= 1,       plays >= 10,      plays >= 50,       plays >= 100,
                         score >= 10000.f, score >= 50000.f, score >= 100000.f, score >= 50000.f};
    for (size_t i = 0; i < 8; ++i)
        if (met[i]) games->ReportProgress(achievementIds[i], 100.0);
}

void PageAchievement::CheckSpinWheelUnlocked() {
    if (!Record().mSpinWheelUnlocked) {
        SetActive(mainCharacter, false);
        // The flag is saved before the popup appears, so the popup comes up once even if the game
        // is closed while it is open. Later visits take the other branch and show the offer
        // popups.
        Record().mSpinWheelUnlocked = true;
        SaveRecord();
        SetActive(mSpinWheelUnlockedPopUp, true);
    } else {
        SetActive(Modules::resultsPageOfferPopups, true);
    }
}

// Called by Build and again through the language subscription. Labels that are null are passed
// over, so it can run on a partly built page.
void PageAchievement::ChangeAllLanguage() {
    auto set = [](zs::UiText* t, const std::string& s) {
        if (t) t->text = s;
    };
    set(textPlay, Tr(AllLanguages::menuPlay));
    set(textScoreTitle, Tr(AllLanguages::topScore));
    set(textDoubleCoin, Tr(AllLanguages::topDoubleCoin));
    set(textNoName, Tr(AllLanguages::topNoName));
    set(textTopFriend, Tr(AllLanguages::topTopFriend));
    const AllLanguages::Texts* titles[3] = {&AllLanguages::topTopCountry, &AllLanguages::topTopWorld,
                                            &AllLanguages::topTopMultiplayer};
    for (size_t i = 0; i < textListTitles.size() && i < 3; ++i) set(textListTitles[i], Tr(*titles[i]));
    for (zs::UiText* t : textLoadings) {
        set(t, Tr(AllLanguages::topLoading));
        // The component holds its base text apart from the label, so both are set; changing the
        // label alone would leave the component with the previous language.
        if (auto* fx = t ? t->gameObject()->GetComponent<TextLoading>() : nullptr) fx->originText = Tr(AllLanguages::topLoading);
    }
    set(textLoginFacebook, Tr(AllLanguages::topLoginFacebook));
    set(textNote, Tr(AllLanguages::topNoteGetStart) + " 10000 " + Tr(AllLanguages::topNoteGetEnd));
    set(textBestTitle, Tr(AllLanguages::playHighScore));
    set(textShare, Tr(AllLanguages::menuShare));
}

// ------------------------------------------------------------------ rewards
void PageAchievement::DoubleCoins() {
    auto* b = ui::ButtonOf(doubleCoin);
    if (b && !b->interactable) return;
    if (auto* sdk = SDKManager::Instance()) {
        // Set before the request, so that a completion arriving while ShowReward is still running
        // is accepted too.
        doubleRequested_ = true;
        sdk->ShowReward("DoubleReward", [this] { DoubleCoinsSuccess(); });
    }
    MarkReachedPage("ResultPage_DoubleReward_Button");
}

void PageAchievement::DoubleCoinsSuccess() {
    // The first completion clears the flag and is paid; a second one for the same video ends here.
    if (!doubleRequested_) return;
    doubleRequested_ = false;
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    // Doubled for the counter, which then runs to the new value. With 35 coins from the run,
    // totalCoin gains 35 and the page counts to 70.
    Modules::coinPlayer *= 2;
    if (textHighCoin)
        if (auto* fx = textHighCoin->gameObject()->GetComponent<EffectUpScore>())
            fx->StartEffect(static_cast<float>(Modules::coinPlayer));
    if (auto* b = ui::ButtonOf(doubleCoin)) b->interactable = false;
    // The button has just been disabled, so its blinking has to end as well.
    StopBlink();
    if (auto& due = Services::Get().runEnd.isFreeSpinDue; due && due()) {
        SetActive(mFreeSpin, true);
        SetActive(doubleCoin, false);
    }
    MarkReachedPage("ResultPage_DoubleReward_Success");
}

void PageAchievement::FreeCoins() {
    if (auto* sdk = SDKManager::Instance()) {
        freeCoinRequested_ = true;
        sdk->ShowReward("ResultsFreeCoins", [this] { FreeCoinSuccess(); });
    }
    MarkReachedPage("ResultPage_DoubleReward_Button");
}

void PageAchievement::FreeCoinSuccess() {
    // The same guard as in DoubleCoinsSuccess, with a fixed 200 coins. The button is not disabled
    // afterwards, so a further video can be requested and paid.
    if (!freeCoinRequested_) return;
    freeCoinRequested_ = false;
    Modules::totalCoin += 200;
    Modules::SaveCoin();
    if (auto* p = PluginManager::Instance()) p->ShowToast("200 Coins Added Successfully");
    MarkReachedPage("ResultPage_FreeReward_Success");
}

void PageAchievement::BlinkDoubleCoin() {
    // Each call changes the colours and schedules the next by name, until StopBlink or OnDisable
    // cancels it. Starting from phase false, the button takes the B colours at once, returns to A
    // after 0.5 s and so on; at effect level 1 the step is 1 s.
    blinking_ = true;
    // Low effects: the button holds its bright look instead of flashing; medium: slower.
    blinkPhase_ = Modules::reducedEffect >= 2 ? true : !blinkPhase_;
    SetDoubleCoinLook(blinkPhase_);
    Invoke("BlinkDoubleCoin", Modules::reducedEffect == 1 ? 1.0f : 0.5f);
}

void PageAchievement::StopBlink() {
    // The scheduled call has to be cancelled too: it would otherwise set blinking_ again and carry
    // on with the colours.
    CancelInvoke("BlinkDoubleCoin");
    blinking_ = false;
    blinkPhase_ = false;
    SetDoubleCoinLook(false);
}

// Button and labels change together to stay readable: by default A is white with black text and B
// is green with white text.
void PageAchievement::SetDoubleCoinLook(bool phaseB) {
    if (!doubleCoin) return;
    if (auto* img = doubleCoin->GetComponent<zs::UiImage>()) img->color = phaseB ? colorBlinkCoinB : colorBlinkCoinA;
    const zs::Color text = phaseB ? colorBlinkTextB : colorBlinkTextA;
    if (doubleCoinText) doubleCoinText->color = text;
    if (textDoubleCoin) textDoubleCoin->color = text;
}

// ------------------------------------------------------------------ navigation
void PageAchievement::HideResults() { SetActive(Modules::containAchievement, false); }

// The way home for the home button and for both free spin buttons. The main game root is shown
// before this one is hidden, and the main page is reset when the last game is over.
void PageAchievement::ButtonGoHomeClick() {
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenBigNative();
        sdk->HidenBanner();
    }
    ButtonSound();
    if (!Modules::mOpenSpin) SetActive(Modules::offerPopups, true);
    SetActive(Modules::containMainGame, true);
    HideResults();
    if (Modules::statusGame == StatusGame::over)
        RunEnd::ResetMainPage();
    MarkReachedPage("ResultPage_Home_Button");
}

void PageAchievement::ButtonFreeSpinClick() {
    // Has to be set before going home, where it holds back the offer popups.
    Modules::mOpenSpin = true;
    ButtonGoHomeClick();
}

void PageAchievement::ButtonFreeSpinUnlockedPopUp() {
    SetActive(mSpinWheelUnlockedPopUp, false);
    ButtonFreeSpinClick();
}

void PageAchievement::ButtonPlayClick() {
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBigNative();
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    // The main game root appears before the results go, so a page stays on screen throughout. A
    // finished game is then reset for a new run, while one that is not over goes through
    // CheckTapNow.
    SetActive(Modules::containMainGame, true);
    HideResults();
    if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
    else RunEnd::CheckTapNow();
    MarkReachedPage("ResultPage_Play_Button");
    if (auto* sdk = SDKManager::Instance()) sdk->ShowHidenVideo([] {});
}

void PageAchievement::ButtonShopClick() {
    Modules::shopPageOpenedCount += 1;
    ButtonSound();
    HideResults();
    // The shop root is visible before its hook runs, and the placement is set before
    // ShowPageOffers, so the offers come up with the placement already on Results.
    SetActive(Modules::containShopItem, true);
    if (auto& shop = Services::Get().runEnd.openShop) shop();
    Modules::shopPagePlacement = ShopPagePlacement::Results;
    ShowPageOffers(true);
    MarkReachedPage("ResultPage_Store_Page");
}

void PageAchievement::ButtonUnicornClick() {
    Modules::inUpgradePage = true;
    Modules::upgradePageOpenedCount += 1;
    ButtonSound();
    HideResults();
    SetActive(Modules::containHeroConstruct, true);
    if (auto& page = Services::Get().runEnd.openCharacterPage) page();
    ShowPageOffers(false);
    MarkReachedPage("ResultPage_Upgrade_Button");
}

void PageAchievement::ButtonMoreGamesClick() {
    ButtonSound();
    if (auto* p = PluginManager::Instance()) p->MoreGames();
    MarkReachedPage("ResultPage_More_Games_Button");
}

void PageAchievement::ShareClick() {
    if (auto* p = PluginManager::Instance()) p->NativeShare(ShareTarget::FACEBOOK);
    MarkReachedPage("ResultPage_Facebook_Share_Button");
}

void PageAchievement::RateBtnClick() {
    ButtonSound();
    // Stored before the plugin takes over, so the mark is kept even if the player does not come
    // back to the game.
    Record().isRated = true;
    SaveRecord();
    if (auto* p = PluginManager::Instance()) p->RateUS();
    // Coins are optional here: with no hook, or with an amount of zero or less, nothing is granted
    // and no toast appears.
    if (auto& coins = Services::Get().runEnd.ratePopupCoins)
        if (const int c = coins(); c > 0) Grant(c);
    MarkReachedPage("RatePopup_Rate_Button");
}

void PageAchievement::RateCloseClick() {
    ButtonSound();
    MarkReachedPage("RatePopup_Close_Button");
}

// Belongs to the share popup, unlike ShareClick on the page itself: it can also grant coins, and
// it closes the popup.
void PageAchievement::ShareBtnClick() {
    ButtonSound();
    if (auto* p = PluginManager::Instance()) p->NativeShare(ShareTarget::FACEBOOK);
    if (auto& coins = Services::Get().runEnd.sharePopupCoins)
        if (const int c = coins(); c > 0) Grant(c);
    SetActive(Modules::sharePopup, false);
    MarkReachedPage("SharePopup_Share_Button");
}

void PageAchievement::ShareCloseClick() {
    ButtonSound();
    SetActive(Modules::sharePopup, false);
    MarkReachedPage("SharePopup_Close_Button");
}

void PageAchievement::WatchVideoToGet250Coins() {
    // The facade pays the 250 coins for this placement itself.
    if (auto* sdk = SDKManager::Instance()) sdk->ShowReward("Get250Coins", {});
    SetActive(Modules::sharePopup, false);
    ButtonSound();
    MarkReachedPage("Get250CoinsPopup_Watch_Button");
}

void PageAchievement::Get250CoinsPopupClose() {
    ButtonSound();
    SetActive(Modules::sharePopup, false);
    MarkReachedPage("Get250CoinsPopup_Close_Button");
}

// The names passed to Invoke in this class are matched here, so renaming one of the three methods
// means changing its string in both places. The result false reports an unknown name.
bool PageAchievement::Call(std::string_view method) {
    if (method == "CheckSpinWheelUnlocked") {
        CheckSpinWheelUnlocked();
        return true;
    }
    if (method == "BlinkDoubleCoin") {
        BlinkDoubleCoin();
        return true;
    }
    if (method == "PostScoreWorld") {
        PostScoreWorld();
        return true;
    }
    return false;
}
