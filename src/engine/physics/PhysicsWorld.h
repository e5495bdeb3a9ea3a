// The physics world's own machinery: collider slots, the broad phase, contact pairs and the
// queue of notifications. Game code includes Physics.h only. Everything here is reused from
// step to step: once the vectors have grown, a step allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Transforms.h"

namespace zs {
namespace phys {
constexpr uint32_t kNone = UINT32_MAX;

// The same, remembering the parents met in one pass over the colliders (by a few bits of
// their address; a clash only means composing again), so each parent's transform is
// composed about once per step.
struct ParentCache {
    static constexpr size_t kEntries = 256;
    struct Entry {
        const GameObject* parent = nullptr;
        uint64_t pass = 0;
        Affine world;
        LinearMemo memo; // kept from pass to pass: only the translation is carried again
        // Names world's linear part: a new number each time it is composed to other bits, so
        // an equal number means the same bits (0: the identity, as the entry starts).
        uint64_t linear = 0;
    };
    uint64_t pass = 1; // entries of other passes are stale
    uint64_t linearParts = 0; // the last number given to a linear part
    Entry entries[kEntries];
};
Affine WorldAffine(const GameObject* o, ParentCache& cache);
// The world transform of `p` as WorldAffine(p) gives it, once per pass.
const Affine& ParentWorld(const GameObject* p, ParentCache& cache);
// The same with the number of its linear part.
const ParentCache::Entry& ParentEntry(const GameObject* p, ParentCache& cache);
// The same, trying first the entry `hint` names, and naming the one found in it.
const ParentCache::Entry& ParentEntry(const GameObject* p, ParentCache& cache, uint8_t& hint);

// The shape of one collider as the step sees it.
// The members lie end to end (a reading stores them 16 bytes at a time): the bounds' min
// and max, then a sphere's centre and radius (a box's are of no use and may hold anything).
struct Shape {
    Bounds box;        // world bounds (the whole shape for boxes)
    Vec3 c{0.0f};      // sphere centre
    float r = 0.0f;    // sphere radius
    bool sphere = false;
};
static_assert(sizeof(Bounds) == 24 && sizeof(Vec3) == 12);

// The first line holds what every search and the reading touch (the shape, layer, trigger,
// the collider); the second what bodies and contacts use.
struct alignas(64) Slot {
    Shape shape;
    uint32_t layerBit = 1;
    int layer = 0;
    bool trigger = false;
    bool hasPrev = false; // prevBounds holds last step's place
    uint8_t parentHint = 0;       // the parent cache's entry its parent was last found in
    Collider* collider = nullptr; // null while the slot is free
    // --- second line
    const BoxCollider* asBox = nullptr; // the collider's kind, found once
    const SphereCollider* asSphere = nullptr;
    Rigidbody* body = nullptr; // attached body, if any
    Bounds prevBounds;
};
static_assert(sizeof(Slot) == 128);

// What a box or sphere on a parent took from its last reading: while its own local values,
// its parent's world rotation and scale and its own size are unchanged (bit for bit), only
// the translation moves its shape, and the same sums give the same shape without the rest.
// Two lines, with the collider's object: all a reading needs besides the slot's first line.
constexpr uint64_t kNoLinear = UINT64_MAX; // never the number of a linear part: nothing kept yet
struct alignas(64) ShapeMemo {
    simd::F4 u{};          // parent linear part times the local position
    simd::F4 g{};          // world linear part times the centre
    simd::F4 e{};          // half extents in the world (a sphere's radius in the first three lanes)
    uint32_t local[9];     // the object's local position, angles, scale
    uint32_t size[6];      // centre and size (box), or centre, radius and two zeros (sphere)
    float r = 0.0f;        // sphere radius in the world
    uint64_t parentLinear = kNoLinear;  // the number of the parent's world linear part (ParentCache::Entry)
    const GameObject* object = nullptr; // the collider's object, which it never leaves
};
static_assert(sizeof(ShapeMemo) == 128);

// A touching pair: `a` always belongs to a body; `b` is the other collider.
struct Pair {
    uint32_t a = kNone, b = kNone;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    int axis = -1;       // box-box contacts: the face axis, with `sign` the side of `a`
    float sign = 1.0f;
    ContactPoint point;  // on a's surface, normal from b toward a
    uint64_t key() const { return (uint64_t(a) << 32) | b; }
};

enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
    ContactPoint point;
};

// A candidate met by the body pass: body collider slot, other slot, and how much they
// overlap (the largest overlap is resolved first, so a block's seam does not catch a body
// that already stands on the block before it).
struct Candidate {
    uint32_t a, b;
    float volume;
};
} // namespace phys

