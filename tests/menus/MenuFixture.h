// The main page with its menu panels, the test store under the menu's offer, an alert
// dialog, a store that counts its commits, and a clock the test sets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Stepper.h"
#include "core/pages/MainPageScene.h"
#include "core/pages/MessageSetting.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PlatformPages.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "persistence/GameData.h"
#include "platform/ChannelCodec.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/SDKInterfaceNoAd.h"
#include "platform/SDKManager.h"
#include "platform/StoreCatalogue.h"
#include "platform/TestStore.h"
#include "rewards/BridgeManager_Quillmark.h"

// The engine's store, counting durable commits.
class CountingStore : public zs::IKeyValueStore {
public:
    // Tests compare this count before and after an action; the total itself also holds what the
    // set-up committed.
    int flushes = 0;
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner.GetString(k, d); }
    void SetInt(const std::string& k, int v) override { inner.SetInt(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner.SetString(k, v); }
    void DeleteKey(const std::string& k) override { inner.DeleteKey(k); }
    void DeleteAll() override { inner.DeleteAll(); }
    // The commit stops here and always reports success; values are already readable from the
    // memory store once set.
    bool Flush() override {
        ++flushes;
        return true;
    }
    zs::MemoryStore inner;
};

// Exactly 12:00 UTC: 20812 whole days of 86400 seconds plus 43200, so small shifts either way stay
// within one UTC day.
inline constexpr int64_t kNoon = 1798200000; // a fixed start of every test

class MenuTest : public ::testing::Test {
protected:
    // Declared before the engine, which keeps working from its address: members are destroyed in
    // reverse order, so the clock outlives it.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    // Not owned: the engine takes the store over in SetUp, and this pointer is only for reading
    // the count.
    CountingStore* store = nullptr;
    MainPageScene scene;
    PageMainGame* page = nullptr;
    StoreCatalogue catalogue;
    SDKInterfaceNoAd channel;
    ChannelSdkCallback receiver{&channel};
    SDKManager sdk{&channel};
    PluginManager plugin;
    std::unique_ptr<TestStore> testStore;
    std::unique_ptr<Purchases> purchases;
    BridgeManager_Quillmark grants;
    PlatformPages pages;
    zs::AudioClip click{"click", 0.1f, {}, 44100};
    bool quit = false;

    // The order matters: shared state is emptied first, the store and catalogue come next because
    // later objects use them, and the scene is built once the singletons are in place.
    void SetUp() override {
        Modules::ResetToDefaults();
        GameDataHandler::Instance().Reset();
        StackManager::Get().Clear();
        clock.SetUnixTime(kNoon);
        auto s = std::make_unique<CountingStore>();
        // Taken before the move, which leaves the unique_ptr null.
        store = s.get();
        engine.SetStore(std::move(s));
        std::string error;
        // A failed load ends SetUp here with the loader's message; the test body is then skipped,
        // but TearDown still runs.
        ASSERT_TRUE(catalogue.Load(std::string(ZANTHOR_DATA_DIR) + "/store/catalogue.txt", error)) << error;
        testStore = std::make_unique<TestStore>(catalogue);
        pages = BuildPlatformPages(engine);
        // A purchase runs in a circle: the channel's pay request reaches the test store, the store
        // asks through this dialog, and its reply comes back through the receiver.
        testStore->confirmView = [this](StoreConfirmRequest r) { pages.storeConfirm->Open(std::move(r)); };
        testStore->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
        channel.payHandler = [this](const std::string& json) { testStore->HandlePay(json); };
        purchases = std::make_unique<Purchases>(catalogue, sdk);
        purchases->grant = [this](int index) { grants.RestorePurchases(index); };
        plugin.SetCatalogue(&catalogue);
        plugin.alertView = [this](AlertRequest r) { pages.alert->Open(std::move(r)); };
        Purchases::SetInstance(purchases.get());
        SDKManager::SetInstance(&sdk);
        PluginManager::SetInstance(&plugin);
        // Quitting only sets a flag, so a test can check it and the process lives on.
        Services::Get().platform.requestQuit = [this] { quit = true; };
        BuildCharacterModels(engine);
        scene = BuildMainPageScene(engine);
        page = scene.page;
        // These handlers call through the page, so they need the scene built above.
        plugin.SetPlacementHandler(RewardType_QuillMark::MenuFreeCoins, [this] { page->FreeCoinsSuccess(); });
        plugin.SetPlacementHandler(RewardType_QuillMark::FreeKey, [this] { page->ButtonFreeKeyVideoSuccess(); });
        // Sounds are heard through one player, so a test sees whether a press clicked.
        Modules::audioButton = &click;
        Modules::audioBackgrond = &click;
        Modules::indexLanguage = 0;
        Modules::audioTapPlay = &click;
        Modules::audioSource = {engine.CreateObject("Sound")->AddComponent<zs::SoundPlayer>()};
        test::Frames(engine, 6);
    }
    // The services and singletons outlive each test and point into this fixture, so they are
    // cleared before its members are destroyed.
    void TearDown() override {
        Services::Get().platform.requestQuit = nullptr;
        Purchases::SetInstance(nullptr);
        SDKManager::SetInstance(nullptr);
        PluginManager::SetInstance(nullptr);
        StackManager::Get().Clear();
        Modules::ResetToDefaults();
    }
    // A null object counts as hidden, and so does an active one under an inactive parent.
    static bool Shown(zs::GameObject* o) { return o && o->activeInHierarchy(); }
    // Counts plays since the player was created, so tests compare two readings.
    int Clicks() const { return static_cast<int>(Modules::audioSource[0]->playCount()); }
};
