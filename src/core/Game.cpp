#include "core/Game.h"

#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "track/TrackSetup.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& error) {
    Modules::ApplySettings();
    // The track: content, block pool and generator (the pool fills over the first steps).
    TrackWorld track;
    if (!BuildTrackWorld(engine_, GameSettings::Get().contentDir, track, error)) return false;
    return true;
}

void Game::Frame() { engine_.Frame(); }
void Game::OnBackground() {}
void Game::OnQuit() {}
