/*
 * Assembles the track's objects and wires them together, then leaves a loader component on the
 * pool object to finish the work over later frames. The loader is driven by method name through
 * Call: "CallStart" starts the pool and the repeating "Poll", which ends itself when the pool
 * reports 1.0.
 */
#include "track/TrackSetup.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TrackContent.h"

bool BuildTrackWorld(zs::Engine& engine, const std::string& contentDir, TrackWorld& out, std::string& error) {
    TrackContent content;
    const std::string dir = contentDir.empty() ? GameSettings::Get().ResolvedContentDir() : contentDir;
    // Loading comes before any object is created, so bad content leaves the engine and `out`
    // untouched.
    if (!LoadTrackContent(dir + "/track", content, error)) {
        error = "track content: " + error;
        return false;
    }
    BuildTrackWorld(engine, content, out);
    return true;
}

void BuildTrackWorld(zs::Engine& engine, const TrackContent& content, TrackWorld& out) {
    out.scenery = content.scenery;
    zs::GameObject* holder = engine.CreateObject("TrackTemplates");
    holder->SetActive(false);
    auto templates = BuildTrackTemplates(engine, content, holder);

    zs::GameObject* poolObj = engine.CreateObject("PoolTerrains");
    out.pool = poolObj->AddComponent<CreatePoolTerrains>();
    // The vector is moved away here; later clean-up goes through `holder`, the parent of all the
    // templates.
    ConfigurePool(*out.pool, content, std::move(templates));
    Modules::poolTerrains = poolObj;

    zs::GameObject* genObj = engine.CreateObject("TerrainController");
    out.controller = genObj->AddComponent<TerrainController>();
    ConfigureController(*out.controller, content);
    out.controller->poolTerrains = out.pool;

    auto* loader = poolObj->AddComponent<TrackPoolLoader>();
    loader->pool = out.pool;
    loader->controller = out.controller;
    loader->templates = holder;
    ZS_LOG_INFO("track: %d block templates, %d scenes", static_cast<int>(content.blocks.size()),
                static_cast<int>(content.scenes.size()));
}

void TrackPoolLoader::Start() {
    if (autoStart) Invoke("CallStart", 0.1f);
}

// True means the name was recognised, even when a poll finds the pool still filling.
bool TrackPoolLoader::Call(std::string_view method) {
    if (method == "CallStart") {
        if (pool) pool->CallStart();
        InvokeRepeating("Poll", 0.02f, 0.02f);
        return true;
    }
    if (method == "Poll") {
        if (!pool || pool->GetPercent() < 1.0f) return true;
        // Cancelled first, so the finishing steps below are not repeated by the next tick.
        CancelInvoke("Poll");
        finished = true;
        if (controller) controller->ResetTerrain();
        if (templates) {
            engine().Destroy(templates);
            templates = nullptr;
            // Emptied together with the destroyed templates, so the list keeps no entries for
            // them.
            pool->listTypeTerrain.clear();
        }
        return true;
    }
    return false;
}
