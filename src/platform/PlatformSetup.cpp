/*
 * Builds the platform layer from its options and wires its parts together: catalogue, store,
 * channel, SDK front, prompts, toasts and purchases. Requests go from the SDK front to the
 * channel, and replies from the store or sample channel return through the receiver to that same
 * channel's slots. Anything that needs a screen goes through the callbacks in Services, which are
 * looked up at call time and may be unset. Install must succeed before the shared instances point
 * here; after that, Tick has to run regularly with real time.
 */
#include "platform/PlatformSetup.h"

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "localization/TextReader.h"

namespace {
// Ticks the platform parts on real time: a video freezes game time, and its time-out, the
// sample page's bar and the toasts must go on.
class PlatformHost : public zs::Component {
public:
    PlatformSetup* setup = nullptr;
    void Update(float) override {
        zs::Engine& e = zs::Engine::Get();
        if (!setup) return;
        setup->Tick(e.time.unscaledDeltaTime);
    }
};
} // namespace

PlatformSetup::~PlatformSetup() {
    // Each instance is cleared just when it still points to this object's part, so destroying an
    // old setup does not disconnect one installed after it.
    if (!installed_) return;
    if (SDKManager::Instance() == &sdk) SDKManager::SetInstance(nullptr);
    if (PluginManager::Instance() == &plugin) PluginManager::SetInstance(nullptr);
    if (ToastMgr::Instance() == &toasts) ToastMgr::SetInstance(nullptr);
    if (Purchases::Instance() == purchases.get()) Purchases::SetInstance(nullptr);
}

bool PlatformSetup::Install(const PlatformOptions& options, zs::Engine* engine, std::string& error) {
    // Loading comes first, so a bad catalogue returns before any part is created or any shared
    // instance is replaced.
    if (!catalogue.Load(options.catalogueFile, error)) return false;
    store = std::make_unique<TestStore>(catalogue);
    store->enabled = options.store;
    // The callbacks capture `this` or raw pointers to its parts, so the setup must stay at the
    // same address while they can be called.
    store->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
    if (options.sampleAds) {
        sample = std::make_unique<SampleAdChannel>(options.sample);
        sample->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
        sample->store = store.get();
        sample->inRun = [] { return Modules::statusGame == StatusGame::play; };
        sample->exitPrompt = [this] { plugin.ShowExitPrompt(sdk.quitGame); };
        channel = std::make_unique<SDKInterfaceAndroid>(sample.get());
    } else {
        auto noAdChannel = std::make_unique<SDKInterfaceNoAd>();
        // Without sample ads there is no bridge, so payment requests are handed straight to the
        // store. The handler is set before the pointer is moved into `channel`.
        noAdChannel->payHandler = [this](const std::string& json) { store->HandlePay(json); };
        channel = std::move(noAdChannel);
    }
    // What opens above this layer goes through the one Services object.
    store->confirmView = [](StoreConfirmRequest r) {
        auto& s = Services::Get().platform;
        // With no confirm screen the request is answered false at once, so the store is not left
        // waiting for a reply.
        if (!s.openStoreConfirm) return r.answer(false);
        s.openStoreConfirm(r.title, r.note, r.productName, r.priceLabel, std::move(r.answer));
    };
    if (sample) {
        sample->pageView = [](SampleAdRequest r) {
            auto& s = Services::Get().platform;
            // As for the store, a missing page reports false instead of leaving the ad request
            // open.
            if (!s.openSampleAd) return r.done(false);
            s.openSampleAd(static_cast<int>(r.kind), r.title, r.seconds, std::move(r.done));
        };
        sample->placeholderView = [](int adType, bool shown) {
            if (auto& f = Services::Get().platform.showAdPlaceholder) f(adType, shown);
        };
    }
    // Toasts and questions are written in English and shown in the game's language (the
    // resource texts are keyed by that wording, their columns in the table's order).
    plugin.localize = [](const std::string& text, std::string& out) {
        out.append(Localization::TextReader::LocalizedRef(text, Modules::indexLanguage));
    };
    plugin.alertView = [this](AlertRequest r) {
        auto& s = Services::Get().platform;
        // Each text is translated into a fresh string because localize appends to its output; the
        // result then replaces the original.
        for (std::string* t : {&r.title, &r.text, &r.yes, &r.no}) {
            std::string shown;
            plugin.localize(*t, shown);
            *t = std::move(shown);
        }
        // With no alert screen the question counts as answered no.
        if (!s.openAlert) {
            if (r.onNo) r.onNo();
            return;
        }
        auto yes = std::move(r.onYes), no = std::move(r.onNo);
        // Merges two optional handlers into one yes/no callback; an answer whose handler is empty
        // does nothing.
        s.openAlert(r.title, r.text, r.yes, r.no, [yes, no](bool y) {
            if (y && yes) yes();
            if (!y && no) no();
        });
    };
    toasts.present = [](const std::string* text) {
        if (auto& f = Services::Get().platform.showToast) f(text);
    };
    sdk.quitGame = [] {
        if (auto& f = Services::Get().platform.requestQuit) f();
    };
    // The receiver and the SDK front must share one channel, or replies would reach slots the game
    // did not set. Both are connected before the login below can produce a reply.
    receiver.SetChannel(channel.get());
    sdk.SetChannel(channel.get());
    plugin.SetCatalogue(&catalogue);
    purchases = std::make_unique<Purchases>(catalogue, sdk);
    purchases->storeAvailable = options.store;
    purchases->grant = [](int index) {
        if (auto& f = Services::Get().platform.restorePurchases) f(index);
    };

    SDKManager::SetInstance(&sdk);
    PluginManager::SetInstance(&plugin);
    ToastMgr::SetInstance(&toasts);
    Purchases::SetInstance(purchases.get());
    installed_ = true;
    // The sample channel's local player signs in at once, as a phone's would at start.
    if (sample) sdk.Login();

    // The engine is optional. Without one no host object is created, and the caller has to call
    // Tick itself.
    if (engine) {
        zs::GameObject* host = engine->CreateObject("SDKManager");
        host->AddComponent<PlatformHost>()->setup = this;
    }
    return true;
}

// Expects unscaled seconds since the last call. The sample channel is absent when sample ads are
// off, hence the test.
void PlatformSetup::Tick(double realSeconds) {
    sdk.Tick(realSeconds);
    plugin.Tick(realSeconds);
    toasts.Tick(realSeconds);
    if (sample) sample->Tick(realSeconds);
}
