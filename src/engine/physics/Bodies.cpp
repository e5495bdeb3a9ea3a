// Colliders and bodies: layer names, world shapes under object transforms, and the
// registration that follows each component's activity (an inactive object takes no part).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace zs {
namespace Layers {
int NameToLayer(const std::string& name) {
    if (name == "Default") return Default;
    if (name == "KRT-Hero") return Hero;
    if (name == "KRT-Terrain") return Terrain;
    if (name == "KRT-Barrier") return Barrier;
    if (name == "KRT-Roof") return Roof;
    if (name == "UI") return UI;
    return -1;
}
const char* LayerToName(int layer) {
    switch (layer) {
    case Default: return "Default";
    case Hero: return "KRT-Hero";
    case Terrain: return "KRT-Terrain";
    case Barrier: return "KRT-Barrier";
    case Roof: return "KRT-Roof";
    case UI: return "UI";
    default: return "";
    }
}
} // namespace Layers

namespace phys {
Affine LocalAffine(const GameObject* o) {
    Affine a;
    const Vec3& e = o->localEulerAngles;
    const Vec3& s = o->localScale;
    // Most track pieces are not rotated: skip the trigonometry for them.
    if (e.x == 0.0f && e.y == 0.0f && e.z == 0.0f) {
        a.m = glm::mat3(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z);
    } else {
        const glm::mat3 r = glm::mat3_cast(o->LocalRotation());
        a.m = glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z);
    }
    a.t = o->localPosition;
    return a;
}

Affine WorldAffine(const GameObject* o) {
    Affine a = LocalAffine(o);
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
        const Affine pa = LocalAffine(p);
        a.t = pa.m * a.t + pa.t;
        a.m = pa.m * a.m;
    }
    return a;
}

Affine WorldAffine(const GameObject* o, ParentCache& cache) {
    const GameObject* p = o->parent();
    Affine a = LocalAffine(o);
    if (!p) return a;
    const Affine& w = ParentWorld(p, cache);
    a.t = w.m * a.t + w.t;
    a.m = w.m * a.m;
    return a;
}

const Affine& ParentWorld(const GameObject* p, ParentCache& cache) {
    auto& entry = cache.entries[(reinterpret_cast<uintptr_t>(p) >> 4) % ParentCache::kEntries];
    if (entry.parent != p || entry.pass != cache.pass) {
        entry.parent = p;
        entry.pass = cache.pass;
        entry.world = WorldAffine(p);
    }
    return entry.world;
}

Bounds BoxBounds(const Affine& a, const Vec3& center, const Vec3& size) {
    const Vec3 c = a.Apply(center);
    const Vec3 h = glm::abs(size) * 0.5f;
    const Vec3 e = glm::abs(a.m[0]) * h.x + glm::abs(a.m[1]) * h.y + glm::abs(a.m[2]) * h.z;
    return {c - e, c + e};
}

void SphereWorld(const Affine& a, const Vec3& center, float radius, Vec3& outCenter, float& outRadius) {
    outCenter = a.Apply(center);
    const float s = std::max({glm::length(a.m[0]), glm::length(a.m[1]), glm::length(a.m[2])});
    outRadius = std::abs(radius) * s;
}
} // namespace phys

// --- the components

Bounds BoxCollider::bounds() const { return phys::BoxBounds(phys::WorldAffine(gameObject()), center, size); }

bool BoxCollider::ContainsPoint(const Vec3& p) const { return bounds().Contains(p); }

Vec3 SphereCollider::worldCenter() const {
    Vec3 c;
    float r;
    phys::SphereWorld(phys::WorldAffine(gameObject()), center, radius, c, r);
    return c;
}

float SphereCollider::worldRadius() const {
    Vec3 c;
    float r;
    phys::SphereWorld(phys::WorldAffine(gameObject()), center, radius, c, r);
    return r;
}

Bounds SphereCollider::bounds() const {
    Vec3 c;
    float r;
    phys::SphereWorld(phys::WorldAffine(gameObject()), center, radius, c, r);
    return {c - Vec3(r), c + Vec3(r)};
}

