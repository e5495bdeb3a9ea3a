// What a contact between the hero and the track means: which face of the obstacle was
// touched, read from the contact point in the hero's own collision shape, then what follows
// (landing, stumble with bounce back, board wall ride, head-on crash or a slow-down).
#include <cmath>

#include "core/state/Modules.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroController.h"

namespace {
// Contact points this far below the shape's centre (in its own units) are under the feet;
// a rolling hero is squashed, so its feet start higher.
constexpr float kFeetStanding = -0.4f;
constexpr float kFeetRolling = -0.1f;
// Points this far to either side of the shape's centre line are on its flank.
constexpr float kFlank = 0.05f;
// A foot contact this far below an obstacle's top hit its face, not its top.
constexpr float kTopReach = 1.5f;
// An obstacle this close in x to the lane the hero came from stands in that lane.
constexpr float kSameLane = 1.5f;

bool InLaneOf(const zs::Vec3& obj, float laneX) { return std::fabs(obj.x - laneX) < kSameLane; }
} // namespace

TypeCollider HeroController::ClassifyContact(const zs::Collision& c) {
    zs::GameObject* obj = c.gameObject;
    const uint64_t id = obj->id();
    const BarrierInformation* info = ObstacleData(obj);
    myBarrier = info ? obj : nullptr;
    const zs::Vec3 objPos = obj->position();

    TypeCollider face = TypeCollider::front;
    if (c.contactCount > 0) {
        const zs::Vec3 p = c.contacts[static_cast<size_t>(c.contactCount - 1)].point;
        const zs::Vec3 q = myCollider ? myCollider->InverseTransformPoint(p) : p - Position();
        if (q.y < (isDown ? kFeetRolling : kFeetStanding)) {
            face = TypeCollider::bottom;
            // The obstacle's top is where its touched shape ends.
            const float top = c.collider ? c.collider->bounds().max.y : objPos.y;
            if (info && info->typeBarrier != TypeBarrier::neverFall && p.y < top - kTopReach)
                face = TypeCollider::front;
        } else if (q.x < -kFlank || q.x > kFlank) {
            face = q.x < 0.0f ? TypeCollider::left : TypeCollider::right;
            if (InLaneOf(objPos, oldPointBefore.x)) face = TypeCollider::front;
        } else {
            face = TypeCollider::front;
            if (objPos.z < Position().z) face = TypeCollider::bottom;
            else if (info && info->typeBarrier == TypeBarrier::neverFall && InLaneOf(objPos, oldPointBefore.x))
                face = TypeCollider::bottom;
        }
    }

    auto wallRule = [&] {
        if (info->isWallLeft) face = TypeCollider::left;
        else if (info->isWallRight) face = TypeCollider::right;
        else if (face == TypeCollider::bottom) checkEnterExitCol = id;
    };
    if (info) {
        switch (info->typeBarrier) {
        case TypeBarrier::slowSpeed: face = TypeCollider::slower; break;
        case TypeBarrier::alwaysFall:
            face = TypeCollider::front;
            wallRule();
            break;
        case TypeBarrier::normal:
        case TypeBarrier::neverFall:
            if (face == TypeCollider::front || face == TypeCollider::bottom) wallRule();
            break;
        }
    } else if (face == TypeCollider::bottom) {
        checkEnterExitCol = id;
    }
    typeCollider = face;
    return face;
}

void HeroController::OnCollisionEnter(const zs::Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject) return;
    const StatusGame s = Modules::statusGame;
    if (s != StatusGame::play && s != StatusGame::flyScene) {
        checkEnterExitCol = c.gameObject->id();
        return;
    }
    doneJumpHero = true;
    // Any contact ends the jump clip's hold on the next jump (a wall ride keeps its clip).
    if (s != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    const TypeCollider face = ClassifyContact(c);
    // Trampoline, jetpack and hoverbike flights pass through everything.
    if (FlightActive()) return;

    const BarrierInformation* info = ObstacleData(c.gameObject);
    switch (face) {
    case TypeCollider::bottom:
        if (!checkFalling) return;
        if (s == StatusGame::flyScene) {
            if (mesAniRunNow == TypeAniRun::balloonDriver) BalloonLandEarly();
            return;
        }
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
        return;

    case TypeCollider::left:
    case TypeCollider::right: {
        if (!doneBackHero) {
            // Thrown against a second obstacle while bouncing off the first.
            if (Modules::useSkis) {
                RebornSkis();
            } else {
                ColliderWithBarrier(TypeFalling::backScene);
                Modules::AddingMissionsData(Missions::Dodge, 0);
            }
            return;
        }
        if (handleJumpSkisWall != 0) return;
        const bool left = face == TypeCollider::left;
        if (info && info->supportSkis && Modules::useSkis) {
            JumpHero();
            handleJumpSkisWall = left ? 1 : 2;
            if (left)
                CallAniNew(Modules::useMagnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                           Modules::useMagnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1.0f,
                           0.0f, -1.0f);
            else
                CallAniNew(Modules::useMagnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                           Modules::useMagnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false,
                           1.0f, 0.0f, -1.0f);
            PlaySparksSkis(left);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
            return;
        }
        ColliderObjectSlowSpeed();
        GetCollWhenBack();
        HandleBackHero(1.0f);
        return;
    }

    case TypeCollider::front:
        // A board takes a head-on blow, but not a drowning: saved in the water, the hero
        // would be left in the gap under the track's edge with nothing to end the run.
        if (Modules::useSkis && !(info && info->isWater)) {
            RebornSkis();
            return;
        }
        if (!info) return; // scenery without obstacle data never ends a run
        Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
        ColliderWithBarrier(info->typeFalling);
        Modules::AddingMissionsData(Missions::Dodge, 0);
        return;

    case TypeCollider::slower:
        ColliderObjectSlowSpeed();
        // No bounce back follows this stumble, and nothing else would lift the halt: a run
        // without input would stand still for good. The world stands for as long as a
        // bounce back over one lane would take, then runs again.
        if (Modules::speedAddMoreUse < 1.0f) {
            const float back = numSpeedAct * speedMoveBack;
            const float halt = back > 0.0f ? moveLeftRight / back : 0.25f;
            Invoke("LiftSlowDown", halt, [this] { LiftSlowDown(); });
        }
        return;
    case TypeCollider::top: return;
    }
}

void HeroController::OnCollisionExit(const zs::Collision& c) {
    if (onlyShowMenu > 0 || !c.gameObject || c.gameObject->id() != checkEnterExitCol) return;
    HandleExitTerrain();
}
