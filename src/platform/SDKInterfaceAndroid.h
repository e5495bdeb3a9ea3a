// The channel over the app's platform layer: every operation is one message of the
// protocol, every flag a synchronous query; results come back through ChannelSdkCallback.
// Nothing the bridge throws leaves here: a failed send is logged, a failed query answers
// false / 0.
#pragma once
#include "platform/ChannelSdkInterface.h"
#include "platform/PlatformBridge.h"

class SDKInterfaceAndroid : public ChannelSdkInterface {
public:
    explicit SDKInterfaceAndroid(PlatformBridge* bridge) : bridge_(bridge) {}
    bool FetchesAds() const override { return bridge_ && bridge_->FetchesAds(); }
    void Send(int type, const std::string& msg) override;
    bool QueryFlag(const char* name) override;
    int QueryInt(const char* name) override;
    PlatformBridge* bridge() const { return bridge_; }

private:
    PlatformBridge* bridge_;
};
