// The mission list: drawing a set, progress, claims and skips, the bar, and the repair of a
// damaged saved record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "missions/MissionList.h"
#include "persistence/GameData.h"

using missions::MissionList;
using missions::RowLook;

namespace {
// Gives the enum value as the plain int that the list's calls take. The tests also write 0, 1 and
// 2 directly for the set of Coins, Keys and Jump, so renumbering those three breaks them.
int K(Missions m) { return static_cast<int>(m); }

// Runs a MissionList on a record the test can edit and read directly, with callbacks that log
// instead of saving to disk or paying. Members are built in declaration order, so record and
// random must stay above list, whose constructor takes both.
class MissionListTest : public ::testing::Test {
protected:
    zs::Engine engine;
    GameData record;
    zs::Random random{7};
    MissionList list{record, random};
    int saves = 0;
    // Both logs keep call order: one entry for each payCoins call and one for each achieved call.
    std::vector<int> paid, toasts;
    // What the record held at each save (to see the order of writes and payments).
    std::vector<int> statusAtPay;

    void SetUp() override {
        // Modules holds static state that outlives a test, so it is reset both here and in
        // TearDown; otherwise counts left by one test would reach the next.
        Modules::ResetToDefaults();
        list.saveRecord = [this] { ++saves; };
        list.payCoins = [this](int c) {
            paid.push_back(c);
            // Counts the rows already at status 2 while the payment runs. A list that paid before
            // writing the claim would log 0 for the first claim instead of 1.
            int claimed = 0;
            for (int s : record.MissionAchievedStatus) claimed += s == 2;
            statusAtPay.push_back(claimed);
        };
        list.achieved = [this](int k) { toasts.push_back(k); };
    }
    void TearDown() override { Modules::ResetToDefaults(); }

