// The step: dynamic bodies move by their velocity, stopping at the first solid box in the
// way and sliding on along it; then they are pushed out of whatever solid collider still
// overlaps them (track pieces and code-driven moves jump between steps); touching pairs are
// compared with the last step's and the notifications go out. Deterministic: the order of
// everything follows registration order and positions, never addresses or clocks.
//
// Contact faces. For two boxes the contact lies on one face of the body's box, chosen so a
// runner can tell a landing from a side hit from a head-on hit:
//  - a body whose underside is within kSeam of the other's top touches with its bottom
//    face, so the seam between two floor pieces at one height never reads as a wall; on
//    the world's step layers the same holds up to stepHeight, so a body walks up stairs
//    (a ramp's stepped colliders) instead of being held back by each riser;
//  - otherwise, on the axis along which the pair was still apart at the last step (the one
//    that closed last when several did), i.e. the face the body ran into;
//  - otherwise (they already overlapped), the axis of least overlap.
// The reported point is the body's centre pulled into the overlap of the two boxes and put
// on that face: a landing gives a point on the bottom face straight below the centre as far
// as the support reaches, a side hit a point on the left or right face, a head-on hit a
// point on the front face (+z) in line with the centre.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace zs {
namespace phys {
namespace {
// Tolerance of the floor-seam rule: more than a resting body sinks per step under gravity,
// far less than any step or obstacle the runner is meant to hit.
constexpr float kSeam = 0.05f;
// Shapes this close count as touching when their previous places are compared.
constexpr float kTouch = 1e-4f;
// Pushes below this are rounding, not penetration.
constexpr float kSlop = 1e-6f;

struct Manifold {
    int axis = -1; // -1 for contacts with a sphere, whose normal is free
    float sign = 1.0f;
    float depth = 0.0f; // > 0 when overlapping
    Vec3 normal{0.0f};  // from the other shape toward the body
};

void Gaps(const Bounds& a, const Bounds& b, float g[3], float side[3]) {
    for (int i = 0; i < 3; ++i) {
        const float up = a.min[i] - b.max[i];   // a on the + side of b
        const float down = b.min[i] - a.max[i]; // a on the - side of b
        if (up >= down) {
            g[i] = up;
            side[i] = 1.0f;
        } else {
            g[i] = down;
            side[i] = -1.0f;
        }
    }
}

bool BoxBox(const Bounds& a, const Bounds& b, const Bounds* ap, const Bounds* bp, float offset, float seam,
            Manifold& m) {
    float g[3], side[3];
    Gaps(a, b, g, side);
    if (std::max({g[0], g[1], g[2]}) > offset) return false;
    int axis = -1;
    float sign = 1.0f;
    if (g[1] >= -seam && side[1] > 0) {
        axis = 1;
        sign = 1.0f;
    } else if (ap && bp) {
        float pg[3], ps[3];
        Gaps(*ap, *bp, pg, ps);
        float bestT = -1.0f;
        for (int i = 0; i < 3; ++i) {
            if (pg[i] < -kTouch) continue;
            const float closing = pg[i] - g[i];
            const float t = closing > 1e-9f ? std::max(pg[i], 0.0f) / closing : 0.0f;
            if (t > bestT) {
                bestT = t;
                axis = i;
                sign = ps[i];
            }
        }
    }
    if (axis < 0) {
        static constexpr int kOrder[3] = {1, 0, 2}; // ties go to the floor
        axis = kOrder[0];
        for (int k = 1; k < 3; ++k)
            if (g[kOrder[k]] > g[axis]) axis = kOrder[k];
        sign = side[axis];
    }
    m.axis = axis;
    m.sign = sign;
    m.depth = -(sign > 0 ? a.min[axis] - b.max[axis] : b.min[axis] - a.max[axis]);
    m.normal = Vec3(0.0f);
    m.normal[axis] = sign;
    return true;
}

Vec3 ClosestOnBox(const Bounds& b, const Vec3& p) { return glm::clamp(p, b.min, b.max); }

// Body shape `a` against other shape `b`; prev bounds steer the face of box pairs.
// `step` is how far below b's top a's underside may be and still stand on it.
bool Touch(const Slot& A, const Slot& B, float offset, float step, Manifold& m) {
    const Shape& a = A.shape;
    const Shape& b = B.shape;
    if (!a.sphere && !b.sphere)
        return BoxBox(a.box, b.box, A.hasPrev && B.hasPrev ? &A.prevBounds : nullptr,
                      A.hasPrev && B.hasPrev ? &B.prevBounds : nullptr, offset, std::max(kSeam, step), m);
    Vec3 d;
    float reach;
    if (a.sphere && b.sphere) {
        d = a.c - b.c;
        reach = a.r + b.r;
    } else if (a.sphere) {
        d = a.c - ClosestOnBox(b.box, a.c);
        reach = a.r;
    } else {
        d = ClosestOnBox(a.box, b.c) - b.c;
        reach = b.r;
    }
    const float dist = glm::length(d);
    if (dist - reach > offset) return false;
    if (dist < 1e-6f) {
        if (a.sphere && b.sphere) {
            m = Manifold{};
            m.normal = Vec3(0, 1, 0);
            m.depth = reach;
            return true;
        }
        // A centre inside the box: treat both as boxes.
        if (!BoxBox(a.box, b.box, nullptr, nullptr, offset, kSeam, m)) return false;
        m.axis = -1;
        return true;
    }
    m.axis = -1;
    m.normal = d / dist;
    m.depth = reach - dist;
    return true;
}

bool Overlaps(const Shape& a, const Shape& b) {
    if (!a.sphere && !b.sphere) return a.box.Intersects(b.box);
    if (a.sphere && b.sphere) {
        const Vec3 d = a.c - b.c;
        return glm::dot(d, d) <= (a.r + b.r) * (a.r + b.r);
    }
    const Shape& s = a.sphere ? a : b;
    const Shape& x = a.sphere ? b : a;
    const Vec3 d = s.c - ClosestOnBox(x.box, s.c);
    return glm::dot(d, d) <= s.r * s.r;
}

float OverlapVolume(const Bounds& a, const Bounds& b) {
    const Vec3 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    const Vec3 e = glm::max(hi - lo, Vec3(0.0f)) + Vec3(1e-3f);
    return e.x * e.y * e.z;
}

// The contact point on the body's shape, from the final places of both shapes.
ContactPoint PointOf(const Pair& p, const Slot& A, const Slot& B) {
    ContactPoint cp;
    const Shape& a = A.shape;
    const Shape& b = B.shape;
    if (p.axis >= 0) {
        Vec3 lo = glm::max(a.box.min, b.box.min), hi = glm::min(a.box.max, b.box.max);
        for (int i = 0; i < 3; ++i)
            if (lo[i] > hi[i]) std::swap(lo[i], hi[i]);
        cp.point = glm::clamp(a.box.center(), lo, hi);
        cp.point[p.axis] = p.sign > 0 ? a.box.min[p.axis] : a.box.max[p.axis];
        cp.normal = Vec3(0.0f);
        cp.normal[p.axis] = p.sign;
        return cp;
    }
    cp.normal = p.point.normal;
    if (a.sphere) cp.point = a.c - cp.normal * a.r;
    else if (b.sphere) cp.point = ClosestOnBox(a.box, b.c);
    else cp.point = glm::clamp(a.box.center(), glm::max(a.box.min, b.box.min), glm::min(a.box.max, b.box.max));
    return cp;
}
} // namespace
} // namespace phys

