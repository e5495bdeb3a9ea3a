// Small track fixtures built in code: templates named by code, a pool of scenes, and a
// generator wired to them, on a fresh engine with a simulated clock.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Stepper.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "core/state/Services.h"

// Settings for one template. TrackFixture copies them onto a TerrainInformation and also uses the
// code as the template object's name, so codes should differ within one fixture.
struct TestBlock {
    std::string code;
    float length = 10.0f;
    std::vector<std::string> alternatives = {};
    int percentRan = 0;
    bool supportMenu = true;
};

// Modules and Services are global and outlive a single test, so this runs both before a track is
// built and when a fixture ends. The explicit values are set after ResetToDefaults, so they win
// over its defaults. Nulling the pointers keeps the next test from reaching objects of an engine
// that is gone.
inline void ResetTrackModules() {
    Modules::ResetToDefaults();
    Modules::statusGame = StatusGame::menu;
    Modules::gameGuide = "NO";
    Modules::speedGame = 0.78f;
    Modules::speedAddMoreUse = 1.0f;
    Modules::maxSpeedGame = 1.5f;
    Modules::scorePlayer = 0;
    Modules::xPointPlayer = 1;
    Modules::useBonus = Modules::startBonusRoad = false;
    Modules::useRocket = Modules::useCable = Modules::useJumper = false;
    Modules::runAffterDownBonus = Modules::runGameOverEffect = Modules::getPointFirst = false;
    Modules::indexTypeTerrain = Modules::indexRunTerrain = 0;
    Modules::pointRunTerrain = Modules::pointHeroTerrain = 0;
    Modules::listCodeTerrain.clear();
    Modules::panelBGEffectBonus = Modules::panelHighScoreNow = Modules::SnowFlakes = nullptr;
    Modules::poolTerrains = nullptr;
    Modules::textScorePlay = nullptr;
    Modules::mainCharacter = nullptr;
    Modules::surpriseGiftValue = 1;
    Modules::showingSurpriseGift = false;
    Modules::timeShowChest = 1.5f;
    Services::Get().track = {};
    Services::Get().missions = {};
}

struct TrackFixture {
    // Declared before the engine, which keeps its address: members are built in this order and
    // destroyed in reverse.
    zs::SimClock clock;
    zs::Engine engine{&clock, 7};
    zs::GameObject* templates = nullptr;
    CreatePoolTerrains* pool = nullptr;
    TerrainController* track = nullptr;

    TrackFixture(const std::vector<TestBlock>& blocks, const std::vector<std::vector<std::string>>& scenes,
                 std::vector<int> normal, std::vector<int> bonus = {}, int maxShowFront = 4, int maxShowBack = 4) {
        ResetTrackModules();
        templates = engine.CreateObject("Templates");
        zs::GameObject* poolObj = engine.CreateObject("Pool");
        pool = poolObj->AddComponent<CreatePoolTerrains>();
        for (const auto& b : blocks) {
            zs::GameObject* t = engine.CreateObject(b.code, templates);
            // Switched off before the component is added, so the template is inactive from then
            // on.
            t->SetActive(false);
            auto* info = t->AddComponent<TerrainInformation>();
            info->codeTerrain = b.code;
            info->lengthTerrain = b.length;
            info->listTerrainRan = b.alternatives;
            info->percentRan = b.percentRan;
            info->supportMenu = b.supportMenu;
            pool->listTypeTerrain.push_back(t);
        }
        for (const auto& s : scenes) pool->listSceneTerrain.push_back(ListCodeTerrain{s});
        Modules::poolTerrains = poolObj;
        track = engine.CreateObject("Track")->AddComponent<TerrainController>();
        track->listIndexScenesNormal = std::move(normal);
        track->listIndexScenesBonus = std::move(bonus);
        track->maxShowTerrainFront = maxShowFront;
        track->maxShowTerrainBack = maxShowBack;
        track->poolTerrains = pool;
        // 20 times the reset speedGame of 0.78 gives 15.6, so a default block of length 10 passes
        // in about 0.64 seconds.
        track->numEditSpeed = 20.0f; // about 16 units a second at the starting speed
        // Setup comes after the scene lists, limits, pool and speed are in place. The pool then
        // fills over several frames, so the simulated clock has already moved on when the
        // constructor returns.
        track->Setup();
        pool->CallStart();
        while (pool->GetPercent() < 1.0f) engine.Frame(0.02);
    }
    // This body runs before the members are destroyed, so the globals let go of the objects while
    // the engine still exists.
    ~TrackFixture() { ResetTrackModules(); }

    void Frames(int n, double dt = test::kFrame) { test::Frames(engine, n, dt); }
    // Returns copies in list order, with the newest block last, so a result taken before Frames
    // can be compared with one taken after.
    std::vector<std::string> ShownCodes() const {
        std::vector<std::string> out;
        for (auto* t : track->listShowTerrain) out.push_back(t->codeTerrain);
        return out;
    }
};
