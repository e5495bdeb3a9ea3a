// Colliders and bodies: layer names, world shapes under object transforms, and the
// registration that follows each component's activity (an inactive object takes no part).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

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
using simd::F4;
Affine LocalAffine(const GameObject* o) {
    Affine a;
    const Vec3& e = o->localEulerAngles;
    const Vec3& s = o->localScale;
    // Most track pieces are not rotated: skip the trigonometry for them.
    if (e.x == 0.0f && e.y == 0.0f && e.z == 0.0f) {
        a.c0 = F4{s.x, 0, 0, 0};
        a.c1 = F4{0, s.y, 0, 0};
        a.c2 = F4{0, 0, s.z, 0};
    } else {
        const glm::mat3 r = glm::mat3_cast(o->LocalRotation());
        a.c0 = simd::Load(r[0]) * s.x;
        a.c1 = simd::Load(r[1]) * s.y;
        a.c2 = simd::Load(r[2]) * s.z;
    }
    a.t = simd::Load(o->localPosition);
    return a;
}

namespace {
// The parent's transform applied after the child's: p.m * a.t + p.t and p.m * a.m.
void Compose(const Affine& p, Affine& a) {
    a.t = simd::Mul3(p.c0, p.c1, p.c2, a.t) + p.t;
    a.c0 = simd::Mul3(p.c0, p.c1, p.c2, a.c0);
    a.c1 = simd::Mul3(p.c0, p.c1, p.c2, a.c1);
    a.c2 = simd::Mul3(p.c0, p.c1, p.c2, a.c2);
}
// glm::abs of each lane (x >= 0 ? x : -x: a -0 stays -0, a NaN turns its sign), the four
// lanes chosen at once.
F4 Abs(F4 v) { return v >= 0.0f ? v : -v; }
} // namespace

F4 BoxHalfExtents(const Affine& a, const Vec3& size) {
    const F4 h = Abs(simd::Load(size)) * 0.5f;
    return Abs(a.c0) * h[0] + Abs(a.c1) * h[1] + Abs(a.c2) * h[2];
}

float SphereRadius(const Affine& a, float radius) {
    const glm::mat3 m = a.m();
    return std::abs(radius) * std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
}

Affine WorldAffine(const GameObject* o) {
    Affine a = LocalAffine(o);
    for (const GameObject* p = o->parent(); p; p = p->parent()) Compose(LocalAffine(p), a);
    return a;
}

Affine WorldAffine(const GameObject* o, ParentCache& cache) {
    const GameObject* p = o->parent();
    Affine a = LocalAffine(o);
    if (!p) return a;
    Compose(ParentWorld(p, cache), a);
    return a;
}

const Affine& ParentWorld(const GameObject* p, ParentCache& cache) { return ParentEntry(p, cache).world; }

namespace {
// The entry's world for this pass, composed again if it was last composed in another.
[[gnu::always_inline]] inline const ParentCache::Entry& Refresh(ParentCache::Entry& entry, const GameObject* p,
                                                                ParentCache& cache) {
    if (entry.parent != p || entry.pass != cache.pass) {
        entry.parent = p;
        entry.pass = cache.pass;
        bool kept = false;
        const Affine world = entry.memo.World(p, &kept); // the memo checks which objects it holds
        // The number names the bits: composed afresh to the same linear part, it stays.
        if (!kept && (std::memcmp(&world.c0, &entry.world.c0, sizeof(simd::F4)) != 0 ||
                      std::memcmp(&world.c1, &entry.world.c1, sizeof(simd::F4)) != 0 ||
                      std::memcmp(&world.c2, &entry.world.c2, sizeof(simd::F4)) != 0))
            entry.linear = ++cache.linearParts;
        entry.world = world;
    }
    return entry;
}
} // namespace

const ParentCache::Entry& ParentEntry(const GameObject* p, ParentCache& cache) {
    // Two places a parent may take, so two parents that share one keep their sums both.
    const size_t at = (reinterpret_cast<uintptr_t>(p) >> 4) % ParentCache::kEntries;
    ParentCache::Entry* pick = &cache.entries[at];
    if (pick->parent != p) {
        ParentCache::Entry* other = &cache.entries[at ^ 1];
        if (other->parent == p || pick->pass == cache.pass) pick = other;
    }
    return Refresh(*pick, p, cache);
}

