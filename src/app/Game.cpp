#include "app/Game.h"

#include "app/OnlineSetup.h"
#include "online/ServerData.h"
#include "online/StoreLinks.h"
#include "core/state/AudioClips.h"
#include "core/pages/MainPageScene.h"
#include "core/pages/PageServices.h"
#include "core/pages/MessageScreens.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageOpenMysteryBox.h"
#include "core/pages/PageShopItems.h"
#include "meta/BoardModels.h"
#include "meta/ShopContent.h"
#include "app/RunReport.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "localization/LanguageLook.h"
#include "missions/MissionsServices.h"
#include "missions/MissionsSystem.h"
#include "core/pages/MissionsBoxes.h"
#include "core/pages/PageMissions.h"
#include "persistence/GameData.h"
#include "localization/TextReader.h"
#include "persistence/Persistence.h"
#include "persistence/SaveHealth.h"
#include "runner/ButtonItemBuy.h"
#include "runner/CameraController.h"
#include "runner/CharacterData.h"
#include "runner/ItemModels.h"
#include "engine/physics/Physics.h"
#include "runner/ItemScene.h"
#include "track/TrackSave.h"
#include "track/CreatePoolTerrains.h"
#include "track/TrackContent.h"
#include "track/TrackSetup.h"
#include "core/pages/MessageSaveMe.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PlatformPages.h"
#include "platform/PlatformSetup.h"
#include "platform/PluginManager.h"
#include "platform/StoreCatalogue.h"
#include "core/pages/CouponHandler.h"
#include "core/pages/OfferPages.h"
#include "core/pages/CreatePromoCodes.h"
#include "rewards/BridgeManager_Quillmark.h"
#include "rewards/PromoCodes.h"
#include "rewards/WobbleroozHandler.h"
#include "core/pages/RewardPages.h"
#include "rewards/DailyBonusManager.h"
#include "rewards/DailySpinHandler.h"
#include "rewards/FreeStuffController.h"
#include "rewards/RewardContent.h"
#include "rewards/RewardServices.h"
#include "runner/CooldownBoxes.h"
#include "util/DataReader.h"
#include "util/FontTable.h"
#include "util/WebLink.h"
#include "core/pages/LoginSceneCalls.h"
#include "core/pages/StartupFlow.h"
#include "core/pages/StackManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void AssembleServices() {
    Services& s = Services::Get();
    s = Services{};
    ProvidePageServices(s);
    ProvideTrackServices(s);
    missions::ProvideMissionsServices(s);
    ProvideRewardServices(s);
    ProvidePluginServices(s);
    s.report.onRunStart = [] { RunReport::OnRunStart(); };
    s.report.onRunEnd = [](const char* end) { RunReport::OnRunEnd(end); };
    s.report.onRevive = [] { RunReport::OnRevive(); };
    s.report.onPowerup = [](TypeItems type) { RunReport::OnPowerup(type); };
    s.report.onGameOver = [] { RunReport::OnGameOver(); };
    s.rewards.checkPromoCode = [] { PromoCodes::CheckPromoCode(); };
    s.rewards.openPromoCodePage = [] { PromoCodes::OpenPromoCodePage(); };
}

Game::Game(zs::Engine& engine, const AppOptions& options) : engine_(engine), options_(options) {}
Game::~Game() {
    CooldownBox::rewardRoute = nullptr;
    SaveHealth::SetShowOnScreen(false);
}

