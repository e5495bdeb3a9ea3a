#include "core/Game.h"

#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"
#include "track/TrackSetup.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& error) {
    if (!options_.dataDir.empty()) GameSettings::Get().dataDir = options_.dataDir;
    Modules::ApplySettings();
    // The saves: prefs.db, the install identifier, the start-up load and GameData.dat.
    if (!Persistence::Start(engine_, options_.dataDir, error)) return false;
    // The track: content, block pool and generator (the pool fills over the first steps).
    TrackWorld track;
    if (!BuildTrackWorld(engine_, GameSettings::Get().contentDir, track, error)) return false;
    return true;
}

void Game::Frame() { engine_.Frame(); }
void Game::OnBackground() { Persistence::SaveAll(); }
void Game::OnQuit() { Persistence::SaveAll(); }
