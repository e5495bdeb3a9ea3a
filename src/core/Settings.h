// Build and install settings that the game must not scatter as literals: server base
// addresses, the cipher's initial key, the data directory. Defaults here; the command line
// and the environment may override them at start-up.
#pragma once
#include <string>

struct GameSettings {
    // Leaderboard and mission-of-the-day service (the game's own web service in server/).
    std::string leaderboardBase = "http://127.0.0.1:8765/";
    // Daily-challenge service.
    std::string challengeBase = "http://127.0.0.1:8765/";
    // Icons and link-redirect service.
    std::string assetsBase = "http://127.0.0.1:8765/assets/";
    std::string shortShareLink = "http://127.0.0.1:8765/s/zsr";
    // World-time service.
    std::string timeServiceUrl = "http://127.0.0.1:8765/time";
    // Remote configuration records.
    std::string remoteConfigUrl = "http://127.0.0.1:8765/config";
    // The cipher key of the guarded saves until the start-up load replaces it with the
    // first 5 characters of this install's identifier.
    std::string initialCipherKey = "zanthor";
    // Where saves live ("" = $XDG_DATA_HOME/zanthor-squad-run, else ~/.local/share/zanthor-squad-run).
    std::string dataDir;
    // Authored content.
    std::string contentDir;

    static GameSettings& Get();
};
