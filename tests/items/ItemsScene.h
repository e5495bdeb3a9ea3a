// A run scene for the pick-ups: the shipped character on a floor, the power-up models with
// their data, the effect pools and a timer-panel container; game state "play".
#pragma once
#include <functional>
#include <string>

#include "Stepper.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadData.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "runner/ItemScene.h"
#include "runner/PanelShowUseItem.h"

struct ItemsScene {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    HeroController* hero = nullptr;

    ItemsScene() {
        Modules::ResetToDefaults();
        GameDataHandler::Instance().Reset(); // no record left loaded by an earlier test (the first-run rule reads it)
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::containMesItems = engine.CreateObject("ContainMesItems");
        Modules::containButtonBuy = engine.CreateObject("ContainButtonBuy");
        zs::GameObject* floor = engine.CreateObject("Floor");
        floor->localPosition = zs::Vec3(0, -0.5f, 0);
        floor->layer = zs::Layers::Terrain;
        floor->AddComponent<zs::BoxCollider>()->size = zs::Vec3(40, 1, 400);
        hero = CreateHero(engine, LoadCharacter("001"));
        Modules::mainCharacter = hero->gameObject();
        Modules::listHeroUse = {hero->gameObject()};
        BuildItemScene(engine);
        hero->ReStart();
        Run(0.1f);
    }
    ~ItemsScene() {
        GameDataHandler::Instance().Reset();
        Modules::ResetToDefaults();
    }

    void Frame() { engine.Frame(test::kFrame); }
    void Run(float seconds) { test::Run(engine, seconds); }
    // Exactly n physics steps (frames of one step each, whatever the clock's rounding).
    void Steps(int n) { test::Steps(engine, n); }

    // A pick-up as the track builds one: item data, a trigger sphere and a "Mesh" child.
    ItemInformation* Item(TypeItems kind, zs::Vec3 at, zs::GameObject* parent = nullptr) {
        zs::GameObject* o = engine.CreateObject("Item", parent);
        o->localPosition = at;
        auto* info = o->AddComponent<ItemInformation>();
        info->typeItem = kind;
        auto* col = o->AddComponent<zs::SphereCollider>();
        col->isTrigger = true;
        col->radius = 0.7f;
        zs::GameObject* mesh = engine.CreateObject("Mesh", o);
        mesh->AddComponent<zs::MeshRenderer>();
        info->meshShow = mesh;
        return info;
    }
    // A head-on obstacle in the middle lane driving toward the hero.
    zs::GameObject* Oncoming(float z) {
        zs::GameObject* o = engine.CreateObject("Block");
        o->localPosition = zs::Vec3(0, 0, z);
        o->layer = zs::Layers::Barrier;
        auto* c = o->AddComponent<zs::BoxCollider>();
        c->size = zs::Vec3(4, 2, 2);
        c->center = zs::Vec3(0, 1, 0);
        o->AddComponent<BarrierInformation>();
        auto* bc = o->AddComponent<BarrierController>();
        bc->speedMove = -0.5f;
        bc->lengthBarrier = 2.0f;
        bc->startNow = true;
        bc->statusPlay = true;
        return o;
    }
    bool RunUntil(const std::function<bool()>& done, float limit = 5.0f) {
        return test::SecondsUntil(engine, done, limit) >= 0.0f;
    }
    void Touch(ItemInformation* item) { hero->OnTriggerEnter(item->gameObject()->GetComponent<zs::Collider>()); }

    int Panels(TypeItems kind) const {
        int n = 0;
        for (auto* p : PanelShowUseItem::Live())
            if (p->codeItemNow == kind && !p->gameObject()->destroyed()) ++n;
        return n;
    }
    int Models(const std::string& name) const { return CountNamed(hero->gameObject(), name); }
    static int CountNamed(const zs::GameObject* o, const std::string& name) {
        int n = 0;
        for (auto* ch : o->children()) n += (ch->name == name && !ch->destroyed()) + CountNamed(ch, name);
        return n;
    }
    static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
};
