// A channel layer that records what the game sends, answers its flag queries from a table
// and can be made to throw; and a fixture with the facade installed over it.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadData.h"
#include "platform/ChannelCodec.h"
#include "platform/PluginManager.h"
#include "platform/SDKInterfaceAndroid.h"
#include "platform/SDKInterfaceNoAd.h"
#include "platform/SDKManager.h"
#include "platform/ToastMgr.h"
#include "util/EventManager.h"

// Lets a test work the channel layer from both ends. Calls on sdk or android end up in the
// bridge's sent list, and texts given to Receive pass through receiver to the slots of the channel
// it points to. The bridge, channels and managers are members, so a test starts with fresh ones,
// while modules, game data, events and the two installed instances are shared by the whole process
// and have to be reset around each test.
struct RecordingBridge : PlatformBridge {
    std::vector<std::pair<int, std::string>> sent;
    std::map<std::string, bool> flags{{channel::FLAG_VIDEO, true}};
    bool fetches = false;
    bool throws = false;
    void ReciveMessageFromGame(int type, const std::string& msg) override {
        if (throws) throw std::runtime_error("bridge down");
        sent.emplace_back(type, msg);
    }
    bool CallBool(const std::string& method) override {
        if (throws) throw std::runtime_error("bridge down");
        // A lookup with find adds no entry, and a flag missing from the table answers false; by
        // default only the video is ready.
        auto it = flags.find(method);
        return it != flags.end() && it->second;
    }
    int CallInt(const std::string&) override {
        if (throws) throw std::runtime_error("bridge down");
        return 7;
    }
    bool FetchesAds() const override { return fetches; }
    int Count(int type) const {
        int n = 0;
        for (auto& s : sent) n += s.first == type;
        return n;
    }
};

struct ToastLog : PluginManager {
    std::vector<std::string> toasts;
    bool online = false;
    void ShowToast(const std::string& text) override { toasts.push_back(ToastWording(text, localize)); }
    bool IsOnline() const override { return online; }
};

class PlatformTest : public ::testing::Test {
protected:
    // Order matters: later members take the address of earlier ones, from clock to engine and from
    // bridge to android to receiver and sdk, and destruction runs the other way.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    RecordingBridge bridge;
    SDKInterfaceAndroid android{&bridge};
    SDKInterfaceNoAd noAd;
    ChannelSdkCallback receiver{&android};
    SDKManager sdk{&android};
    ToastLog plugin;

    void SetUp() override {
        Modules::ResetToDefaults();
        GameDataHandler::Instance().Reset();
        KestrelTools::EventManager::Instance().Clear();
        SDKManager::SetInstance(&sdk);
        PluginManager::SetInstance(&plugin);
        PluginManager::RewardPlacement = RewardType_QuillMark::Revive;
    }
    void TearDown() override {
        // sdk and plugin die with the fixture, so the global pointers to them must be cleared
        // before that.
        SDKManager::SetInstance(nullptr);
        PluginManager::SetInstance(nullptr);
        KestrelTools::EventManager::Instance().Clear();
        Modules::ResetToDefaults();
    }
    void UseNoAd() {
        // Requests leave through sdk and answers come back through receiver, so both must point to
        // the same channel.
        sdk.SetChannel(&noAd);
        receiver.SetChannel(&noAd);
    }
    bool Receive(const std::string& text) { return receiver.recieveMessageFromAndroid(text); }
    void Code(const char* code) { Receive(channel::IncomingText(channel::IN_VIDEO_CODE, code)); }
    static int VideoCount() { return std::atoi(SaveLoadData::LoadData("GetVideoCount", true).c_str()); }
};
