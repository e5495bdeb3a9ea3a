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
constexpr int Roof = 11;    // "KRT-Roof": tunnel and bridge roofs, seen by rays cast upward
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

// A contact as one side sees it. For box against box the point lies on a face of the
// receiver's box: its bottom face (-y) when it came down onto the other (or stands on it,
// also across the seam of two floor pieces at one height), its left or right face (-x / +x)
// when it ran sideways into the other, its front face (+z, where the track comes from) when
// the other came at it head-on (-z when from behind). On that face the point is the
// receiver's centre pulled into the region the two boxes share, so a head-on point is in
// line with the centre and a side point level with it wherever the other reaches that high.
// Seen in the local space of a unit box (center 0, size 1) the faces are at +-0.5.
// Enter carries one point; exit none.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // its body's object, or its own object without a body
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

// Boxes collide as their world-space bounds (exact for rotations in steps of 90 degrees);
// spheres as spheres. The collider's layer is its object's `layer`.
class Rigidbody;
class Collider : public Component {
public:
    bool isTrigger = false;
    // World-space bounds under the object's current transform.
    virtual Bounds bounds() const = 0;
    // Whether the world point lies inside the shape (on the surface counts).
    virtual bool ContainsPoint(const Vec3& p) const = 0;
    // The body this collider moves with: the nearest Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint32_t physicsIndex = UINT32_MAX; // owned by the physics world
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    Bounds bounds() const override;
    bool ContainsPoint(const Vec3& p) const override;
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    Bounds bounds() const override;
    bool ContainsPoint(const Vec3& p) const override;
    // World centre and radius (the radius grows with the largest axis of the object's scale).
    Vec3 worldCenter() const;
    float worldRadius() const;
};

// Dynamic: moved by velocity and gravity, kept out of solid colliders.
// DynamicNoGravity: the same without gravity (code-driven rises).
// Kinematic: moved by code only; pushes nothing, is pushed by nothing, still reports contacts.
enum class BodyMode { Dynamic, DynamicNoGravity, Kinematic };

class Rigidbody final : public Cloneable<Rigidbody> {
public:
    Vec3 velocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    bool interpolate = false; // visual only
    void SetMode(BodyMode m) {
        isKinematic = m == BodyMode::Kinematic;
        useGravity = m == BodyMode::Dynamic;
    }
    BodyMode mode() const {
        if (isKinematic) return BodyMode::Kinematic;
        return useGravity ? BodyMode::Dynamic : BodyMode::DynamicNoGravity;
    }
    void AddVelocityChange(const Vec3& dv) { velocity += dv; WakeUp(); }
    // A sleeping body keeps still (no gravity, no velocity) until woken, but is still kept
    // out of solid colliders and still reports contacts. Bodies never fall asleep by
    // themselves.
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

// One step: bodies move (gravity, velocity), dynamic ones are pushed out of solid colliders,
// then contact and trigger notifications go out in a fixed order: ends of contacts whose
// collider was switched off since the last step, then begins, then ends. Each notification
// reaches every component of the collider's object and of its body's object, on both sides
// (switched-off components included, so one may switch itself on in answer); objects that
// are inactive hear nothing. Contacts and triggers need a body on at least one side.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // Gravity in world units per second squared. The hero's falls (a downward push, then
    // gravity) are tuned against the standard value.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // A contact lasts while the shapes are apart by at most this gap, so a body resting on
    // a surface does not flicker between begin and end.
    float contactOffset = 0.01f;
    // A body whose underside is at most stepHeight below the top of a box on one of these
    // layers stands on it: it is lifted onto the box rather than pushed off its side.
    uint32_t stepLayers = 0;
    float stepHeight = 0.0f;
    // Ray casts and overlap queries report trigger colliders too.
    bool queriesHitTriggers = true;
    // Queries see colliders where the last step left them. With this set, every query first
    // re-reads all transforms (exact, but costs a pass over the active colliders).
    bool autoSyncTransforms = false;

    void Step(float dt);
    // Re-reads the transforms of all colliders (Step does this itself).
    void SyncTransforms();
    // Nearest collider the ray enters within maxDistance; a ray that starts inside a shape
    // does not report that shape.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                 uint32_t layerMask = Layers::All) const;
    // Colliders whose shape touches the sphere (appended to `out`); returns how many were added.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask = Layers::All) const;

    // Pairs of layers that neither collide nor trigger (queries are not affected).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Registration, done by the components themselves.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    // Removal for good (the component is being destroyed): waiting notifications that name
    // it are dropped.
    void Forget(Collider* c);
    void Forget(Rigidbody* b);
    size_t colliderCount() const;
    // The world bounds of `c` as the last step or sync read them (its own bounds() while it
    // is not registered).
    Bounds ReadBounds(const Collider* c) const;
    // Room for `more` colliders beyond those registered now in every list a collider
    // reaches: what a run adds (a power-up's, a copied panel's) then takes no heap.
    void ReserveRoom(size_t more);
    size_t bodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
} // namespace zs
