// The hero's moves: lane changes, the rise, the apex hang and the fall, rolls, the bounce
// back, the queue of one swipe, the three body modes and the ground and ceiling rays.
// Moves are code-driven toward a target at a speed per second and never pass it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/BonusRoadDown.h"
#include "runner/HeroController.h"

namespace {
// Rays never see the hero's own shape.
constexpr uint32_t kRayMask = zs::Layers::All & ~zs::Layers::Bit(zs::Layers::Hero);
// Looking down for ground: a roof under a flying hero is no floor to land on.
constexpr uint32_t kGroundMask = kRayMask & ~zs::Layers::Bit(zs::Layers::Roof);
constexpr float kNearGround = 5.5f;   // every caller of CheckNearGround uses this height
constexpr float kCeilingRoom = 3.6f;  // head room a sneaker jump needs above its apex
constexpr float kCollectRadius = 15.0f; // obstacles a bounce back may be thrown into
// For example, with the feet at y 2.0 a top at 2.005 counts as stood on, while a top at 2.5 is a
// wall the hero can hit.
constexpr float kOnTop = 0.01f;         // feet this close above a top stand on it
bool IsPlay() { return Modules::statusGame == StatusGame::play; }
bool Guide() { return Modules::gameGuide == "YES"; }
} // namespace

zs::Vec3 HeroController::RayOrigin() const {
    return pointCheckRay ? pointCheckRay->position() : Position();
}

// ---------------------------------------------------------------- body modes and forces

void HeroController::AddForceHero(float value) {
    // The old velocity is cleared first, so repeated calls replace each other instead of adding
    // up. A positive value pushes down: 7 with speedGame 1.5 and numSpeedAct 1 gives a vertical
    // velocity of -10.5. The callers here switch the body with SetRigibodyNormal before they push.
    zs::Rigidbody* b = body();
    if (!b) return;
    b->velocity = zs::Vec3(0.0f);
    b->AddVelocityChange(zs::Vec3(0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f));
    b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    zs::Rigidbody* b = body();
    if (!b) return;
    b->velocity = zs::Vec3(0.0f);
    if (sleep) b->Sleep();
}

// Hands the body back to physics after a jump or a bounce back, both of which switch gravity off.
void HeroController::SetRigibodyNormal() {
    zs::Rigidbody* b = body();
    if (!b) return;
    b->isKinematic = false;
    b->useGravity = true;
    b->interpolate = true;
}

