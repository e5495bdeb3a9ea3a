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
#include "localization/TextReader.h"
#include "persistence/Persistence.h"
#include "runner/CameraController.h"
#include "runner/CharacterData.h"
#include "runner/ItemModels.h"
#include "runner/ItemScene.h"
#include "track/TrackSave.h"
#include "track/CreatePoolTerrains.h"
#include "track/TrackContent.h"
#include "track/TrackSetup.h"
#include "util/DataReader.h"

void AssembleServices() {
    Services& s = Services::Get();
    s = Services{};
    ProvidePageServices(s);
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
    // Every authored file is checked before anything is built or saved: a fault stops the
    // start with "<file>:<line>: <entry>: <reason>", one a line. Samples only when a device
    // will play them; headless runs need the lengths alone.
    const std::string& content = GameSettings::Get().contentDir;
    const std::string dir = content.empty() ? std::string(ZANTHOR_DATA_DIR) : content;
    zs::DataErrors faults;
    LoadAudioClips(engine_, dir, engine_.audio().output() != nullptr, faults);
    LoadCharacterRoster(faults);
    ItemModelData items;
    LoadItemModelData(dir + "/items.txt", items, faults);
    CameraTuning::Load(CameraTuning::DefaultPath(), faults);
    Localization::TextReader::Check(Localization::TextReader().resourceFileName, faults);
    TrackContent trackContent;
    LoadTrackContent(dir + "/track", trackContent, faults);
    if (!faults.empty()) {
        error = faults.Joined();
        return false;
    }
    // The saves: prefs.db, the install identifier, the start-up load and GameData.dat.
    if (!Persistence::Start(engine_, options_.dataDir, error)) return false;
    // Whoever asks the settings for the data folder later gets the one in use.
    GameSettings::Get().dataDir = Persistence::DataDir();
    // The track: content, block pool and generator (the pool fills over the first steps,
    // as a loading screen would show it).
    track_ = std::make_unique<TrackWorld>();
    BuildTrackWorld(engine_, trackContent, *track_);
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
