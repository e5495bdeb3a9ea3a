// How the hero's power-ups end: the flights' exit clips and effects, the magnet flavour going
// back, every power-up's end and the end through its timer panel, and the reset of them all.
// These sit under the pick-ups, the balloon and the crash, which all end power-ups; an end
// never starts anything.
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"
#include "runner/PanelShowUseItem.h"
#include "runner/WingsController.h"

void HeroController::ShowXPoint() {
    if (Modules::textXPointPlay) Modules::textXPointPlay->text = "x" + std::to_string(Modules::xPointPlayer);
}

// ------------------------------------------------------------------ flights
void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    if (Modules::parSpeedFly)
        if (auto* em = Modules::parSpeedFly->GetComponent<zs::ParticleEmitter>()) em->Stop();
    if (myCollider) myCollider->localScale.x = originScaleX;
}

void HeroController::SetAniRemoveJumperRocketCable() {
    switch (typeAniRun) {
    case TypeAniRun::runRocket:
    case TypeAniRun::runRocketMagnet: CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runJumper: CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runCable:
    case TypeAniRun::runCableMagnet: CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 0.75f, 0.0f, -1.0f); break;
    default: break;
    }
    SetAniAfterFall();
}

// ------------------------------------------------------------------ magnet flavour
void HeroController::SetAniRemoveMagnet() {
    TypeAniRun next = typeAniRun;
    switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: next = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: next = TypeAniRun::runCable; break;
    default: break;
    }
    if (next != typeAniRun) {
        typeAniRun = next;
        PlayRunClip();
    }
    ResetDown(false, false);
}

// ------------------------------------------------------------------ ends
void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    for (const char* n : {"ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack", "ShoeRightBack"})
        Modules::RemoveModelUseItem(gameObject(), n);
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::EndFlightPastItsTimer() {
    if (Modules::statusGame != StatusGame::play) return;
    const bool rocket = Modules::useRocket && !HasItemTimerPanel(TypeItems::jetpack);
    const bool cable = Modules::useCable && !HasItemTimerPanel(TypeItems::hoverbike);
    if (!rocket && !cable) return;
    // Still rising or holding at the top: the jump's own fall ends the flight.
    if (mesStartJump && !doneJumpHero) return;
    // Anything else (a contact, a bounce back, a reset of the jump) has cut the jump short
    // and nothing else would ever end the flight: the hero drops from here.
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = true;
    SetRigibodyNormal();
    if (rocket) RemoveRocketItem(true);
    if (cable) RemoveCableItem(true);
    ResetCameraFollow();
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
    CallWingsLongJumpAni();
}

void HeroController::RemoveCableItem(bool setAni) {
    CallWingsLongJumpAni();
    Modules::useCable = false;
    Modules::RemoveModelUseItem(gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    if (!Modules::useXPoint) return;
    Modules::xPointPlayer -= Modules::numberXpoint;
    ShowXPoint();
    Modules::useXPoint = false;
}

void HeroController::RemoveProgress(TypeItems codeItem) {
    for (auto* p : PanelShowUseItem::Live())
        if (p->codeItemNow == codeItem) p->RemovePanel(true);
}

void HeroController::ResetItemUse() {
    zs::GameObject* hero = Modules::mainCharacter ? Modules::mainCharacter : gameObject();
    for (const char* n : {"Skis", "ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack", "ShoeRightBack", "Magnet",
                          "Rocket", "Parasol", "Cable"})
        Modules::RemoveModelUseItem(hero, n);
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        ShowXPoint();
    }
}

// ------------------------------------------------------------------ wings
void HeroController::CallWingsLongJumpAni() {
    if (!myWings) return;
    CancelInvoke("CallWingsFlyAni");
    if (auto* w = myWings->GetComponent<WingsController>()) w->PlayLongJump();
    Invoke("RemoveWings", 1.25f, [this] {
        if (myWings) myWings->SetActive(false);
    });
}

// ------------------------------------------------------------------ the collisions' calls
// A power-up ends with its timer panel: closing the panel ends it at the panel's next step.
// Without a panel (a power-up set by hand) it ends at once.
void HeroController::RemoveItemTimerPanels(TypeItems type) {
    bool any = false;
    for (auto* p : PanelShowUseItem::Live()) any = any || p->codeItemNow == type;
    if (any) return RemoveProgress(type);
    switch (type) {
    case TypeItems::hoverboard: if (Modules::useSkis) RemoveSkisItem(true); break;
    case TypeItems::sneaker: if (Modules::usePower) RemovePowerItem(); break;
    case TypeItems::magnet: if (Modules::useMagnet) RemoveMagnetItem(true); break;
    case TypeItems::xpoint: RemoveXPointItem(); break;
    case TypeItems::jetpack: Modules::useRocket = false; break; // the flights end through their fall
    case TypeItems::hoverbike: Modules::useCable = false; break;
    case TypeItems::trampoline: Modules::useJumper = false; break;
    default: break;
    }
}
