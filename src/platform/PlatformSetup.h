// Everything of the platform layer for one process, made and installed at start-up in one
// place: the store catalogue, the channel (no-ad, or the sample channel over the bridge
// interface), the receiver of its messages, the facade, the placement hooks, the toasts,
// the test store and purchases. A host object ticks them on real time.
#pragma once
#include <memory>
#include <string>

#include "platform/ChannelCodec.h"
#include "platform/PluginManager.h"
#include "platform/Purchases.h"
#include "platform/SDKInterfaceAndroid.h"
#include "platform/SDKInterfaceNoAd.h"
#include "platform/SDKManager.h"
#include "platform/SampleAdChannel.h"
#include "platform/StoreCatalogue.h"
#include "platform/TestStore.h"
#include "platform/ToastMgr.h"

namespace zs {
class Engine;
}

struct PlatformOptions {
    bool sampleAds = false;       // --ads sample
    SampleAdSettings sample;
    bool store = true;            // --store test (false: --store none)
    std::string catalogueFile;    // data/store/catalogue.txt
};

class PlatformSetup {
public:
    PlatformSetup() = default;
    ~PlatformSetup();
    PlatformSetup(const PlatformSetup&) = delete;
    PlatformSetup& operator=(const PlatformSetup&) = delete;

    // Loads the catalogue (a fault: `file:line: entry: reason`, false), makes the parts and
    // sets every Instance. With an engine, a host object "SDKManager" ticks them.
    bool Install(const PlatformOptions& options, zs::Engine* engine, std::string& error);
    void Tick(double realSeconds);

    StoreCatalogue catalogue;
    std::unique_ptr<SampleAdChannel> sample;    // only with --ads sample
    std::unique_ptr<ChannelSdkInterface> channel;
    ChannelSdkCallback receiver;
    SDKManager sdk;
    PluginManager plugin;
    ToastMgr toasts;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Purchases> purchases;
    SDKInterfaceNoAd* noAd() const { return dynamic_cast<SDKInterfaceNoAd*>(channel.get()); }

private:
    bool installed_ = false;
};
