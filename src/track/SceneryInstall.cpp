// Puts the scenery into the running game once the main scene is there: the bend driver,
// the balloon fog and the turning sky on the run camera, the distant city of each normal
// scene, the sky-coin pools, the balloon model and the bonus road's cover; and what the
// runner asks of the track through Services.
#include <vector>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "track/Scenery.h"
#include "track/SceneryContent.h"
#include "track/TerrainController.h"
#include "track/TrackSetup.h"

namespace {

// Shows the city of the scene on the track, hides the others.
class DistantCity : public zs::Component {
public:
    std::vector<std::pair<int, zs::GameObject*>> cities;
    void LateUpdate(float) override {
        const int scene = TerrainController::Instance ? TerrainController::Instance->indexScenesNow : 0;
        for (auto& [index, obj] : cities) obj->SetActive(index == scene);
    }
};

zs::Camera* RunCameraOf(zs::Engine& e) {
    std::vector<zs::Camera*> cams;
    for (zs::GameObject* root : std::vector<zs::GameObject*>(e.roots().begin(), e.roots().end())) root->GetComponentsInChildren(cams, true);
    for (zs::Camera* c : cams)
        if (c->main) return c;
    return cams.empty() ? nullptr : cams.front();
}

// A skyline of tall blocks far down the track on both sides, in the scene's colour; its
// looks are what the balloon fog fades.
zs::GameObject* BuildCity(zs::Engine& e, zs::GameObject* parent, int scene, zs::Color color,
                          std::vector<zs::MeshRenderer*>& looks) {
    zs::GameObject* city = e.CreateObject("City" + std::to_string(scene), parent);
    unsigned h = 2166136261u ^ static_cast<unsigned>(scene * 7919);
    for (int i = 0; i < 14; ++i) {
        h = h * 1103515245u + 12345u;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * (22.0f + static_cast<float>((h >> 8) % 50));
        const float height = 25.0f + static_cast<float>((h >> 14) % 45);
        const float width = 8.0f + static_cast<float>((h >> 20) % 10);
        zs::GameObject* tower = e.CreateObject("Tower", city);
        tower->localPosition = zs::Vec3(x, 0.0f, 95.0f + static_cast<float>((h >> 4) % 20));
        auto* m = tower->AddComponent<zs::MeshRenderer>();
        m->shape = zs::Shape::Box;
        m->offset = zs::Vec3(0.0f, height * 0.5f, 0.0f);
        m->size = zs::Vec3(width, height, width);
        m->color = color;
        m->unlit = true;
        looks.push_back(m);
    }
    return city;
}
} // namespace

void InstallScenery(zs::Engine& e, const SceneryContent& sc) {
    zs::Camera* cam = RunCameraOf(e);
    if (cam) {
        zs::GameObject* co = cam->gameObject();
        auto* bend = co->GetComponent<CurvedController>() ? co->GetComponent<CurvedController>()
                                                          : co->AddComponent<CurvedController>();
        bend->xBend = sc.xBend;
        bend->yBend = sc.yBend;
        bend->xBias = sc.xBias;
        bend->yBias = sc.yBias;
        ChangeHeightFog* g_fog = co->GetComponent<ChangeHeightFog>() ? co->GetComponent<ChangeHeightFog>()
                                                                     : co->AddComponent<ChangeHeightFog>();
        ChangeHeightFog::live = g_fog;
        g_fog->maxHeight = sc.fogMaxHeight;
        g_fog->fogMinValue = sc.fogMin;
        g_fog->SetEnabled(false); // on from a balloon's rise to its landing
        auto* sky = co->GetComponent<RotateSkyBox>() ? co->GetComponent<RotateSkyBox>() : co->AddComponent<RotateSkyBox>();
        sky->myMatSky = cam;
        sky->speed = sc.skySpeed;
        cam->skyClouds = true;
        zs::GameObject* cities = e.CreateObject("DistantCities");
        auto* dc = cities->AddComponent<DistantCity>();
        for (const auto& [scene, color] : sc.city) {
            zs::GameObject* c = BuildCity(e, cities, scene, color, g_fog->matBGFakeCity);
            dc->cities.emplace_back(scene, c);
        }
        if (!sc.city.empty()) g_fog->colorOrigin = sc.city.begin()->second;
    }
    if (auto* sky = HighItemsController::Instance(); sky && sky->listCoins.empty()) {
        sky->BuildSkyPools(e, sc.skyCoins, sc.skyItems);
        for (auto* list : {&sky->listCoins, &sky->listItems})
            for (zs::GameObject* o : *list)
                if (auto* info = o->GetComponent<ItemInformation>()) info->BuildLook();
        sky->newestBlock = [] {
            return TerrainController::Instance ? TerrainController::Instance->NewestBlock() : nullptr;
        };
    }
    BuildBalloonModel(e);
    BuildBonusCover(e, sc.coverTime);
    for (zs::GameObject* h : Modules::listHeroUse)
        if (auto* hero = h ? h->GetComponent<HeroController>() : nullptr) hero->timeCoverBonus = sc.coverTime;
    if (Modules::mainCharacter)
        if (auto* hero = Modules::mainCharacter->GetComponent<HeroController>()) hero->timeCoverBonus = sc.coverTime;
}

void ProvideTrackServices(Services& s) {
    s.scenery.setNewScene = [](int scene) {
        if (TerrainController::Instance) TerrainController::Instance->SetNewScene(scene);
    };
    s.scenery.setBonusScene = [] { return TerrainController::Instance && TerrainController::Instance->SetBonusScene(); };
    s.scenery.heightFog = [](bool on) {
        ChangeHeightFog* fog = ChangeHeightFog::live;
        if (!fog) return;
        if (!on) fog->ResetValue();
        fog->SetEnabled(on);
    };
}
