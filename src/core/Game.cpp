#include "core/Game.h"

#include "core/AudioClips.h"
#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& /*error*/) {
    Modules::ApplySettings();
    // Samples only when a device will play them; headless runs need the lengths alone.
    const std::string& content = GameSettings::Get().contentDir;
    LoadAudioClips(engine_, content.empty() ? std::string(ZANTHOR_DATA_DIR) : content,
                   engine_.audio().output() != nullptr);
    return true;
}

void Game::Frame() { engine_.Frame(); }
void Game::OnBackground() {}
void Game::OnQuit() {}
