#include "runner/WingsController.h"

#include <cmath>

#include "engine/GameObject.h"

void WingsController::LateUpdate(float dt) {
    if (playing.empty()) return;
    phase += dt * speed;
    // The long jump beats wide and fast, the glide narrow and slow.
    const float amplitude = playing == "wingsLongJump" ? 35.0f : 15.0f;
    const float beat = playing == "wingsLongJump" ? 4.0f : 2.0f;
    const float a = amplitude * std::sin(phase * beat * 6.2831853f);
    if (zs::GameObject* l = gameObject()->Find("WingL")) l->localEulerAngles.z = 20.0f + a;
    if (zs::GameObject* r = gameObject()->Find("WingR")) r->localEulerAngles.z = -20.0f - a;
}
