// The daily spin wheel: one free spin the first time the page opens and then every two
// hours, or one after a rewarded video. The wheel turns from a random speed and slows to a
// stop; the sector under the pointer is the prize, claimed from a pop-up. The page's look
// is built by the pages (RewardPages); this component is its behaviour.
#pragma once
#include <array>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
class UiButton;
class SoundPlayer;
} // namespace zs

class DailySpinHandler : public zs::Component {
public:
    inline static DailySpinHandler* Instance = nullptr;
    static constexpr int64_t kSpinPeriod = 2 * 3600; // seconds between free spins

    // ---- the page's controls
    zs::GameObject* mSpinWheel = nullptr; // turns about its back axis
    zs::GameObject *mBtnSpin = nullptr, *mTextSpin = nullptr;
    zs::GameObject *mBtnFreeSpin = nullptr, *mTextFreeSpin = nullptr;
    zs::UiText* mTextFreeSpinTimer = nullptr;
    zs::GameObject* mBtnClose = nullptr;
    std::array<zs::GameObject*, 8> mBlurMasks{}; // sector shades, index = sector
    zs::GameObject* mRewardPopUp = nullptr;
    std::vector<zs::GameObject*> mRewardPopUpUI; // grow in one after another
    std::array<zs::GameObject*, 8> mAllRewardIcons{};
    zs::UiText* mTextReward = nullptr;
    zs::SoundPlayer* mSpinSound = nullptr; // looping wheel sound

    // ---- state
    bool canSpin = false;
    float spinSpeed = 0.0f, spinSpeedSet = 0.0f; // degrees per second
    DateTime mSpinUsedTime, mSpinNextRewardTime;
    int64_t mDiffTime = 0; // seconds left
    float mSpinWheelRotation = 22.5f;
    bool mIsSpinAvailable = false;
    int mRewardIndex = -1;
    float wheelAngle = 22.5f; // the wheel's turn, 0 up to 360

    // Sector under the pointer at a wheel angle: the angle brought into [0, 360), then
    // whole sectors of 45 degrees, 0..7.
    static int SectorOf(float angle);
    static float NormalizeAngle(float angle);
    // The results page's test: the free spin's time has come.
    static bool IsFreeSpinDue();
    // Opens the page (the menu's spin button, the results page's free spin).
    static void OpenPage();

    void Show(); // the page becomes visible
    void OpenSpin();
    void OpenFreeSpin();
    void CloseAllButtons();
    void ButtonSpinClick();
    void ButtonFreeSpinClick();
    void FreeSpinSuccess();
    void GiveSpinReward(float spinWheelAngleZ);
    void SaveTimeData();
    void ShowRewardPopUp();
    void GiveReward();
    void ButtonCloseClick();
    bool PrizeWaiting() const { return prizeWaiting_; }
    bool VideoWaiting() const { return videoWaiting_; }

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void OnEnable() override { Show(); }
    void OnDisable() override;
    void Update(float dt) override;

private:
    void SetWheel(float angle);
    void Shade(int keep);
    void SpinClickable(bool on);
    bool prizeWaiting_ = false; // a stopped wheel's prize not yet claimed
    bool videoWaiting_ = false; // a video spin asked for and not yet paid
};