bool SphereCollider::ContainsPoint(const Vec3& p) const {
    Vec3 c;
    float r;
    phys::SphereWorld(phys::WorldAffine(gameObject()), center, radius, c, r);
    const Vec3 d = p - c;
    return glm::dot(d, d) <= r * r;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (auto* b = o->GetComponent<Rigidbody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void Collider::OnEnable() { engine().physics().Add(this); }
void Collider::OnDisable() { engine().physics().Remove(this); }
void Collider::OnDestroy() { engine().physics().Forget(this); }
void Rigidbody::OnEnable() { engine().physics().Add(this); }
void Rigidbody::OnDisable() { engine().physics().Remove(this); }
void Rigidbody::OnDestroy() { engine().physics().Forget(this); }

// --- registration

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world = this;
    std::fill(std::begin(impl_->ignoreMask), std::end(impl_->ignoreMask), 0u);
}
PhysicsWorld::~PhysicsWorld() = default;

size_t PhysicsWorld::colliderCount() const { return impl_->liveColliders; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = impl_->ignoreMask;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignoreMask[a] >> b) & 1u;
}

void PhysicsWorld::ReserveRoom(size_t more) {
    auto& im = *impl_;
    const size_t n = im.slots.size() + more;
    im.slots.reserve(n);
    im.memos.reserve(n);
    im.freeSlots.reserve(n);
    im.order.reserve(n);
    im.seen.reserve(n);
    im.sortedMinZ.reserve(n);
    im.sortedSlots.reserve(n);
    im.longSlots.reserve(n);
    for (auto* v : {&im.pairs, &im.prevPairs}) v->reserve(std::max(v->capacity(), more));
}

uint32_t PhysicsWorld::Impl::AllocSlot() {
    if (!freeSlots.empty()) {
        const uint32_t s = freeSlots.back();
        freeSlots.pop_back();
        return s;
    }
    slots.emplace_back();
    memos.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

Rigidbody* PhysicsWorld::Impl::FindBody(const GameObject* o) const {
    for (; o; o = o->parent())
        for (Rigidbody* b : bodies)
            if (b->gameObject() == o) return b;
    return nullptr;
}

namespace {
// Writes the bits of `n` floats into `key`; true when they were there already.
bool Keep(uint32_t* key, const float* v, int n, bool valid) {
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    if (valid && std::memcmp(key, v, bytes) == 0) return true; // unchanged: nothing written
    std::memcpy(key, v, bytes);
    return false;
}
} // namespace

void PhysicsWorld::Impl::ReadShape(phys::Slot& s, phys::ParentCache& cache) {
    Collider* c = s.collider;
    const GameObject* o = c->gameObject();
    s.layer = (o->layer >= 0 && o->layer < 32) ? o->layer : 0;
    s.layerBit = 1u << s.layer;
    s.trigger = c->isTrigger;
    const GameObject* p = o->parent();
    if ((s.asSphere || s.asBox) && p) {
        // The same sums as WorldAffine(o, cache) and BoxBounds / SphereWorld, with the
        // parts that only change with the local values, the parent's linear part or the
        // size kept from the last reading.
        const phys::Affine& w = phys::ParentWorld(p, cache);
        phys::ShapeMemo& memo = memos[static_cast<size_t>(&s - slots.data())];
        float local[9] = {o->localPosition.x,    o->localPosition.y,    o->localPosition.z,
                          o->localEulerAngles.x, o->localEulerAngles.y, o->localEulerAngles.z,
                          o->localScale.x,       o->localScale.y,       o->localScale.z};
        const Vec3& center = s.asSphere ? s.asSphere->center : s.asBox->center;
        const Vec3 extent = s.asBox ? s.asBox->size : Vec3(s.asSphere->radius);
        const float size[6] = {center.x, center.y, center.z, extent.x, extent.y, extent.z};
        bool same = Keep(memo.local, local, 9, memo.valid);
        same = Keep(memo.parentM, &w.m[0][0], 9, memo.valid) && same;
        same = Keep(memo.size, size, 6, memo.valid) && same;
        if (!same) {
            const phys::Affine l = phys::LocalAffine(o);
            memo.m = w.m * l.m;
            memo.u = w.m * l.t;
            memo.g = memo.m * center;
            if (s.asBox) {
                const Vec3 h = glm::abs(s.asBox->size) * 0.5f;
                memo.e = glm::abs(memo.m[0]) * h.x + glm::abs(memo.m[1]) * h.y + glm::abs(memo.m[2]) * h.z;
            } else {
                const float sc = std::max({glm::length(memo.m[0]), glm::length(memo.m[1]), glm::length(memo.m[2])});
                memo.r = std::abs(s.asSphere->radius) * sc;
            }
            memo.valid = true;
        }
        const Vec3 t = memo.u + w.t;
        const Vec3 cw = memo.g + t;
        if (s.asSphere) {
            s.shape.sphere = true;
            s.shape.c = cw;
            s.shape.r = memo.r;
            s.shape.box = {cw - Vec3(memo.r), cw + Vec3(memo.r)};
        } else {
            s.shape.sphere = false;
            s.shape.box = {cw - memo.e, cw + memo.e};
        }
        return;
    }
    if (s.asSphere) {
        const SphereCollider* sc = s.asSphere;
        s.shape.sphere = true;
        phys::SphereWorld(phys::WorldAffine(o, cache), sc->center, sc->radius, s.shape.c, s.shape.r);
        s.shape.box = {s.shape.c - Vec3(s.shape.r), s.shape.c + Vec3(s.shape.r)};
    } else if (s.asBox) {
        const BoxCollider* bc = s.asBox;
        s.shape.sphere = false;
        s.shape.box = phys::BoxBounds(phys::WorldAffine(o, cache), bc->center, bc->size);
    } else {
        s.shape.sphere = false;
        s.shape.box = c->bounds();
    }
}

void PhysicsWorld::Add(Collider* c) {
    if (!c) return;
    auto& im = *impl_;
    // A copied collider carries its template's index: trust it only if the slot is ours.
    if (c->physicsIndex < im.slots.size() && im.slots[c->physicsIndex].collider == c) return;
    const uint32_t s = im.AllocSlot();
    phys::Slot& slot = im.slots[s];
    slot = phys::Slot{};
    im.memos[s].valid = false;
    slot.collider = c;
    slot.asBox = dynamic_cast<const BoxCollider*>(c);
    slot.asSphere = dynamic_cast<const SphereCollider*>(c);
    slot.body = im.FindBody(c->gameObject());
    c->physicsIndex = s;
    ++im.liveColliders;
    im.order.push_back(s);
    im.registrationDirty = true;
    im.boundsDirty = true;
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c) return;
    auto& im = *impl_;
    const uint32_t s = c->physicsIndex;
    if (s < im.slots.size() && im.slots[s].collider == c) {
        im.DropPairsOf(c, true);
        im.slots[s].collider = nullptr;
        im.slots[s].body = nullptr;
        im.freeSlots.push_back(s);
        --im.liveColliders;
        im.registrationDirty = true;
    }
    c->physicsIndex = UINT32_MAX;
}

