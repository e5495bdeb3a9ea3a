/*
 * Takes a road segment through a dip, a rise, a random pause and a fall, each movement timed by
 * its own counter. Touched starts the sequence, Update advances it one flag at a time, and the
 * pause is a delayed call that ends in StartTrap. statusRun stays set after the fall, so the
 * sequence runs once until OnEnable resets it.
 */
#include "runner/BonusRoadDown.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"

zs::GameObject* BonusRoadDown::Moving() const { return parentTran ? parentTran : gameObject(); }

void BonusRoadDown::OnEnable() {
    zs::GameObject* seg = Moving();
    if (!hasRest) {
        restLocal = seg->localPosition;
        hasRest = true;
    }
    // Back to rest: a segment that fell on an earlier bonus road must not stay 140 down.
    seg->localPosition = restLocal;
    statusRun = startRunStart = startRunEnd = startRunTrap = false;
    runStart = runEnd = runTrap = 0.0f;
    // A pause still pending from an earlier showing would otherwise drop the freshly reset
    // segment.
    CancelInvoke("StartTrap");
}

void BonusRoadDown::Touched(int layer) {
    if (statusRun) return;
    const int r = engine().random.Range(0, 100);
    // A contact from another layer still uses up one random number; testing the layer first would
    // shift later draws.
    if (r >= percentPlay || layer != zs::Layers::Hero) return;
    statusRun = true;
    startRunStart = true;
    runStart = 0.0f;
}

void BonusRoadDown::OnCollisionEnter(const zs::Collision& c) {
    if (!c.gameObject) return;
    Touched(c.gameObject->layer);
}

void BonusRoadDown::StartTrap() {
    runTrap = 0.0f;
    startRunTrap = true;
}

bool BonusRoadDown::Call(std::string_view method) {
    if (method != "StartTrap") return false;
    StartTrap();
    return true;
}

void BonusRoadDown::Update(float dt) {
    zs::GameObject* seg = Moving();
    if (startRunStart) {
        if (runStart < timeDownStart) {
            // With the defaults the dip is 16 * 0.2 = 3.2 and the rise 8 * 0.4 = 3.2, so they
            // cancel out apart from frame rounding.
            seg->localPosition.y -= speedDownStart * dt;
            runStart += dt;
        } else {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0.0f;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            seg->localPosition.y += speedDownEnd * dt;
            runEnd += dt;
        } else {
            // With this cleared no phase flag is set, so the segment holds still until StartTrap.
            startRunEnd = false;
            Invoke("StartTrap", engine().random.Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap && runTrap < timeDownTrap) {
        seg->localPosition.y -= speedDownTrap * dt;
        runTrap += dt;
    }
}
