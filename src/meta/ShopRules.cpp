/*
 * Sells single-use items and upgrade levels for coins. BuyItem and BuyUpgrade check everything
 * first, then change the Modules fields in memory, and hand over to FlushWithCoins to store both
 * sides together. The mystery box takes two calls: BuyItem only reports that the coins suffice,
 * and PayShopBox takes them later.
 */
#include "meta/ShopRules.h"

#include <algorithm>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "persistence/SaveLoadData.h"

namespace meta {
namespace {
// Points at the live Modules fields, so a write through value changes the player's real counter.
struct Counter {
    int* value;
    const int* cap;
    const char* key;
};

bool CounterOf(int code, Counter& out) {
    switch (code) {
    case Hoverboard: out = {&Modules::totalSkis, &Modules::maxHoverboard, "SaveSkis"}; return true;
    case HeadStart: out = {&Modules::totalHeadStart, &Modules::maxHeadstart, "SaveHeadStart"}; return true;
    case ScoreBooster: out = {&Modules::totalScoreBooster, &Modules::maxScorebooster, "SaveScoreBooster"}; return true;
    default: return false;
    }
}

const char* const kLevelKeys[kUpgradeCount] = {"SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet",
                                               "SaveLevelXPoint", "SaveLevelCable", "SaveLevelSkis"};

// Reads the coin total from Modules, so the price must already be taken off when this is called.
void FlushWithCoins(const char* key, int value) {
    SaveLoadData::PutData("SaveCoin", std::to_string(Modules::totalCoin), true);
    SaveLoadData::PutData(key, std::to_string(value), true);
    zs::Engine::Get().store().Flush();
    Modules::DataUpdater();
}
} // namespace

int ItemCount(int code) {
    Counter c;
    return CounterOf(code, c) ? *c.value : -1;
}

int ItemCap(int code) {
    Counter c;
    return CounterOf(code, c) ? *c.cap : -1;
}

ItemOutcome BuyItem(int code, int price) {
    if (code == CoinPack || code == KeyPack) return ItemOutcome::Store;
    if (price < 0) return ItemOutcome::NotForSale;
    if (code == MysteryBox) {
        // The coins go only once the box page is open (PayShopBox).
        return Modules::totalCoin < price ? ItemOutcome::NotEnough : ItemOutcome::OpenBox;
    }
    Counter c;
    if (!CounterOf(code, c)) return ItemOutcome::NotForSale;
    if (Modules::totalCoin < price) return ItemOutcome::NotEnough;
    // Coins are checked before the cap, so a player short of coins at the cap gets NotEnough.
    if (*c.value >= *c.cap) return ItemOutcome::AtCap;
    *c.value += 1;
    Modules::totalCoin -= price;
    FlushWithCoins(c.key, *c.value);
    return ItemOutcome::Bought;
}

bool PayShopBox(int price) {
    if (price < 0 || Modules::totalCoin < price) return false;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    return true;
}

int* UpgradeLevel(int code) {
    switch (code) {
    case 0: return &Modules::levelUpgradeRocket;
    case 1: return &Modules::levelUpgradePower;
    case 2: return &Modules::levelUpgradeMagnet;
    case 3: return &Modules::levelUpgradeXPoint;
    case 4: return &Modules::levelUpgradeCable;
    case 5: return &Modules::levelUpgradeSkis;
    default: return nullptr;
    }
}

int UpgradePrice(int level, int maxCost) {
    level = std::clamp(level, 0, 20); // 2^21 × 250 still fits an int
    // Level 0 costs 2 × 250 = 500 and level 3 costs 16 × 250 = 4000, unless maxCost is lower.
    const long long price = (1LL << (level + 1)) * 250;
    return static_cast<int>(std::min<long long>(price, maxCost));
}

bool BuyUpgrade(int code, int price) {
    int* level = UpgradeLevel(code);
    if (!level || price < 0 || Modules::totalCoin < price || *level >= Modules::maxLevelItem) return false;
    *level += 1;
    Modules::totalCoin -= price;
    // The null check on level also proves that code is 0 to 5, so it is a valid index here.
    FlushWithCoins(kLevelKeys[code], *level);
    return true;
}

} // namespace meta
