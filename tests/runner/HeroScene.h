// A small run scene built in code: the shipped character on a long floor, game state "play",
// stepped at 60 frames a second on a simulated clock.
#pragma once
#include <functional>

#include "Stepper.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"

// A fresh record, with the few fields the hero scenes want otherwise.
inline void ResetHeroRecord() {
    Modules::ResetToDefaults();
    Modules::statusGame = StatusGame::play;
    Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = Modules::useJumper =
        Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
    Modules::gameGuide = "NO";
    Modules::stepGuide = 0;
    Modules::panelGameGuide = nullptr;
    Modules::speedGame = 0.78f;
    Modules::speedAddMoreUse = 1.0f;
    Modules::moreSpeedAni = 0.0f;
    Modules::maxSpeedAni = 1.0f;
    Modules::timeFarEnemy = 5;
    Modules::distanceEnemy = 1;
    Modules::allowUseHoverbike = true;
    Modules::startViewOnline = false;
    Modules::valueSensitivity = 60;
    Modules::mainCharacter = nullptr;
}

struct HeroScene {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    HeroController* hero = nullptr;
    zs::GameObject* floor = nullptr;

    explicit HeroScene(bool withFloor = true) {
        ResetHeroRecord();
        if (withFloor) floor = Box("Floor", zs::Vec3(0, -0.5f, 0), zs::Vec3(40, 1, 400), zs::Layers::Terrain);
        hero = CreateHero(engine, LoadCharacter("001"));
        Modules::mainCharacter = hero->gameObject();
        hero->ReStart();
        Run(0.1f); // settle on the floor
    }
    ~HeroScene() { ResetHeroRecord(); }

    zs::GameObject* Box(const char* name, zs::Vec3 center, zs::Vec3 size, int layer) {
        zs::GameObject* o = engine.CreateObject(name);
        o->localPosition = center;
        o->layer = layer;
        o->AddComponent<zs::BoxCollider>()->size = size;
        return o;
    }
    void Frame() { engine.Frame(test::kFrame); }
    void Run(float seconds) { test::Run(engine, seconds); }
    // Frames until `done` holds (at most `limit` seconds); the time it took, or -1.
    float RunUntil(const std::function<bool()>& done, float limit = 10.0f) {
        return test::SecondsUntil(engine, done, limit);
    }
    zs::Vec3 pos() const { return hero->Position(); }
};
