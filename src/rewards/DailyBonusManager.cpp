/*
 * Decides when the daily bonus is due, moves a stored day through a seven-step cycle and pays that
 * day's reward from the page. CheckDailyBonus weighs the stored time against the clock and hands
 * over to OpenDailyBonus, which saves the time and the next day before it touches the page.
 * Enabling the page runs Show, which reads the stored day back into day; the claim, the doubling
 * and the collect then look up the reward by it. claimed_ and videoWaiting_ gate those steps, so a
 * second tap or a late video callback does not pay again.
 */
#include "rewards/DailyBonusManager.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "persistence/DateTimeText.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCommon.h"
#include "rewards/RewardContent.h"

namespace {
void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }
size_t Lang() { return static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage)); }
// The two keys, made once: asked each time home opens, written the day the page opens.
const std::string& TimeKey() {
    static const std::string key = Modules::DailyBonusCurrentTime;
    return key;
}
const std::string& DayKey() {
    static const std::string key = Modules::DailyBonusCurrentDay;
    return key;
}
} // namespace

// A damaged value such as 0 or 12 shows day 7, so the result less one is a valid index into the
// seven-element arrays.
int DailyBonusManager::ShownDay(int stored) { return stored >= 1 && stored <= 7 ? stored : 7; }
// After day 7 the cycle starts over: 3 gives 4, while 7, or a damaged 9, gives 1.
int DailyBonusManager::NextDay(int stored, bool present) {
    return present && stored >= 1 && stored <= 6 ? stored + 1 : 1;
}

bool DailyBonusManager::CheckDailyBonus() {
    const std::string& key = TimeKey();
    if (Store().HasKey(key)) {
        DateTime last;
        const DateTime now = rewards::Now();
        if (!Modules::LoadDateTimeText(key, last)) {
            ZS_LOG_WARN("daily bonus: the last offer does not read as a date; the next comes in 24 hours");
            // Writing the present time over the unreadable text gives the next check something to
            // measure from; otherwise later checks would keep ending here.
            Modules::SaveDateTimeText(key, now);
            return false;
        }
        const int64_t since = rewards::SecondsBetween(last, now);
        // With the last offer at 10:00 and the clock now at 09:00 this is -3600. Starting again
        // from now keeps the wait at 24 hours instead of 24 hours plus the hour gone back.
        if (since < 0) {
            ZS_LOG_WARN("daily bonus: the last offer %s lies ahead (clock set back); the next comes in 24 hours",
                        zs::datetime::Format(last).c_str());
            Modules::SaveDateTimeText(key, now);
            return false;
        }
        if (since < kOfferPeriod) return false;
    }
    OpenDailyBonus();
    return true;
}

void DailyBonusManager::OpenDailyBonus() {
    Modules::SaveDateTimeText(TimeKey(), rewards::Now());
    const std::string& key = DayKey();
    const int next = NextDay(Store().GetInt(key, 0), Store().HasKey(key));
    Store().SetInt(key, next);
    Store().Flush();
    // The offer is already spent at this point, even when there is no page to show it or the
    // player leaves it unclaimed.
    if (!Instance) return;
    // Cleared here and not in Show, so a page that is merely enabled again still knows that it has
    // paid.
    Instance->claimed_ = false;
    Instance->videoWaiting_ = false;
    zs::GameObject* page = Instance->gameObject();
    if (page->activeSelf()) Instance->Show();
    else page->SetActive(true);
}

void DailyBonusManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DailyBonusManager::Show() {
    if (auto* sdk = SDKManager::Instance()) sdk->ShowBanner("0");
    mIsDoubleReward = false;
    for (zs::GameObject* g : allGlowImages) SetActive(g, false);
    day = ShownDay(Store().GetInt(DayKey(), 7));
    for (zs::GameObject* t : allTickMarks) SetActive(t, false);
    SetActive(allGlowImages[static_cast<size_t>(day - 1)], true);
    // The name lets OnDisable cancel the sound when the page closes within the 0.35 seconds.
    Invoke("PlayShowSound", 0.35f, [] { rewards::PlaySound(Modules::audioTrapoline); });
    for (int i = 0; i < 7; ++i) {
        // On day 4 the indexes 0 to 2 are dimmed and ticked and 3 to 6 stay bright. The ticks mark
        // days passed in the cycle, claimed or not.
        const bool earlier = i < day - 1;
        const zs::Color c = earlier ? alphaDown : alphaFull;
        if (allDayTexts[static_cast<size_t>(i)]) allDayTexts[static_cast<size_t>(i)]->color = c;
        if (allDayTextsNum[static_cast<size_t>(i)]) allDayTextsNum[static_cast<size_t>(i)]->color = c;
        SetActive(allTickMarks[static_cast<size_t>(i)], earlier);
    }
    SetActive(mRewardPopUp, false);
    SetActive(mButton2X, !RewardContent::Get().days[static_cast<size_t>(day - 1)].scratchCard);
}

