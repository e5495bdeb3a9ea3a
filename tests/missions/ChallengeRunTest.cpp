// The daily challenge and the mission of the day in a run: the main page, the hero, the
// missions feature and its pages, as the game assembles them (no track: the hero is handed
// the items it touches).
#include <gtest/gtest.h>

#include "core/pages/MainPageScene.h"
#include "core/pages/MissionsBoxes.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageMissions.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "missions/MissionsSystem.h"
#include "persistence/GameData.h"
#include "runner/HeroController.h"

namespace {
// Frames run only through Step, on a simulated clock. scene and menu refer to objects built in the
// engine, and hero stays null until StartRun has reached the play state.
struct ChallengeRunTest : ::testing::Test {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    GameData record;
    std::unique_ptr<missions::MissionsSystem> system;
    MainPageScene scene;
    MissionsMenu menu;
    HeroController* hero = nullptr;

    void SetUp() override {
        Modules::ResetToDefaults();
        Modules::gameGuide = "NO";
        engine.input().SetScreenSize(480, 800);
        engine.ui().SetScreenSize(480, 800);
        system = std::make_unique<missions::MissionsSystem>(engine, record, 9);
        // The system works on this fixture's record, so a test can set or read the record
        // directly. TearDown releases the system before Modules is reset.
        std::string error;
        ASSERT_TRUE(system->Start(missions::MissionsDataDir(), error)) << error;
        BuildCharacterModels(engine);
        scene = BuildMainPageScene(engine);
        // The missions menu and the toast are built into the main page's containers, so the page
        // has to exist first.
        menu = BuildMissionsMenu(engine, scene.page->containUIMenu, scene.page->containUIPlay);
        BuildMissionToast(scene.page->containUIPlay);
        Step(0.1f);
    }
    void TearDown() override {
        system.reset();
        Modules::ResetToDefaults();
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting down: 0.1 s gives 6
        // frames and 3.1 s gives 186.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    }
    void StartRun() {
        scene.page->ResetGame();
        scene.page->ClickPlayGame(false);
        // The two steps, 426 frames in all, take the page from the click to the play state; the
        // hero is looked up only then.
        Step(3.1f);
        Step(4.0f);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        hero = Modules::mainCharacter->GetComponent<HeroController>();
    }
    void Letter(const std::string& letter, int index) {
        // Takes the place of touching an item on the track. The letter and its zero-based position
        // in the word are set first, because RunFunctionItem takes neither as an argument.
        hero->valueChallenge = letter;
        hero->indexChallenge = index;
        hero->RunFunctionItem(TypeItems::challenge, 0, false);
    }
    std::string PopupText() const { return menu.popup->rewardText->text; }
    bool PopupShown() const { return menu.popup->gameObject()->activeSelf(); }
};

TEST_F(ChallengeRunTest, AWordTakenInOrderCompletesHoldsTheRunAndTheClaimResumesIt) {
    // The upper end of a range is left out of the draw, so 130,131 always gives 130 and the
    // rounded 100 can be checked exactly. The offer is set before StartRun, which prepares the
    // letters from it.
    Modules::dataChallengeUse = "2026-12-24;4;CAT;coins;130,131";
    StartRun();
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"C", "A", "T"}));
    const int coins = Modules::totalCoin;
    Letter("C", 0);
    Letter("C", 0); // an item set up before the first letter was taken: out of turn
    EXPECT_EQ(Modules::listTextColect.size(), 1u);
    Letter("A", 1);
    auto* panelText = Modules::panelChallenge->Find("Content")->Find("Text")->GetComponent<zs::UiText>();
    EXPECT_EQ(panelText->text, "C");
    EXPECT_FLOAT_EQ(panelText->color.g, 0.92156863f) << "a collected letter is yellow";
    Letter("T", 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::ChallengeEffect);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), "X 100") << "130 coins are granted and shown rounded";
    // The coins are already paid when the last letter is taken, before the claim is clicked.
    EXPECT_EQ(Modules::totalCoin, coins + 100);
    // Completion moves the offer from Use to Old with its text unchanged.
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    EXPECT_EQ(Modules::dataChallengeOld, "2026-12-24;4;CAT;coins;130,131");
    Step(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::ChallengeEffect) << "held until the claim";
    menu.popup->ClaimClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(PopupShown());
}

TEST_F(ChallengeRunTest, TheMenuAfterTwoLettersStartsTheWordAgain) {
    Modules::dataChallengeUse = "d;i;DOG;1;2,4";
    StartRun();
    Letter("D", 0);
    Letter("O", 1);
    EXPECT_EQ(Modules::listTextColect.size(), 2u);
    // Going back to the menu empties the collected letters but keeps the required ones and the
    // offer, so the word can be tried again from D.
    scene.page->ResetGame();
    EXPECT_TRUE(Modules::listTextColect.empty());
    EXPECT_EQ(Modules::listTextRequire.size(), 3u);
    EXPECT_EQ(Modules::dataChallengeUse, "d;i;DOG;1;2,4");
}

