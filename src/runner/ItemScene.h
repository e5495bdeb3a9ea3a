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
