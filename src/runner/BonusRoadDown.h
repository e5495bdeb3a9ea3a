// A falling segment of the bonus road: when the hero lands on it the segment dips, springs
// back, waits a moment and falls away; the hero's ground query then sees no ground there.
// The segment remembers where it rests and goes back there each time its block is shown
// again, so a pooled block never brings holes into the next bonus road.
#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
}

class BonusRoadDown : public zs::Cloneable<BonusRoadDown> {
public:
    zs::GameObject* parentTran = nullptr; // the segment that moves (this object when unset)
    zs::Vec2 timeFall{0.1f, 0.5f};        // random pause before the fall
    float timeDownStart = 0.2f, speedDownStart = 16.0f;
    float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
    float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
    int percentPlay = 100;

    bool statusRun = false;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
    float runStart = 0, runEnd = 0, runTrap = 0;

    // Rest position (local); taken from the segment the first time it is enabled.
    zs::Vec3 restLocal{0.0f};
    bool hasRest = false;

    void StartTrap();
    bool GetStatusTrap() const { return startRunTrap; }
    // Whether `layer` (of what touched it) sets the trap off; the draw is made first.
    void Touched(int layer);

    void OnEnable() override;
    void Update(float dt) override;
    void OnCollisionEnter(const zs::Collision& c) override;
    bool Call(std::string_view method) override;
    void Remap(const zs::ObjectMap& map) override { parentTran = map.Map(parentTran); }

private:
    zs::GameObject* Moving() const;
};