bool Game::Start(std::string& error) {
    AssembleServices();
    if (!options_.contentDir.empty()) GameSettings::Get().contentDir = options_.contentDir;
    engine_.renderLook() = Localization::GameRenderLook();
    engine_.renderLook().textScale = [] { return Modules::TextScale(); };
    if (!options_.dataDir.empty()) GameSettings::Get().dataDir = options_.dataDir;
    if (!options_.server.empty()) GameSettings::Get().UseServer(options_.server);
    GameSettings::Get().colourSafe = options_.colourSafe;
    GameSettings::Get().pauseOnPadLoss = options_.pauseOnPadLoss;
    Modules::ApplySettings();
    // Every authored file is checked before anything is built or saved: a fault stops the
    // start with "<file>:<line>: <entry>: <reason>", one a line. Samples only when a device
    // will play them; headless runs need the lengths alone.
    const std::string dir = GameSettings::Get().ResolvedContentDir();
    if (dir.empty()) {
        error = "the game's content was not found beside the executable (share/zanthor-squad-run in its "
                "folder or the one above); give its folder with --content-dir DIR";
        return false;
    }
    ZS_LOG_INFO("content: %s", dir.c_str());
    zs::DataErrors faults;
    LoadAudioClips(engine_, dir, engine_.audio().output() != nullptr, faults);
    LoadCharacterRoster(faults);
    ItemModelData items;
    LoadItemModelData(dir + "/items.txt", items, faults);
    CameraTuning::Load(CameraTuning::DefaultPath(), faults);
    Localization::TextReader::Check(Localization::TextReader().resourceFileName, faults);
    TrackContent trackContent;
    LoadTrackContent(dir + "/track", trackContent, faults);
    StoreCatalogue().Load(dir + "/store/catalogue.txt", faults);
    meta::LoadShopContent(dir + "/meta/shop.txt", faults); // boards, prices, packs, box amounts
    zs::online::CheckServerData(dir + "/online", faults);
    RewardContent::Load(dir + "/rewards", faults); // the wheel, the daily bonus, the milestones
    zs::FontTable fonts;
    zs::LoadFontTable(dir + "/fonts.txt", fonts, faults); // the window's renderer reads it again
    missions::MissionsContent missionsContent;
    std::string missionsError;
    const bool missionsOk = missions::LoadMissionsContent(dir + "/missions", missionsContent, missionsError);
    if (!faults.empty() || !missionsOk) {
        error = faults.Joined();
        if (!missionsOk) error += (error.empty() ? "" : "\n") + missionsError;
        return false;
    }
    // The saves: prefs.db, the install identifier, the start-up load and GameData.dat.
    if (!Persistence::Start(engine_, options_.dataDir, error)) return false;
    // The settings file or the command line choose the text size over the saved choice.
    if (options_.textSize) Modules::textSize = *options_.textSize;
    // Whoever asks the settings for the data folder later gets the one in use.
    GameSettings::Get().dataDir = Persistence::DataDir();
    PromoCodes::NormalizeLists();
    // The resource texts the toasts and questions are shown in (checked above).
    if (!Localization::TextReader::Instance) engine_.CreateObject("TextReader")->AddComponent<Localization::TextReader>();
    // The track: content, block pool and generator (the pool fills over the first steps,
    // as a loading screen would show it).
    track_ = std::make_unique<TrackWorld>();
    BuildTrackWorld(engine_, trackContent, *track_);
    // The web client, the configuration record (authored, then refreshed in the background),
    // the network time and the country lookup.
    online_ = std::make_unique<OnlineParts>();
    if (!StartOnline(engine_, options_, *online_, error)) return false;
    // Missions: their models, the saved set checked, the day's offers checked.
    missions_ = std::make_unique<missions::MissionsSystem>(engine_, GameDataHandler::Instance().GameData, options_.seed);
    missions_->Build(std::move(missionsContent));
    if (!StartPlatform(error)) return false;
    if (PluginManager* plugin = PluginManager::Instance()) ConnectPrompts(*plugin);
    StartStages();
    return true;
}

// Services are up (the platform); then the probe and the time, the login page while its
// agreements were never accepted, the loading screen, the main page. Replays of records
// made before these pages existed start as those records did: the pool at once, no pages.
void Game::StartStages() {
    zs::GameObject* services = engine_.CreateObject("StartupFlow");
    services->AddComponent<BackKeyHandler>();
    startup_ = services->AddComponent<StartupFlow>();
    GameSettings& gs = GameSettings::Get();
    gs.firstRunPages = options_.firstRunPages;
    startup_->probeUrl = gs.leaderboardBase + "health";
    startup_->timeUrl = gs.timeServiceUrl;
    auto* loader = track_ && track_->pool ? track_->pool->gameObject()->GetComponent<TrackPoolLoader>() : nullptr;
    if (!options_.loadingScreen || !loader) return; // the pool loader starts itself
    stagedStart_ = true;
    // The pool builds from the start, spread over the frames, while the service stage waits
    // on the network and the login page waits on the player: the loading screen then shows
    // only what is left of it.
    loading_ = LoadController::Build(engine_);
    CreatePoolTerrains* pool = track_->pool;
    loading_->progress = [pool] { return pool->GetPercent(); };
    loading_->openMain = [this, loader] {
        if (!mainSceneOpen_ && loader->finished) OpenMainScene();
    };
    login_ = LoginSceneCalls::Build(engine_);
    login_->openNextScene = [this] {
        login_->gameObject()->SetActive(false);
        BeginLoading();
    };
    startup_->openNextScene = [this] {
        if (!options_.firstRunPages || LoginSceneCalls::Accepted()) BeginLoading();
        else login_->gameObject()->SetActive(true);
    };
}

