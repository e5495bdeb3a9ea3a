#include "core/Game.h"

#include "core/AudioClips.h"
#include "core/MainPageScene.h"
#include "core/MessageHooks.h"
#include "core/MessageSaveMe.h"
#include "core/MessageScreens.h"
#include "core/PageMainGame.h"
#include "runner/HeroController.h"
#include "core/Modules.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"
#include "runner/ItemScene.h"
#include "track/CreatePoolTerrains.h"
#include "track/TrackSetup.h"
#include "core/PageAchievement.h"
#include "core/PlatformPages.h"
#include "platform/PlatformSetup.h"
#include "rewards/BridgeManager_Quillmark.h"
#include "runner/CooldownBoxes.h"

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() { CooldownBox::rewardRoute = nullptr; }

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
    return StartPlatform(error);
}

// The ad channel, the store and the product grants; the pages they open come with the
// main scene (ConnectPlatformPages).
bool Game::StartPlatform(std::string& error) {
    PlatformOptions po;
    po.sampleAds = options_.ads == "sample";
    po.sample.videoSeconds = options_.adsVideoSeconds;
    ParseSampleReady(options_.adsReady, po.sample.ready);
    po.store = options_.store != "none";
    const std::string& content = GameSettings::Get().contentDir;
    po.catalogueFile = (content.empty() ? std::string(ZANTHOR_DATA_DIR) : content) + "/store/catalogue.txt";
    platform_ = std::make_unique<PlatformSetup>();
    if (!platform_->Install(po, &engine_, error)) return false;
    grants_ = std::make_unique<BridgeManager_Quillmark>();
    BridgeManager_Quillmark::SetInstance(grants_.get());
    platform_->purchases->grant = [](int index) {
        if (auto* g = BridgeManager_Quillmark::Instance()) g->RestorePurchases(index);
    };
    platform_->sdk.quitGame = [this] { RequestQuit(); };
    return true;
}

void Game::ConnectPlatformPages() {
    PlatformPages pages = BuildPlatformPages(engine_);
    PlatformSetup& p = *platform_;
    p.toasts.present = pages.toast;
    p.plugin.alertView = [alert = pages.alert](AlertRequest r) { alert->Open(std::move(r)); };
    p.store->confirmView = [page = pages.storeConfirm](StoreConfirmRequest r) { page->Open(std::move(r)); };
    if (p.sample) {
        p.sample->pageView = [page = pages.sampleAd](SampleAdRequest r) { page->Open(std::move(r)); };
        p.sample->placeholderView = pages.placeholder;
    }
    // The placement route's grants of the pages that exist now.
    p.plugin.SetPlacementHandler(RewardType_QuillMark::Revive, [] {
        if (MessageSaveMe::Instance) MessageSaveMe::Instance->ReviveVideoWatched();
    });
    auto results = [] {
        return Modules::containAchievement ? Modules::containAchievement->GetComponent<PageAchievement>() : nullptr;
    };
    p.plugin.SetPlacementHandler(RewardType_QuillMark::DoubleReward, [results] {
        if (auto* page = results()) page->DoubleCoinsSuccess();
    });
    p.plugin.SetPlacementHandler(RewardType_QuillMark::ResultsFreeCoins, [results] {
        if (auto* page = results()) page->FreeCoinSuccess();
    });
    // The menu's free boxes: one rewarded video each claim; none to show counts as not watched.
    CooldownBox::rewardRoute = [](const std::string& placement, std::function<void(bool)> done) {
        auto* sdk = SDKManager::Instance();
        RewardType_QuillMark where{};
        if (RewardPlacementByName(placement, where)) PluginManager::RewardPlacement = where;
        if (!sdk || sdk->RequestVideo([done] { done(true); }, [done] { done(false); }) !=
                        SDKManager::VideoStart::Started)
            done(false);
    };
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
    ConnectPlatformPages();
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
