// What the hero asks of the run camera and of its blob shadow: the follow speed during
// jumps and flights, the pitch during a flight climb, and removing the shadow in display mode.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/ShadowFixed.h"

CameraController* HeroController::RunCamera() {
    if (zs::GameObject* o = cameraObject_.Get())
        if (auto* c = o->GetComponent<CameraController>()) return c;
    CameraController* c = CameraController::Find(engine());
    cameraObject_ = c ? c->gameObject() : nullptr;
    return c;
}

void HeroController::ResetCameraFollow() {
    if (CameraController* c = RunCamera()) c->ResetTimeFollow();
}

void HeroController::SetCameraFollow(float timeFollow) {
    if (CameraController* c = RunCamera()) c->timeFollow = timeFollow;
}

void HeroController::TiltCameraDown(float degreesPerSecond, float dt) {
    CameraController* c = RunCamera();
    if (!c) return;
    auto& e = c->gameObject()->localEulerAngles;
    e.x = std::max(0.0f, e.x - degreesPerSecond * dt);
}

void HeroController::RemoveShadow() {
    if (auto* s = gameObject()->GetComponent<ShadowFixed>()) s->RemoveShadow();
}
