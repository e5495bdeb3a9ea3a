// The channel of a build without ads: videos and hidden videos are always ready and grant
// at once, interstitials and natives never are, and show / hide / analytics do nothing.
// A pay request goes to the store it is given (the desktop's test store), whose reply comes
// back through the same receiver as a channel layer's would. The player counts as logged in.
#pragma once
#include <functional>

#include "platform/ChannelSdkInterface.h"

class SDKInterfaceNoAd : public ChannelSdkInterface {
public:
    SDKInterfaceNoAd() { isLogin = true; }
    bool IsNoAd() const override { return true; }
    bool FetchesAds() const override { return false; }
    void Send(int type, const std::string& msg) override;
    bool QueryFlag(const char* name) override;
    int QueryInt(const char*) override { return 0; }

    // Where a pay request goes (type-2 payload); null = nowhere, nothing comes back.
    std::function<void(const std::string& payJson)> payHandler;
};
