// Broad phase: every active collider's world shape is re-read each step (track pieces move
// every frame with their block), then the colliders are kept sorted by their lowest z. The
// track streams along z, so the order barely changes from step to step and an insertion
// sort restores it in about one pass. Colliders longer than kLongExtent along z (whole
// floors) are kept in a short list of their own so they do not widen every search.
#include <algorithm>

#include "engine/GameObject.h"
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
    for (uint32_t s = 0; s < slots.size(); ++s)
        if (slots[s].collider && !seen[s]) order.push_back(s);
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
    // Reading a shape is a chain of loads (slot, collider, object, memo): the ones a few
    // readings ahead are asked for early, so the walk does not wait on each in turn.
    const size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) __builtin_prefetch(slots[order[i + 8]].collider);
        if (i + 4 < n) {
            const uint32_t ahead = order[i + 4];
            if (const Collider* c = slots[ahead].collider) {
                const char* o = reinterpret_cast<const char*>(c->gameObject());
                for (size_t at = 0; at < sizeof(GameObject); at += 64) __builtin_prefetch(o + at);
            }
            __builtin_prefetch(&memos[ahead]);
        }
        ReadShape(slots[order[i]], cache);
    }

    // Insertion sort by (lowest z, slot): deterministic and linear when little moved.
    auto less = [this](uint32_t a, uint32_t b) {
        const float za = slots[a].shape.box.min.z, zb = slots[b].shape.box.min.z;
        return za < zb || (za == zb && a < b);
    };
    if (newcomers > 64) {
        // Many at once (a level being built): a full sort beats shifting each into place.
        std::sort(order.begin(), order.end(), less);
    }
    newcomers = 0;
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t v = order[i];
        size_t j = i;
        while (j > 0 && less(v, order[j - 1])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = v;
    }

    sortedMinZ.clear();
    sortedSlots.clear();
    longSlots.clear();
    maxShortExtent = 0.0f;
    everything = {Vec3(0.0f), Vec3(0.0f)};
    bool first = true;
    for (uint32_t s : order) {
        const Bounds& b = slots[s].shape.box;
        const float extent = b.max.z - b.min.z;
        if (extent > kLongExtent) {
            longSlots.push_back(s);
        } else {
            sortedMinZ.push_back(b.min.z);
            sortedSlots.push_back(s);
            maxShortExtent = std::max(maxShortExtent, extent);
        }
        if (first) {
            everything = b;
            first = false;
        } else {
            everything.min = glm::min(everything.min, b.min);
            everything.max = glm::max(everything.max, b.max);
        }
    }
    boundsDirty = false;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
} // namespace zs