TEST_F(ChallengeRunTest, AfterAMissionOfTheDayThePopUpShowsItsRewardAndTheRunGoesOn) {
    Modules::dataChallengeOld = "d;i;CAT;coins;100,200"; // an older challenge's reward must not show
    Modules::dataMissionsUse = "d;i;2;2;1;3";             // two cupcakes for three keys
    StartRun();
    const int keys = Modules::totalKey;
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_FALSE(PopupShown());
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(menu.popup->value, 1) << "the keys' icon";
    // Exactly one icon may be on, index 1 for the keys; a pop-up fed from the old challenge would
    // light the coins' icon instead.
    for (size_t i = 0; i < menu.popup->allRewardIcons.size(); ++i)
        EXPECT_EQ(menu.popup->allRewardIcons[i]->activeSelf(), i == 1) << i;
    EXPECT_EQ(PopupText(), "X 3");
    EXPECT_EQ(Modules::totalKey, keys + 3);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "only the challenge holds the run";
    // A claim from a bonus road's hold leaves the road be.
    Modules::statusGame = StatusGame::bonusEffect;
    menu.popup->ClaimClick();
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
}
} // namespace

#include "platform/SDKManager.h"

namespace {
// Calls onSuccess before ShowReward returns, and twice, but not the other callback. The caller
// gets the whole outcome, repeat included, while still inside its own click.
struct InstantVideo : SDKManager {
    int shown = 0;
    void ShowReward(const std::string&, std::function<void()> onSuccess, std::function<void()>) override {
        ++shown;
        onSuccess();
        onSuccess(); // some channels report the success twice
    }
};

TEST_F(ChallengeRunTest, MissionsPageShowsTheSetAndPaysEachClaimOnce) {
    zs::GameObject* page = menu.missionsPage;
    Modules::indexLanguage = 9; // the Chinese game reads the kinds file's texts
    page->SetActive(true); // draws the first set
    auto* controller = page->GetComponent<MissionsControllerUG>();
    std::vector<MissionData*> shown;
    // Rows outside the current set are switched off, so the active ones are the set as the player
    // sees it.
    for (MissionData* row : controller->mAllMissions)
        if (row->gameObject()->activeSelf()) shown.push_back(row);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->mCurrentMissions, 0);
    EXPECT_EQ(shown[0]->mTextDescription->text.rfind("收集 100 金币", 0), 0u) << shown[0]->mTextDescription->text;
    // Every other language its own words, the target in its count form.
    for (const auto& [language, text] : {std::pair{0, "Collect 100 coins"}, std::pair{1, "Собери 100 монет"},
                                         std::pair{7, "コインを 100 枚集める"}}) {
        // SetTextDescription writes the text for the language set at the time of the call, so it
        // is called after every change.
        Modules::indexLanguage = language;
        shown[0]->SetTextDescription();
        EXPECT_EQ(shown[0]->mTextDescription->text.rfind(text, 0), 0u) << shown[0]->mTextDescription->text;
    }
    Modules::indexLanguage = 9;

    // Progress made in a run shows when the page opens again.
    page->SetActive(false);
    // Forty here and sixty further down reach the target of 100. The page is opened again after
    // each batch, because opening it brings the rows up to date.
    for (int i = 0; i < 40; ++i) Modules::AddingMissionsData(Missions::Coins, 0);
    page->SetActive(true);
    EXPECT_EQ(shown[0]->mTextTargetCollected->text, "40");
    EXPECT_EQ(shown[0]->mTextTarget->text, " / 100");

    // Achieved: claimable once; the stamped button pays nothing.
    for (int i = 0; i < 60; ++i) Modules::AddingMissionsData(Missions::Coins, 0);
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_TRUE(shown[0]->mClaim->activeSelf());
    const int coins = Modules::totalCoin;
    // Two clicks, one reward: the second must find the mission already claimed.
    shown[0]->ButtonClaimClick();
    shown[0]->ButtonClaimClick();
    EXPECT_EQ(Modules::totalCoin, coins + record.MissionsRewards[0]);
    EXPECT_TRUE(shown[0]->mCompletedStamp->activeSelf());

    // A skip video whose success arrives twice makes the row claimable once.
    InstantVideo sdk;
    SDKManager::SetInstance(&sdk);
    shown[1]->ButtonSkipClick();
    // Cleared while sdk still exists, so that no pointer to this local object outlives the test.
    SDKManager::SetInstance(nullptr);
    EXPECT_EQ(sdk.shown, 1);
    // The two successes must leave the status at 1, achieved and ready to claim, and not count it
    // up to 2.
    EXPECT_EQ(record.MissionAchievedStatus[static_cast<size_t>(shown[1]->mCurrentMissions)], 1);
    EXPECT_TRUE(shown[1]->mClaim->activeSelf());
}
} // namespace