void DailyBonusManager::OnDisable() {
    CancelInvoke("PlayShowSound");
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenBanner();
        sdk->HidenBigNative();
    }
}

void DailyBonusManager::OnClaimBtnClick() {
    if (claimed_ || videoWaiting_) return;
    const BonusDay& d = RewardContent::Get().days[static_cast<size_t>(day - 1)];
    if (d.scratchCard) {
        claimed_ = true;
        Modules::freePromoCode = true;
        Modules::earnedScratchCardFromDailyBonus = true;
        if (Modules::containScratchCard) {
            Modules::containScratchCard->SetActive(true);
            if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
        } else {
            // Without a scratch-card page the menu stays: hiding it would leave an empty screen.
            ZS_LOG_INFO("daily bonus: no scratch-card page in this build; the card waits with the menu shown");
        }
        Close();
    } else {
        ShowRewardPopUp();
    }
    if (auto* sdk = SDKManager::Instance()) sdk->ShowHidenVideo([] {});
}

void DailyBonusManager::Button2XClick() {
    auto* sdk = SDKManager::Instance();
    if (!sdk || claimed_ || videoWaiting_ || mIsDoubleReward) return;
    // Set before the request because Button2XSuccess ignores a call that finds it false, and the
    // callback may run before ShowReward returns.
    videoWaiting_ = true;
    sdk->ShowReward("DailyBonus2X", [this] { Button2XSuccess(); }, [this] { videoWaiting_ = false; });
    if (!sdk->VideoShowing()) videoWaiting_ = false;
}

void DailyBonusManager::Button2XSuccess() {
    // One doubling per video and only while the day is unpaid: the placement's dispatch of
    // the same video, or one arriving after the collect, changes nothing.
    if (!videoWaiting_ || claimed_) return;
    videoWaiting_ = false;
    mIsDoubleReward = true;
    ShowRewardPopUp();
}

void DailyBonusManager::ShowRewardPopUp() {
    // The label picks doubled or normal by the flag that the collect reads later, so text and
    // payment agree.
    const BonusDay& d = RewardContent::Get().days[static_cast<size_t>(day - 1)];
    SetActive(mRewardPopUp, true);
    for (size_t i = 0; i < mRewardPopUpIcons.size(); ++i) SetActive(mRewardPopUpIcons[i], static_cast<int>(i) == day - 1);
    // The content's text names the reward; the player reads it in the language in use.
    if (mRewardPopUpText)
        mRewardPopUpText->text = d.scratchCard ? AllLanguages::rewardScratchCard[Lang()]
                                               : GrantLabel(mIsDoubleReward ? d.doubled : d.normal, Modules::indexLanguage);
    if (auto* sdk = SDKManager::Instance()) sdk->ShowBigNative();
}

void DailyBonusManager::RewardPopUpCollectClick() {
    if (claimed_) return;
    claimed_ = true;
    const BonusDay& d = RewardContent::Get().days[static_cast<size_t>(day - 1)];
    if (!d.scratchCard) rewards::Give(mIsDoubleReward ? d.doubled : d.normal);
    // Cleared only after the payment, which chose the amount by it.
    mIsDoubleReward = false;
    rewards::TapSound();
    Close();
}

void DailyBonusManager::Close() {
    gameObject()->SetActive(false);
    // The introduction page it would open on a first start comes with the start-up screens.
    rewards::Toast(AllLanguages::rewardAddedDaily[Lang()]);
    rewards::Mark("DailyBonusPage_Day_" + std::to_string(day) + "_Claim_Button");
}