const ParentCache::Entry& ParentEntry(const GameObject* p, ParentCache& cache, uint8_t& hint) {
    static_assert(ParentCache::kEntries <= 256);
    // A parent is only ever in one entry, so where it was last found is where the search
    // above would find it again.
    ParentCache::Entry& last = cache.entries[hint];
    if (last.parent == p) return Refresh(last, p, cache);
    const ParentCache::Entry& found = ParentEntry(p, cache);
    hint = static_cast<uint8_t>(&found - cache.entries);
    return found;
}

namespace {
// The angles and the scale lie end to end (GameObject::LocalIs).
bool SameLinear(const float* key, const GameObject* q) { return simd::Same24(key, &q->localEulerAngles); }
} // namespace

Affine LinearMemo::World(const GameObject* o, bool* kept) {
    Affine a;
    if (depth_ > 0 && levels_[0].object == o && SameLinear(levels_[0].key, o)) {
        // One walk up the chain checks each object as kept and carries the translation up
        // with its kept 3x3 part; a change on the way ends it, and all is composed afresh.
        simd::F4 t = simd::Load(o->localPosition);
        int level = 1;
        const GameObject* q = o->parent();
        for (; q && level < depth_; q = q->parent(), ++level) {
            const Level& at = levels_[level];
            if (at.object != q || !SameLinear(at.key, q)) break;
            t = simd::Mul3(at.c0, at.c1, at.c2, t) + simd::Load(q->localPosition);
        }
        if (!q && level == depth_) {
            a.c0 = m0;
            a.c1 = m1;
            a.c2 = m2;
            a.t = t;
            if (kept) *kept = true;
            return a;
        }
    }
    int level = 0;
    for (const GameObject* q = o; q; q = q->parent(), ++level) {
        const Affine l = LocalAffine(q);
        if (level == 0) a = l;
        else Compose(l, a);
        if (level < kLevels) {
            Level& at = levels_[level];
            at.object = q;
            std::memcpy(at.key, &q->localEulerAngles, sizeof(Vec3));
            std::memcpy(at.key + 3, &q->localScale, sizeof(Vec3));
            at.c0 = l.c0;
            at.c1 = l.c1;
            at.c2 = l.c2;
        }
    }
    depth_ = level <= kLevels ? level : 0;
    if (kept) *kept = false;
    m0 = a.c0;
    m1 = a.c1;
    m2 = a.c2;
    return a;
}

Bounds ColliderBounds(const Collider* c, const Affine& world) {
    Collider* any = const_cast<Collider*>(c);
    if (const auto* box = ComponentCast<const BoxCollider>(any)) return BoxBounds(world, box->center, box->size);
    if (const auto* sphere = ComponentCast<const SphereCollider>(any)) {
        Vec3 at;
        float r;
        SphereWorld(world, sphere->center, sphere->radius, at, r);
        return {at - Vec3(r), at + Vec3(r)};
    }
    return c->bounds();
}

Bounds BoxBounds(const Affine& a, const Vec3& center, const Vec3& size) {
    const F4 c = a.Apply(simd::Load(center));
    const F4 e = BoxHalfExtents(a, size);
    return {simd::ToVec3(c - e), simd::ToVec3(c + e)};
}

