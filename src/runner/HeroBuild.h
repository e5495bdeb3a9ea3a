// Puts a character together: the hero object with its body, collision shape, ray point,
// clip player, controller and unicorn model, from a character's data.
#pragma once
#include <string>

#include "runner/CharacterData.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs
class HeroController;

// The hero stands with its feet at the object's origin. `parent` may be null (a root).
HeroController* CreateHero(zs::Engine& engine, const CharacterData& data, zs::GameObject* parent = nullptr);
