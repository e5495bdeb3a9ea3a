/*
 * Takes a set of missions through its life on the shared record: drawn, counted, claimed and
 * replaced. A mission's status goes from 0 (in progress) to 1 (achieved), through events or a
 * skip, and then to 2 (claimed); the third claim clears the active flags and draws again. Flags,
 * targets and counters sit in the record, while achieved kinds wait for their toast in a queue
 * held in memory. Active flags must be cleared before a new set is drawn, because drawing only
 * adds kinds. The text functions at the end touch no record.
 */
#include "missions/MissionList.h"

#include "localization/AllLanguages.h"
#include "localization/Counting.h"

#include <climits>

#include "core/state/Modules.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/GameData.h"

namespace missions {
namespace {
size_t At(int kind) { return static_cast<size_t>(kind); }
bool ValidKind(int kind) { return kind >= 0 && kind < kKinds; }
} // namespace

// Kinds not listed, even numbers outside the enum, fall to set 1, and TargetSet treats an unknown
// set the same way, so a lookup through both still finds a vector.
int TargetSetOf(int kind) {
    switch (static_cast<Missions>(kind)) {
    case Missions::Coins: return 4;
    case Missions::Jump:
    case Missions::Slide: return 2;
    case Missions::Score:
    case Missions::Distance: return 3;
    default: return 1;
    }
}

const std::vector<int>& TargetSet(int set) {
    switch (set) {
    case 2: return Modules::MissionsTargets_Set_2;
    case 3: return Modules::MissionsTargets_Set_3;
    case 4: return Modules::MissionsTargets_Set_4;
    default: return Modules::MissionsTargets_Set_1;
    }
}

int SaturatingAdd(int total, int add) {
    // The test subtracts from the limit because the sum itself could overflow. With total
    // 2147483600 and add 100, the limit less 100 is 2147483547, which total exceeds, so the result
    // stays at INT_MAX.
    if (add > 0 && total > INT_MAX - add) return INT_MAX;
    if (add < 0 && total < INT_MIN - add) return INT_MIN;
    return total + add;
}

MissionList::MissionList(GameData& record, zs::Random& random) : record_(&record), random_(&random) {
    queue_.reserve(kKinds * 2);
}

bool MissionList::IsActive(int kind) const { return ValidKind(kind) && record_->MissionsData[At(kind)] == 1; }

int MissionList::ActiveCount() const {
    int n = 0;
    for (int k = 0; k < kKinds; ++k) n += IsActive(k);
    return n;
}

std::array<int, kActive> MissionList::ActiveKinds() const {
    // Slots without an active kind stay -1, so callers must test before indexing. With only kinds
    // 2 and 7 active the result is {2, 7, -1}.
    std::array<int, kActive> out{-1, -1, -1};
    size_t n = 0;
    for (int k = 0; k < kKinds && n < out.size(); ++k)
        if (IsActive(k)) out[n++] = k;
    return out;
}

bool MissionList::RepairLoaded() {
    GameData& g = *record_;
    const int active = ActiveCount();
    std::string why;
    // A record with no active kind passes, since CheckMissions draws a set for it. The first fault
    // found fills `why`, which also stops the loops below.
    if (active != 0 && active != kActive) why = std::to_string(active) + " active kinds";
    for (int k = 0; k < kKinds && why.empty(); ++k) {
        const int status = g.MissionAchievedStatus[At(k)];
        if (status < 0 || status > 2) why = "status " + std::to_string(status) + " of kind " + std::to_string(k);
        else if (IsActive(k) && g.MissionsTargets[At(k)] <= 0)
            why = "target " + std::to_string(g.MissionsTargets[At(k)]) + " of kind " + std::to_string(k);
        else if (IsActive(k) && (g.MissionSkipButtonShowData[At(k)] < 3 || g.MissionSkipButtonShowData[At(k)] > 5))
            why = "skip interval " + std::to_string(g.MissionSkipButtonShowData[At(k)]) + " of kind " +
                  std::to_string(k);
    }
    // IsActive counts only the value 1, so a flag of 7 beside three proper ones still gives three
    // active kinds above. This loop catches it.
    for (int k = 0; k < kKinds && why.empty(); ++k)
        if (g.MissionsData[At(k)] != 0 && g.MissionsData[At(k)] != 1)
            why = "active flag " + std::to_string(g.MissionsData[At(k)]) + " of kind " + std::to_string(k);
    if (why.empty()) return false;
    ZS_LOG_WARN("missions: saved set redrawn (%s); claim counts kept", why.c_str());
    for (int k = 0; k < kKinds; ++k) {
        g.MissionsData[At(k)] = 0;
        g.MissionAchievedStatus[At(k)] = 0;
    }
    SetNewMissions();
    return true;
}

bool MissionList::CheckMissions() {
    if (ActiveCount() > 0) return false;
    SetNewMissions();
    return true;
}

int MissionList::DrawKind() { return random_->Range(0, kKinds); }

// The very first set asks for three fixed kinds, and MissionsAlloted records that it was given.
// SaveMissionData must come last: it overwrites PreviousMissionData, which the draws still compare
// with.
void MissionList::SetNewMissions() {
    GameData& g = *record_;
    if (!g.MissionsAlloted) {
        CheckRepeatMissions(static_cast<int>(Missions::Coins));
        CheckRepeatMissions(static_cast<int>(Missions::Magnets));
        CheckRepeatMissions(static_cast<int>(Missions::Companions));
        g.MissionsAlloted = true;
    } else {
        for (int i = 0; i < kActive; ++i) CheckRepeatMissions(DrawKind());
    }
    SaveMissionData();
}

// Redraws until the kind is valid, not active and not in the previous set. Starting from cleared
// flags, at most two active and three previous kinds are refused, so at least 13 of the 18 remain
// and a draw can succeed.
void MissionList::CheckRepeatMissions(int kind) {
    GameData& g = *record_;
    auto taken = [&](int k) {
        if (!ValidKind(k) || IsActive(k)) return true;
        for (int p : g.PreviousMissionData)
            if (p == k) return true;
        return false;
    };
    while (taken(kind)) kind = DrawKind();
    g.MissionsData[At(kind)] = 1;
    // Type 1 loses its progress at the end of a run (ResetOneRunMissionData), type 0 adds it up
    // over runs. Distance and Dodge have a fixed type; the others get either by chance.
    if (kind == static_cast<int>(Missions::Distance)) g.MissionsType[At(kind)] = 1;
    else if (kind == static_cast<int>(Missions::Dodge)) g.MissionsType[At(kind)] = 0;
    else g.MissionsType[At(kind)] = random_->Range(0, 2);
    SetMissionReward(kind);
    SetMissionTarget(kind);
}

void MissionList::SetMissionReward(int kind) {
    const auto& values = Modules::MissionsRewardsValue;
    record_->MissionsRewards[At(kind)] = values[static_cast<size_t>(random_->Range(0, static_cast<int>(values.size())))];
}

void MissionList::SetMissionTarget(int kind) {
    GameData& g = *record_;
    g.MissionsCollectingData[At(kind)] = 0;
    const std::vector<int>& set = TargetSet(TargetSetOf(kind));
    const int size = static_cast<int>(set.size());
    const int c = g.MissionsCollectedTimes[At(kind)];
    // Targets follow the number of claims of this kind, then become random. With a set of five,
    // claim counts 0 to 4 take the entries in order and a count of 5 or more picks any of them.
    // The set must not be empty.
    const int index = c >= 0 && c < size ? c : random_->Range(0, size);
    g.MissionsTargets[At(kind)] = set[static_cast<size_t>(index)];
}

void MissionList::SaveMissionData() {
    GameData& g = *record_;
    const auto active = ActiveKinds();
    // The set just drawn becomes the previous one, which the next draw avoids and
    // AddingMissionsData requires for counting. Unused slots store -1, which matches no kind.
    for (size_t i = 0; i < active.size(); ++i) g.PreviousMissionData[i] = active[i];
    for (int k = 0; k < kKinds; ++k) {
        g.MissionAchievedStatus[At(k)] = 0;
        g.MissionSkipButtonData[At(k)] = 0;
    }
    for (int k : active)
        if (k >= 0) g.MissionSkipButtonShowData[At(k)] = random_->Range(3, 6);
    Save();
}

void MissionList::ButtonResetMissionclick() {
    for (int k = 0; k < kKinds; ++k) record_->MissionsData[At(k)] = 0;
    CheckMissions();
}

void MissionList::AddingMissionsData(Missions kindEnum, int value) {
    const int kind = static_cast<int>(kindEnum);
    GameData& g = *record_;
    bool listed = false;
    for (int p : g.PreviousMissionData) listed |= p == kind;
    // Status 0 is required, so a kind reaches its target once per set and is queued once, however
    // many events follow.
    if (!listed || !IsActive(kind) || g.MissionAchievedStatus[At(kind)] != 0) return;
    int& progress = g.MissionsCollectingData[At(kind)];
    // Score and Distance report a running value that replaces the old one; adding it would count
    // the same stretch again. Other kinds ignore `value`, so a target of 20 needs 20 calls.
    if (kindEnum == Missions::Score || kindEnum == Missions::Distance) progress = value;
    else progress = SaturatingAdd(progress, 1);
    if (progress < g.MissionsTargets[At(kind)]) return;
    g.MissionAchievedStatus[At(kind)] = 1;
    queue_.push_back(kind);
    // The queue, its published count and the record are all up to date before the callback runs,
    // so the callback may read them or pop the toast.
    Modules::mCurrentMissionsUnlockedCount = QueuedCount();
    Save();
    if (achieved) achieved(kind);
}

void MissionList::ResetOneRunMissionData() {
    GameData& g = *record_;
    // Only the progress is cleared. A mission already achieved keeps status 1 and can still be
    // claimed after the run.
    for (int k : ActiveKinds())
        if (k >= 0 && g.MissionsType[At(k)] == 1) g.MissionsCollectingData[At(k)] = 0;
    Save();
}

int MissionList::PopQueuedToast() {
    if (!HasQueuedToast()) return -1;
    const int kind = queue_[queueHead_++];
    // Reading moves a head index instead of erasing from the front. Once the last entry is read
    // the vector is cleared, which keeps its reserved room for later runs.
    if (queueHead_ == queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
    }
    Modules::mCurrentMissionsUnlockedCount = QueuedCount();
    return kind;
}

RowLook MissionList::CheckButtonStatus(int kind) {
    if (!IsActive(kind)) return RowLook::Hidden;
    GameData& g = *record_;
    switch (g.MissionAchievedStatus[At(kind)]) {
    case 2: return RowLook::Claimed;
    case 1: return RowLook::Claim;
    default: break;
    }
    // Each call counts as one showing, so ask once per showing of the row. With an interval of 4,
    // calls 1 to 3 give Locked, the 4th Skip, and the 8th Skip again. The count is not saved here.
    int& shown = g.MissionSkipButtonData[At(kind)];
    shown = SaturatingAdd(shown, 1);
    const int interval = g.MissionSkipButtonShowData[At(kind)] > 0 ? g.MissionSkipButtonShowData[At(kind)] : 3;
    return shown % interval == 0 ? RowLook::Skip : RowLook::Locked;
}

bool MissionList::ButtonClaimClick(int kind) {
    if (!IsActive(kind)) return false;
    GameData& g = *record_;
    if (g.MissionAchievedStatus[At(kind)] != 1) return false;
    g.MissionAchievedStatus[At(kind)] = 2;
    g.MissionsCollectedTimes[At(kind)] = SaturatingAdd(g.MissionsCollectedTimes[At(kind)], 1);
    g.MissionCompleted = SaturatingAdd(g.MissionCompleted, 1);
    // Tested after the counter has gone up: the 30th claim gives 30 % 30 = 0 and leaves the bonus
    // pending, while the 31st gives 1.
    if (BarValue() == 0) g.MissionBarRewardPending = true;
    const int reward = g.MissionsRewards[At(kind)];
    Save();
    if (payCoins) payCoins(reward);
    int claimed = 0;
    // SaveMissionData zeroes the status of every kind at each draw, so three claimed kinds here
    // mean the whole current set is done.
    for (int k = 0; k < kKinds; ++k) claimed += g.MissionAchievedStatus[At(k)] == 2;
    if (claimed >= kActive) {
        for (int k = 0; k < kKinds; ++k) g.MissionsData[At(k)] = 0;
        SetNewMissions();
    }
    return true;
}

bool MissionList::SkipMissionSuccess(int kind) {
    if (!IsActive(kind) || record_->MissionAchievedStatus[At(kind)] != 0) return false;
    // A skip leaves the progress below its target and queues no toast; status 1 alone makes the
    // mission claimable and stops further counting.
    record_->MissionAchievedStatus[At(kind)] = 1;
    Save();
    return true;
}

int MissionList::BarValue() const {
    const int c = record_->MissionCompleted;
    return c > 0 ? c % kBarSize : 0;
}

bool MissionList::RewardPopUpPending() const { return record_->MissionBarRewardPending; }

bool MissionList::RewardPopUpClaimClick() {
    if (!record_->MissionBarRewardPending) return false;
    // Cleared and saved before the coins are paid: a crash between the two never pays twice.
    record_->MissionBarRewardPending = false;
    Save();
    if (payCoins) payCoins(kBarBonusCoins);
    return true;
}

namespace {
constexpr int kChinese = 9;
// The mission in the language's own words, the target in its count form.
std::string Goal(int kind, int target, int language) {
    const size_t lang = static_cast<size_t>(language);
    return Localization::CountText(AllLanguages::missionGoal[static_cast<size_t>(kind)][lang], language, target);
}
} // namespace

std::string Description(const KindTexts& t, int kind, int target, bool singleRun, int language) {
    // The index is made safe first because it selects a column in the language tables. A kind
    // outside the valid range skips those tables too and uses the texts of `t`, in any language.
    language = Localization::SafeLanguageIndex(language);
    if (language != kChinese && ValidKind(kind)) {
        const std::string goal = Goal(kind, target, language);
        return singleRun ? Localization::FillField(AllLanguages::missionOneRun[static_cast<size_t>(language)], "goal", goal)
                         : goal;
    }
    std::string s = t.descPrefix + std::to_string(target) + t.descSuffix;
    if (singleRun) s += " 在一次游戏中";
    return s;
}

std::string ToastText(const KindTexts& t, int kind, int target, int language) {
    std::string s;
    ToastTextInto(t, kind, target, language, s);
    return s;
}
void ToastTextInto(const KindTexts& t, int kind, int target, int language, std::string& out) {
    language = Localization::SafeLanguageIndex(language);
    if (language != kChinese && ValidKind(kind)) {
        Localization::CountTextInto(AllLanguages::missionGoal[static_cast<size_t>(kind)][static_cast<size_t>(language)],
                                    language, target, out);
        return;
    }
    // Assigning and appending reuse the room `out` already has, so a caller that keeps one string
    // avoids a new buffer once it is large enough.
    out.assign(t.toastPrefix).append(std::to_string(target)).append(t.toastSuffix);
}

} // namespace missions
