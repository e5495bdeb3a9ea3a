// One store channel's SDK as the game sees it: outgoing operations, the synchronous flag
// queries and the result slots. A slot holds the most recent caller's action of its kind
// (a new call overwrites it); an empty slot is skipped. Results arrive on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ChannelCodes.h"

// The ad status record built from a type-14 message.
struct AdParams {
    std::string platform = "android";
    std::string adCode;
    int32_t adSource = 0;
    int32_t adType = 0;
    int32_t adStatus = 0;
    std::string msg; // the message's "error" field
};

class ChannelSdkInterface {
public:
    virtual ~ChannelSdkInterface() = default;

    // --- result slots, in protocol order
    std::function<void(const std::string& code)> OnIntersClose;
    std::function<void(const std::string& code)> OnRewardVideo;
    std::function<void(int propNumber, const std::string& propType, const std::string& msg)> OnRedeemResult;
    std::function<void()> OnInitSDKSuccessful;
    std::function<void()> OnInitSDKFail;
    std::function<void()> OnLoginSuccess;
    std::function<void()> OnLoginFail;
    std::function<void()> OnLoginOut;
    std::function<void()> OnSwitchAccount;
    std::function<void(int code, const std::string& productId, const std::string& orderId)> OnPayResult;
    std::function<void(const std::string& msg)> OnResourceResult;
    std::function<void(const std::string& msg)> OnGameArchiveResult;
    std::function<void(bool reqSuccess, bool isContain)> OnBlockedWordsResult;
    std::function<void(const AdParams&)> OnVideoResult;
    std::function<void(const AdParams&)> OnSplashResult;
    std::function<void(const AdParams&)> OnBannerResult;
    std::function<void(const AdParams&)> OnIntersResult;
    std::function<void(const AdParams&)> OnNativeResult;
    std::function<void(const AdParams&)> OnFloatIconResult;
    static constexpr int kSlotCount = 19;

    // Set by a login-success message (always, whether or not a handler ran).
    bool isLogin = false;

    // --- what the channel is
    virtual bool IsNoAd() const { return false; }
    // True when its ads come over the network (then a video needs a connection first).
    virtual bool FetchesAds() const { return true; }

    // --- outgoing: one message of the protocol (type and payload from ChannelCodec)
    virtual void Send(int type, const std::string& msg) = 0;
    // --- synchronous queries; a failing one answers false / 0
    virtual bool QueryFlag(const char* name) = 0;
    virtual int QueryInt(const char* name) = 0;

    bool GetVideoFlag() { return QueryFlag(channel::FLAG_VIDEO); }
    bool GetIntersFlag() { return QueryFlag(channel::FLAG_INTERS); }
    bool GetBigNativeFlag() { return QueryFlag(channel::FLAG_BIG_NATIVE); }
    bool GetNativeIntersFlag() { return QueryFlag(channel::FLAG_NATIVE_INTERS); }
    bool GetHiddenVideoFlag() { return QueryFlag(channel::FLAG_HIDDEN_VIDEO); }
    bool IsSupportExit() { return QueryFlag(channel::FLAG_SUPPORT_EXIT); }
    bool GetCustomSwitch() { return QueryFlag(channel::FLAG_CUSTOM_SWITCH); }
    int RequestChannelValue() { return QueryInt(channel::QUERY_CHANNEL_VALUE); }
};
