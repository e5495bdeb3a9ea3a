// Physics for the runner, as game code may use it: bodies, box and sphere colliders under
// object transforms, contact and trigger notifications in the fixed step, ray casts and
// overlap queries on named layers. Deterministic: no clocks, no randomness.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class Collider;

// Named layers. Layer 0 is "Default"; the runner's layers are fixed here so saved content
// and code agree.
namespace Layers {
constexpr int Default = 0;
constexpr int Hero = 8;     // "KRT-Hero"
constexpr int Terrain = 9;  // "KRT-Terrain"
constexpr int Barrier = 10; // "KRT-Barrier"
constexpr int UI = 5;       // "UI"
int NameToLayer(const std::string& name); // -1 when unknown
const char* LayerToName(int layer);       // "" when unknown
constexpr uint32_t Bit(int layer) { return 1u << layer; }
constexpr uint32_t All = 0xffffffffu;
} // namespace Layers

struct Bounds {
    Vec3 min{0.0f}, max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

struct ContactPoint {
    Vec3 point{0.0f};  // world space
    Vec3 normal{0.0f}; // from the other collider toward this body
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // its object
    Collider* thisCollider = nullptr;    // the receiving object's collider
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    int layer = 0;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    // World-space bounds under the object's current transform.
    virtual Bounds bounds() const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint32_t physicsIndex = UINT32_MAX; // owned by the physics world
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    Bounds bounds() const override;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    Bounds bounds() const override;
};

enum class BodyMode { Dynamic, DynamicNoGravity, Kinematic };

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Vec3 velocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    bool interpolate = false; // visual only
    void AddVelocityChange(const Vec3& dv) { velocity += dv; WakeUp(); }
    void Sleep() { sleeping_ = true; velocity = Vec3(0.0f); }
    void WakeUp() { sleeping_ = false; }
    bool IsSleeping() const { return sleeping_; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint32_t physicsIndex = UINT32_MAX;

private:
    bool sleeping_ = false;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // Gravity in world units per second squared (the hero's jumps are tuned against it).
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    void Step(float dt);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                 uint32_t layerMask = Layers::All) const;
    // Colliders whose shape touches the sphere (appended to `out`); returns how many were added.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask = Layers::All) const;

    // Registration, done by the components themselves.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    size_t colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
} // namespace zs
