// The app's platform layer as the channel interface reaches it: the activity's message
// method and its synchronous queries. Any of them may throw; SDKInterfaceAndroid catches.
// Replies come back as JSON texts to ChannelSdkCallback::recieveMessageFromAndroid.
#pragma once
#include <string>

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;
    virtual void ReciveMessageFromGame(int type, const std::string& msg) = 0;
    virtual bool CallBool(const std::string& method) = 0;
    virtual int CallInt(const std::string& method) = 0;
    // False for a layer that makes its ads on the device (no connection needed).
    virtual bool FetchesAds() const { return true; }
};
