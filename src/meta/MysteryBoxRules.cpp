/*
 * Draws the reward of a mystery box and pays it into the player's counters. DrawBoxReward uses one
 * roll for the kind and a second for the amount, and GrantBoxReward adds that amount to the
 * matching Modules counter, saves it and builds the toast text. BoxTurn holds the drawn reward in
 * between. Its Open, Reveal and Claim must come in that order, since a call out of turn changes
 * nothing.
 */
#include "meta/MysteryBoxRules.h"

#include <algorithm>
#include <cmath>

#include "core/state/Modules.h"
#include "engine/Random.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"

namespace meta {

int BoxKindFor(int r) {
    if (r < 40) return 0;
    if (r < 60) return 1;
    if (r < 75) return 2;
    if (r < 90) return 3;
    return 4;
}

int RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    long long n = static_cast<long long>(f);
    // An exact half goes up only from an odd floor: 2.5 stays at 2, while 3.5 becomes 4.
    if (d > 0.5 || (d == 0.5 && (n % 2 != 0))) ++n;
    return static_cast<int>(n);
}

// 250 gives 2.5, then 2, so 200 coins; 350 gives 400, and 40 is first raised to 100.
int BoxCoins(int amount) { return RoundHalfEven(std::max(amount, 100) / 100.0) * 100; }

BoxReward DrawBoxReward(zs::Random& rng, const BoxRanges& ranges) {
    BoxReward r;
    r.kind = BoxKindFor(rng.Range(0, 100));
    const BoxRange& range = ranges[static_cast<size_t>(r.kind)];
    r.amount = RoundHalfEven(rng.Range(range.low, range.high));
    if (r.kind == 0) r.amount = BoxCoins(r.amount);
    // A range that reaches below one half could round to 0, so the box gives at least one.
    r.amount = std::max(r.amount, 1);
    r.mark = std::string(r.kind >= 2 ? 1 : 0, 'x'); // "x" for the item kinds, nothing for coins and keys
    return r;
}

std::string GrantBoxReward(const BoxReward& reward, bool doubled) {
    const int amount = doubled ? reward.amount * 2 : reward.amount;
    // What goes over the cap is dropped: 8 held, 4 won and a cap of 10 leave 10.
    auto capped = [amount](int& counter, int cap) { counter = std::min(counter + amount, cap); };
    switch (reward.kind) {
    case 0:
        Modules::totalCoin += amount;
        Modules::SaveCoin();
        break;
    case 1:
        Modules::totalKey += amount;
        Modules::SaveKey();
        break;
    case 2:
        capped(Modules::totalSkis, Modules::maxHoverboard);
        Modules::SaveSkis();
        break;
    case 3:
        capped(Modules::totalHeadStart, Modules::maxHeadstart);
        Modules::SaveHeadStart();
        break;
    default:
        capped(Modules::totalScoreBooster, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
        break;
    }
    // The message names what the box gave, in the player's language.
    const int language = Localization::SafeLanguageIndex(Modules::indexLanguage);
    const size_t lang = static_cast<size_t>(language), kind = static_cast<size_t>(std::clamp(reward.kind, 0, 4));
    return Localization::FillField(AllLanguages::rewardAdded[lang], "reward",
                                   Localization::CountText(AllLanguages::rewardItemCount[kind][lang], language, amount));
}

bool BoxTurn::Open() {
    if (phase_ != Phase::Waiting) return false;
    phase_ = Phase::Opening;
    return true;
}

void BoxTurn::Reveal(const BoxReward& r) {
    if (phase_ != Phase::Opening) return;
    reward_ = r;
    phase_ = Phase::Revealed;
}

bool BoxTurn::Claim(bool doubled, std::string* toast) {
    if (phase_ != Phase::Revealed) return false;
    // The phase moves on before paying, so a second claim finds Claimed and stops at the check
    // above.
    phase_ = Phase::Claimed;
    const std::string text = GrantBoxReward(reward_, doubled);
    if (toast) *toast = text;
    return true;
}

} // namespace meta
