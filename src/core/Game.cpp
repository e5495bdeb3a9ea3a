#include "core/Game.h"

#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Engine.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& /*error*/) {
    if (!options_.dataDir.empty()) GameSettings::Get().dataDir = options_.dataDir;
    Modules::ApplySettings();
    return true;
}

void Game::Frame() { engine_.Frame(); }
void Game::OnBackground() {}
void Game::OnQuit() {}
