// Count-up of a number on a text: the number climbs to its target in `timeEffect` physics
// steps while the text grows and turns to `colorEffect`, then shrinks back.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class UiText;
}

class EffectUpScore : public zs::Cloneable<EffectUpScore> {
public:
    int timeEffect = 10;
    int timeHalfEffect = 5;
    zs::Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    int addSizeFont = 5;
    zs::Color oldColor = zs::Color::White();
    float oldSize = 28;
    float scoreNew = 0, scoreRun = 0, stepScore = 0;
    zs::Color stepColor{0, 0, 0, 0};
    float stepSize = 0;
    int runTime = 0;
    bool runUp = true, mesEffect = false;

    void Awake() override;
    // Counts from 0 to `score`; called again, it starts over toward the new target.
    void StartEffect(float score);
    void FixedUpdate(float dt) override;

private:
    zs::UiText* Text() const;
    void Init();
    bool init_ = false;
};
