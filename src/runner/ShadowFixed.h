// The hero's blob shadow: a flat dark disc kept on the ground straight below the hero. The
// ground is found by a ray; placing the disc is kept apart from the query so either can be
// driven alone. The disc lives under a page root, not under the hero, so this component
// removes it when it goes.
#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"

namespace zs {
class Engine;
}

class ShadowFixed : public zs::Component {
public:
    // Deeper than any gap the hero can jump over, so over a gap there is no shadow at all.
    static constexpr float kRayLength = 50.0f;
    // Just above the ground so the disc never flickers into it.
    static constexpr float kLift = 0.1f;

    zs::GameObject* fakeShadow = nullptr;   // template of the shadow object (kept inactive)
    zs::GameObject* pointRaycast = nullptr; // where the ground is searched from; null: this object
    // Ground and the tops of obstacles receive the shadow; the hero's own layer never does.
    uint32_t colliderAllow = zs::Layers::Bit(zs::Layers::Terrain) | zs::Layers::Bit(zs::Layers::Barrier);
    zs::ObjectHandle shadowShow;            // the shadow in use, made on the first ground hit
    zs::RaycastHit hit;                     // last ground hit

    void SetActiveShadow(bool value);
    void RemoveShadow();
    zs::GameObject* shadow() const { return shadowShow.Get(); }

    // The ray straight down from pointRaycast, at most kRayLength, on colliderAllow.
    bool FindGround(zs::RaycastHit& out) const;
    // Shows the shadow on `ground` (made on first use) or hides it when `ground` is null.
    void PlaceOnGround(const zs::RaycastHit* ground);

    // A template for fakeShadow: an inactive "FakeShadow" object under `parent` with a
    // zs::MeshRenderer of Shape::BlobShadow.
    static zs::GameObject* CreateShadowTemplate(zs::Engine& engine, zs::GameObject* parent);

    void LateUpdate(float dt) override;
    void OnDestroy() override;
    std::unique_ptr<zs::Component> Clone() const override;
    void Remap(const zs::ObjectMap& map) override;
};
