// The shop's rules: single-use items for coins, power-up upgrade levels and their prices.
// Prices are the items' own whole numbers from the shop's content, never read back from a
// label. Counters and coins of one purchase are stored in one flush.
#pragma once
#include <string>

namespace meta {

// Item codes of the shop's first tab.
enum ItemCode : int { CoinPack = 0, KeyPack = 1, Hoverboard = 2, MysteryBox = 3, HeadStart = 4, ScoreBooster = 5 };

enum class ItemOutcome {
    Bought,     // counter raised, coins taken
    OpenBox,    // coins suffice: the caller opens the box page, then PayShopBox
    NotEnough,  // nothing changed
    AtCap,      // nothing changed
    Store,      // sold by the store only (packs): the caller starts the purchase
    NotForSale, // an unknown code
};

// The owned count of an item (its counter), -1 for codes without one.
int ItemCount(int code);
int ItemCap(int code); // -1 without a cap
ItemOutcome BuyItem(int code, int price);
// Takes the shop box's price once its page is open; false when coins are short.
bool PayShopBox(int price);

// Upgrade codes: 0 jetpack, 1 sneakers, 2 magnet, 3 multiplier, 4 hoverbike, 5 hoverboard.
constexpr int kUpgradeCount = 6;
int* UpgradeLevel(int code); // the level field, null for an unknown code
// 2^(level + 1) × 250, no more than `maxCost`.
int UpgradePrice(int level, int maxCost);
// One level for `price` coins (the shown price); false when coins are short, the level is
// at its top or the code is unknown (nothing changed).
bool BuyUpgrade(int code, int price);

} // namespace meta
