// Broad phase: every active collider's world shape is re-read each step (track pieces move
// every frame with their block), then the colliders are kept sorted by their lowest z. The
// track streams along z, so the order barely changes from step to step and an insertion
// sort restores it in about one pass. Colliders longer than kLongExtent along z (whole
// floors) are kept in a short list of their own so they do not widen every search.
#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Simd.h"
#include "engine/physics/PhysicsWorld.h"

namespace zs {
void PhysicsWorld::Impl::RebuildRegistration() {
    // Keep the surviving order (it is nearly sorted) and append the newcomers. A slot freed
    // and taken again was appended anew: its last place is kept, not the one it had before
    // (a block shown ahead lands by the end, not among the pieces it replaced behind).
    seen.assign(slots.size(), 0);
    size_t w = order.size();
    for (size_t i = order.size(); i-- > 0;) {
        const uint32_t s = order[i];
        if (s < slots.size() && slots[s].collider && !seen[s]) {
            seen[s] = 1;
            order[--w] = s;
        }
    }
    order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(w));
    const size_t n = order.size();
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

namespace {
// A float's bits as an integer that sorts as the float does (for all but NaN): negative
// values flipped whole, positive ones by the sign bit; -0 first made +0, since the two
// compare equal.
uint32_t SortableBits(float z) {
    const float plain = z + 0.0f; // -0 + 0 is +0; every other value stays as it is
    uint32_t u;
    std::memcpy(&u, &plain, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
// Whether so many of the slots came since the last sort that sorting them all is cheaper
// than shifting each into place (a block shown ahead lands near its place: shifted).
bool ManyNew(size_t newcomers, size_t n) { return newcomers > 64 && newcomers * 2 > n; }
} // namespace

void PhysicsWorld::Impl::Sync() {
    if (registrationDirty) RebuildRegistration();
    phys::ParentCache& cache = parentCache;
    ++cache.pass;
    // Each shape is read on its own (no reading depends on another), so in whatever order
    // the slots lie; the sort below puts them in order.
    Union all;
    ReadOnParents<false>(boxSlots, cache, all);
    ReadOnParents<true>(sphereSlots, cache, all);
    for (uint32_t s : otherSlots) ReadAlone(s, cache, all);

    // The lists the searches walk, in the order of `order`: short colliders with their
    // lowest z, long ones aside.
    const size_t n = order.size();
    sortedMinZ.resize(n);
    sortedSlots.resize(n);
    size_t shortCount = 0;
    float widest = 0.0f;
    auto split = [&](uint32_t s, const ZRange& z) {
        const float extent = z.hi - z.lo;
        if (extent > kLongExtent) {
            longSlots.push_back(s);
            return true;
        }
        sortedMinZ[shortCount] = z.lo;
        sortedSlots[shortCount] = s;
        ++shortCount;
        widest = std::max(widest, extent);
        return false;
    };
    longSlots.clear();
    if (all.Plain()) {
        // Without a NaN the keys order the slots exactly as (lowest z, slot) does. The track
        // streams along z, so most steps find the order as it was: one pass checks it and
        // splits the lists on the way; a changed order is sorted and split again from the
        // first place that changed.
        keys.resize(n);
        longAt.clear();
        bool out = false; // a key below the one before it
        uint64_t last = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t s = order[i];
            const ZRange z = zRange[s];
            const uint64_t key = uint64_t(SortableBits(z.lo)) << 32 | s;
            keys[i] = key;
            out |= key < last;
            last = key;
            if (split(s, z)) longAt.push_back(static_cast<uint32_t>(i));
        }
        if (out) {
            size_t firstOut = 1;
            while (keys[firstOut - 1] < keys[firstOut]) ++firstOut;
            // Places [from, to] change; the rest keep their slot.
            size_t from = firstOut, to = n - 1;
            if (ManyNew(newcomers, n)) {
                // Most of them new (a level being built): a full sort beats shifting each into place.
                std::sort(keys.begin(), keys.end());
                from = 0;
            } else {
                // An insertion sort, linear when little moved.
                uint64_t top = keys[firstOut - 1]; // the largest key placed so far
                to = firstOut;
                for (size_t i = firstOut; i < n; ++i) {
                    const uint64_t v = keys[i];
                    if (top < v) {
                        top = v;
                        continue;
                    }
                    size_t j = i;
                    do {
                        keys[j] = keys[j - 1];
                        --j;
                    } while (j > 0 && v < keys[j - 1]);
                    keys[j] = v;
                    from = std::min(from, j);
                    to = i;
                }
            }
            // The places in between hold the same colliders in another order: as many
            // short and long ones, so the lists are rewritten there in place (and the
            // widest stands).
            size_t longAtFrom = 0;
            while (longAtFrom < longAt.size() && longAt[longAtFrom] < from) ++longAtFrom;
            size_t atLong = longAtFrom, atShort = from - longAtFrom;
            for (size_t i = from; i <= to; ++i) {
                const uint32_t s = static_cast<uint32_t>(keys[i]);
                order[i] = s;
                const ZRange z = zRange[s];
                if (z.hi - z.lo > kLongExtent) {
                    longSlots[atLong++] = s;
                } else {
                    sortedMinZ[atShort] = z.lo;
                    sortedSlots[atShort] = s;
                    ++atShort;
                }
            }
        }
    } else {
        SortByFloats();
        for (size_t i = 0; i < n; ++i) split(order[i], zRange[order[i]]);
    }
    newcomers = 0;
    sortedMinZ.resize(shortCount);
    sortedSlots.resize(shortCount);
    maxShortExtent = widest;
    if (n == 0) {
        everything = {Vec3(0.0f), Vec3(0.0f)};
    } else if (all.Plain()) {
        // Without a NaN the union is the same whatever the order, but for the sign of a
        // zero, which the margin a query puts around it (+-1) takes away.
        everything = {simd::ToVec3(all.lo), simd::ToVec3(all.hi)};
    } else {
        // As glm::min / glm::max take it, in sorted order: which NaN is kept depends on it.
        everything = slots[order[0]].shape.box;
        for (size_t i = 1; i < n; ++i) {
            const Bounds& b = slots[order[i]].shape.box;
            everything.min = glm::min(everything.min, b.min);
            everything.max = glm::max(everything.max, b.max);
        }
    }
    boundsDirty = false;
}

// The sort as the floats give it, for the rare reading with a NaN in it (integers would
// place a NaN differently): by (lowest z, slot), through the slots. Insertion only: a NaN
// makes the comparison no order at all, which a full sort may not be given.
void PhysicsWorld::Impl::SortByFloats() {
    auto less = [this](uint32_t a, uint32_t b) {
        const float za = zRange[a].lo, zb = zRange[b].lo;
        return za < zb || (za == zb && a < b);
    };
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t v = order[i];
        size_t j = i;
        while (j > 0 && less(v, order[j - 1])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = v;
    }
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
} // namespace zs
