// The chaser's rules: set-up behind the hero, the delayed copy of the hero's moves in the
// physics step, the near/far approach and the clips in the frame step.
#include "runner/EnemyController.h"

#include <algorithm>

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "runner/HeroController.h"

EnemyController* EnemyController::Find(zs::Engine& engine) {
    for (zs::GameObject* r : engine.roots())
        if (auto* c = r->GetComponentInChildren<EnemyController>(true)) return c;
    return nullptr;
}

HeroController* EnemyController::hero() const {
    zs::GameObject* o = myHero.Get();
    return o ? o->GetComponent<HeroController>() : nullptr;
}

void EnemyController::Awake() {
    if (!aniEnemy) aniEnemy = gameObject()->GetComponent<zs::ClipPlayer>();
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f);
}

// ---------------------------------------------------------------- clips

void EnemyController::CallAniNew(const std::string& clip, StatusHero kind, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    if (!aniEnemy || !aniEnemy->HasClip(clip)) return;
    mesRunAniNow = kind;
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    aniEnemy->SetClipLoop(clip, loopAni);
    aniEnemy->Play(clip, speed);
}

float EnemyController::CallAniMenu(const std::string& clip, float speedAni) {
    if (!aniEnemy || !aniEnemy->HasClip(clip) || speedAni <= 0.0f) return 0.0f;
    aniEnemy->Play(clip, speedAni);
    return aniEnemy->ClipLength(clip) / speedAni;
}

void EnemyController::PlayStateClip(StatusHero state) {
    switch (state) {
    case StatusHero::run:
        CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
        break;
    case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f); break;
    default: break; // other states keep the clip that plays
    }
}

// ---------------------------------------------------------------- set-up, show and hide

void EnemyController::Show(bool on) {
    // The bonus road is the hero's alone.
    if (on && Modules::useBonus) return;
    shown = on;
    for (zs::GameObject* c : gameObject()->children()) c->SetActive(on);
}

void EnemyController::SetNearFarPoint(bool /*setup*/) {
    HeroController* h = hero();
    const float y = h ? h->Position().y : gameObject()->position().y;
    const zs::Vec3 p(pointX, y, Modules::distanceEnemy > 1 ? pointZFar : pointZNear);
    gameObject()->SetPosition(p);
    pointNewEnemy = p;
    Show(Modules::distanceEnemy < 2);
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    // The queues hold timeDelayFollow steps (plus the one being recorded): sized once here.
    stepHero.Reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1);
    aniHero.Reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1);
    mesMoveNearFar = false;
    oldDistanceEnemy = Modules::distanceEnemy;
    // The hero is made again for every run: always take the current one.
    myHero = Modules::mainCharacter;
    SetNearFarPoint(true);
    if (HeroController* h = hero()) detalPoint = h->Position() - gameObject()->position();
    else detalPoint = zs::Vec3(0.0f) - gameObject()->position();
    if (firstStart) {
        // Waits in its idle clip until the hero's first recorded running step reaches it.
        CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f);
        mesRunAniOld = StatusHero::idle;
    } else {
        CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
        mesRunAniOld = StatusHero::run;
    }
}

// ---------------------------------------------------------------- steps

bool EnemyController::Halted() const {
    const StatusGame s = Modules::statusGame;
    return engine().time.timeScale == 0.0f || s == StatusGame::menu || s == StatusGame::start ||
           s == StatusGame::pause;
}

void EnemyController::FixedUpdate(float /*dt*/) {
    if (Halted()) return;
    HeroController* h = hero();
    if (!h) return;
    // The oldest entry is replayed once timeDelayFollow newer ones have been recorded after
    // it: the chaser is exactly that many steps behind the hero.
    if (static_cast<int>(stepHero.size()) >= timeDelayFollow && !stepHero.empty()) {
        zs::Vec3 target = stepHero.front() - detalPoint;
        if (Modules::statusGame == StatusGame::over) target.x = h->oldPointBefore.x;
        pointNewEnemy = zs::Vec3(target.x, target.y, gameObject()->position().z);
        mesRunAniNow = aniHero.front();
        stepHero.pop_front();
        aniHero.pop_front();
    }
    stepHero.push_back(h->Position());
    aniHero.push_back(h->statusHero);
}

void EnemyController::Update(float dt) {
    if (Halted()) return;
    const StatusGame s = Modules::statusGame;
    zs::GameObject* self = gameObject();

    // 1. The run has ended: the chaser's own end clip, once.
    if ((s == StatusGame::over || s == StatusGame::stop) && !overGame) {
        if (HeroController* h = hero()) {
            switch (h->statusHero) {
            case StatusHero::fallC:
                CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            case StatusHero::fallB:
                CallAniNew(aniStan, StatusHero::fallB, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            case StatusHero::fallA:
                CallAniNew(aniStan, StatusHero::fallA, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
                break;
            default: break;
            }
        }
    }

    // 2. A new distance step starts an approach.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
        if (Modules::distanceEnemy == 2) {
            pointFinalMove = pointZFar;
            sightCheckMove = -1;
            if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        } else {
            pointFinalMove = pointZNear;
            sightCheckMove = 1;
            Show(true);
            if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        }
        mesMoveNearFar = true;
    }

    // 3. The approach in depth.
    if (mesMoveNearFar) {
        const zs::Vec3 p = self->position();
        const zs::Vec3 n = zs::MoveTowards(p, zs::Vec3(p.x, p.y, pointFinalMove), speedMove * dt);
        self->SetPosition(n);
        if ((pointFinalMove - n.z) * static_cast<float>(sightCheckMove) <= 0.0f) {
            mesMoveNearFar = false;
            if (sightCheckMove < 0) Show(false);
        }
    }

    // 4. Sideways and up and down toward the replayed hero position.
    {
        const zs::Vec3 p = self->position();
        const float t = std::min(1.0f, 20.0f * dt);
        self->SetPosition(zs::Vec3(p.x + (pointNewEnemy.x - p.x) * t, p.y + (pointNewEnemy.y - p.y) * t, p.z));
    }

    // 5. The replayed motion state picks the clip.
    if (s == StatusGame::play && mesRunAniNow != mesRunAniOld) {
        PlayStateClip(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }

    // 6. A clip that ran out starts again, except a fall, which holds its last pose.
    if (s != StatusGame::over && aniEnemy && !aniEnemy->IsPlaying() && mesRunAniNow != StatusHero::fall)
        PlayStateClip(mesRunAniNow);
}
