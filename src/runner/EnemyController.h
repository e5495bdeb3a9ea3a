// The chaser: a bramble troll that runs behind the hero. It repeats the hero's lane
// changes, jumps and falls a fixed number of physics steps late, comes near (visible) after a
// stumble and falls back (hidden) once the distance step says far, and plays its own clip
// when the run ends. It has no collision shape: it never touches the track or the hero.
//
// EnemyController.cpp holds the rules, EnemyBuild.cpp the troll's model, clips and poses.
#pragma once
#include <memory>
#include <string>

#include "core/state/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "runner/RingQueue.h"

namespace zs {
class ClipPlayer;
class Engine;
} // namespace zs
class HeroController;

class EnemyController : public zs::Component {
public:
    // --- clips (names in aniEnemy)
    zs::ClipPlayer* aniEnemy = nullptr;
    std::string aniRun = "trollRun", aniJump = "trollJump", aniFall = "trollFall", aniStan = "trollStun",
                aniAttack = "trollGrab", aniIdleStart = "trollIdle";
    float numEditSpeed = 0.75f;   // clip speed factor

    // --- tuning (scene data)
    int timeDelayFollow = 10;     // physics steps between a hero move and the chaser's copy
    bool playAudio = true;
    int speedMoveNearFar = 15;    // near/far approach speed factor (× speedGame)
    float pointZNear = -7.5f;     // head and shoulders in the lower edge of the run shot, below the hero
    float pointZFar = -25.0f;     // behind the camera
    float pointX = 0.0f;

    // --- state
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    zs::Vec3 detalPoint{0.0f};    // hero position minus chaser position at set-up
    RingQueue<zs::Vec3> stepHero;      // recorded hero positions, oldest first
    RingQueue<StatusHero> aniHero;     // recorded hero motion states, oldest first
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;        // the end-of-run clip has been played
    zs::ObjectHandle myHero;      // the run's hero object (made again every run)
    zs::Vec3 pointNewEnemy{0.0f};
    float speedMove = 1.0f;
    float pointFinalMove = 1.0f;
    int sightCheckMove = 1;
    bool shown = false;           // children visible

    // The chaser of the scene, if there is one.
    static EnemyController* Find(zs::Engine& engine);

    // Set up behind the run's hero (Modules::mainCharacter): at run start with firstStart
    // true, after a revive with false (the chaser then runs at once).
    void ReStart(bool firstStart);
    // Display pages: plays a clip and returns how long it takes.
    float CallAniMenu(const std::string& clip, float speedAni);
    void CallAniNew(const std::string& clip, StatusHero kind, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    void SetNearFarPoint(bool setup);
    void Show(bool on);
    HeroController* hero() const;

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void LateUpdate(float dt) override; // the troll's pose for the playing clip

    // Model parts posed per clip (EnemyBuild.cpp).
    zs::GameObject *body = nullptr, *head = nullptr, *armL = nullptr, *armR = nullptr, *legL = nullptr,
                   *legR = nullptr;

private:
    bool Halted() const;
    void PlayStateClip(StatusHero state);
};

// Builds the troll (model, clip player, controller) under `parent`, hidden until near.
EnemyController* CreateChaser(zs::Engine& engine, zs::GameObject* parent);
