#include "platform/PluginManager.h"

namespace {
PluginManager* g_plugin = nullptr;
GooglePlayGamesHandler* g_games = nullptr;
} // namespace

PluginManager* PluginManager::Instance() { return g_plugin; }
void PluginManager::SetInstance(PluginManager* plugin) { g_plugin = plugin; }

void MarkReachedPage(const std::string& mark) {
    if (auto* p = PluginManager::Instance()) p->SetReachedPage(mark);
}

GooglePlayGamesHandler* GooglePlayGamesHandler::Instance() { return g_games; }
void GooglePlayGamesHandler::SetInstance(GooglePlayGamesHandler* handler) { g_games = handler; }
