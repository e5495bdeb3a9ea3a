// The track generator: lays blocks of the current track scene end to end ahead of the hero,
// streams them toward it, recycles the ones left behind, raises the score by distance,
// ramps the game speed, switches between normal and bonus scenes and remembers where the
// track stood for the next run. Never creates or destroys a block during play.
//
// For the hero: the world streams along -z at SpeedNow() units per second while
// Modules::statusGame is play (or bonusEffect); listShowTerrain holds the blocks on the
// track, oldest (nearest behind) first; BlockAt(z) finds the one under a depth.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "core/state/Services.h"

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public zs::Component {
public:
    inline static TerrainController* Instance = nullptr;

    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;  // blocks laid at a scene start; replacement window; tutorial loop
    int maxShowTerrainBack = 4;   // blocks laid when a bonus scene starts
    int originMaxShowFront = 4, originMaxShowBack = 4;
    int runFront = 1;             // 1: append ahead, codes advance; -1: append behind, codes go back
    std::vector<TerrainInformation*> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0.0f;
    std::string listCodeTerrain;  // codes still to replay, joined by ";"
    float numEditSpeed = 0.75f;   // distance per second per unit of game speed
    float pointBySpeed = 1.0f;    // score per unit of distance
    float timeChangeSpeed = 3.0f; // seconds between speed-ramp steps
    float stepSpeedMove = 0.001f; // speed added per step
    float destanShowMore = 15.0f; // distance behind the hero before a block is recycled
    zs::GameObject* effectAvatar = nullptr;
    zs::GameObject* containEffectAvatar = nullptr;
    CreatePoolTerrains* poolTerrains = nullptr;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0.0f;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    double oldTimeEffect = -1e9;
    float effectAvatarLife = 2.0f; // seconds an avatar effect copy stays before it is removed

    // --- operations
    void ResetTerrain();
    void AddNewTerrain(bool handleSafe);
    void SetNewScene(int indexScene);
    bool SetBonusScene(); // false when there is no bonus scene to lay
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    zs::Vec4 GetPointRunTerrain();
    void GetListCodeTerrainNow();
    void CreateEffectAvatar(const std::string& picture, const std::string& text);
    void LoadImage(const std::string& url);

    // --- for the hero and tests
    float SpeedNow() const;                        // world units per second of the stream
    TerrainInformation* BlockAt(float z) const;    // shown block whose span holds z, or null
    zs::GameObject* NewestBlock() const;           // the block laid last, or null
    // Score as shown: rounded, left-padded with "0" to 7 digits.
    static std::string FormatScore(float score);
    int recycledCount = 0;                         // blocks recycled since start (diagnostics)

    void Awake() override;
    void Start() override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
    bool Call(std::string_view method) override;

    // Copies the start values of the show counts once (also done by Start).
    void Setup();

private:
    void HideAllShown();
    void Retire(zs::GameObject* block);
    void StepPlay(float dt);
    void StepNextScore();
    bool setupDone_ = false;
};
