// The authored scenery of the track (data/track/scenery.txt): the bend bounds and rates,
// the balloon fog, fence lights and turning props, the sky, the sky-coin pools, the bonus
// road's segments and cover, and the distant city of every normal scene. Read after the
// scenes, so it can check that each normal scene has its city, a balloon and a launcher.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/state/Enums.h"
#include "engine/Math.h"
#include "track/Scenery.h"

struct SceneryContent {
    BendChannel xBend, yBend, xBias, yBias; // bounds and rate ranges
    float fogMaxHeight = 50.0f;
    zs::Vec2 fogMin{0.0f, 30.0f};
    zs::Vec2 fenceTime{5.0f, 10.0f};
    bool fenceYellow = true;
    int fenceEvery = 2;        // a traffic light on one block in this many with sides
    int propEvery = 2;         // a turning prop on one block in this many with sides
    float propTurnSpeed = 100.0f;
    float skySpeed = 1.0f;
    int skyCoins = 16;
    std::vector<TypeItems> skyItems;
    zs::Vec2 segmentPause{0.1f, 0.5f};
    zs::Vec2 segmentDip{0.2f, 16.0f};     // seconds, speed
    zs::Vec2 segmentRebound{0.4f, 8.0f};
    zs::Vec2 segmentFall{2.0f, 70.0f};
    int segmentChance = 100;
    float coverTime = 0.6f;
    std::map<int, zs::Color> city; // normal scene → skyline colour
};

namespace zs {
class DataErrors;
}
// What scenery.txt is checked against: a normal scene of the track and whether its blocks
// carry a balloon and a bonus-road launcher.
struct SceneryScene {
    int index = 0;
    bool balloon = false, launcher = false;
};
// Reads scenery.txt into `out`; `normalScenes` come from the scenes already loaded.
bool LoadScenery(const std::string& path, const std::vector<SceneryScene>& normalScenes, SceneryContent& out,
                 zs::DataErrors& errors);
