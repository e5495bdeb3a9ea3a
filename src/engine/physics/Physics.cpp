// Placeholder world: registration only. The real solver replaces this file.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace zs {
// Keeps a registry of enabled colliders and bodies, and works out world bounds for box and sphere
// shapes. Components enter the lists in OnEnable and leave in OnDisable, both through
// engine().physics(). The lists hold plain pointers and own nothing, so a component must be
// disabled before it is freed. Step moves nothing, and both queries report no hits and leave their
// outputs untouched.
struct PhysicsWorld::Impl {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
};

namespace Layers {
int NameToLayer(const std::string& name) {
    if (name == "Default") return Default;
    if (name == "KRT-Hero") return Hero;
    if (name == "KRT-Terrain") return Terrain;
    if (name == "KRT-Barrier") return Barrier;
    if (name == "UI") return UI;
    return -1;
}
const char* LayerToName(int layer) {
    switch (layer) {
    case Default: return "Default";
    case Hero: return "KRT-Hero";
    case Terrain: return "KRT-Terrain";
    case Barrier: return "KRT-Barrier";
    case UI: return "UI";
    default: return "";
    }
}
} // namespace Layers

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
bool PhysicsWorld::Raycast(const Vec3&, const Vec3&, RaycastHit&, float, uint32_t) const { return false; }
int PhysicsWorld::OverlapSphere(const Vec3&, float, std::vector<Collider*>&, uint32_t) const { return 0; }
void PhysicsWorld::Add(Collider* c) { impl_->colliders.push_back(c); }
void PhysicsWorld::Remove(Collider* c) {
    auto& v = impl_->colliders;
    // Drops every copy of the pointer, keeps the others in order, and does nothing if it was not
    // registered.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
void PhysicsWorld::Add(Rigidbody* b) { impl_->bodies.push_back(b); }
void PhysicsWorld::Remove(Rigidbody* b) {
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), b), v.end());
}
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void Collider::OnEnable() { engine().physics().Add(this); }
void Collider::OnDisable() { engine().physics().Remove(this); }
void Collider::OnDestroy() {}
void Rigidbody::OnEnable() { engine().physics().Add(this); }
void Rigidbody::OnDisable() { engine().physics().Remove(this); }
void Rigidbody::OnDestroy() {}

// Encloses the transformed corners, so a unit cube turned 45 degrees about y spans about 1.41 in x
// and z.
Bounds BoxCollider::bounds() const {
    const Mat4 m = gameObject()->LocalToWorld();
    // Starts inside out so that the first corner replaces both ends.
    Bounds b{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sides in x, y and z: i = 5 gives (+, -, +).
        const Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

Bounds SphereCollider::bounds() const {
    const Vec3 c = gameObject()->TransformPoint(center);
    const Vec3 s = gameObject()->lossyScale();
    // Absolute values keep mirrored scales from shrinking the sphere: radius 0.5 under scale (1,
    // -3, 2) gives 1.5.
    const float r = radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return {c - Vec3(r), c + Vec3(r)};
}
} // namespace zs