void PhysicsWorld::Impl::MoveBody(Rigidbody* b, const Vec3& d) {
    GameObject* o = b->gameObject();
    o->SetPosition(o->position() + d);
    for (uint32_t s : bodySlots) {
        phys::Slot& sl = slots[s];
        if (sl.body != b) continue;
        sl.shape.box.min += d;
        sl.shape.box.max += d;
        sl.shape.c += d;
    }
}

namespace {
// When box `a` moving by `d` first touches box `b`, as a fraction of the move; the face
// axis it meets. False when they never meet within the move, or overlap from the start
// (the push-out takes those). Boxes that only slide along each other's faces do not meet.
bool SweepBoxes(const Bounds& a, const Vec3& d, const Bounds& b, float& t, int& axis) {
    float enter = -1e30f, exit = 1e30f;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        float e, x;
        if (d[i] > 0.0f) {
            e = (b.min[i] - a.max[i]) / d[i];
            x = (b.max[i] - a.min[i]) / d[i];
        } else if (d[i] < 0.0f) {
            e = (b.max[i] - a.min[i]) / d[i];
            x = (b.min[i] - a.max[i]) / d[i];
        } else {
            if (a.max[i] <= b.min[i] || a.min[i] >= b.max[i]) return false;
            continue;
        }
        if (e > enter) {
            enter = e;
            axis = i;
        }
        exit = std::min(exit, x);
    }
    constexpr float kStartTouch = 1e-4f; // rounding of a body left exactly touching
    if (axis < 0 || enter > exit || enter >= 1.0f || exit <= 0.0f) return false;
    const float gap = d[axis] > 0 ? b.min[axis] - a.max[axis] : a.min[axis] - b.max[axis];
    if (gap < -kStartTouch) return false;
    t = std::max(enter, 0.0f);
    return true;
}
} // namespace

