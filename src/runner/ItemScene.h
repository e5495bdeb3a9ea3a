// The pick-up side of the game scene: power-up models with their attachment data and
// magnets, the characters' boards (skins, the board on the back, wall sparks), the timer
// panel templates and icons, the effect pools, the speed streaks and the pick-up sounds.
// Parts the scene already set are kept.
#pragma once
#include <string>

namespace zs {
class Engine;
}

// `itemsFile` "" = data/items.txt of the content folder. False when the file could not be
// read (everything else is still built; models then hang nowhere).
bool BuildItemScene(zs::Engine& e, const std::string& itemsFile = "");

// Room for the copies a run makes of the power-up models and timer panels, a few of each
// at once, left in the recycled lists when the scene is complete (everything built after
// would take it first): the first pick-up of a kind in a run then takes nothing from the heap.
void WarmPowerUpCopies(zs::Engine& e);
