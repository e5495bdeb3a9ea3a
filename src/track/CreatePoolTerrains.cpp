#include "track/CreatePoolTerrains.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "track/TerrainInformation.h"

void CreatePoolTerrains::CallStart() {
    totalObject = 0;
    for (const auto& s : listSceneTerrain) totalObject += static_cast<int>(s.listTerrain.size());
    runTime = 0;
    indexI = 0;
    indexJ = 0;
    listTerrainNow.clear();
    listUseTerrain.clear();
    mesStart = true;
    // Scenes with no codes get their (empty) instance lists straight away.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
        listUseTerrain.push_back({});
        ++indexI;
    }
}

float CreatePoolTerrains::GetPercent() const {
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

zs::GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (auto* t : listTypeTerrain) {
        if (!t) continue;
        auto* info = t->GetComponent<TerrainInformation>();
        if (info && info->codeTerrain == code) return t;
    }
    return nullptr;
}

void CreatePoolTerrains::MakeOne() {
    const auto& codes = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain;
    const std::string& code = codes[static_cast<size_t>(indexJ)];
    zs::GameObject* tpl = FindTemplate(code);
    // Content is validated before the pool is built; a missing template here is a bug.
    ZS_ASSERT(tpl, "track scene names a block code with no template");
    zs::GameObject* copy = engine().Instantiate(tpl, gameObject());
    // Room for what is hung on a block while it runs (the sky line's coins and items, an
    // effect): the run never grows a block's list of children.
    constexpr size_t kRoomForHungObjects = 32;
    copy->ReserveChildren(copy->children().size() + kRoomForHungObjects);
    copy->name = code;
    auto* info = copy->GetComponent<TerrainInformation>();
    info->GetStart();
    if (onInstanceMade) onInstanceMade(copy, indexI);
    copy->SetActive(false);
    listTerrainNow.push_back(info);
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.push_back(ListUseTerrain{listTerrainNow});
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
        while (indexI < static_cast<int>(listSceneTerrain.size()) &&
               listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
            listUseTerrain.push_back({});
            ++indexI;
        }
    }
}

void CreatePoolTerrains::FixedUpdate(float /*dt*/) {
    if (mesStart && runTime < totalObject) MakeOne();
}

bool CreatePoolTerrains::Call(std::string_view method) {
    if (method == "CallStart") return CallStart(), true;
    return false;
}
