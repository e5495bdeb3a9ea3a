// Puts the track into a running game: loads and validates the content, builds the block
// templates, the pool (Modules::poolTerrains) and the generator, and starts filling the
// pool as a loading screen would. The track is laid at the saved resume point once the
// pool is full.
#pragma once
#include <string>

#include "engine/Component.h"
#include "track/SceneryContent.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs
class CreatePoolTerrains;
class TerrainController;
struct TrackContent;

struct TrackWorld {
    CreatePoolTerrains* pool = nullptr;
    TerrainController* controller = nullptr;
    SceneryContent scenery; // put in with the main scene (InstallScenery)
};

struct Services;
// The scenery on the run camera and around the track, the sky pools, the balloon model and
// the bonus road's cover (SceneryInstall.cpp); after the main scene and the items are built.
void InstallScenery(zs::Engine& engine, const SceneryContent& scenery);
// What the runner asks of the track generator and its scenery.
void ProvideTrackServices(Services& services);

// False with `error` naming the content file and entry when the content is bad.
bool BuildTrackWorld(zs::Engine& engine, const std::string& contentDir, TrackWorld& out, std::string& error);
// The same from content already loaded and checked.
void BuildTrackWorld(zs::Engine& engine, const TrackContent& content, TrackWorld& out);

// Stands in for the loading screen's polling: starts the pool 0.1 s after it starts, checks
// every 0.02 s and, once the pool is full, lays the track (ResetTerrain) and lets the block
// templates go: the pool lives for the whole process and is never copied again, and the
// templates were a third of the track's objects.
class TrackPoolLoader : public zs::Component {
public:
    CreatePoolTerrains* pool = nullptr;
    TerrainController* controller = nullptr;
    zs::GameObject* templates = nullptr; // hidden holder of the block templates, until the pool is full
    bool finished = false;
    bool autoStart = true; // false: the loading screen starts it (Call("CallStart"))
    void Start() override;
    bool Call(std::string_view method) override;
};
