// What the track asks of other parts of the game, as replaceable functions held by the
// generator (TerrainController::hooks): the missions' progress report, the bonus-road
// banner, the hero's ground height, an avatar download, a localized text. Each unset one
// does nothing, so the track runs alone (menus, tests, benches).
#pragma once
#include <functional>
#include <string>

#include "core/Enums.h"

struct TrackHooks {
    // Modules.AddingMissionsData(kind, value) once missions exist.
    std::function<void(Missions kind, int value)> addingMissionsData;
    // Modules.ShowMessageBonusRoad(type): the bonus-road banner.
    std::function<void(int type)> showMessageBonusRoad;
    // The hero's current ground height (its downward probe); 0 without a hero.
    std::function<float()> heroGroundHeight;
    // Starts downloading an avatar picture; calls back with the picture name when done.
    std::function<void(const std::string& url, std::function<void(const std::string& picture)> done)> loadImage;
    // A localized text by key (the language tables); the key itself without them.
    std::function<std::string(const std::string& key)> localizedText;
};
