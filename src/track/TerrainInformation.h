// One track block: its authored data (code, length, alternatives) and the lists of objects
// that a block reset shows and restarts (displays) or hides (alternatives). Knows nothing
// of drawing; a reset may be done at once or spread over frames.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class TerrainInformation : public zs::Cloneable<TerrainInformation> {
public:
    // --- authored per template
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;                 // along z; the block's position is its centre
    std::vector<std::string> listTerrainRan;    // codes that may replace this block
    int percentRan = 0;                         // chance (0-100) a replacement is attempted
    bool supportMenu = true;                    // may be the block under the hero in the menu
    zs::GameObject* objectTwoSide = nullptr;    // side decoration
    zs::GameObject* containDisplays = nullptr;  // direct children are display objects
    zs::GameObject* containInsteads = nullptr;  // direct children are alternative objects
    zs::GameObject* coinDisplays = nullptr;     // grandchildren are display objects
    zs::GameObject* coinInsteads = nullptr;     // grandchildren are alternative objects
    std::vector<zs::GameObject*> listObjectChilds;

    // --- built by GetStart
    std::vector<zs::GameObject*> listDisplays, listInsteads;
    std::vector<zs::Vec3> listOriginPointDisplays, listOriginPointInsteads;

    // --- spread reset
    int runReset = 0;
    int typeReset = 0;      // 0 = alternatives, 1 = displays
    bool startReset = false;
    int handelPerTime = 10; // objects reset per frame

    // Builds the object lists of a new instance.
    void GetStart();
    // Resets the contents now (false) or over the next frames (true).
    void Restart(bool handleSafe);

    void Update(float dt) override;
    void Remap(const zs::ObjectMap& map) override;

private:
    void ResetDisplay(size_t i);
    void ResetInstead(size_t i);
};
