// What follows a hit: the stumble that brings the chaser closer, the crash that ends the run
// (with its clip, the revive offer after a pause, or the plain end on water), the board that
// breaks instead, and the obstacles near a side hit that a bounce back must not enter.
#include <algorithm>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"

namespace {
bool Guide() { return Modules::gameGuide == "YES"; }

void PlayParticle(zs::GameObject* o) {
    if (!o) return;
    o->SetActive(true);
    if (auto* p = o->GetComponent<zs::ParticleEmitter>()) p->Play();
}

struct CrashRow {
    StatusHero status;
    TypeAniRun kind;
    float speedMore;
    float delayOffer;
};
CrashRow RowOf(TypeFalling t) {
    switch (t) {
    case TypeFalling::front: return {StatusHero::fallA, TypeAniRun::dieFront, 0.75f, 1.0f};
    case TypeFalling::back: return {StatusHero::fallA, TypeAniRun::dieBack, 0.75f, 1.0f};
    case TypeFalling::backScene: return {StatusHero::fallB, TypeAniRun::dieBackScene, 0.55f, 1.5f};
    case TypeFalling::policeCatch: return {StatusHero::fallC, TypeAniRun::dieCatch, 0.55f, 1.5f};
    }
    return {StatusHero::fallA, TypeAniRun::dieBack, 0.75f, 1.0f};
}
} // namespace

// ---------------------------------------------------------------- stumble and the chaser

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Guide()) return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy != 0) {
        // The chaser was far: it closes in, and the world halts until the bounce back ends.
        if (!FlightActive()) {
            Modules::speedAddMoreUse = Modules::speedSlowCollider;
            Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
        }
    } else if (Modules::useSkis) {
        // Caught, but the board takes the blow: it ends and the chaser falls back.
        RemoveItemTimerPanels(TypeItems::hoverboard);
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
    if (CameraController* cam = RunCamera()) cam->Shake(0.5f * Modules::EffectStrength());
}

void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy += 1;
    if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

// ---------------------------------------------------------------- crash

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    // A run ends once: a second hit while the first crash plays changes nothing.
    if (Modules::statusGame == StatusGame::over) return;
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    HandleBackHero(1.0f);
    // Nothing of the run may fire after its end (the chaser's fall-back, the ceiling check).
    CancelInvoke();

    const CrashRow row = RowOf(typeDie);
    statusHero = row.status;
    const ClipList* clip = &aniDieBack;
    switch (typeDie) {
    case TypeFalling::front: clip = &aniDieFront; break;
    case TypeFalling::back: clip = &aniDieBack; break;
    case TypeFalling::backScene:
        clip = &aniDieBackScene;
        SetCameraFollow(0.01f);
        break;
    case TypeFalling::policeCatch:
        clip = &aniDieCatch;
        Modules::distanceEnemy = 0;
        break;
    }
    CallAniNew(*clip, row.kind, false, row.speedMore, 0.0f, -1.0f);
    if (CameraController* cam = RunCamera()) cam->Shake(Modules::EffectStrength());

    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
    if (Modules::challengeText && Modules::challengeText->gameObject())
        Modules::challengeText->gameObject()->SetActive(false);
    Modules::statusGame = StatusGame::over;

    const zs::GameObject* last = myBarrier.Get();
    const BarrierInformation* info = last ? last->GetComponent<BarrierInformation>() : nullptr;
    if (auto& report = Services::Get().report.onRunEnd)
        report(info && info->isWater ? "water" : FallName(static_cast<int>(typeDie)));
    if (info && info->isWater) {
        // Drowned: no revive, and the next run starts the track from its beginning. The
        // game over stores the resume point first, so the reset must come after it.
        Modules::HandleGameOver();
        Modules::indexRunTerrain = 0;
        Modules::SaveIndexRunTerrain();
        return;
    }
    Invoke("ShowBoxSaveMe", row.delayOffer);
}

void HeroController::ShowBoxSaveMe() {
    // A stopped run offers no revive, but it still ends: left unbanked it would never finish.
    if (Modules::statusGame == StatusGame::stop) {
        if (!Modules::RunBanked()) Modules::HandleGameOver();
        return;
    }
    if (Modules::statusGame != StatusGame::over || Modules::RunBanked()) return;
    // A watched match offers no revive; its run still has to end.
    if (auto& offer = Services::Get().pages.reviveOffer; !Modules::startViewOnline && offer) {
        offer();
        return;
    }
    Modules::HandleGameOver();
}

void HeroController::SetBackObjectFollow() {
    ResetCameraFollow();
    if (CameraController* cam = RunCamera()) cam->SetObjectFollow(Modules::mainCharacter);
    // A followed gate still belongs to its pooled block: it goes back there, hidden.
    ReturnItemCamera();
}

// ---------------------------------------------------------------- clip events

void HeroController::ShowPanelCrack() {
    zs::GameObject* panel = Modules::panelCrackGlass;
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    ResetCameraFollow();
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    statusHero = StatusHero::fallB;
    const bool inRun = Modules::statusGame != StatusGame::menu && Modules::statusGame != StatusGame::stop;
    Modules::statusGame = StatusGame::stop;
    CancelInvoke();
    // The stop halts the run for good: its end comes as a crash's would, without the offer.
    if (inRun && !Modules::RunBanked()) Invoke("ShowBoxSaveMe", 1.0f);
}

// ---------------------------------------------------------------- board break

void HeroController::RebornSkis() {
    // The break clears the way and ends the board; until its panel has closed, further hits
    // on the same board are already paid for.
    if (skisBroken) return;
    skisBroken = true;
    PlayParticle(Modules::parSkisCollider);
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    Modules::DestroyObstacles();
    RemoveItemTimerPanels(TypeItems::hoverboard);
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

void HeroController::FixedUpdate(float) {
    if (!Modules::useSkis) skisBroken = false;
}

bool HeroController::CallCrash(std::string_view method) {
    if (method == "ShowBoxSaveMe") ShowBoxSaveMe();
    else if (method == "ShowPanelCrack") ShowPanelCrack();
    else if (method == "SetStopGame") SetStopGame();
    else return false;
    return true;
}
