/*
 * Chooses which offer a page shows and grants the surprise gift. Switches supplies the record of
 * offers that are on; the Choose functions take it as a parameter, with the player's state and a
 * random source, and return a choice without showing anything. The shop list is a pair of tables
 * read by index, and GrantSurprise changes and saves the player's totals itself.
 */
#include "rewards/OfferRules.h"

#include "core/state/Modules.h"
#include "platform/PluginManager.h"

namespace offers {

namespace {
const GameIAPPopups* g_use = nullptr;
} // namespace

const GameIAPPopups& Switches() {
    // Static, so the returned reference stays valid with no record loaded.
    static const GameIAPPopups off;
    if (g_use) return *g_use;
    auto* h = zs::online::ServerDataHandler::Instance;
    return h && h->isInitilized ? h->BaseData.gameIAPPopups : off;
}
// Keeps the pointer and copies nothing, so the record must outlive its use here.
void UseSwitches(const GameIAPPopups* use) { g_use = use; }

int ChooseUpgradeOffer(const GameIAPPopups& s, bool allUnlocked, int openedCount, zs::Random& rng) {
    const bool u = s.unlockAllUnicorns.isAvailable && !allUnlocked;
    const bool available[3] = {u, s.heartCrownGold.isAvailable, s.campanianMagicGold.isAvailable};
    int choices[3], n = 0;
    for (int i = 0; i < 3; ++i)
        if (available[i]) choices[n++] = i;
    if (n == 0) return -1;
    // With only the last two offers available, choices holds 1 and 2 and n is 2, so the draw is
    // among offers that are on.
    int pick = choices[rng.Range(0, n)];
    if (openedCount % 2 != 0 && u) pick = 0;
    return pick;
}

ResultsOffer ChooseResultsOffer(const GameIAPPopups& s, int& levelFailCount, bool owns005, bool allUnlocked,
                                zs::Random& rng) {
    const bool k = s.keysOfferPack.isAvailable, c = s.unicornOfferPack.isAvailable;
    // Counted even when no offer follows. With both switches on, a count of 0 becomes 1 and goes
    // on to the unicorn offers; the next call makes it 2 and gives keys.
    levelFailCount += 1;
    if (k && (!c || levelFailCount % 2 == 0)) return ResultsOffer::Keys;
    if (!c) return ResultsOffer::None;
    if (!owns005) return ResultsOffer::Unicorn5;
    if (!allUnlocked) return ResultsOffer::UnlockAll;
    return rng.Range(0, 2) == 0 ? ResultsOffer::HeartCrown : ResultsOffer::MagicCampanian;
}

int ChooseShopOffer(const GameIAPPopups& s, zs::Random& rng) {
    const bool available[4] = {s.heart.isAvailable, s.crown.isAvailable, s.campanian.isAvailable,
                               s.magicStick.isAvailable};
    int choices[4], n = 0;
    for (int i = 0; i < 4; ++i)
        if (available[i]) choices[n++] = i;
    return n == 0 ? -1 : choices[rng.Range(0, n)];
}

namespace {
// Read with the same index as kShopMarks, so the two tables must keep one order: button 4 has
// product 21 and the 150 keys mark.
constexpr int kShopProducts[12] = {0, 1, 2, 3, 21, 4, 20, 5, 19, -2, 23, 24};
constexpr const char* kShopMarks[12] = {
    "StorePage_10000_Coins_IAP_Button", "StorePage_30000_Coins_IAP_Button", "StorePage_100000_Coins_IAP_Button",
    "StorePage_50 _Keys_IAP_Button", "StorePage_150 _Keys_IAP_Button", "StorePage_300 _Keys_IAP_Button",
    "StorePage_250000 _Coins_IAP_Button", "StorePage_500 _Keys_IAP_Button", "StorePage_Unicorn_Pack_Keys_IAP_Button",
    "", "StorePage_2500_Coins_IAP_Button", "StorePage_5000_Coins_IAP_Button"};
} // namespace

int ShopListProduct(int i) { return i >= 0 && i < 12 ? kShopProducts[i] : -1; }
const char* ShopListMark(int i) { return i >= 0 && i < 12 ? kShopMarks[i] : ""; }

bool SurpriseDue(float score, int giftValue) { return score >= static_cast<float>(giftValue) * 2500.0f; }

SurpriseReward GrantSurprise(int r) {
    switch (r) {
        case 0: Modules::totalCoin += 100; Modules::SaveCoin(); return {"100 金币", "100 Gold Coins Added Successfully !"};
        case 1:
            Modules::totalCampanians += 1; Modules::SaveCampanians();
            return {"1 独角兽", "1 Campanian Added Successfully !"};
        case 2:
            Modules::totalHearts += 1; Modules::SaveHearts();
            return {"1 爱心", "1 Heart Added Successfully !"};
        case 3:
            Modules::totalCrowns += 1; Modules::SaveCrowns();
            return {"1 皇冠", "1 Crown Added Successfully !"};
        case 4:
            Modules::totalMagicSticks += 1; Modules::SaveMagicSticks();
            return {"1 魔杖", "1 Magic Stick Added Successfully !"};
        // An r outside 0 to 4 ends up here and gives a key.
        default: Modules::totalKey += 1; Modules::SaveKey(); return {"1 钥匙", ""};
    }
}

} // namespace offers
