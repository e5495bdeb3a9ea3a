// The hero's object tree. The collision shape is a box on its own child so a roll can squash
// it without squashing the model; rays start at the feet and skip the hero's own layer.
#include "runner/HeroBuild.h"

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/HeroController.h"
#include "runner/ShadowFixed.h"
#include "runner/HeroLook.h"

namespace {
// Standing shape: 1.2 wide, 2.0 tall, 2.0 long; its centre at half height.
const zs::Vec3 kColliderScale{1.2f, 2.0f, 2.0f};
constexpr float kColliderHeight = 1.0f;
constexpr float kRayPointHeight = 0.2f; // just above the soles: the ground ray never starts below it
} // namespace

HeroController* CreateHero(zs::Engine& engine, const CharacterData& data, zs::GameObject* parent) {
    zs::GameObject* hero = engine.CreateObject("Hero_" + data.code, parent);
    hero->layer = zs::Layers::Hero;
    hero->tag = "Player";
    auto* body = hero->AddComponent<zs::Rigidbody>();
    body->interpolate = true;

    zs::GameObject* shape = engine.CreateObject("Collider", hero);
    shape->layer = zs::Layers::Hero;
    shape->localPosition = zs::Vec3(0.0f, kColliderHeight, 0.0f);
    shape->localScale = kColliderScale;
    shape->AddComponent<zs::BoxCollider>()->size = zs::Vec3(1.0f);

    zs::GameObject* ray = engine.CreateObject("PointCheckRay", hero);
    ray->localPosition = zs::Vec3(0.0f, kRayPointHeight, 0.0f);

    auto* player = hero->AddComponent<zs::ClipPlayer>();
    auto* look = hero->AddComponent<HeroLook>();
    look->Build(data.look);

    zs::GameObject* wings = CreateHeroStandIn(engine, "Wings", hero->FindDeep("Bone_Back"));
    wings->SetActive(false);
    zs::GameObject* shelf = engine.CreateObject("CarriedTemplates", hero);
    shelf->SetActive(false);

    // References first: Awake (run by AddComponent) captures the standing shape from them.
    auto hc = std::make_unique<HeroController>();
    hc->aniHero = player;
    hc->myCollider = shape;
    hc->pointCheckRay = ray;
    hc->myWings = wings;
    hc->mySkis = CreateHeroStandIn(engine, "Skis", shelf);
    hc->pointShowHero = hero;
    HeroController* controller = static_cast<HeroController*>(hero->AttachComponent(std::move(hc)));
    controller->ApplyCharacter(data);
    // The blob shadow on the ground below, so a jump reads as height at a glance.
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = ShadowFixed::CreateShadowTemplate(engine, shelf);
    shadow->pointRaycast = ray;
    return controller;
}
