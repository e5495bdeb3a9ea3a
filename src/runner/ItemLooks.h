// The look of each pick-up: a small model of coloured shapes per kind (a key with its bit,
// a U magnet, twin jetpack tanks, a heart, a carrot ...), built under the item's visual in
// place of the plain shape it came with. Coins keep their disc; markers stay invisible.
#pragma once
#include "core/state/Enums.h"

namespace zs {
class GameObject;
}

// Builds the model of `kind` under `visual` and hides the visual's own shape; false for
// kinds that keep their look.
bool BuildItemLook(zs::GameObject* visual, TypeItems kind);
