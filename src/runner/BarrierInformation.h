// Obstacle data carried by every obstacle and wall of a track block: how a contact with it
// is read and what a crash into it means. Pure data; the contact rules live with the hero.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

enum class TypeBarrier : int { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };
enum class TypeFalling : int { front = 0, back = 1, backScene = 2, policeCatch = 3 };
// The name of a crash kind in run reports ("front" for anything unknown).
inline const char* FallName(int typeFalling) {
    switch (typeFalling) {
    case 1: return "back";
    case 2: return "backScene";
    case 3: return "policeCatch";
    default: return "front";
    }
}

class BarrierInformation final : public zs::Cloneable<BarrierInformation> {
public:
    bool supportSkis = false;             // the hoverboard can ride along its side
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;              // a wall on the hero's left: head-on reads as a left side hit
    bool isWallRight = false;
    bool neverDestroy = false;            // survives obstacle clearing; walkable ground
    bool isWater = false;                 // a crash into it ends the run with no revive
    zs::GameObject* parentBarrier = nullptr; // root of the obstacle; itself when left empty

    void Awake() override {
        if (!parentBarrier) parentBarrier = gameObject();
    }
    void Remap(const zs::ObjectMap& map) override { parentBarrier = map.Map(parentBarrier); }
};
