#include "app/Game.h"

#include "core/state/AudioClips.h"
#include "core/pages/MainPageScene.h"
#include "core/pages/PageServices.h"
#include "core/pages/MessageScreens.h"
#include "core/pages/PageMainGame.h"
#include "app/RunReport.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "localization/LanguageLook.h"
#include "missions/MissionsServices.h"
#include "missions/MissionsSystem.h"
#include "core/pages/MissionsBoxes.h"
#include "core/pages/PageMissions.h"
#include "persistence/GameData.h"
#include "persistence/Persistence.h"
#include "runner/ItemScene.h"
#include "track/TrackSave.h"
#include "track/CreatePoolTerrains.h"
#include "track/TrackSetup.h"

void AssembleServices() {
    Services& s = Services::Get();
    s = Services{};
    ProvidePageServices(s);
    missions::ProvideMissionsServices(s);
    s.report.onRunStart = [] { RunReport::OnRunStart(); };
    s.report.onRunEnd = [](const char* end) { RunReport::OnRunEnd(end); };
    s.report.onRevive = [] { RunReport::OnRevive(); };
    s.report.onPowerup = [](TypeItems type) { RunReport::OnPowerup(type); };
    s.report.onGameOver = [] { RunReport::OnGameOver(); };
}

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& error) {
    AssembleServices();
    engine_.renderLook() = Localization::GameRenderLook();
    if (!options_.dataDir.empty()) GameSettings::Get().dataDir = options_.dataDir;
    Modules::ApplySettings();
    // Samples only when a device will play them; headless runs need the lengths alone.
    const std::string& content = GameSettings::Get().contentDir;
    LoadAudioClips(engine_, content.empty() ? std::string(ZANTHOR_DATA_DIR) : content,
                   engine_.audio().output() != nullptr);
    // The saves: prefs.db, the install identifier, the start-up load and GameData.dat.
    if (!Persistence::Start(engine_, options_.dataDir, error)) return false;
    // Whoever asks the settings for the data folder later gets the one in use.
    GameSettings::Get().dataDir = Persistence::DataDir();
    // The track: content, block pool and generator (the pool fills over the first steps,
    // as a loading screen would show it).
    track_ = std::make_unique<TrackWorld>();
    if (!BuildTrackWorld(engine_, GameSettings::Get().contentDir, *track_, error)) return false;
    // Missions: their content and models, the saved set checked, the day's offers checked.
    missions_ = std::make_unique<missions::MissionsSystem>(engine_, GameDataHandler::Instance().GameData, options_.seed);
    if (!missions_->Start(missions::MissionsDataDir(), error)) return false;
    return true;
}

void Game::OpenMainScene() {
    mainSceneOpen_ = true;
    BuildCharacterModels(engine_);
    MainPageScene page = BuildMainPageScene(engine_);
    BuildItemScene(engine_);
    // The screens of a run's end, and what they and the crash need of the main page.
    RunEndScreens screens = BuildRunEndScreens(engine_);
    page.page->mesSaveMeBox = screens.mesSaveMeBox;
    page.page->mesPauseGame = screens.mesPauseGame;
    // The missions page, toast, offer boxes, reward pop-up and the menu's buttons to them.
    BuildMissionsMenu(engine_, page.page->containUIMenu, page.page->containUIPlay);
    BuildMissionToast(page.page->containUIPlay);
}

void Game::Frame() {
    engine_.Frame();
    // The main page opens once the pool is complete, like the scene after the loading screen.
    if (!mainSceneOpen_ && track_ && track_->pool && track_->pool->gameObject()->GetComponent<TrackPoolLoader>() &&
        track_->pool->gameObject()->GetComponent<TrackPoolLoader>()->finished)
        OpenMainScene();
}

void Game::OnBackground() { Persistence::SaveAll(); }
void Game::OnQuit() { Persistence::SaveAll(); }
