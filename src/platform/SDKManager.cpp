#include "platform/SDKManager.h"

namespace {
SDKManager* g_sdk = nullptr;
}

SDKManager* SDKManager::Instance() { return g_sdk; }
void SDKManager::SetInstance(SDKManager* sdk) { g_sdk = sdk; }