void PhysicsWorld::Impl::Integrate(float dt) {
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        Rigidbody* b = bodies[bi];
        if (b->isKinematic || b->IsSleeping()) continue;
        if (b->useGravity) b->velocity += world->gravity * dt;
        Vec3 d = b->velocity * dt;
        // Move in up to three legs: up to the first solid box in the way, then on along it
        // with the motion into it taken away, so a fast fall cannot pass through a thin
        // floor and a resting body is not pressed into its ground.
        for (int leg = 0; leg < 3 && d != Vec3(0.0f); ++leg) {
            float first = 1.0f;
            int firstAxis = -1;
            for (uint32_t s : bodySlots) {
                const phys::Slot& A = slots[s];
                if (A.body != b || A.trigger || A.shape.sphere) continue;
                Bounds q{glm::min(A.shape.box.min, A.shape.box.min + d), glm::max(A.shape.box.max, A.shape.box.max + d)};
                ForEachCandidate(q, [&](uint32_t o) {
                    const phys::Slot& B = slots[o];
                    if (B.body == b || B.trigger || B.shape.sphere || ((ignoreMask[A.layer] >> B.layer) & 1u)) return;
                    float t;
                    int axis;
                    if (SweepBoxes(A.shape.box, d, B.shape.box, t, axis) && t < first) {
                        first = t;
                        firstAxis = axis;
                    }
                });
            }
            if (firstAxis < 0) {
                MoveBody(b, d);
                break;
            }
            MoveBody(b, d * first);
            Vec3 n(0.0f);
            n[firstAxis] = d[firstAxis] > 0 ? -1.0f : 1.0f;
            const float vn = glm::dot(b->velocity, n);
            if (vn < 0.0f) b->velocity -= vn * n;
            d *= 1.0f - first;
            d[firstAxis] = 0.0f;
        }
    }
}

void PhysicsWorld::Impl::Detect() {
    std::swap(pairs, prevPairs);
    pairs.clear();
    const float offset = world->contactOffset;
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        Rigidbody* body = bodies[bi];
        candidates.clear();
        for (uint32_t s : bodySlots) {
            const phys::Slot& A = slots[s];
            if (A.body != body) continue;
            Bounds q = A.shape.box;
            q.min -= Vec3(offset);
            q.max += Vec3(offset);
            ForEachCandidate(q, [&](uint32_t o) {
                const phys::Slot& B = slots[o];
                if (B.body == body) return;
                if (B.body) {
                    // A pair of two bodies is met once: in the pass of the one that can be
                    // pushed, or of the earlier one when both or neither can.
                    const size_t bj = static_cast<size_t>(std::find(bodies.begin(), bodies.end(), B.body) - bodies.begin());
                    const bool dynA = !body->isKinematic, dynB = !B.body->isKinematic;
                    const bool mine = dynA != dynB ? dynA : bi < bj;
                    if (!mine) return;
                }
                if ((ignoreMask[A.layer] >> B.layer) & 1u) return;
                candidates.push_back({s, o, phys::OverlapVolume(A.shape.box, B.shape.box)});
            });
        }
        std::sort(candidates.begin(), candidates.end(), [](const phys::Candidate& x, const phys::Candidate& y) {
            if (x.volume != y.volume) return x.volume > y.volume;
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });

        const bool solid = !body->isKinematic;
        for (int pass = 0; pass < 3; ++pass) {
            bool moved = false;
            for (const phys::Candidate& c : candidates) {
                const phys::Slot& A = slots[c.a];
                const phys::Slot& B = slots[c.b];
                if (A.trigger || B.trigger) {
                    if (pass == 0 && phys::Overlaps(A.shape, B.shape)) {
                        phys::Pair p;
                        p.a = c.a;
                        p.b = c.b;
                        p.ca = A.collider;
                        p.cb = B.collider;
                        p.bodyA = A.body;
                        p.bodyB = B.body;
                        p.trigger = true;
                        pairs.push_back(p);
                    }
                    continue;
                }
                phys::Manifold m;
                const float step = (world->stepLayers & B.layerBit) != 0u ? world->stepHeight : 0.0f;
                if (!phys::Touch(A, B, offset, step, m)) continue;
                if (pass == 0) {
                    phys::Pair p;
                    p.a = c.a;
                    p.b = c.b;
                    p.ca = A.collider;
                    p.cb = B.collider;
                    p.bodyA = A.body;
                    p.bodyB = B.body;
                    p.axis = m.axis;
                    p.sign = m.sign;
                    p.point.normal = m.normal;
                    pairs.push_back(p);
                }
                if (!solid || m.depth <= phys::kSlop) continue;
                MoveBody(body, m.normal * m.depth);
                const float vn = glm::dot(body->velocity, m.normal);
                if (vn < 0.0f) body->velocity -= vn * m.normal;
                moved = true;
            }
            if (!moved) break;
        }
    }
    for (phys::Pair& p : pairs)
        if (!p.trigger) p.point = phys::PointOf(p, slots[p.a], slots[p.b]);
    // Where everything stands now is where the next step's shapes come from (walked in slot
    // order, front to back).
    for (phys::Slot& s : slots) {
        if (!s.collider) continue;
        s.prevBounds = s.shape.box;
        s.hasPrev = true;
    }
}