    // Puts exactly `kinds` active, in progress, with the given target.
    void Activate(std::initializer_list<int> kinds, int target = 2) {
        // Assigns over the same object because list goes on working on it. This also wipes claim
        // counts, statuses and rewards, so a test must set those after calling Activate. The logs
        // and the save counter are not cleared.
        record = GameData{};
        record.MissionsAlloted = true;
        size_t i = 0;
        for (int k : kinds) {
            record.MissionsData[static_cast<size_t>(k)] = 1;
            record.MissionsTargets[static_cast<size_t>(k)] = target;
            // 3 is the shortest skip interval that the drawing test accepts for a drawn kind (3 to
            // 5).
            record.MissionSkipButtonShowData[static_cast<size_t>(k)] = 3;
            // Fills the slots from 0 in the order given. These count as the previous set, so the
            // draw after the third claim has to avoid them.
            record.PreviousMissionData[i++] = k;
        }
    }
    // Drops negative entries, which stand for empty slots, and merges duplicates. A size of 3
    // therefore proves three distinct kinds.
    std::set<int> Active() const {
        std::set<int> s;
        for (int k : list.ActiveKinds())
            if (k >= 0) s.insert(k);
        return s;
    }
};

TEST_F(MissionListTest, DrawsTheFixedFirstSetThenAvoidsPreviousAndActiveKinds) {
    EXPECT_TRUE(list.CheckMissions());
    // The first set is the same whatever random yields; only later draws vary.
    EXPECT_EQ(Active(), (std::set<int>{K(Missions::Coins), K(Missions::Magnets), K(Missions::Companions)}));
    EXPECT_TRUE(record.MissionsAlloted);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(list.CheckMissions()) << "a set is active: nothing drawn";

    // Many draws: never a kind of the set before, always three distinct kinds.
    for (int round = 0; round < 200; ++round) {
        // Has to be a copy taken before the reset, since the reset replaces the active kinds in
        // the record.
        const std::set<int> before = Active();
        list.ButtonResetMissionclick();
        const std::set<int> now = Active();
        ASSERT_EQ(now.size(), 3u);
        for (int k : now) EXPECT_FALSE(before.count(k)) << "kind " << k << " drawn twice in a row";
        for (int k : now) {
            EXPECT_EQ(record.MissionAchievedStatus[static_cast<size_t>(k)], 0);
            EXPECT_GE(record.MissionSkipButtonShowData[static_cast<size_t>(k)], 3);
            EXPECT_LE(record.MissionSkipButtonShowData[static_cast<size_t>(k)], 5);
            const int reward = record.MissionsRewards[static_cast<size_t>(k)];
            EXPECT_TRUE(reward == 100 || reward == 150 || reward == 200 || reward == 250);
        }
        // The type is checked only in rounds that happen to draw the kind. Type 1 is a single-run
        // mission, which ResetOneRunMissionData sets back to 0; Distance must have it and Dodge
        // must not.
        if (now.count(K(Missions::Distance))) {
            EXPECT_EQ(record.MissionsType[static_cast<size_t>(K(Missions::Distance))], 1);
        }
        if (now.count(K(Missions::Dodge))) {
            EXPECT_EQ(record.MissionsType[static_cast<size_t>(K(Missions::Dodge))], 0);
        }
    }
}

// The claim count of a kind picks its target: Keys gives 2 after 0 claims and 30 after 14. At 15
// claims its own targets are used up and any entry of set 1 may come.
TEST_F(MissionListTest, TargetFollowsTheKindsSetAndItsClaims) {
    struct Case {
        Missions kind;
        int claims;
        int target; // 0: any entry of set 1
    } cases[] = {
        {Missions::Coins, 0, 100},    {Missions::Coins, 9, 1000},  {Missions::Jump, 2, 40},
        {Missions::Score, 4, 10000},  {Missions::Distance, 0, 2000}, {Missions::Keys, 0, 2},
        {Missions::Keys, 14, 30},     {Missions::Keys, 15, 0},     {Missions::Companions, 16, 0},
    };
    for (const Case& c : cases) {
        const size_t k = static_cast<size_t>(K(c.kind));
        record.MissionsCollectedTimes[k] = c.claims;
        // A leftover progress of 5 makes it visible that setting a target also starts the count
        // again at 0.
        record.MissionsCollectingData[k] = 5;
        list.SetMissionTarget(K(c.kind));
        EXPECT_EQ(record.MissionsCollectingData[k], 0);
        if (c.target) {
            EXPECT_EQ(record.MissionsTargets[k], c.target) << K(c.kind) << " after " << c.claims;
        } else {
            // With no single expected value, the test only asks that the target is a member of the
            // shared set.
            const auto& set = Modules::MissionsTargets_Set_1;
            EXPECT_NE(std::find(set.begin(), set.end(), record.MissionsTargets[k]), set.end());
        }
    }
}

TEST_F(MissionListTest, ProgressCountsOnlyActiveKindsInProgress) {
    Activate({K(Missions::Jump), K(Missions::Score), K(Missions::Keys)}, 3);
    // Must follow Activate, which gives all three kinds the target 3; with that target the first
    // score of 1500 would already achieve the mission.
    record.MissionsTargets[static_cast<size_t>(K(Missions::Score))] = 2000;
    struct Step {
        Missions kind;
        int value;
        int progress; // expected progress of `kind` after the step
    } steps[] = {
        {Missions::Jump, 99, 1},     // others add one whatever the value
        {Missions::Score, 1500, 1500}, // score sets
        {Missions::Score, 900, 900},   // a lower score lowers it
        {Missions::Magnets, 0, 0},     // not active
        {Missions::Jump, 0, 2},
        {Missions::Jump, 0, 3},        // achieved here
        {Missions::Jump, 0, 3},        // achieved: ignored
        {Missions::Score, 2500, 2500}, // achieved
        {Missions::Score, 3000, 2500},
    };
    const int savesBefore = saves;
    // The steps build on each other, so their order matters. Jump goes 1, 2, 3 and meets its
    // target of 3 at the sixth step; Score passes 2000 with 2500 at the eighth and then ignores
    // 3000.
    for (const Step& s : steps) {
        list.AddingMissionsData(s.kind, s.value);
        EXPECT_EQ(record.MissionsCollectingData[static_cast<size_t>(K(s.kind))], s.progress);
    }
    EXPECT_EQ(record.MissionAchievedStatus[static_cast<size_t>(K(Missions::Jump))], 1);
    EXPECT_EQ(record.MissionAchievedStatus[static_cast<size_t>(K(Missions::Score))], 1);
    // The order is that of achievement, not of the enum or of the first progress.
    EXPECT_EQ(toasts, (std::vector<int>{K(Missions::Jump), K(Missions::Score)}));
    EXPECT_EQ(saves - savesBefore, 2) << "saved at each achievement only";
    EXPECT_EQ(list.QueuedCount(), 2);
    // Toasts leave the queue oldest first. After one of the two is popped the shared count in
    // Modules reads 1, and an empty queue answers -1.
    EXPECT_EQ(list.PopQueuedToast(), K(Missions::Jump));
    EXPECT_EQ(Modules::mCurrentMissionsUnlockedCount, 1);
    EXPECT_EQ(list.PopQueuedToast(), K(Missions::Score));
    EXPECT_EQ(list.PopQueuedToast(), -1);

    // The run's end: single-run missions start again, cumulative ones keep theirs.
    record.MissionsType[static_cast<size_t>(K(Missions::Keys))] = 1;
    // Brings Keys to 1, below its target of 3, so the reset has something to clear.
    list.AddingMissionsData(Missions::Keys, 0);
    list.ResetOneRunMissionData();
    EXPECT_EQ(record.MissionsCollectingData[static_cast<size_t>(K(Missions::Keys))], 0);
    EXPECT_EQ(record.MissionsCollectingData[static_cast<size_t>(K(Missions::Jump))], 3);
}

// Follows a row through its statuses: 0 in progress, 1 achieved, 2 claimed. A claim is accepted
// only from 1, which is what keeps a second tap from paying again.
TEST_F(MissionListTest, ClaimPaysOnceFromAchievedAndWritesTheClaimFirst) {
    Activate({K(Missions::Coins), K(Missions::Keys), K(Missions::Jump)});
    record.MissionsRewards[0] = 150;
    EXPECT_FALSE(list.ButtonClaimClick(0)) << "in progress: nothing to claim";
    record.MissionAchievedStatus[0] = 1;
    const int savesBefore = saves;
    EXPECT_TRUE(list.ButtonClaimClick(0));
    EXPECT_EQ(paid, std::vector<int>{150});
    EXPECT_EQ(statusAtPay, std::vector<int>{1}) << "status 2 is in the record when the coins are paid";
    // Asks only for more saves than before, leaving open how many writes one claim makes.
    EXPECT_GT(saves, savesBefore);
    EXPECT_EQ(list.CheckButtonStatus(0), RowLook::Claimed);
    EXPECT_FALSE(list.ButtonClaimClick(0)) << "a tap on a claimed row pays nothing";
    EXPECT_FALSE(list.SkipMissionSuccess(0)) << "a late skip success does not reopen it";
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(record.MissionsCollectedTimes[0], 1);
    EXPECT_EQ(record.MissionCompleted, 1);

    // A skip video succeeds twice: the row becomes claimable once.
    EXPECT_TRUE(list.SkipMissionSuccess(1));
    // The first success has already moved the row to achieved, so the second finds nothing in
    // progress and returns false.
    EXPECT_FALSE(list.SkipMissionSuccess(1));
    EXPECT_FALSE(list.SkipMissionSuccess(K(Missions::Magnets))) << "inactive kind";
    EXPECT_TRUE(list.ButtonClaimClick(1));

    // The third claim draws a new set.
    record.MissionAchievedStatus[2] = 1;
    // Kinds 0 and 1 are claimed by now, so this claim finishes the set and the draw happens inside
    // the same call. That is why Active() below already shows the new kinds.
    EXPECT_TRUE(list.ButtonClaimClick(2));
    EXPECT_EQ(Active().size(), 3u);
    for (int k : Active()) EXPECT_TRUE(k > 2) << "a kind of the claimed set drawn again: " << k;
    EXPECT_EQ(record.MissionCompleted, 3);
}

TEST_F(MissionListTest, EveryThirtiethClaimLeavesOneBarBonus) {
    Activate({K(Missions::Coins), K(Missions::Keys), K(Missions::Jump)});
    // Starting at 28, the first claim fills the bar to 29 of 30. The second reaches 30, which
    // empties the bar to 0 and leaves the bonus pending.
    record.MissionCompleted = 28;
    record.MissionAchievedStatus[0] = record.MissionAchievedStatus[1] = 1;
    list.ButtonClaimClick(0);
    EXPECT_FALSE(list.RewardPopUpPending());
    EXPECT_FLOAT_EQ(list.BarFill(), 29.0f / 30.0f);
    list.ButtonClaimClick(1);
    EXPECT_TRUE(list.RewardPopUpPending());
    EXPECT_EQ(list.BarValue(), 0);
    // Drops the two mission rewards, so that the log afterwards holds the bonus alone.
    paid.clear();
    EXPECT_TRUE(list.RewardPopUpClaimClick());
    EXPECT_FALSE(list.RewardPopUpClaimClick());
    EXPECT_EQ(paid, std::vector<int>{1000});
}

// The pending bar bonus lives in the saved record: a restart before the pop-up is claimed
// shows it again, and it pays once across restarts. A record written before the flag
// existed loads sound, with nothing pending.
TEST_F(MissionListTest, BarBonusPendingOverARestartPaysOnce) {
    // The process id in the name keeps test processes running side by side out of each other's
    // saved data.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zs_bar_bonus_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& h = GameDataHandler::Instance();
    // Imitates closing and starting the game: the handler forgets its record, gets the directory
    // again and loads from it, and a new list is built on the result. Only what was saved
    // survives, so saveRecord has to reach the real Save here.
    auto restart = [&] {
        h.Reset();
        h.SetDataDir(dir.string());
        h.NoInternetLoadGameData();
        auto l = std::make_unique<MissionList>(h.GameData, random);
        l->saveRecord = [&h] { h.Save(); };
        l->payCoins = [this](int c) { paid.push_back(c); };
        if (!l->RepairLoaded()) l->CheckMissions(); // as the game starts its list
        return l;
    };
    auto game = restart();
    for (int claim = 0; claim < missions::kBarSize; ++claim) {
        // Asks for the active kinds on each pass because the set is redrawn once all of its rows
        // are claimed; the remainder walks through the slots of the current set.
        const int kind = game->ActiveKinds()[static_cast<size_t>(claim % missions::kActive)];
        ASSERT_GE(kind, 0);
        h.GameData.MissionAchievedStatus[static_cast<size_t>(kind)] = 1;
        ASSERT_TRUE(game->ButtonClaimClick(kind)) << "claim " << claim;
        EXPECT_EQ(game->RewardPopUpPending(), claim + 1 == missions::kBarSize) << "claim " << claim;
    }
    game = restart();
    EXPECT_TRUE(game->RewardPopUpPending());
    paid.clear();
    EXPECT_TRUE(game->RewardPopUpClaimClick());
    EXPECT_FALSE(game->RewardPopUpClaimClick());
    // This restart proves that the cleared flag was saved too; if it were not, the bonus would be
    // pending again.
    game = restart();
    EXPECT_FALSE(game->RewardPopUpPending());
    EXPECT_FALSE(game->RewardPopUpClaimClick());
    EXPECT_EQ(paid, std::vector<int>{missions::kBarBonusCoins});

    std::string older = GameData{}.ToJson();
    const size_t at = older.find("\"MissionBarRewardPending\"");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the comma before the key to the end of its line, so no comma is left dangling.
    // This relies on the key being the last member: a comma after its value would be cut as well.
    older.erase(older.rfind(',', at), older.find('\n', at) - older.rfind(',', at));
    GameData loaded;
    // Starts at true, so that false after loading shows that FromJson sets a field the text lacks
    // instead of leaving the old value.
    loaded.MissionBarRewardPending = true;
    std::vector<std::string> problems;
    ASSERT_TRUE(GameData::FromJson(older, loaded, problems)) << older;
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(loaded.MissionBarRewardPending);
    EXPECT_TRUE(loaded.unknownFields.empty());
    h.Reset();
    std::filesystem::remove_all(dir);
}

TEST_F(MissionListTest, SkipIsOfferedOnEveryIntervalOfShowings) {
    Activate({K(Missions::Coins), K(Missions::Keys), K(Missions::Jump)});
    record.MissionSkipButtonShowData[0] = 4;
    std::vector<RowLook> looks;
    // CheckButtonStatus is not a pure query: each call counts as one showing. With an interval of
    // 4, calls 4 and 8 offer the skip and the others show the row locked.
    for (int i = 0; i < 8; ++i) looks.push_back(list.CheckButtonStatus(0));
    const std::vector<RowLook> expected{RowLook::Locked, RowLook::Locked, RowLook::Locked, RowLook::Skip,
                                        RowLook::Locked, RowLook::Locked, RowLook::Locked, RowLook::Skip};
    EXPECT_EQ(looks, expected);
    EXPECT_EQ(list.CheckButtonStatus(K(Missions::Magnets)), RowLook::Hidden);
    record.MissionAchievedStatus[1] = 1;
    EXPECT_EQ(list.CheckButtonStatus(1), RowLook::Claim);
}

TEST_F(MissionListTest, DamagedSavedSetIsRedrawnKeepingClaimCounts) {
    struct Case {
        const char* what;
        void (*damage)(GameData&);
        bool redrawn;
    } cases[] = {
        {"sound set", [](GameData&) {}, false},
        {"no set yet", [](GameData& g) { g.MissionsData.assign(18, 0); }, false},
        {"two active", [](GameData& g) { g.MissionsData[2] = 0; }, true},
        {"four active", [](GameData& g) { g.MissionsData[5] = 1; }, true},
        {"target zero", [](GameData& g) { g.MissionsTargets[1] = 0; }, true},
        {"status 7", [](GameData& g) { g.MissionAchievedStatus[9] = 7; }, true},
        {"flag 2", [](GameData& g) { g.MissionsData[4] = 2; }, true},
    };
    for (const Case& c : cases) {
        // Builds a sound record afresh for each case, so damage from one case cannot carry over;
        // the counts below must be set after it.
        Activate({K(Missions::Coins), K(Missions::Keys), K(Missions::Jump)});
        record.MissionsCollectedTimes[6] = 12;
        record.MissionCompleted = 41;
        c.damage(record);
        EXPECT_EQ(list.RepairLoaded(), c.redrawn) << c.what;
        if (!c.redrawn) continue;
        EXPECT_EQ(list.ActiveCount(), 3) << c.what;
        EXPECT_EQ(record.MissionsCollectedTimes[6], 12) << c.what;
        EXPECT_EQ(record.MissionCompleted, 41) << c.what;
        // A second repair must find nothing, otherwise each start of the game would throw away the
        // player's set.
        EXPECT_FALSE(list.RepairLoaded()) << c.what << ": the new set is sound";
    }
}
} // namespace
