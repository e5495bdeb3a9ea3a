// An obstacle slot of a track block: decides at each block set-up whether the obstacle or
// its alternative shows, and drives a moving obstacle toward the hero in the physics step.
// Contacts are not handled here (the hero reads BarrierInformation).
#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace zs {
struct AudioClip;
}

class BarrierController : public zs::Cloneable<BarrierController> {
public:
    float lengthBarrier = 0.0f;   // length along z
    int percentShow = 100;        // chance the obstacle shows; else objectOther shows
    float speedMove = 0.0f;       // z added per physics step × speedGame (negative: toward the hero)
    zs::GameObject* objectOther = nullptr;
    float farMoreHide = 0.0f;     // extra distance behind the hero before it is hidden
    zs::GameObject* listLights = nullptr;
    const zs::AudioClip* audioHorn = nullptr;
    int percentPlay = 100;
    float distancePlay = 70.0f;
    bool statusPlay = false;
    bool startNow = false;

    // Decide what the slot shows (called when its block is laid out or restarted).
    void CallStart();
    // Stop the obstacle (obstacle clearing).
    void ResetBarrier() { startNow = false; }

    void FixedUpdate(float dt) override;
    bool Call(std::string_view method) override;
    void Remap(const zs::ObjectMap& map) override {
        objectOther = map.Map(objectOther);
        listLights = map.Map(listLights);
    }
};

// Starts an alternative object the way a slot does: as an obstacle if it is one, else as a
// pick-up, else every child as a pick-up. Shared by obstacles and pick-ups.
void StartAlternative(zs::GameObject* other);
