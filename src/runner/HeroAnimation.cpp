// Which clip the hero plays: the run, side, jump, roll and fall tables by run flavour, the
// return to the run clip when an action clip ends, and the clip check of the frame step.
// A missing clip, or a flavour without a clip in a table, leaves the current clip playing.
#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "runner/HeroController.h"

const std::string& HeroController::PickClip(const ClipList& clips) {
    static const std::string none;
    if (clips.empty()) return none;
    if (clips.size() == 1) return clips[0]; // no draw: the seeded sequence stays the same
    return clips[static_cast<size_t>(engine().random.Range(0, static_cast<int>(clips.size())))];
}

void HeroController::CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    if (!aniHero || clip.empty()) return;
    const zs::ClipDef* def = aniHero->FindClip(clip);
    if (!def) return;
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    // The wrap mode is the clip state's own and stays as last set, as the player keeps it.
    aniHero->SetClipLoop(clip, loopAni);
    aniHero->Play(clip, speed);
}

void HeroController::CallAniNew(const ClipList& clips, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    CallAniNew(PickClip(clips), typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}

void HeroController::PlaySideClip(int direction) {
    const bool risingOnFoot = !doneJumpHero && !FlightActive();
    if (risingOnFoot || checkFalling) return;
    const bool left = direction < 0;
    const ClipList* clip = nullptr;
    TypeAniRun kind = TypeAniRun::none;
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        clip = left ? &aniLeftNormal : &aniRightNormal;
        kind = left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight;
        break;
    case TypeAniRun::runMagnet:
        clip = left ? &aniLeftMagnet : &aniRightMagnet;
        kind = left ? TypeAniRun::moveMagnetLeft : TypeAniRun::moveMagnetRight;
        break;
    case TypeAniRun::runSkis:
        clip = left ? &aniLeftSkis : &aniRightSkis;
        kind = left ? TypeAniRun::moveSkisLeft : TypeAniRun::moveSkisRight;
        break;
    case TypeAniRun::runSkisMagnet:
        clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
        kind = left ? TypeAniRun::moveSkisMagnetLeft : TypeAniRun::moveSkisMagnetRight;
        break;
    case TypeAniRun::runRocket:
        clip = left ? &aniLeftRocket : &aniRightRocket;
        kind = left ? TypeAniRun::moveRocketLeft : TypeAniRun::moveRocketRight;
        break;
    case TypeAniRun::runRocketMagnet:
        clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
        kind = left ? TypeAniRun::moveRocketMagnetLeft : TypeAniRun::moveRocketMagnetRight;
        break;
    case TypeAniRun::runCable:
        clip = left ? &aniLeftCable : &aniRightCable;
        kind = left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight;
        break;
    case TypeAniRun::runCableMagnet:
        clip = left ? &aniLeftCableMagnet : &aniRightCableMagnet;
        kind = left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight;
        break;
    default: return; // the trampoline and bonus flavours have no side clip
    }
    CallAniNew(*clip, kind, false, 0.75f, 0.0f, -1.0f);
}

const ClipList* HeroController::RunClipFor(TypeAniRun flavour) const {
    switch (flavour) {
    case TypeAniRun::runNormal: return &aniRunNormal;
    case TypeAniRun::runMagnet: return &aniRunMagnet;
    case TypeAniRun::runSkis: return &aniRunSkis;
    case TypeAniRun::runSkisMagnet: return &aniRunSkisMagnet;
    case TypeAniRun::runRocket: return &aniRunRocket;
    case TypeAniRun::runRocketMagnet: return &aniRunRocketMagnet;
    case TypeAniRun::runCable: return &aniRunCable;
    case TypeAniRun::runCableMagnet: return &aniRunCableMagnet;
    case TypeAniRun::runJumper: return &aniRunJumper;
    default: return nullptr;
    }
}

// The run clip of the run flavour now set, from its start.
void HeroController::PlayRunClip() {
    if (const ClipList* c = RunClipFor(typeAniRun))
        CallAniNew(*c, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void HeroController::SetAniFalling() {
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkisMagnet:
        CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 0.75f, 0.0f, -1.0f);
        break;
    default: break;
    }
    statusHero = StatusHero::fall;
}

void HeroController::SetAniAfterFall() {
    if (Modules::useSkis && Modules::useMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    else if (Modules::useSkis) typeAniRun = TypeAniRun::runSkis;
    else if (Modules::useMagnet) typeAniRun = TypeAniRun::runMagnet;
    else typeAniRun = TypeAniRun::runNormal;
}
