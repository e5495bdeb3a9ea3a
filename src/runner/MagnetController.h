// Coin magnets. The magnet power-up pulls every revealed coin around it; the sneakers' and
// the board's magnets only take the coins of the hero's lane that it has jumped over.
// A pulled coin leaves its block and flies to its target (MoveToMagnet).
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

enum class TypeMagnet : int { magnet = 0, sneaker = 1, hoverboard = 2 };

class MagnetController : public zs::Cloneable<MagnetController> {
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f; // units per physics step
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    double oldTime = -1.0; // last scan

    void FixedUpdate(float dt) override;
    void Scan();
    void SetupCoins(zs::GameObject* coin, zs::GameObject* target);
};

class MoveToMagnet : public zs::Component {
public:
    zs::ObjectHandle myMagnet; // checked every step: a target that is gone releases the coin
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    zs::ObjectHandle oldParent;
    zs::Vec3 oldLocalPosition{0.0f}; // its place on the block, for the block's next use

    void Start() override;
    void FixedUpdate(float dt) override;
    void DestroyMe();

private:
    bool started_ = false;
    bool done_ = false;
};