void PhysicsWorld::Forget(Collider* c) {
    Remove(c);
    // A destroyed collider must not be named by a notification still waiting.
    impl_->Purge(c);
}

void PhysicsWorld::Forget(Rigidbody* b) {
    Remove(b);
    impl_->Purge(b);
}

void PhysicsWorld::Add(Rigidbody* b) {
    if (!b) return;
    auto& im = *impl_;
    if (std::find(im.bodies.begin(), im.bodies.end(), b) != im.bodies.end()) return;
    im.bodies.push_back(b);
    b->physicsIndex = 0;
    im.Reattach();
}

void PhysicsWorld::Remove(Rigidbody* b) {
    if (!b) return;
    auto& im = *impl_;
    auto it = std::find(im.bodies.begin(), im.bodies.end(), b);
    if (it != im.bodies.end()) {
        im.bodies.erase(it);
        im.Reattach();
    }
    b->physicsIndex = UINT32_MAX;
}

void PhysicsWorld::Impl::Reattach() {
    for (auto& s : slots)
        if (s.collider) s.body = FindBody(s.collider->gameObject());
    // Pairs whose sides changed body end now; the new arrangement starts afresh.
    for (size_t i = 0; i < pairs.size();) {
        const phys::Pair& p = pairs[i];
        if (slots[p.a].body != p.bodyA || slots[p.b].body != p.bodyB || !p.bodyA) {
            pending.push_back({p.trigger ? phys::EventKind::TriggerExit : phys::EventKind::CollisionExit, p.ca, p.cb,
                               p.bodyA, p.bodyB, {}});
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    registrationDirty = true;
}

void PhysicsWorld::Impl::DropPairsOf(Collider* c, bool queueExits) {
    for (size_t i = 0; i < pairs.size();) {
        const phys::Pair& p = pairs[i];
        if (p.ca == c || p.cb == c) {
            if (queueExits)
                pending.push_back({p.trigger ? phys::EventKind::TriggerExit : phys::EventKind::CollisionExit, p.ca,
                                   p.cb, p.bodyA, p.bodyB, {}});
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PhysicsWorld::Impl::Purge(const void* gone) {
    auto names = [gone](const phys::Event& e) {
        return e.a == gone || e.b == gone || e.bodyA == gone || e.bodyB == gone;
    };
    pending.erase(std::remove_if(pending.begin(), pending.end(), names), pending.end());
}
} // namespace zs
