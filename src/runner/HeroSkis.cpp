// The hoverboard ride: its clips and its end (its start, with the refusals, the timer panel
// and the board hung, is with the other power-ups' starts in HeroItems.cpp); the head-start
// lock; the board on the back and the wall-ride sparks.
#include "runner/HeroSkis.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"
#include "runner/ItemModels.h"
#include "runner/PanelShowUseItem.h"

bool HeroController::CheckAniAllowSkis() const {
    return !Modules::useSkis && !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter ? Modules::mainCharacter : gameObject(), "Skis");
    skisNow.Reset();
    if (setAni) SetAniRemoveSkis();
}

void HeroController::SetAniRemoveSkis() {
    if (typeAniRun == TypeAniRun::runSkis) {
        typeAniRun = TypeAniRun::runNormal;
        CallAniNew(aniRunNormal, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    } else if (typeAniRun == TypeAniRun::runSkisMagnet) {
        typeAniRun = TypeAniRun::runMagnet;
        CallAniNew(aniRunMagnet, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    }
    ResetDown(false, false);
}

// ------------------------------------------------------------------ head-start lock
void ApplyHeadStartLock(zs::GameObject* button, bool allowed) {
    zs::GameObject* lock = button ? button->Find("IconLock") : nullptr;
    if (!lock) return;
    lock->SetActive(true);
    if (auto* img = lock->GetComponent<zs::UiImage>()) img->color.a = allowed ? 0.0f : 1.0f;
    for (auto* ch : lock->children()) ch->SetActive(!allowed);
    lock->SetActive(!allowed);
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (valueSet == allowUseHoverbike) return;
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    // Only a head-start button carries a lock; the others are passed over.
    for (auto* b : containButtonBuy->children()) ApplyHeadStartLock(b, valueSet);
}

// ------------------------------------------------------------------ board on the back, sparks
void CheckUseSkis::FixedUpdate(float) {
    if (!meshShowSkis) return;
    const bool riding = boneControllSkis && boneControllSkis->FindDeep("Skis");
    const bool show = !riding && Modules::totalSkis > 0;
    if (meshShowSkis->activeSelf() != show) meshShowSkis->SetActive(show);
}

void CheckUseSkis::Remap(const zs::ObjectMap& map) {
    boneControllSkis = map.Map(boneControllSkis);
    meshShowSkis = map.Map(meshShowSkis);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    zs::GameObject* o = leftSide ? parLeft : parRight;
    if (!o) return;
    if (auto* em = o->GetComponent<zs::ParticleEmitter>()) {
        em->Stop();
        em->Play();
    }
}

void PlaySparksSkis::Remap(const zs::ObjectMap& map) {
    parLeft = map.Map(parLeft);
    parRight = map.Map(parRight);
}

void HeroController::PlaySparksSkis(bool leftSide) {
    if (auto* sparks = gameObject()->GetComponent<::PlaySparksSkis>()) sparks->PlayParticle(leftSide);
}
