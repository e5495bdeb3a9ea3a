// The mission list: three active missions drawn from the 18 kinds, their progress during
// runs, claims, skips and the bar of claims. Works on one GameData record and one random
// source handed in; knows no page. The per-frame report (AddingMissionsData) allocates and
// writes nothing: the record is saved only when a mission is achieved, claimed, skipped or
// drawn, and by the run's end.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/state/Enums.h"

struct GameData;
namespace zs {
class Random;
}

namespace missions {

constexpr int kKinds = 18;
constexpr int kActive = 3;
constexpr int kBarSize = 30;          // claims that fill the bar
constexpr int kBarBonusCoins = 1000;  // paid by the pop-up of a full bar

// What a row shows for its kind (the buttons of the missions page).
enum class RowLook { Hidden, Locked, Skip, Claim, Claimed };

// Which target set a kind draws its target from (1-4).
int TargetSetOf(int kind);
const std::vector<int>& TargetSet(int set);

// Adds without passing the int range (coin totals and counters).
int SaturatingAdd(int total, int add);

class MissionList {
public:
    // What the list needs of the game: writing the record, paying coins, and telling that
    // a mission was achieved (the toast). Unset ones do nothing.
    std::function<void()> saveRecord;
    std::function<void(int coins)> payCoins;
    std::function<void(int kind)> achieved;

    MissionList(GameData& record, zs::Random& random);
    GameData& record() { return *record_; }
    void SetRecord(GameData& record) { record_ = &record; }

    // A loaded record with other than 0 or 3 active kinds, an active target <= 0, a status
    // outside 0-2 or a skip interval outside 3-5 is drawn afresh (claim counts kept); true
    // when it was. Logs why.
    bool RepairLoaded();

    // Draws a set when none is active. True when it drew.
    bool CheckMissions();
    void SetNewMissions();
    void CheckRepeatMissions(int kind);
    void SetMissionReward(int kind);
    void SetMissionTarget(int kind);
    void SaveMissionData();
    // Clears every active kind and draws a new set (the reset button).
    void ButtonResetMissionclick();

    bool IsActive(int kind) const;
    int ActiveCount() const;
    // The active kinds in kind order (at most three).
    std::array<int, kActive> ActiveKinds() const;

    // Progress of one event. Score and Distance set the progress to `value`, every other
    // kind adds one. Only an active kind in progress (status 0) counts.
    void AddingMissionsData(Missions kind, int value);
    // End of a run: single-run missions lose their progress. Saves the record.
    void ResetOneRunMissionData();

    // The row's look when the page shows it. A row in progress counts the showing and
    // offers the skip on every multiple of its interval.
    RowLook CheckButtonStatus(int kind);
    // Claims kind `kind` once: only from status 1. Status 2 and the counters are written
    // (and saved) before the coins are paid, so a crash between the two never pays twice.
    // The third claim of a set draws a new one. False when nothing was claimed.
    bool ButtonClaimClick(int kind);
    // A watched skip video: moves an active kind from 0 to 1 only; a second or late
    // success does nothing. False when nothing changed.
    bool SkipMissionSuccess(int kind);

    // The bar: value = claims mod 30. A claim that brings it to 0 leaves the 1000-coin
    // pop-up pending (in the record, saved with the claim) until RewardPopUpClaimClick
    // pays it, once.
    int BarValue() const;
    float BarFill() const { return static_cast<float>(BarValue()) / kBarSize; }
    bool RewardPopUpPending() const;
    bool RewardPopUpClaimClick();

    // Achieved kinds not yet announced (the toast takes them in order).
    bool HasQueuedToast() const { return queueHead_ < queue_.size(); }
    int PopQueuedToast();
    int QueuedCount() const { return static_cast<int>(queue_.size() - queueHead_); }

private:
    int DrawKind();
    void Save() { if (saveRecord) saveRecord(); }

    GameData* record_;
    zs::Random* random_;
    std::vector<int> queue_;
    size_t queueHead_ = 0;
};

// Description and toast of a kind (its index) in a language: the table's words for the
// kind with the target in its count form, "... in one run" for a single-run mission. The
// Chinese game reads the kinds file's texts: prefix + target + suffix, and " 在一次游戏中"
// for a single-run mission in the description.
struct KindTexts {
    std::string name;     // the kind's name, for logs and data
    std::string icon;     // row icon
    std::string descPrefix, descSuffix;
    std::string toastPrefix, toastSuffix;
};
std::string Description(const KindTexts& texts, int kind, int target, bool singleRun, int language);
std::string ToastText(const KindTexts& texts, int kind, int target, int language);
void ToastTextInto(const KindTexts& texts, int kind, int target, int language, std::string& out); // in `out`'s own room

} // namespace missions
