// The board's look on the character: the board carried on the back while boards are owned
// and none is ridden, and the sparks of a wall ride; and the head-start button's lock, which
// the run's ceiling, tunnel and bonus-road rules set (Modules::SetAllowHoverbike).
#pragma once
#include "engine/Component.h"

namespace zs {
class GameObject;
}

class CheckUseSkis : public zs::Cloneable<CheckUseSkis> {
public:
    zs::GameObject* boneControllSkis = nullptr; // node that receives the ridden board
    zs::GameObject* meshShowSkis = nullptr;     // board carried on the back
    void FixedUpdate(float dt) override;
    void Remap(const zs::ObjectMap& map) override;
};

class PlaySparksSkis : public zs::Cloneable<PlaySparksSkis> {
public:
    zs::GameObject* parLeft = nullptr;
    zs::GameObject* parRight = nullptr;
    void PlayParticle(bool leftSide); // restarts the spark effect of that side
    void Remap(const zs::ObjectMap& map) override;
};

// Shows or hides a head-start button's lock ("IconLock" and its children); a button without
// a lock is left as it is.
void ApplyHeadStartLock(zs::GameObject* button, bool allowed);