void PhysicsWorld::Impl::Diff() {
    events.clear();
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
    auto contains = [](const std::vector<phys::Pair>& list, const phys::Pair& x) {
        for (const phys::Pair& y : list)
            if (x.a == y.a && x.b == y.b && x.ca == y.ca && x.cb == y.cb && x.trigger == y.trigger) return true;
        return false;
    };
    for (const phys::Pair& p : pairs)
        if (!contains(prevPairs, p))
            events.push_back({p.trigger ? phys::EventKind::TriggerEnter : phys::EventKind::CollisionEnter, p.ca, p.cb,
                              p.bodyA, p.bodyB, p.point});
    for (const phys::Pair& q : prevPairs)
        if (!contains(pairs, q))
            events.push_back({q.trigger ? phys::EventKind::TriggerExit : phys::EventKind::CollisionExit, q.ca, q.cb,
                              q.bodyA, q.bodyB, {}});
}

namespace {
bool Receives(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroyed(); }

template <typename F>
void ToObjects(GameObject* first, GameObject* second, F&& f) {
    if (Receives(first)) f(first);
    if (second != first && Receives(second)) f(second);
}

template <typename F>
void ToComponents(GameObject* o, F&& f) {
    // By index: a notified component may add components to its object.
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i) f(comps[i].get());
}
} // namespace

void PhysicsWorld::Impl::Deliver() {
    for (size_t i = 0; i < events.size(); ++i) {
        const phys::Event e = events[i];
        GameObject* objA = e.a->gameObject();
        GameObject* objB = e.b->gameObject();
        GameObject* bodyObjA = e.bodyA ? e.bodyA->gameObject() : nullptr;
        GameObject* bodyObjB = e.bodyB ? e.bodyB->gameObject() : nullptr;
        const bool enter = e.kind == phys::EventKind::CollisionEnter || e.kind == phys::EventKind::TriggerEnter;
        if (enter && (!e.a->isActiveAndEnabled() || !e.b->isActiveAndEnabled())) {
            // Switched off by an earlier notification of this step (a pick-up that hid
            // itself when taken): it is not met again, and its pair ends unheard.
            const phys::EventKind exitKind = e.kind == phys::EventKind::TriggerEnter ? phys::EventKind::TriggerExit
                                                                                     : phys::EventKind::CollisionExit;
            for (size_t k = 0; k < pending.size(); ++k)
                if (pending[k].kind == exitKind && pending[k].a == e.a && pending[k].b == e.b) {
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            continue;
        }
        if (e.kind == phys::EventKind::TriggerEnter || e.kind == phys::EventKind::TriggerExit) {
            ToObjects(objA, bodyObjA, [&](GameObject* o) {
                ToComponents(o, [&](Component* c) { enter ? c->OnTriggerEnter(e.b) : c->OnTriggerExit(e.b); });
            });
            ToObjects(objB, bodyObjB, [&](GameObject* o) {
                ToComponents(o, [&](Component* c) { enter ? c->OnTriggerEnter(e.a) : c->OnTriggerExit(e.a); });
            });
            continue;
        }
        Collision forA;
        forA.collider = e.b;
        forA.gameObject = bodyObjB ? bodyObjB : objB;
        forA.thisCollider = e.a;
        Collision forB;
        forB.collider = e.a;
        forB.gameObject = bodyObjA ? bodyObjA : objA;
        forB.thisCollider = e.b;
        if (enter) {
            forA.contacts[0] = e.point;
            forA.contactCount = 1;
            forB.contacts[0] = {e.point.point, -e.point.normal};
            forB.contactCount = 1;
        }
        ToObjects(objA, bodyObjA, [&](GameObject* o) {
            ToComponents(o, [&](Component* c) { enter ? c->OnCollisionEnter(forA) : c->OnCollisionExit(forA); });
        });
        ToObjects(objB, bodyObjB, [&](GameObject* o) {
            ToComponents(o, [&](Component* c) { enter ? c->OnCollisionEnter(forB) : c->OnCollisionExit(forB); });
        });
    }
    events.clear();
}

void PhysicsWorld::Step(float dt) {
    auto& im = *impl_;
    im.Sync();
    im.Integrate(dt);
    im.Detect();
    im.Diff();
    im.Deliver();
}
} // namespace zs
