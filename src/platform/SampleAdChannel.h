// A channel layer inside the game, for the desktop (`--ads sample`): it answers the game's
// messages the way a phone's channel layer would, with sample pages instead of ads.
//  - rewarded video (5) and hidden video (32): a full-screen page titled as a sample, a bar
//    on real time, "Skip" at once (-> "0"); at the end the reward and a close (-> "1");
//  - interstitial (3): a skippable sample page closing with "106", never during a run and
//    at most once per AdToAdDelay;
//  - banner and natives: labelled placeholders;
//  - each sends its ad statuses (type 14); login (1) signs the local player in (2); pay (2)
//    goes to the test store; exit (8) opens the game's alert; other types are logged.
// Every reply is a message text through the channel receiver, like a real layer's.
#pragma once
#include <functional>
#include <string>

#include "platform/PlatformBridge.h"

class TestStore;

struct SampleAdSettings {
    enum class Ready { Always, Never, EveryOther };
    double videoSeconds = 5.0;
    Ready ready = Ready::Always;
    bool hiddenVideos = false;
    double adToAdDelay = 30.0;
};
bool ParseSampleReady(const std::string& text, SampleAdSettings::Ready& out);

struct SampleAdRequest {
    enum class Kind { RewardedVideo, HiddenVideo, Interstitial };
    Kind kind = Kind::RewardedVideo;
    std::string title;   // "Sample video — not a real ad"
    double seconds = 5.0; // length of the bar, real time
    // The page's end: watched (the bar was full and the page closed) or skipped.
    std::function<void(bool watched)> done;
};

class SampleAdChannel : public PlatformBridge {
public:
    explicit SampleAdChannel(SampleAdSettings settings) : settings_(settings) {}

    void ReciveMessageFromGame(int type, const std::string& msg) override;
    bool CallBool(const std::string& method) override;
    int CallInt(const std::string& method) override;
    bool FetchesAds() const override { return false; }
    void Tick(double realSeconds) { clock_ += realSeconds; }

    // Given by the game:
    std::function<void(const std::string& incoming)> reply;  // the channel receiver
    std::function<void(SampleAdRequest)> pageView;           // the sample page
    std::function<void(int adType, bool shown)> placeholderView;
    std::function<void()> exitPrompt;                        // the alert, asking to quit
    std::function<bool()> inRun;                             // a run is going on
    TestStore* store = nullptr;

    bool PageOpen() const { return pageOpen_; }
    const SampleAdSettings& settings() const { return settings_; }

private:
    void Status(int adType, int adStatus);
    void Code(const char* code);
    bool Ready();
    void OpenPage(SampleAdRequest::Kind kind);

    SampleAdSettings settings_;
    bool pageOpen_ = false;
    unsigned readyAsks_ = 0;
    double clock_ = 0.0;
    double lastInters_ = -1e9;
};
