/*
 * Answers video, login and pay requests inside Send itself, so a caller must have its state ready
 * before sending.
 */
#include "platform/SDKInterfaceNoAd.h"

#include <cstring>

void SDKInterfaceNoAd::Send(int type, const std::string& msg) {
    switch (type) {
        case channel::OUT_SHOW_VIDEO:
        case channel::OUT_SHOW_HIDDEN_VIDEO: {
            // Runs from a copy, since the action may request another video and so replace this
            // slot mid-call.
            auto fn = OnRewardVideo;
            if (fn) fn(channel::VIDEO_REWARDED);
            break;
        }
        case channel::OUT_LOGIN: {
            isLogin = true;
            auto fn = OnLoginSuccess;
            if (fn) fn();
            break;
        }
        case channel::OUT_PAY:
            if (payHandler) payHandler(msg);
            break;
        default: break;
    }
}

bool SDKInterfaceNoAd::QueryFlag(const char* name) {
    return std::strcmp(name, channel::FLAG_VIDEO) == 0 || std::strcmp(name, channel::FLAG_HIDDEN_VIDEO) == 0;
}
