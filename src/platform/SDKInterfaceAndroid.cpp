/*
 * Forwards the game's messages and queries to the platform bridge and stops exceptions there, so
 * callers need no try block of their own.
 */
#include "platform/SDKInterfaceAndroid.h"

#include <exception>

#include "engine/Log.h"

void SDKInterfaceAndroid::Send(int type, const std::string& msg) {
    if (!bridge_) return;
    // Two handlers because only a std::exception carries text to log; the catch-all takes whatever
    // else is thrown.
    try {
        bridge_->ReciveMessageFromGame(type, msg);
    } catch (const std::exception& e) {
        ZS_LOG_ERROR("channel: message %d failed: %s", type, e.what());
    } catch (...) {
        ZS_LOG_ERROR("channel: message %d failed", type);
    }
}

bool SDKInterfaceAndroid::QueryFlag(const char* name) {
    if (!bridge_) return false;
    try {
        return bridge_->CallBool(name);
    } catch (const std::exception& e) {
        ZS_LOG_ERROR("channel: %s failed: %s", name, e.what());
    } catch (...) {
        ZS_LOG_ERROR("channel: %s failed", name);
    }
    // Both handlers fall through to here, so a failed query looks the same to the caller as a null
    // bridge.
    return false;
}

int SDKInterfaceAndroid::QueryInt(const char* name) {
    if (!bridge_) return 0;
    try {
        return bridge_->CallInt(name);
    } catch (const std::exception& e) {
        ZS_LOG_ERROR("channel: %s failed: %s", name, e.what());
    } catch (...) {
        ZS_LOG_ERROR("channel: %s failed", name);
    }
    return 0;
}