bool Game::LoadsAhead() const {
    if (mainSceneOpen_) return false;
    if (startup_ && !startup_->networkDone) return false;
    return !(login_ && login_->gameObject()->activeInHierarchy());
}

void Game::BeginLoading() {
    if (loading_) loading_->Begin();
}

bool Game::OpenUrl(const std::string& link) {
    // A store link opens as the desktop's store web page; nothing but http(s) is opened.
    const std::string url = zs::online::OpenableLink(link, GameSettings::Get().storeWebPage).value_or(link);
    if (!zs::IsWebLink(url)) {
        ZS_LOG_WARN("not opened: '%.80s' is not an http(s) address", url.c_str());
        return false;
    }
    if (!urlOpener) {
        ZS_LOG_INFO("browser: %s (no browser in this build)", url.c_str());
        return false;
    }
    return urlOpener(url);
}

// The ad channel, the store and the product grants; the pages they open come with the
// main scene (ConnectPlatformPages).
bool Game::StartPlatform(std::string& error) {
    PlatformOptions po;
    po.sampleAds = options_.ads == "sample";
    po.sample.videoSeconds = options_.adsVideoSeconds;
    ParseSampleReady(options_.adsReady, po.sample.ready);
    po.store = options_.store != "none";
    po.catalogueFile = GameSettings::Get().ResolvedContentDir() + "/store/catalogue.txt";
    platform_ = std::make_unique<PlatformSetup>();
    if (!platform_->Install(po, &engine_, error)) return false;
    grants_ = std::make_unique<BridgeManager_Quillmark>();
    BridgeManager_Quillmark::SetInstance(grants_.get());
    auto& up = Services::Get().platform;
    up.restorePurchases = [](int index) {
        if (auto* g = BridgeManager_Quillmark::Instance()) g->RestorePurchases(index);
    };
    // Every quit saves first, whatever closes the game after.
    up.requestQuit = [this] {
        Persistence::SaveAll();
        RequestQuit();
    };
    up.openUrl = [this](const std::string& url) { OpenUrl(url); };
    up.saveDesktopSetting = [this](const std::string& key, const std::string& value) {
        return desktopSettingSaver && desktopSettingSaver(key, value);
    };
    // A subscription whose expiry passed ends at start, online or not.
    grants_->CheckSubscriptionAtStart();
    coupon_ = std::make_unique<WobbleroozHandler>();
    // Online: a real web client, and the game's services answered (the time at start, or
    // the partner's coupon).
    platform_->plugin.online = [this] {
        return online_ && online_->networked && (online_->timeAnswered || (coupon_ && coupon_->lastFetchOk));
    };
    engine_.CreateObject("PartnerCoupon")->AddComponent<WobbleroozFetchOnce>();
    return true;
}

