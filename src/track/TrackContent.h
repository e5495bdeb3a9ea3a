// The authored track as text (data/track/): generator tuning, colour palettes, block
// templates and track scenes. Loading (TrackContent.cpp) validates everything the generator
// relies on and names the file, line and entry of the first fault; nothing is built from
// bad content. Building (TrackBuild.cpp) turns the blocks into template objects (looks,
// colliders, obstacle and pick-up data) that the pool copies.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "track/SceneryContent.h"

namespace zs {
class DataErrors;
class Engine;
class GameObject;
} // namespace zs
class CreatePoolTerrains;
class TerrainController;

struct TrackPiece {
    std::string kind;                       // low, high, full, train, tunnel, bridge, water, slow, ramp,
                                            // deck, coins, item, box
    std::map<std::string, std::string> attr; // key=value words of the line
    std::string itemKind;                    // for `item`
    int itemType = 0;                        // its TypeItems
    int line = 0;
    bool alternative = false;                // an `or` line: objectOther of the previous slot
    int otherOf = -1;                        // for alternatives: index of the slot it stands in for

    float Num(const std::string& key, float def) const;
    int Lane() const { return static_cast<int>(Num("lane", 0)); }
};

struct TrackBlock {
    std::string code;
    float length = 40.0f;
    std::vector<std::string> alternatives;
    int percentRan = 0;
    bool supportMenu = true;
    std::string floor = "plain"; // plain, segments, none
    bool sides = true;           // side decoration
    std::vector<TrackPiece> pieces;
    int line = 0;
};

struct TrackScene {
    int index = 0;
    bool bonus = false;
    std::string palette;
    std::vector<std::string> codes;
    int line = 0;
};

struct TrackTuning {
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
};

struct TrackContent {
    TrackTuning tuning;
    std::map<std::string, std::map<std::string, zs::Color>> palettes;
    std::vector<TrackBlock> blocks;
    std::vector<TrackScene> scenes;
    SceneryContent scenery;

    const TrackBlock* FindBlock(const std::string& code) const;
    std::vector<int> NormalScenes() const;
    std::vector<int> BonusScenes() const;
};

// Colour roles every palette must give.
const std::vector<std::string>& TrackPaletteRoles();

// Reads and validates tuning.txt, palettes.txt, blocks.txt, scenes.txt and scenery.txt from `dir`.
// False with the fault ("<file>:<line>: <entry>: <what is wrong>") added to `errors`.
bool LoadTrackContent(const std::string& dir, TrackContent& out, zs::DataErrors& errors);
bool LoadTrackContent(const std::string& dir, TrackContent& out, std::string& error);

// Where the coins of a `coins` piece lie, in order: y above the ground (before the piece's
// lift `h`), z from the piece's own z along the track. An arc's ends and top (y).
constexpr float kArcEnds = 4.5f;
constexpr float kArcTop = 6.0f;
std::vector<zs::Vec3> CoinLayout(const TrackPiece& p);

// Builds one hidden template object per block under `parent`.
std::vector<zs::GameObject*> BuildTrackTemplates(zs::Engine& engine, const TrackContent& content,
                                                 zs::GameObject* parent);
// Gives the pool its templates and scenes, and paints every new instance with its scene's
// palette.
void ConfigurePool(CreatePoolTerrains& pool, const TrackContent& content, std::vector<zs::GameObject*> templates);
// Copies the tuning and the scene kinds into the generator.
void ConfigureController(TerrainController& controller, const TrackContent& content);
