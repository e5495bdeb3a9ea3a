// Which offer a pop-up shows, from the remote offer switches and the player's state, and
// the surprise gift's rewards. The pages draw with their own random stream and show what
// these rules pick; without a configuration record every switch is off and nothing shows.
#pragma once
#include <string>

#include "engine/Random.h"
#include "online/ServerData.h"

using GameIAPPopups = zs::online::GameIAPPopupsRecord;

namespace offers {
// The switches in use: the configuration record's; all off without one. `use` replaces
// them (tests); null goes back to the record.
const GameIAPPopups& Switches();
void UseSwitches(const GameIAPPopups* use);

// Character-page and menu offers: 0 unlock-all, 1 heart-and-crown, 2 magic-and-campanian,
// -1 none. An odd `openedCount` shows unlock-all whenever it is available.
int ChooseUpgradeOffer(const GameIAPPopups& s, bool allUnlocked, int openedCount, zs::Random& rng);

enum class ResultsOffer { None, Keys, Unicorn5, UnlockAll, HeartCrown, MagicCampanian };
// Results offers; raises `levelFailCount` first (both switches on: even counts show keys).
ResultsOffer ChooseResultsOffer(const GameIAPPopups& s, int& levelFailCount, bool owns005, bool allUnlocked,
                                zs::Random& rng);

// Shop collectable offers: 0 hearts, 1 crowns, 2 campanians, 3 magic sticks, -1 none.
int ChooseShopOffer(const GameIAPPopups& s, zs::Random& rng);

// The product a shop list button buys (i = 0..11); -1 for none, -2 for button 9, which
// opens the beginner's gift instead.
int ShopListProduct(int i);
const char* ShopListMark(int i);

// The surprise gift: due once the score reaches giftValue * 2500.
bool SurpriseDue(float score, int giftValue);
struct SurpriseReward {
    const char* text;  // under the icon
    const char* toast; // empty: none
};
// Grants reward r (0..5) and saves it; returns what the page shows.
SurpriseReward GrantSurprise(int r);
} // namespace offers
