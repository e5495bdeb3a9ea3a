// What each store product grants, by product index 0..27. The store calls
// RestorePurchases(index) when a purchase is delivered; every counter is saved at once and
// a toast says what was added. Rows 25..27 are the weekly, monthly and yearly
// subscription: the three special characters while it lasts, and a daily benefit.
//
// Subscription dates are calendar dates by the game's clock (network-corrected when the
// online clock is set): a benefit given on the 5th does not block the 5th of next month. A
// purchase or renewal always gives the characters and extends the expiry by its period; an
// expiry in the past, or one that does not parse, ends the subscription.
#pragma once
#include <functional>
#include <string>

#include "core/state/Modules.h"

class StoreCatalogue;

class BridgeManager_Quillmark {
public:
    static BridgeManager_Quillmark* Instance();
    static void SetInstance(BridgeManager_Quillmark* bridge);

    // Applies product `index`; false (logged) when the index grants nothing.
    bool RestorePurchases(int index);
    // Re-applies what was bought once (no ads, characters, the subscription), from the
    // saved list of owned products; never coins or keys. Returns how many were applied.
    int RestoreNonConsumables(const StoreCatalogue& catalogue);
    static bool NonConsumable(int index);

    // Subscription entry points of the store layer.
    void WeeklyBenfit() { SubscriptionBenefit(1); }
    void MonthlyBenfit() { SubscriptionBenefit(2); }
    void YearlyBenfit() { SubscriptionBenefit(3); }
    void Weekly_Subscription_Benfit() { GiveSubscription(); }
    void Monthly_Subscription_Benfit() { GiveSubscription(); }
    void Yearly_Subscription_Benfit() { GiveSubscription(); }
    void Weekly_Subscription_DailyBenifit() { DailyBenefit(1); }
    void Monthly_Subscription_DailyBenifit() { DailyBenefit(2); }
    void Yearly_Subscription_DailyBenifit() { DailyBenefit(3); }
    void GiveSubscription();
    void RemoveSubscription();
    void OnSubscriptionExpire();
    void Give_OfflineSubscriptionBenifit();
    // At start: ends a subscription whose expiry passed or does not parse, else gives the
    // day's benefit when it was not given today.
    void CheckSubscriptionAtStart();

    // The older video route's closings.
    void OnRewardVideoMiddleClosed();
    void OnAdmobRewardedClosed();
    void OnNoRewardedVideoAdsFound();

    // Today by the game's clock; tests and the online clock set it.
    inline static std::function<DateTime()> now;
    static DateTime Now();
    static int PeriodDays(int type) { return type == 1 ? 7 : type == 2 ? 30 : 365; }

private:
    void SubscriptionBenefit(int type); // a purchase or renewal of plan `type`
    void DailyBenefit(int type);
    bool BenefitGivenToday() const;
};
