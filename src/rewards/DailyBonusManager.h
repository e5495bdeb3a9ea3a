// The seven-day login bonus: offered over the menu once every 24 hours, one day further
// through the cycle at each offer (missed days do not reset it). The claim pays the day's
// reward, doubled after a rewarded video; day 4 gives a scratch card instead. The page's
// look is built by the pages (RewardPages); this component is its behaviour.
#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class DailyBonusManager : public zs::Component {
public:
    inline static DailyBonusManager* Instance = nullptr;
    static constexpr int64_t kOfferPeriod = 24 * 3600;

    std::array<zs::GameObject*, 7> allGlowImages{};
    std::array<zs::UiText*, 7> allDayTexts{}, allDayTextsNum{};
    std::array<zs::GameObject*, 7> allTickMarks{};
    zs::UiText* lastDayExtraText = nullptr;
    zs::GameObject* mButton2X = nullptr;
    zs::GameObject* mButtonClaim = nullptr;
    zs::Color alphaFull{1, 1, 1, 1}, alphaDown{1, 1, 1, 0.35f};
    zs::GameObject* mRewardPopUp = nullptr;
    std::array<zs::GameObject*, 7> mRewardPopUpIcons{};
    zs::UiText* mRewardPopUpText = nullptr;
    int day = 1;
    bool mIsDoubleReward = false;
    bool startChecked = false; // the menu's first check has run (later menus check again)

    // The day a stored cycle position shows: 1..7 as stored, anything else 7.
    static int ShownDay(int stored);
    // The day after a stored position: stored + 1 for 1..6, otherwise 1 (also when absent).
    static int NextDay(int stored, bool present);
    // The menu's test: when 24 hours have passed since the last offer (or there was none),
    // the next day is offered and the page shown. A last offer in the future (the clock was
    // set back) or one that does not read as a date offers nothing and waits 24 hours
    // from now. True when the page was opened.
    static bool CheckDailyBonus();
    // The next day at once, without the 24-hour test.
    static void OpenDailyBonus();

    void Show();
    void OnClaimBtnClick();
    void Button2XClick();
    void Button2XSuccess();
    void ShowRewardPopUp();
    void RewardPopUpCollectClick();
    void Close();
    bool Claimed() const { return claimed_; }

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void OnEnable() override { Show(); }
    void OnDisable() override;

private:
    bool claimed_ = false;      // this offer has paid (or given its card)
    bool videoWaiting_ = false; // a doubling video asked for and not yet paid
};
