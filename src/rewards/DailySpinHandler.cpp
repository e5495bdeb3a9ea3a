/*
 * Runs the spin wheel page, from offering a spin to paying the prize. Show opens either the spin
 * button or the countdown with its video button, from the stored due time and the stored
 * availability flag. ButtonSpinClick sets canSpin, Update slows the wheel frame by frame and, once
 * it has stopped, calls GiveSpinReward, which spends the spin, saves the next due time and
 * schedules the pop-up; GiveReward pays when the player claims. canSpin, prizeWaiting_ and
 * videoWaiting_ keep these stages apart, so a new turn cannot start before the last prize is
 * claimed.
 */
#include "rewards/DailySpinHandler.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "persistence/DateTimeText.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCommon.h"

namespace {
void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// Brings an angle into one turn: -90 gives 270 and 725 gives 5. NaN and infinity become 0, because
// SectorOf could not convert them to an int.
float DailySpinHandler::NormalizeAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a = 0.0f; // -1e-6 + 360 rounds up to 360
    return a;
}

// An angle of 22.5 is the middle of sector 0, 100 / 45 = 2.2 gives sector 2 and 359 gives 7.
int DailySpinHandler::SectorOf(float angle) {
    return static_cast<int>(NormalizeAngle(angle) / 45.0f) % 8;
}

bool DailySpinHandler::IsFreeSpinDue() {
    DateTime due;
    if (!Modules::LoadDateTimeText("SpinNextRewardTime", due)) return false;
    return rewards::SecondsBetween(rewards::Now(), due) <= 0;
}

void DailySpinHandler::OpenPage() {
    if (!Instance) return;
    zs::GameObject* page = Instance->gameObject();
    if (page->activeSelf()) Instance->Show();
    else page->SetActive(true); // OnEnable shows it
}

void DailySpinHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DailySpinHandler::SetWheel(float angle) {
    wheelAngle = NormalizeAngle(angle);
    if (mSpinWheel) mSpinWheel->localEulerAngles = zs::Vec3(0.0f, 0.0f, wheelAngle);
}

void DailySpinHandler::SpinClickable(bool on) {
    if (auto* b = mBtnSpin ? mBtnSpin->GetComponent<zs::UiButton>() : nullptr) b->interactable = on;
}

void DailySpinHandler::Show() {
    for (zs::GameObject* m : mBlurMasks) SetActive(m, false);
    mSpinWheelRotation = RewardContent::Get().restAngle;
    SetWheel(mSpinWheelRotation);
    // A turn cut short by hiding the page is dropped here without a prize. Its spin is not lost,
    // since the stored flag is cleared in GiveSpinReward, after the wheel has stopped.
    canSpin = false;
    if (mSpinSound) mSpinSound->Stop();
    if (!prizeWaiting_) SetActive(mRewardPopUp, false);
    Modules::LoadDateTimeText("SpinUsedTime", mSpinUsedTime);
    mIsSpinAvailable = Modules::IsSpinAvailable() == "true";
    if (Modules::FirstSpin() == "true") {
        Modules::SetFirstSpin("false");
        mSpinNextRewardTime = rewards::DueMoment("SpinNextRewardTime", kSpinPeriod, "spin wheel");
        OpenSpin();
    } else {
        mSpinNextRewardTime = rewards::DueMoment("SpinNextRewardTime", kSpinPeriod, "spin wheel");
        // The time left is zero or negative once the due moment has passed: due at 10:00 and now
        // 10:05 gives -300. The flag is needed as well, since a spin earned by video can wait
        // unused before that moment.
        if (rewards::SecondsBetween(rewards::Now(), mSpinNextRewardTime) <= 0 || mIsSpinAvailable) OpenSpin();
        else OpenFreeSpin();
    }
    SpinClickable(true);
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBanner("0");
        sdk->ShowInters();
    }
}

void DailySpinHandler::OnDisable() {
    if (mSpinSound) mSpinSound->Stop();
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBanner();
}

void DailySpinHandler::CloseAllButtons() {
    if (!prizeWaiting_) SetActive(mRewardPopUp, false);
    SetActive(mBtnSpin, false);
    SetActive(mTextSpin, false);
    SetActive(mBtnFreeSpin, false);
    SetActive(mTextFreeSpin, false);
}

