#include "core/Game.h"

#include "core/Modules.h"
#include "engine/Engine.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& /*error*/) {
    Modules::ApplySettings();
    return true;
}

void Game::Frame() { engine_.Frame(); }
void Game::OnBackground() {}
void Game::OnQuit() {}