void SphereWorld(const Affine& a, const Vec3& center, float radius, Vec3& outCenter, float& outRadius) {
    outCenter = simd::ToVec3(a.Apply(simd::Load(center)));
    outRadius = SphereRadius(a, radius);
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

Bounds PhysicsWorld::ReadBounds(const Collider* c) const {
    const auto& slots = impl_->slots;
    if (c && c->physicsIndex < slots.size() && slots[c->physicsIndex].collider == c)
        return slots[c->physicsIndex].shape.box;
    return c ? c->bounds() : Bounds{};
}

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
    im.keys.reserve(n);
    im.longAt.reserve(n);
    im.zRange.reserve(n);
    for (auto* v : {&im.boxSlots, &im.sphereSlots, &im.otherSlots}) v->reserve(n);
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
    zRange.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

Rigidbody* PhysicsWorld::Impl::FindBody(const GameObject* o) const {
    for (; o; o = o->parent())
        for (Rigidbody* b : bodies)
            if (b->gameObject() == o) return b;
    return nullptr;
}

void PhysicsWorld::Impl::Remember(phys::Slot& s, phys::ShapeMemo& memo, const GameObject* o, const phys::Affine& w,
                                  uint64_t parentLinear, const uint32_t* sizes) {
    // The same sums as WorldAffine(o, cache) and BoxBounds / SphereWorld, split where the
    // translation comes in: what stands before it is kept until a key changes.
    std::memcpy(memo.local, &o->localPosition, sizeof(Vec3));
    std::memcpy(memo.local + 3, &o->localEulerAngles, sizeof(Vec3));
    std::memcpy(memo.local + 6, &o->localScale, sizeof(Vec3));
    memo.parentLinear = parentLinear;
    std::memcpy(memo.size, sizes, sizeof memo.size);
    const phys::Affine l = phys::LocalAffine(o);
    phys::Affine m = l; // the collider's world linear part (its translation unused)
    m.c0 = simd::Mul3(w.c0, w.c1, w.c2, l.c0);
    m.c1 = simd::Mul3(w.c0, w.c1, w.c2, l.c1);
    m.c2 = simd::Mul3(w.c0, w.c1, w.c2, l.c2);
    memo.u = simd::Mul3(w.c0, w.c1, w.c2, l.t);
    const Vec3& center = s.asSphere ? s.asSphere->center : s.asBox->center;
    memo.g = simd::Mul3(m.c0, m.c1, m.c2, simd::Load(center));
    if (s.asBox) {
        memo.e = phys::BoxHalfExtents(m, s.asBox->size);
    } else {
        memo.r = phys::SphereRadius(m, s.asSphere->radius);
        memo.e = simd::F4{memo.r, memo.r, memo.r, 0.0f};
    }
}

namespace {
// The memo's key of a shape's own values: a box's centre and size, a sphere's centre and
// radius (members that lie end to end, 24 and 16 bytes), copied as they are.
[[gnu::always_inline]] inline void SizeKey(const BoxCollider* b, uint32_t* out) {
    static_assert(sizeof(Vec3) == 12 && alignof(Vec3) == 4);
    std::memcpy(out, &b->center, 2 * sizeof(Vec3));
}
[[gnu::always_inline]] inline void SizeKey(const SphereCollider* b, uint32_t* out) {
    std::memcpy(out, &b->center, sizeof(Vec3) + sizeof(float));
    out[4] = out[5] = 0;
}
// Whether the memo was made from these values: the object's local ones, its parent's linear
// part and the shape's own, all bit for bit.
[[gnu::always_inline]] inline bool Holds(const phys::ShapeMemo& memo, const GameObject* o, uint64_t parentLinear,
                                         const uint32_t* sizes) {
    // All three worked out, no early way out: the branch they would take is hard to guess.
    return (int(o->LocalIs(memo.local)) & int(memo.parentLinear == parentLinear) & int(simd::Same24(memo.size, sizes))) != 0;
}
// The shape's bounds (and a sphere's centre and radius) from the memo and the parent's
// translation: the last sums of a reading, stored four lanes at a time.
template <bool kSphere>
[[gnu::always_inline]] inline void Place(phys::Shape& shape, const phys::ShapeMemo& memo, simd::F4 parentT,
                                         simd::F4& lo, simd::F4& hi) {
    using simd::F4;
    const F4 cw = memo.g + (memo.u + parentT);
    lo = cw - memo.e;
    hi = cw + memo.e;
    // min.xyz, max.xyz, c.xyz, r end to end: each store's fourth lane is overwritten by the
    // next (a box's centre keeps the last one).
    static_assert(offsetof(phys::Shape, c) == 24 && offsetof(phys::Shape, r) == 36);
    char* at = reinterpret_cast<char*>(&shape);
    std::memcpy(at, &lo, sizeof lo);
    std::memcpy(at + 12, &hi, sizeof hi);
    if constexpr (kSphere) {
        const F4 cr = __builtin_shufflevector(cw, memo.e, 0, 1, 2, 4); // the centre, the radius
        std::memcpy(at + 24, &cr, sizeof cr);
    }
    shape.sphere = kSphere;
}

// Takes a shape's bounds into the union (see Sync for what happens when one is not plain).
[[gnu::always_inline]] inline void Gather(PhysicsWorld::Impl::Union& all, simd::F4 lo, simd::F4 hi) {
    all.lo = lo < all.lo ? lo : all.lo;
    all.hi = all.hi < hi ? hi : all.hi;
    all.probe += (lo + hi) * 0.0f;
}
} // namespace

// The full reading, for shapes the loops below do not take: one at the top (no parent's
// sums to keep), a collider of another kind.
void PhysicsWorld::Impl::ReadShape(phys::Slot& s, phys::ParentCache& cache) {
    Collider* c = s.collider;
    const GameObject* o = c->gameObject();
    s.layer = (o->layer >= 0 && o->layer < 32) ? o->layer : 0;
    s.layerBit = 1u << s.layer;
    s.trigger = c->isTrigger;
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

// One slot read in full, its bounds taken into the union, its z range kept for the sort.
void PhysicsWorld::Impl::ReadAlone(uint32_t slot, phys::ParentCache& cache, Union& all) {
    phys::Slot& s = slots[slot];
    ReadShape(s, cache);
    const Bounds& b = s.shape.box;
    Gather(all, simd::Load(b.min), simd::Load(b.max));
    zRange[slot] = {b.min.z, b.max.z};
}

// Every slot of `list`, all boxes or all spheres: the common case (a shape on a parent
// whose memo holds) without a call or a test of the kind.
template <bool kSphere>
void PhysicsWorld::Impl::ReadOnParents(const std::vector<uint32_t>& list, phys::ParentCache& cache, Union& all) {
    using Kind = std::conditional_t<kSphere, SphereCollider, BoxCollider>;
    // Local copies: the stores into the slots could otherwise be taken to move the vectors.
    phys::Slot* const slotAt = slots.data();
    phys::ShapeMemo* const memoAt = memos.data();
    ZRange* const zAt = zRange.data();
    const uint32_t* const ids = list.data();
    Union u = all;
    const size_t n = list.size();
    const GameObject* lastParent = nullptr; // neighbours in slot order mostly share a parent
    const phys::ParentCache::Entry* entry = nullptr;
    // No prefetching: the slots and memos are walked front to back, and the objects of a
    // few readings ahead are already being loaded out of order (asking for them early
    // measured slower).
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = ids[i];
        phys::Slot& s = slotAt[at];
        phys::ShapeMemo& memo = memoAt[at];
        const Kind* shape = static_cast<const Kind*>(s.collider); // the list says which kind
        const GameObject* o = memo.object;
        const GameObject* p = o->parent();
        if (!p) [[unlikely]] {
            // At the top: nothing of a parent's to keep.
            ReadShape(s, cache);
            const Bounds& b = s.shape.box;
            Gather(u, simd::Load(b.min), simd::Load(b.max));
            zAt[at] = {b.min.z, b.max.z};
            lastParent = nullptr;
            continue;
        }
        const int layer = o->layer;
        s.layer = (layer >= 0 && layer < 32) ? layer : 0;
        s.layerBit = 1u << s.layer;
        s.trigger = shape->isTrigger;
        if (p != lastParent) {
            entry = &phys::ParentEntry(p, cache, s.parentHint);
            lastParent = p;
        }
        uint32_t sizes[6];
        SizeKey(shape, sizes);
        if (!Holds(memo, o, entry->linear, sizes)) [[unlikely]]
            Remember(s, memo, o, entry->world, entry->linear, sizes);
        simd::F4 lo, hi;
        Place<kSphere>(s.shape, memo, entry->world.t, lo, hi);
        Gather(u, lo, hi);
        zAt[at] = {lo[2], hi[2]};
    }
    all = u;
}
template void PhysicsWorld::Impl::ReadOnParents<false>(const std::vector<uint32_t>&, phys::ParentCache&, Union&);
template void PhysicsWorld::Impl::ReadOnParents<true>(const std::vector<uint32_t>&, phys::ParentCache&, Union&);

void PhysicsWorld::Add(Collider* c) {
    if (!c) return;
    auto& im = *impl_;
    // A copied collider carries its template's index: trust it only if the slot is ours.
    if (c->physicsIndex < im.slots.size() && im.slots[c->physicsIndex].collider == c) return;
    const uint32_t s = im.AllocSlot();
    phys::Slot& slot = im.slots[s];
    slot = phys::Slot{};
    im.memos[s].parentLinear = phys::kNoLinear;
    slot.collider = c;
    im.memos[s].object = c->gameObject();
    slot.asBox = dynamic_cast<const BoxCollider*>(c);
    slot.asSphere = dynamic_cast<const SphereCollider*>(c);
    slot.body = im.FindBody(c->gameObject());
    c->physicsIndex = s;
    ++im.liveColliders;
    im.order.push_back(s);
    ++im.newcomers;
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
