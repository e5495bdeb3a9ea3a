// Where the online parts join the game: the web client chosen from the command line, the
// avatar cache, the configuration holder (authored records, then a refresh that is never
// waited for), the network time and the country lookup, then their links to the pages.
#pragma once
#include <string>

#include "app/CommandLine.h"

namespace zs {
class Engine;
namespace online {
class AvatarCache;
class ServerDataHandler;
class NetworkTimeUtility;
} // namespace online
} // namespace zs
class GetCountryPlayer;
class PluginManager;

struct OnlineParts {
    bool networked = false; // a real web client (else every request fails at once)
    bool timeAnswered = false; // the world-time service answered at start
    zs::online::AvatarCache* avatars = nullptr;
    zs::online::AvatarCache* exitPicture = nullptr; // whole pictures: the exit page's
    zs::online::ServerDataHandler* serverData = nullptr;
    zs::online::NetworkTimeUtility* time = nullptr;
    GetCountryPlayer* country = nullptr;
};

// Window play talks to the settings' server; bot runs, replays and headless runs only with
// "--server URL" (same seed, same run: nothing online steers the simulation); "--offline"
// never. False with "file:line: field: reason" when the authored configuration is broken.
bool StartOnline(zs::Engine& engine, const AppOptions& options, OnlineParts& out, std::string& error);
// After the main scene is built: the pages' avatars, the run panel, the pop-up coins, the
// exit page's picture.
void ConnectOnline(const OnlineParts& parts);
// Once the platform is up, before start-up asks about updates: the prompts' configuration.
void ConnectPrompts(PluginManager& plugin);
