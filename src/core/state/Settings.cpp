/*
 * Holds the one shared settings object and derives from it the service addresses and the save and
 * content folders.
 */
#include "core/state/Settings.h"

#include <cstdlib>

#include "util/ContentDir.h"

GameSettings& GameSettings::Get() {
    static GameSettings s;
    return s;
}

void GameSettings::UseServer(std::string base) {
    // The lines below simply append, so "host" must become "host/" first to give "host/time"; an
    // empty base stays empty.
    if (!base.empty() && base.back() != '/') base += '/';
    leaderboardBase = base;
    challengeBase = base;
    assetsBase = base + "assets/";
    shortShareLink = base + "s/zsr";
    timeServiceUrl = base + "time";
    remoteConfigUrl = base + "config";
    worldTimeUrl = base + "timezone/";
    termsUrl = base + "terms";
    privacyUrl = base + "privacy";
    storeWebPage = base + "store/";
}

std::string GameSettings::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and the HOME path is used instead.
    if (xdg && *xdg == '/') return std::string(xdg) + "/zanthor-squad-run";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zanthor-squad-run";
}

std::string GameSettings::ResolvedContentDir() const {
    if (!contentDir.empty()) return contentDir;
    // Searched once, on the first call that finds contentDir empty; even an empty result is kept.
    static const std::string found = zs::FindContent(zs::ExecutableDir());
    return found;
}
