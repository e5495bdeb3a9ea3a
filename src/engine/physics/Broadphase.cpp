// Broad phase: every active collider's world shape is re-read each step (track pieces move
// every frame with their block), then the colliders are kept sorted by their lowest z. The
// track streams along z, so the order barely changes from step to step and an insertion
// sort restores it in about one pass. Colliders longer than kLongExtent along z (whole
// floors) are kept in a short list of their own so they do not widen every search.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Simd.h"
#include "engine/physics/PhysicsWorld.h"

namespace zs {
void PhysicsWorld::Impl::RebuildRegistration() {
    // Keep the surviving order (it is nearly sorted) and append the newcomers.
    seen.assign(slots.size(), 0);
    size_t n = 0;
    for (uint32_t s : order) {
        if (s < slots.size() && slots[s].collider && !seen[s]) {
            seen[s] = 1;
            order[n++] = s;
        }
    }
    order.resize(n);
    boxSlots.clear();
    sphereSlots.clear();
    otherSlots.clear();
    for (uint32_t s = 0; s < slots.size(); ++s) {
        const phys::Slot& sl = slots[s];
        if (!sl.collider) continue;
        if (!seen[s]) order.push_back(s);
        (sl.asBox ? boxSlots : sl.asSphere ? sphereSlots : otherSlots).push_back(s);
    }
    newcomers += order.size() - n;

    bodySlots.clear();
    for (Rigidbody* b : bodies)
        for (uint32_t s = 0; s < slots.size(); ++s)
            if (slots[s].collider && slots[s].body == b) bodySlots.push_back(s);
    registrationDirty = false;
}

void PhysicsWorld::Impl::Sync() {
    if (registrationDirty) RebuildRegistration();
    phys::ParentCache& cache = parentCache;
    ++cache.pass;
    // Each shape is read on its own (no reading depends on another), so in whatever order
    // the slots lie; the sort below puts them in order.
    ReadOnParents<false>(boxSlots, cache);
    ReadOnParents<true>(sphereSlots, cache);
    for (uint32_t s : otherSlots) ReadShape(slots[s], cache);

    // Insertion sort by (lowest z, slot): deterministic and linear when little moved. The
    // keys sit beside the slots, so the sort walks one array.
    const size_t n = order.size();
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) keys[i] = {slots[order[i]].shape.box.min.z, order[i]};
    auto less = [](const SortKey& a, const SortKey& b) { return a.z < b.z || (a.z == b.z && a.slot < b.slot); };
    if (newcomers > 64) {
        // Many at once (a level being built): a full sort beats shifting each into place.
        std::sort(keys.begin(), keys.end(), less);
    }
    newcomers = 0;
    for (size_t i = 1; i < n; ++i) {
        const SortKey v = keys[i];
        size_t j = i;
        while (j > 0 && less(v, keys[j - 1])) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = v;
    }

    sortedMinZ.resize(n);
    sortedSlots.resize(n);
    longSlots.clear();
    size_t shortCount = 0;
    float widest = 0.0f;
    // The union taken in sorted order, lane by lane as glm::min / glm::max take it.
    simd::F4 lo{0, 0, 0, 0}, hi{0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = keys[i].slot;
        order[i] = s;
        const Bounds& b = slots[s].shape.box;
        const float extent = b.max.z - b.min.z;
        if (extent > kLongExtent) {
            longSlots.push_back(s);
        } else {
            sortedMinZ[shortCount] = b.min.z;
            sortedSlots[shortCount] = s;
            ++shortCount;
            widest = std::max(widest, extent);
        }
        const simd::F4 bl = simd::Load(b.min), bh = simd::Load(b.max);
        if (i == 0) {
            lo = bl;
            hi = bh;
        } else {
            lo = bl < lo ? bl : lo;
            hi = hi < bh ? bh : hi;
        }
    }
    sortedMinZ.resize(shortCount);
    sortedSlots.resize(shortCount);
    maxShortExtent = widest;
    everything = {simd::ToVec3(lo), simd::ToVec3(hi)};
    boundsDirty = false;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
} // namespace zs