void DailySpinHandler::OpenSpin() {
    CloseAllButtons();
    // The flag also stops the countdown in Update; its stored copy keeps an unused spin across
    // restarts.
    mIsSpinAvailable = true;
    Modules::SetIsSpinAvailable("true");
    zs::Engine::Get().store().Flush();
    SetActive(mBtnSpin, true);
    SetActive(mTextSpin, true);
}

void DailySpinHandler::OpenFreeSpin() {
    CloseAllButtons();
    SetActive(mBtnFreeSpin, true);
    SetActive(mTextFreeSpin, true);
}

void DailySpinHandler::ButtonSpinClick() {
    // One turn per waiting spin; a tap while the wheel turns or a prize waits does nothing.
    if (canSpin || prizeWaiting_ || !mIsSpinAvailable) return;
    SpinClickable(false);
    canSpin = true;
    // From 700 degrees per second, losing 60 each second, the wheel turns for about 11.7 seconds
    // and some 4080 degrees, a little over 11 turns. spinSpeedSet keeps the starting speed, which
    // is above zero, for the division in Update.
    spinSpeed = spinSpeedSet = static_cast<float>(engine().random.Range(700, 1000));
    if (Modules::volumeAction > 0 && mSpinSound) {
        mSpinSound->pitch = 1.0f;
        mSpinSound->loop = true;
        mSpinSound->Play();
    }
    rewards::TapSound();
}

void DailySpinHandler::Update(float dt) {
    if (canSpin) {
        if (spinSpeed > 0.0f) {
            // The wheel turns about its back axis: its angle falls.
            SetWheel(wheelAngle - spinSpeed * dt);
            // 1 degree per second less each 60th of a second, whatever the frame rate.
            spinSpeed -= 60.0f * dt;
            // The pitch falls with the speed, from about 1.15 to 0.15; half the starting speed
            // gives 0.65. The last step can take the speed below zero, and max keeps that from
            // lowering the pitch further.
            if (mSpinSound) mSpinSound->pitch = std::max(0.0f, spinSpeed) / spinSpeedSet + 0.15f;
        } else {
            canSpin = false;
            GiveSpinReward(wheelAngle);
        }
    }
    if (!mIsSpinAvailable) {
        const DateTime now = rewards::Now();
        mDiffTime = rewards::SecondsBetween(now, mSpinNextRewardTime);
        // SaveTimeData puts the due time 7200 seconds ahead. If it is 12:00 and the clock goes
        // from 10:30 back to 08:00, 14400 seconds remain, more than a whole wait.
        if (mDiffTime > kSpinPeriod) {
            // The clock went back while the page was open.
            mSpinNextRewardTime = rewards::DueMoment("SpinNextRewardTime", kSpinPeriod, "spin wheel");
            mDiffTime = rewards::SecondsBetween(now, mSpinNextRewardTime);
        }
        if (mDiffTime <= 0) OpenSpin();
        else if (mTextFreeSpinTimer) mTextFreeSpinTimer->text = rewards::Countdown(mDiffTime);
    }
}

void DailySpinHandler::GiveSpinReward(float angle) {
    if (mSpinSound) mSpinSound->Stop();
    mIsSpinAvailable = false;
    mRewardIndex = SectorOf(angle);
    ZS_LOG_INFO("spin wheel: stopped at %.1f degrees, sector %d (frame %llu)", static_cast<double>(NormalizeAngle(angle)),
                mRewardIndex, static_cast<unsigned long long>(engine().time.frameCount));
    prizeWaiting_ = true;
    // Set before SaveTimeData, whose last save flushes it; the other way round the change would be
    // left unflushed.
    Modules::SetIsSpinAvailable("false");
    SaveTimeData();
    SetActive(mBtnSpin, false);
    SetActive(mTextSpin, false);
    SetActive(mBtnFreeSpin, true);
    SetActive(mTextFreeSpin, true);
    rewards::PlaySound(Modules::audioHighScore);
    Shade(mRewardIndex);
    // The delay leaves the shaded wheel in view first, and the name lets GiveReward cancel the
    // pop-up.
    Invoke("ShowRewardPopUp", 2.0f, [this] { ShowRewardPopUp(); });
}

