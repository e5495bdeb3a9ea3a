// The hero's frame step in its fixed order, run start and revive, display mode and the
// named operations of timed calls; with the steps of a rise and a bounce back, which hand
// over to the bonus road and the crash. This file sits above the hero's parts: it calls
// them, and none of them calls into it.
#include <algorithm>
#include <cmath>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroController.h"

namespace {
// Rays never see the hero's own shape.
constexpr uint32_t kRayMask = zs::Layers::All & ~zs::Layers::Bit(zs::Layers::Hero);
bool IsPlay() { return Modules::statusGame == StatusGame::play; }
bool Guide() { return Modules::gameGuide == "YES"; }
} // namespace

// ---------------------------------------------------------------- the frame step
void HeroController::Update(float dt) {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero(dt);
    RunJumpHero(dt);
    RunBackHero(dt);
    if (auto* b = body(); b && b->IsSleeping()) b->WakeUp();
    StepBalloon(dt);
    if (Modules::statusGame != StatusGame::play) return;
    const zs::Vec3 p = Position();
    if (Modules::useBonus && p.y < -5.0f) {
        SetDownBonusRoad(0);
        return;
    }
    // Lane -2 lies at exactly -10 with the lane spacing of 5: that is still inside.
    if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
        Modules::startViewOnline = false;
        Modules::statusGame = StatusGame::over;
        if (auto& report = Services::Get().report.onRunEnd) report("leftWorld");
        Modules::HandleGameOver();
    }
}

// ---------------------------------------------------------------- run start, revive, display mode
void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    ResetCameraFollow();
    ResetStatus();
    ResetDown(false, false);
    handleJumpSkisWall = 0;
    numberLaneOld = numberLaneNew = 0;
    addMoreMove = 0;
    const zs::Vec3 p = Position();
    SetPosition(zs::Vec3(0.0f, p.y, 0.0f));
    oldPointBefore = Position();
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7.0f);
    statusHero = StatusHero::run;
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    // Cancel first: a revive must not leave the previous run's chaser or ceiling calls behind.
    CancelInvoke();
    CancelSkyCalls();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue >= 1) {
        if (auto* b = body()) engine().Destroy(b);
        if (myCollider) {
            engine().Destroy(myCollider);
            myCollider = nullptr;
        }
    }
    if (indexValue >= 2) RemoveShadow();
}

// The named operations of timed calls.
bool HeroController::Call(std::string_view method) {
    if (method == "UpdateFarEnemy") UpdateFarEnemy();
    else if (method == "CheckCeintBlock") CheckCeintBlock();
    else if (method == "RemoveGuide") RemoveGuide();
    else if (CallSky(method)) return true;
    else return CallCrash(method);
    return true;
}

// ---------------------------------------------------------------- steps that hand over to other parts
// The clip check of the frame: the balloon's clips in a flight, else back to the run clip
// once an action clip has ended.
void HeroController::ReturnRunBasic() {
    if (Modules::statusGame == StatusGame::flyScene) {
        CheckBalloonClips();
        return;
    }
    if (Modules::statusGame != StatusGame::play || !aniHero) return;
    if (!IsRunClip(mesAniRunNow) && !aniHero->IsPlaying()) SetReturnRunBasic(true);
}

// The rise toward maxHeightJump; at the top the hold, the bonus road's apex and the fall
// that ends a flight.
void HeroController::RunJumpHero(float dt) {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The rise slows from speedJump to speedJump / 1.5 over 50 frames of 60 fps; tied to
    // frame time so the jump is the same at every frame rate.
    timeBeginJump = std::min(timeBeginJump + 0.01f * dt * 60.0f, 1.5f);
    const zs::Vec3 p = Position();
    const zs::Vec3 target(p.x, maxHeightJump, 0.0f);
    const zs::Vec3 n = zs::MoveTowards(p, zs::Vec3(p.x, maxHeightJump, p.z), speedJump / timeBeginJump * dt);
    SetPosition(zs::Vec3(n.x, n.y, p.z));
    if (target.y - n.y > 0.0f) {
        float flightHeight = -1.0f;
        if (Modules::useJumper) flightHeight = jumpJumperHeight;
        else if (Modules::useRocket) flightHeight = jumpRocketHeight;
        else if (Modules::useCable) flightHeight = jumpCableHeight;
        if (flightHeight > 0.0f && n.y < flightHeight) {
            SetCameraFollow(timeLerpJump * n.y);
            TiltCameraDown(70.0f, dt);
        }
        return;
    }
    SetFallJumpHero(dt);
}

void HeroController::SetFallJumpHero(float dt) {
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        HandleBackHero(0.5f);
        return;
    }
    LiftSlowDown();
    if (HasItemTimerPanel(TypeItems::jetpack) || HasItemTimerPanel(TypeItems::hoverbike)) return;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        BonusApex(dt);
        if (Modules::statusGame == StatusGame::bonusEffect) return;
    }
    if (Modules::useJumper && countTimeFallJumper < timeFallJumper) {
        countTimeFallJumper += dt;
        return;
    }
    if (Modules::usePower && countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = zs::Vec3(LaneX(), Position().y, 0.0f);
    AddForceHero(7.0f);
    if (Modules::useJumper) {
        RemoveJumperItem(true);
        ResetCameraFollow();
    } else if (Modules::useRocket) {
        RemoveRocketItem(true);
        ResetCameraFollow();
    } else if (Modules::useCable) {
        RemoveCableItem(true);
        ResetCameraFollow();
    }
}

// The bounce back toward oldPointBefore.x: an obstacle met on the way is a crash, or breaks
// the board under the hero.
void HeroController::RunBackHero(float dt) {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const zs::Vec3 p = Position();
    for (zs::Collider* c : listCollCheck) {
        if (!c || !c->gameObject() || !c->isActiveAndEnabled() || !c->bounds().Contains(p)) continue;
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
            return;
        }
        break;
    }
    const zs::Vec3 target(oldPointBefore.x, p.y, 0.0f);
    const zs::Vec3 n = zs::MoveTowards(p, target, speedBack * dt);
    SetPosition(n);
    if ((target.x - n.x) * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

// Every 0.5 s in a run: a roof or tunnel overhead locks the head start, open sky unlocks it.
void HeroController::CheckCeintBlock() {
    if (!IsPlay() || Guide() || Modules::useBonus) return;
    zs::RaycastHit hit;
    if (!engine().physics().Raycast(RayOrigin(), zs::Vec3(0, 1, 0), hit, 1e30f, kRayMask))
        Modules::SetAllowHoverbike(true);
    else if (hit.layer != zs::Layers::Default)
        Modules::SetAllowHoverbike(false);
}