struct PhysicsWorld::Impl {
    PhysicsWorld* world = nullptr;
    std::vector<phys::Slot> slots;
    std::vector<phys::ShapeMemo> memos; // parallel to slots
    std::vector<uint32_t> freeSlots;
    size_t liveColliders = 0;
    std::vector<Rigidbody*> bodies; // registration order
    std::vector<uint32_t> bodySlots; // slots attached to a body, rebuilt when registration changes
    // Every live slot by its kind, in slot order, rebuilt with the registration: each list is
    // read by a loop of its own (no test of the kind per collider, the slots and their
    // memos walked front to back).
    std::vector<uint32_t> boxSlots, sphereSlots, otherSlots;
    bool registrationDirty = true;   // order / bodySlots need a rebuild
    bool boundsDirty = true;         // a collider was added since the last sync

    // Broad phase: colliders sorted by their lowest z, with long ones kept aside.
    std::vector<uint32_t> order;     // every live slot, kept nearly sorted between steps
    // What the reading leaves for the sort: each slot's lowest and highest z, by slot.
    struct ZRange {
        float lo, hi;
    };
    std::vector<ZRange> zRange;
    // `order` as keys that sort as (lowest z, slot) does: the z's bits made to compare as
    // integers in the high half, the slot in the low half.
    std::vector<uint64_t> keys;
    std::vector<uint32_t> longAt; // scratch of Sync: the places of the long ones in `order`
    // The union of everything read so far in this sync, lane by lane, and a probe that
    // turns NaN once a bound is NaN or infinite (zero times it), or huge (the sum overflows).
    struct Union {
        simd::F4 lo{__builtin_inff(), __builtin_inff(), __builtin_inff(), 0.0f};
        simd::F4 hi{-__builtin_inff(), -__builtin_inff(), -__builtin_inff(), 0.0f};
        simd::F4 probe{0, 0, 0, 0};
        // Whether every bound was an ordinary number: then the union and the sort keys
        // stand for the float comparisons exactly.
        bool Plain() const { return probe[0] == 0.0f && probe[1] == 0.0f && probe[2] == 0.0f; }
    };
    std::vector<uint8_t> seen;       // scratch of RebuildRegistration
    size_t newcomers = 0;            // slots added to `order` since the last sort
    std::vector<float> sortedMinZ;   // parallel to sortedSlots
    std::vector<uint32_t> sortedSlots;
    std::vector<uint32_t> longSlots; // extent along z above kLongExtent
    float maxShortExtent = 0.0f;
    Bounds everything;               // union of all bounds

    uint32_t ignoreMask[32];         // bit j of ignoreMask[i]: layers i and j do not interact

    phys::ParentCache parentCache;   // its pass moves on at every sync
    std::vector<phys::Pair> pairs, prevPairs;
    std::vector<phys::Candidate> candidates;
    std::vector<phys::Event> events, pending;

    // --- Bodies.cpp
    uint32_t AllocSlot();
    Rigidbody* FindBody(const GameObject* o) const;
    void Reattach();
    void DropPairsOf(Collider* c, bool queueExits);
    void DropPairsOfBody(Rigidbody* b);
    void Purge(const void* gone);
    void ReadShape(phys::Slot& s, phys::ParentCache& cache);
    template <bool kSphere>
    void ReadOnParents(const std::vector<uint32_t>& list, phys::ParentCache& cache, Union& all);
    void ReadAlone(uint32_t slot, phys::ParentCache& cache, Union& all);
    void SortByFloats();
    void Remember(phys::Slot& s, phys::ShapeMemo& memo, const GameObject* o, const phys::Affine& parent,
                  uint64_t parentLinear, const uint32_t* sizes);

    // --- Broadphase.cpp
    void Sync();
    void RebuildRegistration();
    template <typename F>
    void ForEachCandidate(const Bounds& q, F&& f) const;

    // --- Contacts.cpp
    void MoveBody(Rigidbody* b, const Vec3& d);
    void Integrate(float dt);
    void Detect();
    void Diff();
    void Deliver();
};

constexpr float kLongExtent = 24.0f;

template <typename F>
void PhysicsWorld::Impl::ForEachCandidate(const Bounds& q, F&& f) const {
    // First short collider whose lowest z can still reach the query, then forward until the
    // lowest z passes the query's far end.
    const float from = q.min.z - maxShortExtent;
    size_t lo = 0, hi = sortedMinZ.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (sortedMinZ[mid] < from) lo = mid + 1;
        else hi = mid;
    }
    for (size_t i = lo; i < sortedMinZ.size() && sortedMinZ[i] <= q.max.z; ++i) {
        const uint32_t s = sortedSlots[i];
        if (slots[s].collider && slots[s].shape.box.Intersects(q)) f(s);
    }
    for (uint32_t s : longSlots)
        if (slots[s].collider && slots[s].shape.box.Intersects(q)) f(s);
}
} // namespace zs
