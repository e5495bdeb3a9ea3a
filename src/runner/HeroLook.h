// The unicorn's look: a model of simple shapes under the hero, named attachment nodes for
// carried items, and a procedural pose per clip, applied each frame from the clip player's
// current clip and time. Moves node transforms only; drawing is the renderer's.
//
// Attachment nodes ("bones"), found by name with the shared child lookup:
//   Bone_Root (under the feet: boards, hoverbike), Bone_Spine, Bone_Back (jetpack, wings),
//   Bone_Neck, Bone_Head, Bone_Horn, Bone_Mouth (magnet), Bone_Tail,
//   Bone_FootFL, Bone_FootFR, Bone_FootBL, Bone_FootBR (shoes).
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "runner/CharacterData.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs

// Where the model's joints stand for one instant of a clip. Angles in degrees; a positive
// leg angle swings the leg forward, a positive pitch lifts the nose.
struct HeroPose {
    float bodyY = 0, bodyPitch = 0, bodyRoll = 0, bodyYaw = 0, bodyX = 0;
    float neck = 0, head = 0, headYaw = 0;
    float legFL = 0, legFR = 0, legBL = 0, legBR = 0;
    float tail = 0, tailYaw = 0;
};

// The pose of a named clip at normalized time `phase` (0…1 of the clip).
// False when no pose of that name exists (the neutral pose is returned).
bool HeroPoseFor(const std::string& clip, float phase, HeroPose& out);
const std::vector<std::string>& HeroPoseNames();

class HeroLook : public zs::Cloneable<HeroLook> {
public:
    zs::GameObject* model = nullptr; // pose root
    zs::GameObject *neck = nullptr, *head = nullptr, *tail = nullptr;
    zs::GameObject *legFL = nullptr, *legFR = nullptr, *legBL = nullptr, *legBR = nullptr;
    HeroPose pose;        // last applied
    std::string posedClip; // clip the pose came from ("" = neutral)

    // Builds the model under `hero` with the character's colours and binds the nodes.
    void Build(const HeroLookStyle& style);
    void Apply(const HeroPose& p);
    void LateUpdate(float dt) override;
    void Remap(const zs::ObjectMap& map) override;

private:
    std::string warned_;
};

// Plain shapes for the carried items, where no model of their own is authored: "Skis",
// "Wings", "Shoe", "Magnet", "Jetpack", "Hoverbike". The object is created under `parent`.
zs::GameObject* CreateHeroStandIn(zs::Engine& engine, const std::string& kind, zs::GameObject* parent);
// Fills the record's power-up models (Modules::itemSkis, itemShoe…, itemMagnet, itemRocket,
// itemCable) with stand-ins under a hidden root, where a scene has not set its own.
void CreateHeroStandInItems(zs::Engine& engine);
