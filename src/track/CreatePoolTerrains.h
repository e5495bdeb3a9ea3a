// The pool of track blocks: one instance per code of every track scene, copied from the
// block templates once, one per physics step so a loading screen keeps animating. The
// instances live under the pool object, hidden, for the whole process; none is destroyed.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class TerrainInformation;

// Block codes of one track scene.
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
};

// Block instances of one track scene; entry j was made for code j.
struct ListUseTerrain {
    std::vector<TerrainInformation*> listTerrain;
};

class CreatePoolTerrains : public zs::Component {
public:
    // --- authored
    std::vector<zs::GameObject*> listTypeTerrain; // block templates (carry TerrainInformation)
    std::vector<ListCodeTerrain> listSceneTerrain;

    // --- built
    std::vector<ListUseTerrain> listUseTerrain;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0, indexJ = 0;
    std::vector<TerrainInformation*> listTerrainNow;

    // Called for every new instance with its track scene, before it is hidden (the content
    // paints it with the scene's colours). The pool itself knows nothing of looks.
    std::function<void(zs::GameObject* instance, int scene)> onInstanceMade;

    void CallStart();
    float GetPercent() const;
    bool Done() const { return totalObject > 0 ? runTime >= totalObject : mesStart; }
    // First template whose code matches, or null.
    zs::GameObject* FindTemplate(const std::string& code) const;

    void FixedUpdate(float dt) override;
    bool Call(std::string_view method) override;

private:
    void MakeOne();
};
