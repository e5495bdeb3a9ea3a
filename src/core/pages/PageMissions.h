// The missions page (three active rows with claim / skip / locked looks, the stamp of a
// claimed row, the bar of claims and its 1000-coin pop-up) and the toast that slides in
// mid-run when a mission is achieved. The rules are the mission list's; these only show
// them and pass the taps on.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
class UiImage;
} // namespace zs
namespace missions {
class MissionsSystem;
}

class MissionData : public zs::Component {
public:
    int mCurrentMissions = 0;      // the row's kind
    int currentMissionIndex = 0;   // its place among the shown rows
    zs::UiText *mTextDescription = nullptr, *mTextTargetCollected = nullptr, *mTextTarget = nullptr,
               *mTextLockedReward = nullptr, *mTextClaimReward = nullptr;
    zs::GameObject *mLocked = nullptr, *mClaim = nullptr, *mSkip = nullptr, *mClaimMask = nullptr,
                   *mCompletedStamp = nullptr;
    zs::UiImage* icon = nullptr;

    void SetTextDescription();
    void CheckButtonStatus();
    void ButtonClaimClick();
    void ButtonSkipClick();
    void SkipMissionSuccess();
};

class MissionsControllerUG : public zs::Component {
public:
    static MissionsControllerUG* Instance() { return instance_; }
    std::vector<MissionData*> mAllMissions; // 18, in kind order
    zs::UiImage* mProgressBar = nullptr;
    zs::UiText* mTextBar = nullptr;
    zs::GameObject* mRewardPopUp = nullptr;
    zs::GameObject* menu = nullptr;  // shown again when the page closes
    float mValue = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;  // the rows are refreshed each time the page is shown
    void CheckMissions();
    void ShowMissions();
    void CheckBarFill();
    void CheckReward();
    void RewardPopUpClaimClick();
    void ButtonResetMissionclick();
    void ButtonCloseClick();

private:
    inline static MissionsControllerUG* instance_ = nullptr;
};

class MissionCompleteToast : public zs::Component {
public:
    static MissionCompleteToast* Instance() { return instance_; }
    static constexpr float kShownY = 300.0f, kHiddenY = 1500.0f;
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    zs::UiText* mTextCurrentMission = nullptr;

    // Shows the next achieved mission unless the toast is already on its way.
    void ShowMissionCompletedToast();
    void SetMissionText(int kind);
    void CloseToast();
    void ResetToast();
    bool Call(std::string_view method) override;
    bool showing() const { return showing_; }

private:
    void Slide(float y, zs::Ease ease, std::function<void()> done);
    inline static MissionCompleteToast* instance_ = nullptr;
    bool showing_ = false;
};

// Builds the missions page on its own canvas (hidden) and the toast on the run's
// interface; returns the page root.
zs::GameObject* BuildMissionsPage(zs::Engine& e, zs::GameObject* menu);
MissionCompleteToast* BuildMissionToast(zs::GameObject* playUi);