void Game::ConnectPlatformPages() {
    PlatformPages pages = BuildPlatformPages(engine_);
    auto& up = Services::Get().platform;
    up.showToast = pages.toast;
    SaveHealth::SetShowOnScreen(true); // a failing disk is said on screen too
    up.showAdPlaceholder = pages.placeholder;
    up.openAlert = [alert = pages.alert](const std::string& title, const std::string& text, const std::string& yes,
                                         const std::string& no, std::function<void(bool)> answer) {
        AlertRequest r;
        r.title = title;
        r.text = text;
        r.yes = yes;
        r.no = no;
        r.onYes = [answer] { answer(true); };
        r.onNo = [answer] { answer(false); };
        alert->Open(std::move(r));
    };
    up.openStoreConfirm = [page = pages.storeConfirm](const std::string& title, const std::string& note,
                                                      const std::string& product, const std::string& price,
                                                      std::function<void(bool)> answer) {
        StoreConfirmRequest r;
        r.title = title;
        r.note = note;
        r.productName = product;
        r.priceLabel = price;
        r.answer = std::move(answer);
        page->Open(std::move(r));
    };
    up.openSampleAd = [page = pages.sampleAd](int kind, const std::string& title, double seconds,
                                              std::function<void(bool)> done) {
        SampleAdRequest r;
        r.kind = static_cast<SampleAdRequest::Kind>(kind);
        r.title = title;
        r.seconds = seconds;
        r.done = std::move(done);
        page->Open(std::move(r));
    };
    PlatformSetup& p = *platform_;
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
    // The menu's free coins and free key: either route's report pays once per video.
    p.plugin.SetPlacementHandler(RewardType_QuillMark::MenuFreeCoins, [] {
        if (PageMainGame::Instance) PageMainGame::Instance->FreeCoinsSuccess();
    });
    p.plugin.SetPlacementHandler(RewardType_QuillMark::FreeKey, [] {
        if (PageMainGame::Instance) PageMainGame::Instance->ButtonFreeKeyVideoSuccess();
    });
    // The reward screens' videos when they arrive by placement: each pays only what its
    // screen asked for and has not yet paid.
    p.plugin.SetPlacementHandler(RewardType_QuillMark::FreeSpin, [] {
        if (DailySpinHandler::Instance) DailySpinHandler::Instance->FreeSpinSuccess();
    });
    p.plugin.SetPlacementHandler(RewardType_QuillMark::DailyBonus2X, [] {
        if (DailyBonusManager::Instance) DailyBonusManager::Instance->Button2XSuccess();
    });
    p.plugin.SetPlacementHandler(RewardType_QuillMark::FreeStuff, [] {
        if (FreeStuffController::Instance) FreeStuffController::Instance->ButtonGetSuccess();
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
    if (track_) InstallScenery(engine_, track_->scenery);
    // The screens of a run's end, and what they and the crash need of the main page.
    RunEndScreens screens = BuildRunEndScreens(engine_);
    page.page->mesSaveMeBox = screens.mesSaveMeBox;
    page.page->mesPauseGame = screens.mesPauseGame;
    // The boards, then the mystery-box, shop and character pages.
    BuildBoardModels(engine_);
    PageOpenMysteryBox::Build(engine_);
    PageShopItems::Build(engine_);
    PageConstructHero::Build(engine_);
    CouponHandler::Build(engine_);
    BuildOfferPages(engine_);
    CreatePromoCodes::Build(engine_);
    // The subscription plan is chosen once a process, a second into the menu
    // (PageMainGame::ShowSubscriptionInMenu); the page stays hidden until asked for.
    BuildRewardPages(engine_);
    if (online_) ConnectOnline(*online_);
    ConnectPlatformPages();
    // A newer version named by the configuration is offered once, over the menu.
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowUpdatePopUp(ZANTHOR_VERSION);
    // The missions page, toast, offer boxes, reward pop-up and the menu's buttons to them.
    BuildMissionsMenu(engine_, page.page->containUIMenu, page.page->containUIPlay);
    BuildMissionToast(page.page->containUIPlay);
    WarmPowerUpCopies(engine_);
    ButtonItemBuy::WarmRoom();
    // Hero copies: the character page shows every hero at once beside its stage copy, and the
    // run's end pages make a new copy while the last is still going. Room for that many of
    // the largest waits in the recycled lists, so those pages (and the power-ups sharing the
    // same lists) take no fresh heap.
    const int heroCopies = static_cast<int>(Modules::listHeroUse.size()) + 2;
    for (zs::GameObject* model : Modules::listHeroUse)
        if (model) engine_.WarmCopies(model, heroCopies);
    engine_.physics().ReserveRoom(256);
}

void Game::Frame() {
    engine_.Frame();
    // The main page opens once the pool is complete, like the scene after the loading screen.
    if (!stagedStart_ && !mainSceneOpen_ && track_ && track_->pool && track_->pool->gameObject()->GetComponent<TrackPoolLoader>() &&
        track_->pool->gameObject()->GetComponent<TrackPoolLoader>()->finished)
        OpenMainScene();
}

void Game::OnBackground() { Persistence::SaveAll(); }
void Game::OnQuit() {
    Persistence::SaveAll();
    SaveHealth::SetShowOnScreen(false); // the pages go with the game; later failures are logged only
}