void DailySpinHandler::Shade(int keep) {
    for (size_t i = 0; i < mBlurMasks.size(); ++i) SetActive(mBlurMasks[i], static_cast<int>(i) != keep);
}

void DailySpinHandler::SaveTimeData() {
    // One reading of the clock serves both times, so they lie exactly 7200 seconds apart.
    const DateTime now = rewards::Now();
    mSpinUsedTime = now;
    mSpinNextRewardTime = rewards::Plus(now, kSpinPeriod);
    Modules::SaveDateTimeText("SpinUsedTime", mSpinUsedTime);
    Modules::SaveDateTimeText("SpinNextRewardTime", mSpinNextRewardTime); // flushes the flag too
}

void DailySpinHandler::ShowRewardPopUp() {
    if (!prizeWaiting_) return;
    SetActive(mRewardPopUp, true);
    auto& tw = engine().tweens();
    for (size_t i = 0; i < mRewardPopUpUI.size(); ++i) {
        zs::GameObject* o = mRewardPopUpUI[i];
        if (!o) continue;
        // A tween left from an earlier showing would go on writing the scale set below.
        tw.Cancel(o);
        o->localScale = zs::Vec3(0.0f);
        zs::TweenOptions opt;
        opt.ease = zs::Ease::OutBack;
        // The items follow each other by 0.1 seconds: the fourth starts at 0.3 and is full size at
        // 0.55.
        opt.delay = 0.1f * static_cast<float>(i);
        tw.Scale(o, zs::Vec3(1.0f), 0.25f, opt);
    }
    const auto& sectors = RewardContent::Get().sectors;
    if (mTextReward && mRewardIndex >= 0 && mRewardIndex < 8)
        mTextReward->text = GrantLabel(sectors[static_cast<size_t>(mRewardIndex)].grant, Modules::indexLanguage);
    for (size_t i = 0; i < mAllRewardIcons.size(); ++i)
        if (mAllRewardIcons[i]) {
            mAllRewardIcons[i]->localScale = zs::Vec3(static_cast<int>(i) == mRewardIndex ? 1.0f : 0.0f);
            mAllRewardIcons[i]->SetActive(static_cast<int>(i) == mRewardIndex);
        }
    rewards::PlaySound(Modules::audioTrapoline);
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBigNative();
        sdk->ShowInters();
    }
}

void DailySpinHandler::GiveReward() {
    // The pop-up pays its sector once, however often it is tapped.
    if (!prizeWaiting_) return;
    prizeWaiting_ = false;
    CancelInvoke("ShowRewardPopUp");
    rewards::TapSound();
    if (mRewardIndex >= 0 && mRewardIndex < 8) {
        const WheelSector& s = RewardContent::Get().sectors[static_cast<size_t>(mRewardIndex)];
        rewards::Give(s.grant);
        rewards::Toast(GrantToast(s.grant, Modules::indexLanguage));
    }
    SetActive(mRewardPopUp, false);
    for (zs::GameObject* m : mBlurMasks) SetActive(m, false);
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenBigNative();
        sdk->ShowBanner("0");
    }
}

void DailySpinHandler::ButtonFreeSpinClick() {
    rewards::TapSound();
    auto* sdk = SDKManager::Instance();
    if (!sdk || videoWaiting_ || canSpin || prizeWaiting_) return;
    videoWaiting_ = true;
    // The second callback drops the wait without a spin, so that the button answers again.
    sdk->ShowReward("FreeSpin", [this] { FreeSpinSuccess(); }, [this] { videoWaiting_ = false; });
    // No video started (none ready, no network): nothing is owed.
    if (!sdk->VideoShowing()) videoWaiting_ = false;
}

void DailySpinHandler::FreeSpinSuccess() {
    // A video pays one spin: the success action and the placement's dispatch of the same
    // video, or a late one, find nothing owed.
    if (!videoWaiting_) return;
    videoWaiting_ = false;
    OpenSpin();
    // ButtonSpinClick switched the button off for the last turn, and OpenSpin only makes it
    // visible.
    SpinClickable(true);
}

void DailySpinHandler::ButtonCloseClick() {
    // The page stays while the wheel turns and until its prize is claimed.
    if (canSpin || prizeWaiting_) return;
    rewards::TapSound();
    gameObject()->SetActive(false);
}
