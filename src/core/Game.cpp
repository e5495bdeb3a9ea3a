#include "core/Game.h"

#include "core/AudioClips.h"
#include "core/MainPageScene.h"
#include "core/MessageHooks.h"
#include "core/MessageSaveMe.h"
#include "core/MessageScreens.h"
#include "core/PageMainGame.h"
#include "core/PageConstructHero.h"
#include "core/PageOpenMysteryBox.h"
#include "meta/BoardModels.h"
#include "core/PageShopItems.h"
#include "meta/ShopContent.h"
#include "runner/HeroController.h"
#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"
#include "runner/ItemScene.h"
#include "track/CreatePoolTerrains.h"
#include "track/TrackSetup.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() = default;

bool Game::Start(std::string& error) {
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
    // The character page's boards and the shop's numbers.
    if (!meta::LoadShopContent(meta::ShopContent::DefaultPath(), error)) return false;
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
    RunEndHooks::Get().resetMainPage = [] { if (PageMainGame::Instance) PageMainGame::Instance->ResetGame(); };
    RunEndHooks::Get().checkTapNow = [] { if (PageMainGame::Instance) PageMainGame::Instance->CheckTapNow(); };
    HeroController::reviveOffer = [] { MessageSaveMe::ShowBoxSaveMe(); };
    // The mystery boxes of a run's end and of the shop.
    PageOpenMysteryBox::Build(engine_);
    RunEndHooks::Get().openMysteryBox = [] { if (auto* p = PageOpenMysteryBox::Find()) p->CallStart(); };
    PageShopItems::Build(engine_);
    RunEndHooks::Get().openShop = [] { if (auto* p = PageShopItems::Find()) p->CallStart(); };
    BuildBoardModels(engine_);
    PageConstructHero::Build(engine_);
    RunEndHooks::Get().openCharacterPage = [] { if (auto* p = PageConstructHero::Find()) p->CallStart(); };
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