namespace {
TEST_F(ChallengeRunTest, AnAchievedMissionSlidesItsToastInMidRunThenTheNext) {
    menu.missionsPage->SetActive(true); // the first set: Coins 100, Magnets 2, Companions 2
    menu.missionsPage->SetActive(false);
    Modules::indexLanguage = 9; // the kinds file's own toast texts
    StartRun();
    MissionCompleteToast* toast = MissionCompleteToast::Instance();
    ASSERT_NE(toast, nullptr);
    auto y = [&] { return toast->gameObject()->GetComponent<zs::UiRect>()->anchoredPosition.y; };
    // Both missions reach their count of 2 before a single frame runs, so the second toast has to
    // wait for the first instead of replacing its text.
    Modules::AddingMissionsData(Missions::Magnets, 0);
    Modules::AddingMissionsData(Missions::Magnets, 0);
    Modules::AddingMissionsData(Missions::Companions, 0);
    Modules::AddingMissionsData(Missions::Companions, 0);
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    EXPECT_EQ(toast->mTextCurrentMission->text, "收集 2 磁铁");
    Step(0.6f);
    EXPECT_NEAR(y(), MissionCompleteToast::kShownY, 1.0f);
    Step(3.0f); // out after 2.5 s, then the queued one comes in
    EXPECT_EQ(toast->mTextCurrentMission->text, "收集 2 独角兽");
    Modules::indexLanguage = 3; // in German: the language's words
    toast->SetMissionText(static_cast<int>(Missions::Companions));
    EXPECT_EQ(toast->mTextCurrentMission->text, "Sammle 2 Begleiter");
    // Four more seconds use up the second toast; with nothing left in the queue the object is
    // switched off.
    Step(4.0f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}
} // namespace

#include "FakeWeb.h"
#include "localization/AllLanguages.h"

namespace {
TEST_F(ChallengeRunTest, ChallengeBoxAcceptsCancelsAndFetchesAgainInThePlayersLanguage) {
    std::vector<FakeWeb::Sent> sent;
    engine.SetWeb(std::make_unique<FakeWeb>(&sent));
    Modules::indexLanguage = 3;
    ChallengeController* box = menu.challengeBox;
    box->StartShowMessage(true);
    EXPECT_EQ(Modules::indexLanguage, 3) << "the box keeps the player's language";
    EXPECT_EQ(box->textTitle->text, AllLanguages::menuChallenge[3]);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (zs::FormFields{{"table", "ChallengeVorn"}}));
    EXPECT_TRUE(box->EmptyShown()) << "empty while nothing answers";
    box->StartShowMessage(false);
    EXPECT_EQ(sent.size(), 1u) << "one request at a time";

    FakeWeb::Answer(*sent[0].request, "2026-12-24;9;MOON;keys;2,3\n");
    // Twelve frames give the box time to take up the answer. The line break at the end of the
    // reply is gone from the stored offer.
    Step(0.2f);
    EXPECT_FALSE(box->EmptyShown());
    EXPECT_EQ(box->textValueText->text, "MOON");
    EXPECT_EQ(Modules::dataChallengeUse, "2026-12-24;9;MOON;keys;2,3") << "the first fetch after a start is taken";
    EXPECT_EQ(box->textApplyCancel->text, AllLanguages::menuCancel[3]);

    // One button serves both states: with an accepted offer it cancels and asks the service again,
    // with an empty box it closes.
    box->ButtonApplyCancelClick(); // cancel: dropped, fetched again
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    ASSERT_EQ(sent.size(), 2u);
    FakeWeb::Answer(*sent[1].request, "null");
    Step(0.2f);
    EXPECT_TRUE(box->EmptyShown());
    // Shown by hand so that the closing click has an open box to act on.
    box->messageBox->SetActive(true);
    box->ButtonApplyCancelClick(); // the empty box closes
    EXPECT_FALSE(box->messageBox->activeSelf());
}

// A record saved with the bar's bonus unclaimed (the game quit on the pop-up): opening the
// page shows the pop-up again, its button pays 1000 once, and it stays closed afterwards.
TEST_F(ChallengeRunTest, BarBonusSavedUnclaimedShowsAgainAndPaysOnce) {
    // Set before the page is opened, because opening is what brings the pop-up back.
    record.MissionBarRewardPending = true;
    zs::GameObject* page = menu.missionsPage;
    page->SetActive(true);
    auto* controller = page->GetComponent<MissionsControllerUG>();
    ASSERT_NE(controller->mRewardPopUp, nullptr);
    EXPECT_TRUE(controller->mRewardPopUp->activeSelf());
    const int coins = Modules::totalCoin;
    controller->RewardPopUpClaimClick();
    // The first click has paid and cleared the pending mark in the record, so this one adds
    // nothing.
    controller->RewardPopUpClaimClick();
    EXPECT_EQ(Modules::totalCoin, coins + missions::kBarBonusCoins);
    EXPECT_FALSE(record.MissionBarRewardPending);
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_FALSE(controller->mRewardPopUp->activeSelf());
}
} // namespace
