/*
 * Small independent components that move the look of the world, mostly by writing to the camera or
 * mesh on their own object. The bend drifts during play, while the fog follows the hero's height
 * only in the fly scene and keeps its last values until ResetValue is called. The fence lamp runs
 * on delayed calls that it renews itself, and the rotators advance with time. Start must come
 * first where a component takes its camera, normal fog or starting angle from the scene.
 */
#include "track/Scenery.h"

#include <algorithm>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

// ---------------------------------------------------------------- bend drift

void CurvedController::Start() {
    myCurved = gameObject()->GetComponent<zs::Camera>();
    // Off in the settings: the world is drawn straight and nothing here ever moves.
    if (Modules::curvedWorld == 0) {
        if (myCurved) myCurved->bend.enabled = false;
        SetEnabled(false);
        return;
    }
    if (myCurved) myCurved->bend.enabled = true;
}

// A channel alternates between drawing a rate and drifting at it. The drawing step leaves `amount`
// alone; later steps add the rate until a bound is passed. With max 0.01, 0.0098 plus 0.0005 is
// cut to 0.01 and the next step draws again.
void CurvedController::StepChannel(BendChannel& c, float& amount) {
    if (!c.mesRun) {
        // The game speed is taken in at the draw, so a change of speed shows only from the next
        // one.
        c.value = engine().cosmetic.Range(c.speed.x, c.speed.y) * Modules::speedGame;
        c.mesRun = true;
        return;
    }
    amount += c.value;
    if (amount > c.max) {
        amount = c.max;
        c.mesRun = false;
    } else if (amount < c.min) {
        amount = c.min;
        c.mesRun = false;
    }
}

void CurvedController::FixedUpdate(float) {
    if (Modules::statusGame != StatusGame::play || !myCurved) return;
    zs::WorldBend& b = myCurved->bend;
    StepChannel(xBend, b.horizontal);
    StepChannel(yBend, b.vertical);
    StepChannel(xBias, b.biasHorizontal);
    StepChannel(yBias, b.biasVertical);
}

// ---------------------------------------------------------------- height fog

zs::Camera* ChangeHeightFog::Cam() const { return gameObject()->GetComponent<zs::Camera>(); }

void ChangeHeightFog::Start() {
    // The normal fog is the camera's own: one setting, not a second copy to keep in step.
    if (zs::Camera* c = Cam()) fogOrigin = zs::Vec2(c->fogStart, c->fogEnd);
}

// Scales the fog down linearly with height and stops at minValue. With maxH 50, origin 70/130 and
// minimum 0/30, height 25 gives 35, 65 and alpha 0.5, and height 50 gives 0, 30 and alpha 0.
void ChangeHeightFog::Values(float height, float maxH, zs::Vec2 origin, zs::Vec2 minValue, float& start, float& end,
                             float& alpha) {
    // A maxH of zero or less counts as full height, which avoids the division.
    const float h = maxH > 0.0f ? height / maxH : 1.0f;
    start = std::max(origin.x - h * origin.x, minValue.x);
    end = std::max(origin.y - h * origin.y, minValue.y);
    alpha = std::max(1.0f - h, 0.0f);
}

void ChangeHeightFog::FixedUpdate(float) {
    if (!Modules::mainCharacter || Modules::statusGame != StatusGame::flyScene) return;
    float start = 0, end = 0, alpha = 0;
    Values(Modules::mainCharacter->position().y, maxHeight, fogOrigin, fogMinValue, start, end, alpha);
    if (zs::Camera* c = Cam()) {
        c->fogStart = start;
        c->fogEnd = end;
    }
    for (zs::MeshRenderer* m : matBGFakeCity) {
        zs::Color col = colorOrigin;
        col.a = alpha;
        if (m) m->color = col;
    }
}

void ChangeHeightFog::OnDestroy() {
    // Only the instance that is registered clears the pointer, so destroying another copy leaves
    // it valid.
    if (live == this) live = nullptr;
}

void ChangeHeightFog::ResetValue() {
    if (zs::Camera* c = Cam()) {
        c->fogStart = fogOrigin.x;
        c->fogEnd = fogOrigin.y;
    }
}

// ---------------------------------------------------------------- fence lights

void ChangeLightFence::Start() {
    lightRedNow = true;
    if (!myMesh) myMesh = gameObject()->GetComponent<zs::MeshRenderer>();
    Invoke("UpdateNewLight", engine().cosmetic.Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::UpdateNewLight() {
    // The order is red, green, yellow, red, or red and green alone without hasYellow.
    // lightYellowNow stays set through red and is cleared on green, so yellow gets its turn in
    // each round.
    if (lightRedNow) {
        if (myMesh) myMesh->color = lightGreen;
        lightRedNow = lightYellowNow = false;
    } else if (hasYellow && !lightYellowNow) {
        if (myMesh) myMesh->color = lightYellow;
        lightYellowNow = true;
    } else {
        if (myMesh) myMesh->color = lightRed;
        lightRedNow = true;
    }
    // Each change books the next by name, and Call turns that name back into this method. The name
    // must match in all three places.
    Invoke("UpdateNewLight", engine().cosmetic.Range(timeChange.x, timeChange.y));
}

bool ChangeLightFence::Call(std::string_view method) {
    if (method != "UpdateNewLight") return false;
    UpdateNewLight();
    return true;
}

// ---------------------------------------------------------------- sky and rotators

void RotateSkyBox::Update(float) {
    if (!myMatSky) myMatSky = gameObject()->GetComponent<zs::Camera>();
    if (!myMatSky || Modules::reducedEffect >= 2) return;
    // The angle comes from total time, not from added steps, so frame rate does not affect it.
    myMatSky->skyRotation = static_cast<float>(engine().time.time) * speed;
}

void RotateQuads::FixedUpdate(float dt) { gameObject()->localEulerAngles.z += speedRotate * dt; }

// The starting angle is kept and turned about y here, so the prop holds its authored tilt.
void Rotate::Start() { angle = gameObject()->eulerAngles(); }

void Rotate::Update(float dt) {
    angle.y += dt * 100.0f;
    gameObject()->SetRotation(zs::QuatFromEuler(angle));
}
