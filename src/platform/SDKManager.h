// The ad facade as the screens see it: banners, natives, interstitials, rewarded videos,
// analytics events, store payment and the channel account. Every call returns at once;
// results arrive later on the main thread through the actions given.
//
// Instance() stays null until the game installs the facade at start-up (tests install
// their own); screens skip their ad calls while it is null. The operations are virtual so
// test fakes can stand in for them.
//
// Rewarded videos (ShowReward):
//  - one video at a time: a request while one shows is refused (log line, no action);
//  - no video ready: the toast "暂时没有广告！" and no action, so the caller's button stays
//    usable; a channel that fetches its ads over the network first needs a connection
//    ("请连接网络！"); the no-ad and sample channels do not;
//  - while it plays the game's time scale is 0 (left alone on the no-ad channel) and the
//    scale it found comes back with the result, so a paused run stays paused;
//  - the request is consumed by its first result: "1" runs the success action, adds one to
//    the saved "GetVideoCount" (not for ShowReward2) and raises RefeshVideoCount; "0" runs
//    the fail action; a repeated or late result does nothing; a result that never comes is
//    taken as "0" after videoTimeoutSeconds of real time.
#pragma once
#include <functional>
#include <string>

#include "platform/ChannelCodec.h"

class ChannelSdkInterface;

using channel::AdStatusActions;

class SDKManager {
public:
    SDKManager() = default;
    explicit SDKManager(ChannelSdkInterface* channel) : channel_(channel) {}
    virtual ~SDKManager() = default;

    // The installed facade, or null while there is none.
    static SDKManager* Instance();
    // Installs (or, with null, removes) the facade. The caller keeps ownership.
    static void SetInstance(SDKManager* sdk);

    // The channel under the facade (null: every operation does nothing).
    void SetChannel(ChannelSdkInterface* channel) { channel_ = channel; }
    ChannelSdkInterface* channel() const { return channel_; }

    // --- banners and natives (nothing once the no-ads product is owned)
    virtual void ShowBanner(const std::string& msg, std::function<void()> onClicked = {},
                            std::function<void()> onClosed = {});
    virtual void HidenBanner();
    virtual void ShowNativeLucency(float x, float y);
    virtual void HidenNativeLucency();
    virtual void ShowBigNative(AdStatusActions status = {});
    virtual void HidenBigNative();
    // An interstitial when the channel has one ready; `closeSuccess` runs on the code "106".
    virtual void ShowInters(std::function<void()> closeSuccess = {}, AdStatusActions status = {});

    // --- rewarded videos
    virtual void ShowReward(std::function<void()> success, std::function<void()> fail,
                            AdStatusActions status = {});
    // As ShowReward, without counting the video.
    virtual void ShowReward2(std::function<void()> success, std::function<void()> fail,
                             AdStatusActions status = {});
    // A video for a named placement ("Revive", "DoubleReward", "Get250Coins" ...). With a
    // success action that action is the grant; without one the placement's own row grants
    // (PluginManager's table). Never both.
    virtual void ShowReward(const std::string& placement, std::function<void()> onSuccess,
                            std::function<void()> onClosed = {});
    // A hidden video when the channel has one; the time scale is not touched.
    virtual void ShowHidenVideo(std::function<void()> onSuccess, std::function<void()> onFail = {});

    // What a video request came to at once.
    enum class VideoStart { Started, Busy, NoChannel, NoNetwork, NotReady };
    // The rewarded video itself, for callers that must know at once whether one started
    // (a free box gives its cooldown back when none did).
    VideoStart RequestVideo(std::function<void()> success, std::function<void()> fail, AdStatusActions status = {},
                            bool count = true);
    bool VideoShowing() const { return video_.active; }

    // --- analytics
    virtual void UmCustomeEvent(const std::string& name);
    virtual void UmCustomeEvents(const std::string& name, const std::string& detail);

    // --- store and account
    // A purchase when the channel has a logged-in user, else the channel's login.
    virtual void Pay(int price, const std::string& productId, const std::string& name, const std::string& desc);
    virtual void Login();
    virtual void LogOut();
    virtual void SwitchAccount();
    // The channel's quit dialog; on the no-ad channel the game's alert, whose "Yes" runs
    // quitGame.
    virtual void Exit();
    std::function<void()> quitGame;

    // Real time passing (the host object calls it each frame): ends a video whose result
    // never came.
    void Tick(double realSeconds);
    double videoTimeoutSeconds = 60.0;

private:
    struct Video {
        bool active = false;
        unsigned id = 0;
        bool count = true;
        bool hidden = false;
        float foundScale = 1.0f;
        bool touchedScale = false;
        double elapsed = 0.0;
        std::function<void()> success, fail;
    };
    void OnVideoCode(unsigned id, const std::string& code);
    bool AdsRemoved() const;

    ChannelSdkInterface* channel_ = nullptr;
    std::string posText_ = std::string(64, '\0'); // room a position message is written in
    // What the channel's banner, large-native and interstitial slots run (set by each Show).
    AdStatusActions bannerActions_, nativeActions_, intersActions_;
    std::function<void()> intersClosed_;
    unsigned bannerSerial_ = 0, nativeSerial_ = 0, intersSerial_ = 0; // bumped by each Show
    Video video_;
    unsigned nextVideoId_ = 0;
};
