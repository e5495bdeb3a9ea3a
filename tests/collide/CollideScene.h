// A small run scene for contacts: the shipped character on the real physics, obstacles made
// in code (optionally driven toward the hero by their own BarrierController), the chaser,
// and the record back at its run defaults.
#pragma once
#include <functional>
#include <string>

#include "Stepper.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/EnemyController.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"

struct CollideScene {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    HeroController* hero = nullptr;
    zs::GameObject* floor = nullptr;
    int offers = 0; // revive offers opened

    explicit CollideScene(bool withFloor = true) {
        Modules::ResetToDefaults();
        Modules::gameGuide = "NO";
        Modules::ResetGame(); // also forgets that an earlier test's run was banked
        Modules::statusGame = StatusGame::play;
        Modules::stepGuide = 0;
        Modules::timeFarEnemy = 5;
        Modules::speedSlowCollider = 0.0f;
        Modules::rangeReborn = 200.0f;
        Modules::rangeRunObj = 100.0f;
        Modules::rangeHireBack = 10.0f;
        Modules::indexRunTerrain = 0;
        Services::Get().pages.reviveOffer = [this] { ++offers; };
        if (withFloor) {
            floor = engine.CreateObject("Floor");
            floor->localPosition = zs::Vec3(0, -0.5f, 0);
            floor->layer = zs::Layers::Terrain;
            floor->AddComponent<zs::BoxCollider>()->size = zs::Vec3(15, 1, 400);
        }
        hero = CreateHero(engine, LoadCharacter("001"));
        Modules::mainCharacter = hero->gameObject();
        hero->ReStart();
        if (withFloor) Run(0.1f); // settle on the floor
    }
    ~CollideScene() {
        Services::Get().pages.reviveOffer = nullptr;
        Modules::mainCharacter = nullptr;
        Modules::gameGuide = "NO";
        Modules::ResetGame();
    }

    // An obstacle: box collider of `size` centred `centerY` above the object's origin.
    zs::GameObject* Obstacle(const char* name, zs::Vec3 pos, zs::Vec3 size, float centerY,
                             const std::function<void(BarrierInformation&)>& set = nullptr) {
        zs::GameObject* o = engine.CreateObject(name);
        o->localPosition = pos;
        o->layer = zs::Layers::Barrier;
        auto* c = o->AddComponent<zs::BoxCollider>();
        c->size = size;
        c->center = zs::Vec3(0, centerY, 0);
        auto* bi = o->AddComponent<BarrierInformation>();
        if (set) set(*bi);
        return o;
    }
    // Makes an obstacle drive toward the hero by `perStep` × speedGame each physics step.
    BarrierController* Drive(zs::GameObject* o, float perStep, float length) {
        auto* bc = o->AddComponent<BarrierController>();
        bc->speedMove = perStep;
        bc->lengthBarrier = length;
        bc->startNow = true;
        bc->statusPlay = true; // no horn
        return bc;
    }
    zs::GameObject* Item(const char* name, TypeItems type, zs::Vec3 pos) {
        zs::GameObject* o = engine.CreateObject(name);
        o->localPosition = pos;
        o->AddComponent<ItemInformation>()->typeItem = type;
        auto* c = o->AddComponent<zs::SphereCollider>();
        c->isTrigger = true;
        c->radius = 1.0f;
        return o;
    }
    EnemyController* Chaser() {
        EnemyController* c = CreateChaser(engine, nullptr);
        c->ReStart(true);
        return c;
    }

    void Frame() { engine.Frame(test::kFrame); }
    void Run(float seconds) { test::Run(engine, seconds); }
    // Frames until `done` holds (at most `limit` seconds); false when it never did.
    bool RunUntil(const std::function<bool()>& done, float limit = 5.0f) {
        return test::SecondsUntil(engine, done, limit) >= 0.0f;
    }
    bool Touched(const zs::GameObject* o) const { return hero->myBarrier.Get() == o; }
    zs::Vec3 pos() const { return hero->Position(); }
};
