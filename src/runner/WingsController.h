// The wings on the hero's back: a long-jump beat when they open or fold, then a slower
// glide beat while the flight lasts. The beat flaps the two wing parts about z.
#pragma once
#include <string>

#include "engine/Component.h"

class WingsController : public zs::Cloneable<WingsController> {
public:
    float wingsFlySpeed = 0.75f;      // glide beat
    float wingsLongJumpSpeed = 1.0f;  // open / fold beat
    std::string playing;              // "wingsFly", "wingsLongJump" or "" (still)
    float speed = 0.0f;
    float phase = 0.0f;

    void PlayFly() { Play("wingsFly", wingsFlySpeed); }
    void PlayLongJump() { Play("wingsLongJump", wingsLongJumpSpeed); }
    void Play(const std::string& clip, float s) {
        playing = clip;
        speed = s;
        phase = 0.0f;
    }
    void LateUpdate(float dt) override;
};
