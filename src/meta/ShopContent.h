// The authored numbers of the character page and the shop (data/meta/shop.txt): boards with
// their prices and decorations, item prices, upgrade ceilings, store packs and the box's
// amount ranges. Checked as it loads; every error is "file:line: entry: reason".
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "meta/MysteryBoxRules.h"
#include "util/DataReader.h"

namespace meta {

struct BoardInfo {
    std::string code;
    int price = 0;
    int note = 0;              // index of its name in the page's board names
    std::string deck = "box";  // deck shape
    zs::Color color = zs::Color::White();
    std::string decoration;    // wings, rocket, ears …
};

struct PackInfo {
    std::string name;  // "SmallCoins" …
    int product = -1;  // store product index
    int type = 0;      // 0 coins, 1 keys
    int count = 0;
};

struct ShopContent {
    std::vector<BoardInfo> boards;
    std::array<int, 6> itemPrice{-1, -1, -1, -1, -1, -1}; // by item code; -1 = not sold for coins
    std::array<int, 6> upgradeMaxCost{};
    std::vector<PackInfo> packs;
    BoxRanges box{};
    std::string source;

    const BoardInfo* Board(const std::string& code) const;
    // The loaded content (empty until Load).
    static ShopContent& Get();
    static std::string DefaultPath();
    static const std::vector<std::string>& Decorations();
};

// Parses the text; adds one fault per error to `errors`. True when clean.
bool ParseShopContent(const std::string& text, const std::string& fileName, ShopContent& out, zs::DataErrors& errors);
// Loads `path` into ShopContent::Get(). False (its faults added) when not clean.
bool LoadShopContent(const std::string& path, zs::DataErrors& errors);

} // namespace meta