void HeroController::LiftSlowDown() {
    // Only raises the factor: a value already above 1 is kept.
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---------------------------------------------------------------- lane changes

void HeroController::MoveLeft(bool checkMoreMove) {
    if (!IsPlay()) return;
    // While a lane change or a bounce back runs, the swipe can only be queued. There is one slot,
    // so a later swipe replaces the earlier one, and without checkMoreMove the swipe is dropped.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // Lanes are -1, 0 and 1. In the guide, the bonus or a flight a swipe out of the left lane is
    // refused here; otherwise it starts, and SetDoneMoveLeftRight turns it back.
    if (numberLaneOld < 0 && (Guide() || Modules::useBonus || FlightActive())) return;
    // The guide steps advance in a fixed order: left at 0, right at 1, up at 2, down at 3. Other
    // swipes still move the hero but leave the step alone.
    if (Guide() && Modules::stepGuide == 0) {
        Modules::stepGuide += 1;
        SetGuide(1, 180.0f);
    }
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(-1);
    PlaySideClip(-1);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (!IsPlay()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld > 0 && (Guide() || Modules::useBonus || FlightActive())) return;
    if (Guide() && Modules::stepGuide == 1) {
        Modules::stepGuide += 1;
        SetGuide(2, 270.0f);
    }
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(1);
    PlaySideClip(1);
}

void HeroController::MoveHero(int direction) {
    // A value of 1 blocks a move to the left and 2 a move to the right. A move the other way goes
    // on, and the state is cleared when it arrives.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((direction < 0 && handleJumpSkisWall == 1) || (direction > 0 && handleJumpSkisWall == 2)) return;
    }
    // Ends a roll without a downward push or a ground check, since the hero is about to move; the
    // fall test is made on arrival.
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollow();
    // Remembers the lane being left, because a bounce back steers to this x. It has to be set
    // before the hero starts to move.
    oldPointBefore = zs::Vec3(LaneX(), Position().y, 0.0f);
    doneMoveLeftRight = false;
    // Not clamped: a right swipe from lane 1 gives 2, which is sorted out on arrival.
    // numberLaneOld keeps the old lane until then, so a bounce on the way still knows where the
    // hero belongs.
    numberLaneNew = numberLaneOld + direction;
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::RunMoveHero(float dt) {
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
        mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    const zs::Vec3 p = Position();
    // The target takes the hero's current height, so this step changes x and leaves y to the jump
    // or to gravity. That is what lets a lane change run during a jump.
    const zs::Vec3 target(moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0.0f);
    const zs::Vec3 n = zs::MoveTowards(p, target, speedMove * dt);
    SetPosition(n);
    // The sign makes one test serve both directions. With lanes 3 apart and a move from 0 to -1, x
    // = -2.5 gives (-3 + 2.5) * -1 = 0.5, still under way; x = -3 gives 0, arrived.
    if ((target.x - n.x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    // An outward swipe from an outer lane runs into the side wall, which makes it a side
    // hit. Above the wall (on a train roof, falling from a flight) nothing stops it: the
    // move would end beyond the outer lane and the next one off the world. There the hero
    // turns back into its outer lane as from a side hit.
    if (std::abs(numberLaneNew) > 1) {
        // The lane change is closed before the bounce starts. For a swipe from lane 1 to 2,
        // numberLaneNew returns to 1 and oldPointBefore still holds lane 1's x, so that is where
        // the hero is steered.
        mesStartMove = false;
        doneMoveLeftRight = true;
        numberLaneNew = numberLaneOld;
        GetCollWhenBack();
        HandleBackHero(1.0f);
        return;
    }
    handleJumpSkisWall = 0;
    LiftSlowDown();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const zs::Vec3 p = Position();
    SetPosition(zs::Vec3(moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0.0f));
    // The new lane becomes the hero's own only here. oldPointBefore follows, so a later bounce
    // returns to this lane and not to the one before.
    numberLaneOld = numberLaneNew;
    oldPointBefore = Position();
    // The hero may have left a roof sideways, so the ground is checked now. The queued swipe comes
    // last: it needs doneMoveLeftRight to be true, or a side swipe would just be queued again.
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

void HeroController::AutoControlLast() {
    if (!IsPlay()) return;
    // Codes are 1 left, 2 right, 3 up and 4 down. The swipe is replayed with checkMoreMove set, so
    // one that is still blocked stays queued; MoveHero, JumpHero and MoveDown clear the slot once
    // their move starts.
    switch (addMoreMove) {
    case 1:
        // Already where the queued swipe wanted to go: the swipe is dropped.
        if (numberLaneOld != -1) MoveLeft(true);
        else addMoreMove = 0;
        break;
    case 2:
        if (numberLaneOld != 1) MoveRight(true);
        else addMoreMove = 0;
        break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
    }
}

// ---------------------------------------------------------------- jump, rise, apex, fall

void HeroController::MoveUp(bool checkMoreMove) {
    if (!IsPlay()) return;
    // A running lane change is not among the blocks, so the hero can jump while moving sideways. A
    // jump clip still playing blocks a new jump even after doneJumpHero is true.
    const bool blocked = IsJumpClip(mesAniRunNow) || FlightActive();
    if (!doneBackHero || !doneJumpHero || blocked) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    if (Guide() && Modules::stepGuide == 2) {
        Modules::stepGuide = 3;
        SetGuide(3, 90.0f);
    }
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    const bool power = Modules::usePower;
    // typeAniRun is the running flavour (plain, magnet, skis, or both) and selects the matching
    // jump clip; usePower picks its stronger variant.
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        if (power) CallAniNew(aniJumpPower, TypeAniRun::jumpPower, true, 0.85f, 0.0f, -1.0f);
        else CallAniNew(aniJumpNormal, TypeAniRun::jumpNormal, false, 0.45f, 0.0f, -1.0f);
        break;
    case TypeAniRun::runMagnet:
        if (power) CallAniNew(aniJumpMagnetPower, TypeAniRun::jumpMagnetPower, true, 0.45f, 0.0f, -1.0f);
        else CallAniNew(aniJumpMagnet, TypeAniRun::jumpMagnet, false, 0.45f, 0.0f, -1.0f);
        break;
    case TypeAniRun::runSkis:
        if (power) CallAniNew(aniJumpSkisPower, TypeAniRun::jumpSkisPower, false, 1.25f, 0.0f, -1.0f);
        else CallAniNew(aniJumpSkis, TypeAniRun::jumpSkis, false, 1.0f, 0.0f, -1.0f);
        break;
    case TypeAniRun::runSkisMagnet:
        if (power) CallAniNew(aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, false, 1.75f, 0.0f, -1.0f);
        else CallAniNew(aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet, false, 1.75f, 0.0f, -1.0f);
        break;
    default: break;
    }
    statusHero = StatusHero::jump;
    Modules::AddingMissionsData(Missions::Jump, 0);
}

void HeroController::JumpHero() {
    RemoveForceHero(true);
    // Comes before the body mode is set below: ending a roll restores gravity through
    // SetFallingAfterAction, which would otherwise undo the jump's own mode.
    ResetDown(false, false);
    checkFalling = false;
    const zs::Vec3 p = Position();
    // Skipped during a lane change, so that a bounce back still leads to the lane the hero came
    // from.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero) oldPointBefore = zs::Vec3(LaneX(), p.y, 0.0f);
    zs::Rigidbody* b = body();
    bool kinematic = false;
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0.0f;
    timeLerpJump = 1.0f;
    // Plain and power jumps aim at a height above the hero: from y 2 with jumpNormalHeight 5 the
    // apex is 7. The bonus, jumper, rocket and cable branches replace it with a fixed world
    // height, whatever the start.
    maxHeightJump = p.y + jumpNormalHeight;
    // The first match wins, in the order bonus, jumper, rocket, cable, power, so a power jump does
    // not alter a flight. The four flights make the body kinematic.
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        Modules::startBonusRoad = false;
        if (Modules::panelBGEffectBonus) {
            Modules::panelBGEffectBonus->SetActive(true);
            if (auto* a = Modules::panelBGEffectBonus->GetComponent<zs::Animator>()) a->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        kinematic = true;
        timeLerpJump = 0.03f;
        maxHeightJump = jumpJumperHeight;
        countTimeFallJumper = 0.0f;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        // A power jump needs head room. From y 0 with jumpPowerHeight 8, a surface at 11.6 or
        // lower keeps the plain speed and height set above; a higher one, or no hit at all, allows
        // the full jump.
        zs::RaycastHit hit;
        const bool ceiling = engine().physics().Raycast(RayOrigin(), zs::Vec3(0, 1, 0), hit, 1e30f, kRayMask) &&
                             hit.point.y <= p.y + jumpPowerHeight + kCeilingRoom;
        if (!ceiling) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = p.y + jumpPowerHeight;
        }
        countTimeFallPower = 0.0f;
    }
    if (b) {
        // Gravity is off for plain jumps too, because the rise is driven by code toward
        // maxHeightJump.
        b->isKinematic = kinematic;
        b->useGravity = false;
        b->interpolate = false;
    }
    // From here until the jump is marked done, SetFallingAfterAction leaves the body alone.
    doneJumpHero = false;
    addMoreMove = 0;
    mesStartJump = true;
    timeBeginJump = 1.0f;
    // In a flight the camera value is scaled by the starting height: 0.02 at y 2 gives 0.04. Other
    // jumps pass the factor as it is.
    SetCameraFollow(FlightActive() ? timeLerpJump * p.y : timeLerpJump);
}

// Returns true only when a fall has begun, which tells SetReturnRunBasic not to put a run clip
// over the falling one. The body goes back to normal physics even when the result is false, unless
// the first test refuses.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    const StatusGame s = Modules::statusGame;
    // While a jump is under way (rise or its fall) the jump owns the body.
    if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || FlightActive() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7.0f);
    // A rolling hero keeps its roll clip while dropping. ResetDown clears isDown before it calls
    // this, so the end of a roll can turn into a fall.
    if (checkDown && !CheckNearGround(kNearGround) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

void HeroController::HandleExitTerrain() {
    if (!IsPlay()) return;
    // A lane change and a bounce back restore the body at their own end, and a jump owns it, so
    // losing the ground during them is ignored.
    if (!doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
    // A flight's rise is in progress even after a contact marked the jump done (contacts
    // pass through flights); dropping the body here would strand the flight in mid-air.
    if (FlightActive()) return;
    SetRigibodyNormal();
    AddForceHero(7.0f);
    if (!isDown && !CheckNearGround(kNearGround)) {
        checkFalling = true;
        SetAniFalling();
        ResetCameraFollow();
    }
}

// Ends the jump and the fall together, but leaves isDown alone: a roll started in the air goes on
// after landing.
void HeroController::HandleOnTerrain() {
    oldPointBefore = zs::Vec3(LaneX(), Position().y, 0.0f);
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetCameraFollow();
    statusHero = StatusHero::run;
}

// ---------------------------------------------------------------- roll

void HeroController::MoveDown(bool checkMoreMove) {
    if (!IsPlay()) return;
    // Neither a jump nor a lane change blocks a roll, so a swipe down can cut a jump short; the
    // flags further down end the rise.
    if (!doneBackHero || isDown || FlightActive()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    // The last guide step. Setting gameGuide to "NO" and saving it makes Guide() false from here
    // on, which also lifts the guide's limit on the outer lanes.
    if (Guide() && Modules::stepGuide == 3) {
        Modules::stepGuide += 1;
        if (Modules::panelGameGuide)
            if (auto* a = Modules::panelGameGuide->FindDeep("ArrowGuide")) a->SetActive(false);
        Modules::stepGuide = 6;
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Invoke("RemoveGuide", 1.0f);
    }
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    // Much stronger than the 7 used for ordinary drops, so a roll in mid-air brings the hero down
    // fast.
    AddForceHero(20.0f);
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniDownNormal, TypeAniRun::downNormal, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runMagnet: CallAniNew(aniDownMagnet, TypeAniRun::downMagnet, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkis: CallAniNew(aniDownSkis, TypeAniRun::downSkis, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkisMagnet:
        CallAniNew(aniDownSkisMagnet, TypeAniRun::downSkisMagnet, false, 1.0f, 0.0f, -1.0f);
        break;
    default: break;
    }
    // Scale and centre are halved together so that the bottom stays in place. For a shape one unit
    // high with scale 2 and centre 1, the span 0 to 2 becomes 0 to 1.
    if (myCollider) {
        myCollider->localScale.y = originScaleY * 0.5f;
        myCollider->localPosition.y = originPointY * 0.5f;
    }
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    // A roll started in this state also sends the hero back to oldPointBefore. The obstacles
    // around are gathered first, from where the hero is before it moves.
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        HandleBackHero(1.0f);
    }
    Modules::AddingMissionsData(Missions::Slide, 0);
}

// Does nothing and returns false when no roll is active, so a move can call it without checking
// first. Otherwise the result says whether the end of the roll became a fall.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    LiftSlowDown();
    isDown = false;
    if (myCollider) {
        myCollider->localScale.y = originScaleY;
        myCollider->localPosition.y = originPointY;
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---------------------------------------------------------------- bounce back

void HeroController::StartBack(float timeMore) {
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    // The direction points back to the remembered lane: at x 2 with the old point at 0 it is -1.
    sightCheckBack = Position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    // Physics still moves the body, but without gravity and with its velocity cleared, so the hero
    // does not drop while it is steered sideways.
    if (zs::Rigidbody* b = body()) {
        b->isKinematic = false;
        b->useGravity = false;
        b->interpolate = true;
    }
    mesStartBack = true;
    // Stops the lane change from pulling against the bounce. doneMoveLeftRight is left to the
    // caller: HandleBackHero sets it, BackHero does not.
    mesStartMove = false;
}

void HeroController::BackHero(float timeMore) { StartBack(timeMore); }

void HeroController::HandleBackHero(float timeMore) {
    // A bounce already running is not restarted, so repeated hits do not change its speed.
    // BackHero has no such guard.
    if (!doneBackHero) return;
    StartBack(timeMore);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

void HeroController::SetDoneBackHero() {
    LiftSlowDown();
    mesStartBack = false;
    handleJumpSkisWall = 0;
    doneBackHero = true;
    const StatusGame s = Modules::statusGame;
    // In a flight or a bonus scene only the flags are reset; restoring gravity would pull the hero
    // out of the air.
    if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || FlightActive()) return;
    const zs::Vec3 p = Position();
    // Snaps to the exact x of the lane, so that small overshoots do not build up. Height is kept,
    // and the push below brings the hero down.
    SetPosition(zs::Vec3(oldPointBefore.x, p.y, 0.0f));
    SetRigibodyNormal();
    if (s == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        if (engine().random.Range(0, 2) == 0) CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 0.5f, 0.0f, -1.0f);
        else CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 0.5f, 0.0f, -1.0f);
    }
    AddForceHero(7.0f);
}

// ---------------------------------------------------------------- nearby obstacles

void HeroController::GetCollWhenBack() {
    // The list is rebuilt from scratch at each call, so it holds just the obstacles near the
    // current position.
    listCollCheck.clear();
    const float feet = Position().y;
    static std::vector<zs::Collider*> found; // kept room: a bump costs no allocation
    found.clear();
    engine().physics().OverlapSphere(Position(), kCollectRadius, found, zs::Layers::Bit(zs::Layers::Barrier));
    listCollCheck.reserve(std::max<size_t>(found.size(), 32)); // room once, not at each bump
    for (zs::Collider* c : found) {
        zs::GameObject* o = c->gameObject();
        if (!o || o->layer != zs::Layers::Barrier) continue;
        // A bounce back is sideways. What the hero stands on (a roof, a slab) holds its feet
        // on its top face, inside its bounds: ground, not something it can be thrown into.
        if (o->id() == checkEnterExitCol || c->bounds().max.y <= feet + kOnTop) continue;
        listCollCheck.push_back(c);
    }
}

// ---------------------------------------------------------------- rays

const BarrierInformation* HeroController::ObstacleData(zs::GameObject* obj) const {
    return obj ? obj->GetComponent<BarrierInformation>() : nullptr;
}
// An obstacle without a record counts as one that can be destroyed.
bool HeroController::ObstacleNeverDestroy(const BarrierInformation* info) const { return info && info->neverDestroy; }

bool HeroController::CheckNearGround(float heightCheck) {
    const zs::Vec3 o = RayOrigin();
    zs::RaycastHit hit;
    // No ground below counts as near, so a missing hit does not start a fall.
    if (!engine().physics().Raycast(o, zs::Vec3(0, -1, 0), hit, 1e30f, kGroundMask)) return true;
    bool trapStarted = false;
    // On a bonus road segment the trap's state decides and the distance is not looked at: ground
    // until the trap has started, a gap afterwards.
    if (IsBonusRoadTrap(hit.gameObject, trapStarted)) return !trapStarted;
    // Measured from the ray's origin, not from the feet. With the origin at y 6 and a limit of
    // 5.5, ground at 1 is near (5) and ground at 0 is not (6).
    return std::fabs(hit.point.y - o.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
    // Looks down the middle lane (x 0) whatever lane the hero is in, starting at its ray height.
    zs::Vec3 o(0.0f, RayOrigin().y, 0.0f);
    // Looks through up to six surfaces. Bare terrain or an obstacle marked neverDestroy ends the
    // search; after anything else the next ray starts 0.1 below the hit, so a top at 3 continues
    // from 2.9 and is not hit again. If nothing qualifies, the result is 0.
    for (int i = 0; i < 6; ++i) {
        zs::RaycastHit hit;
        if (!engine().physics().Raycast(o, zs::Vec3(0, -1, 0), hit, 1e30f, kGroundMask)) return 0.0f;
        const BarrierInformation* info = ObstacleData(hit.gameObject);
        if (hit.layer == zs::Layers::Terrain && !info) return hit.point.y;
        if (info && ObstacleNeverDestroy(info)) return hit.point.y;
        o = zs::Vec3(0.0f, hit.point.y - 0.1f, 0.0f);
    }
    return 0.0f;
}

bool HeroController::IsBonusRoadTrap(zs::GameObject* obj, bool& trapStarted) const {
    // Cleared first, so the caller gets false in trapStarted for a null object or one that is no
    // such segment.
    trapStarted = false;
    auto* seg = obj ? obj->GetComponent<BonusRoadDown>() : nullptr;
    if (!seg) return false;
    trapStarted = seg->GetStatusTrap();
    return true;
}

// ---------------------------------------------------------------- back to the run
// When an action clip ends: the roll ends, the run clip of the flavour, the queued swipe.
void HeroController::SetReturnRunBasic(bool autoReturn) {
    // When the end of the roll turned into a fall, the falling clip is already set and a run clip
    // must not replace it.
    if (ResetDown(true, true)) return;
    if (overBonusRoad) return;
    // An automatic return does not cut off a jump or fall clip; a direct call with autoReturn
    // false does.
    if (autoReturn && IsJumpOrFallClip(mesAniRunNow)) return;
    const bool skis = typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet;
    // The end of the callSkis clip leaves early, so a queued swipe stays in its slot here.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (skis)
            CallAniNew(*RunClipFor(typeAniRun), typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
        LiftSlowDown();
        statusHero = StatusHero::run;
        return;
    }
    if (const ClipList* clip = RunClipFor(typeAniRun))
        CallAniNew(*clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    if (skis && skisHide) skisHide->SetActive(true);
    statusHero = StatusHero::run;
    // Comes last, so that the clip of a queued move replaces the run clip and not the other way
    // round.
    AutoControlLast();
}
