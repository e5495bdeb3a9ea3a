// Ray casts and overlap queries against the colliders as the last step (or SyncTransforms)
// placed them. They read the world, never change what a step will do.
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace zs {
namespace {
// A ray whose origin lies this far inside a shape's entry face still hits that face: a
// point resting on a floor casts down onto it despite rounding. Deeper in, the ray started
// inside the shape and does not report it.
constexpr float kStartInside = 1e-3f;

bool RayBox(const Vec3& o, const Vec3& d, const Bounds& b, float& t, Vec3& n) {
    float tEnter = -1e30f, tExit = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float t1 = (b.min[i] - o[i]) / d[i];
        float t2 = (b.max[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
        }
        tExit = std::min(tExit, t2);
    }
    if (axis < 0 || tEnter > tExit || tEnter < -kStartInside) return false;
    t = std::max(tEnter, 0.0f);
    n = Vec3(0.0f);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t, Vec3& n) {
    const Vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float tt = -b - std::sqrt(disc);
    if (tt < -kStartInside) return false;
    t = std::max(tt, 0.0f);
    const Vec3 p = o + d * t - c;
    const float len = glm::length(p);
    n = len > 1e-12f ? p / len : -d;
    return true;
}
} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) const {
    auto& im = *impl_;
    if (autoSyncTransforms || im.boundsDirty || im.registrationDirty) im.Sync();
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || im.order.empty()) return false;
    const Vec3 d = direction / len;

    // Nothing lies beyond the union of all shapes: clip an unlimited ray there.
    float reach = maxDistance, tWorld;
    Vec3 nWorld;
    const Bounds world{im.everything.min - Vec3(1.0f), im.everything.max + Vec3(1.0f)};
    if (!world.Contains(origin)) {
        if (!RayBox(origin, d, world, tWorld, nWorld) || tWorld > reach) return false;
    }
    {
        // Exit distance of the world box.
        float tExit = 1e30f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) continue;
            const float t1 = (world.min[i] - origin[i]) / d[i], t2 = (world.max[i] - origin[i]) / d[i];
            tExit = std::min(tExit, std::max(t1, t2));
        }
        reach = std::min(reach, tExit);
    }
    const Vec3 end = origin + d * reach;
    const Bounds q{glm::min(origin, end), glm::max(origin, end)};

    bool found = false;
    float best = reach;
    im.ForEachCandidate(q, [&](uint32_t s) {
        const phys::Slot& sl = im.slots[s];
        if (!(sl.layerBit & layerMask) || (sl.trigger && !queriesHitTriggers)) return;
        float t;
        Vec3 n;
        const bool ok = sl.shape.sphere ? RaySphere(origin, d, sl.shape.c, sl.shape.r, t, n)
                                        : RayBox(origin, d, sl.shape.box, t, n);
        if (!ok || t > best || (found && t == best)) return;
        found = true;
        best = t;
        hit.point = origin + d * t;
        hit.normal = n;
        hit.distance = t;
        hit.collider = sl.collider;
        hit.gameObject = sl.collider->gameObject();
        hit.layer = sl.layer;
    });
    return found;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask) const {
    auto& im = *impl_;
    if (autoSyncTransforms || im.boundsDirty || im.registrationDirty) im.Sync();
    if (!(radius >= 0.0f)) return 0;
    const Bounds q{center - Vec3(radius), center + Vec3(radius)};
    int added = 0;
    im.ForEachCandidate(q, [&](uint32_t s) {
        const phys::Slot& sl = im.slots[s];
        if (!(sl.layerBit & layerMask) || (sl.trigger && !queriesHitTriggers)) return;
        bool inside;
        if (sl.shape.sphere) {
            const Vec3 dd = sl.shape.c - center;
            inside = glm::dot(dd, dd) <= (radius + sl.shape.r) * (radius + sl.shape.r);
        } else {
            const Vec3 dd = glm::clamp(center, sl.shape.box.min, sl.shape.box.max) - center;
            inside = glm::dot(dd, dd) <= radius * radius;
        }
        if (!inside) return;
        out.push_back(sl.collider);
        ++added;
    });
    return added;
}
} // namespace zs
