// The channel receiver's decode rate (a realistic mix of incoming messages, one core) and
// the memory a long session of rewarded videos leaves behind (100,000 videos, headless).
// Each figure is printed as one "figure:" line.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/ChannelCodec.h"
#include "platform/PluginManager.h"
#include "platform/SDKInterfaceAndroid.h"
#include "platform/SDKInterfaceNoAd.h"
#include "platform/SDKManager.h"
#include "platform/SampleAdChannel.h"

namespace {
long ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double DecodeRate() {
    SDKInterfaceNoAd sdk;
    long calls = 0;
    sdk.OnRewardVideo = [&](const std::string&) { ++calls; };
    sdk.OnIntersClose = [&](const std::string&) { ++calls; };
    sdk.OnVideoResult = [&](const AdParams&) { ++calls; };
    sdk.OnPayResult = [&](int, const std::string&, const std::string&) { ++calls; };
    ChannelSdkCallback receiver(&sdk);
    const std::vector<std::string> mix = {
        channel::IncomingText(channel::IN_VIDEO_CODE, "1"),
        channel::AdStatusText(channel::AD_TYPE_VIDEO, channel::AD_SHOW_S, "sample"),
        channel::AdStatusText(channel::AD_TYPE_VIDEO, channel::AD_CLOSE, "sample"),
        channel::PayResultText(channel::PAY_SUCCESS, "zsr.keys.25", "order-0000012345"),
        R"({"type":"7","msg":"106"})",
        "not json at all", // refused ones cost too
    };
    const long n = 600000;
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) receiver.recieveMessageFromAndroid(mix[static_cast<size_t>(i) % mix.size()]);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (calls == 0) std::puts("no slot was called");
    return n / s;
}
} // namespace

int main() {
    zs::SetLogLevel(zs::LogLevel::Silent);
    std::printf("figure: channel decode rate %.0f messages/s (goal >= 200000)\n", DecodeRate());

    zs::SimClock clock;
    zs::Engine engine(&clock);
    PluginManager plugin;
    PluginManager::SetInstance(&plugin);
    ProvidePluginServices(Services::Get()); // the facade reaches the placements as in the game
    // Sample channel: every video opens its page, which answers at once (watched).
    SampleAdChannel sample{SampleAdSettings{}};
    SDKInterfaceAndroid channel(&sample);
    ChannelSdkCallback receiver(&channel);
    sample.reply = [&](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
    sample.pageView = [](SampleAdRequest r) { r.done(true); };
    SDKManager sdk(&channel);
    SDKManager::SetInstance(&sdk);
    long granted = 0;
    auto videos = [&](long n) {
        for (long i = 0; i < n; ++i) sdk.ShowReward("Coins", [&] { ++granted; });
    };
    videos(1000); // warm up: first allocations of every path
    const long before = ResidentKiB();
    videos(100000);
    const long after = ResidentKiB();
    videos(100000);
    const long again = ResidentKiB();
    std::printf("figure: resident memory after 100000 headless videos %ld KiB (before %ld KiB, growth %ld KiB; "
                "100000 more: %+ld KiB)\n",
                after, before, after - before, again - after);
    if (granted != 201000) std::printf("figure: WRONG: %ld videos granted\n", granted);
    SDKManager::SetInstance(nullptr);
    PluginManager::SetInstance(nullptr);
    return 0;
}
