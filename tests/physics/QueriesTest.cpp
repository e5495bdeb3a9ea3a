/*
 * Checks the physics world's queries (raycasts, sphere overlaps, bounds, point tests, layer
 * filters) against hand-computed geometry, then checks that its incremental caches give the same
 * bits as a computation from nothing. The first group builds small scenes through the fixture and
 * queries them, mostly without running a step. The last two tests build their own engine and walk
 * a table of changes; each change acts on what the earlier ones left, so the order of the table
 * matters. After a change both compare twice, first when the cache has to notice it and then when
 * nothing has moved. World-side readings need a Step or SyncTransforms first.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Transforms.h"

using namespace zs;
using namespace zs::test;

namespace {
using QueriesTest = PhysicsScene;

// Layer names such as Layers::Terrain are indices, which is what GameObject::layer and
// IgnoreLayerCollision take. Queries take a mask of layers instead, so an index has to go through
// Layers::Bit first.
constexpr uint32_t kAll = Layers::All;
constexpr uint32_t kTerrain = Layers::Bit(Layers::Terrain);
constexpr uint32_t kBarrier = Layers::Bit(Layers::Barrier);

TEST_F(QueriesTest, RaysFindTheNearestShapeOnTheirLayersWithinTheirLength) {
    Floor();                                                       // top at y = 0
    Box("bridge", {0, 5.5f, 0}, {6, 1, 4}, Layers::Barrier);       // underside at y = 5
    Box("sign", {0, 8.5f, 0}, {2, 1, 2}, Layers::Default);         // underside at y = 8
    // Radius 1 around (4, 1, 0) puts the near surface at x = 3, so a ray from x = 0 along y = 1
    // meets it after 3 units. The vertical rays at x = 0 pass it by.
    GameObject* ball = engine.CreateObject("ball");
    ball->localPosition = {4, 1, 0};
    ball->AddComponent<SphereCollider>()->radius = 1.0f;
    struct Ray {
        const char* what;
        Vec3 origin, dir;
        float length;
        uint32_t mask;
        const char* hitName; // nullptr: no hit
        float distance;
    };
    // The rows cover the edges of the contract. A hit exactly at the length counts (2.0 from y = 2
    // to the floor), and so does a start on a surface, at distance 0. A shape that holds the
    // origin is skipped: from y = 5.5 inside the bridge the ray goes on to the sign at 8, which
    // gives 2.5. A zero direction is a miss.
    const Ray rays[] = {
        {"down onto the floor", {0, 2, 0}, {0, -1, 0}, 1e30f, kAll, "floor", 2.0f},
        {"down, floor beyond the length", {0, 2, 0}, {0, -1, 0}, 1.5f, kAll, nullptr, 0},
        {"down, floor just within", {0, 2, 0}, {0, -1, 0}, 2.0f, kAll, "floor", 2.0f},
        {"up to the bridge", {0, 1, 0}, {0, 1, 0}, 1e30f, kAll, "bridge", 4.0f},
        {"up, bridge masked out", {0, 1, 0}, {0, 1, 0}, 1e30f, Layers::Bit(Layers::Default), "sign", 7.0f},
        {"up, only terrain", {0, 1, 0}, {0, 2, 0}, 1e30f, kTerrain, nullptr, 0},
        {"from inside the bridge", {0, 5.5f, 0}, {0, 1, 0}, 1e30f, kAll, "sign", 2.5f},
        {"resting on the floor", {0, 0, 0}, {0, -1, 0}, 10.0f, kAll, "floor", 0.0f},
        {"sideways into the ball", {0, 1, 0}, {1, 0, 0}, 1e30f, kAll, "ball", 3.0f},
        {"past everything", {0, 20, 0}, {0, 1, 0}, 1e30f, kAll, nullptr, 0},
        {"no direction", {0, 2, 0}, {0, 0, 0}, 1e30f, kAll, nullptr, 0},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.what);
        RaycastHit hit;
        const bool got = world().Raycast(r.origin, r.dir, hit, r.length, r.mask);
        ASSERT_EQ(got, r.hitName != nullptr);
        // Misses leave here, before the checks below read the hit or normalize the direction,
        // which for the zero-direction row would divide by zero.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name, r.hitName);
        EXPECT_EQ(hit.collider->gameObject(), hit.gameObject);
        EXPECT_EQ(hit.layer, hit.gameObject->layer);
        EXPECT_NEAR(hit.distance, r.distance, 1e-4f);
        // The distance is in world units along the normalized direction, so the point is rebuilt
        // from the origin with the expected distance, not with the one returned.
        EXPECT_NEAR(glm::length(hit.point - (r.origin + glm::normalize(r.dir) * r.distance)), 0.0f, 1e-4f);
    }
}

TEST_F(QueriesTest, QueriesSeeTheLastStepUnlessAskedToSync) {
    GameObject* floor = Floor();
    RaycastHit hit;
    // The new floor is found though no step has run yet, so the later misses and hits come from
    // the move alone.
    ASSERT_TRUE(world().Raycast({0, 2, 0}, {0, -1, 0}, hit));
    // The floor is 20 wide, so it now spans x = 90 to 110 and the ray at x = 0 can't meet it once
    // the move is taken in.
    floor->localPosition.x = 100; // moved by hand between steps
    EXPECT_TRUE(world().Raycast({0, 2, 0}, {0, -1, 0}, hit));
    world().SyncTransforms();
    EXPECT_FALSE(world().Raycast({0, 2, 0}, {0, -1, 0}, hit));
    floor->localPosition.x = 0;
    // With this on, the query takes in the move back to x = 0 by itself; no SyncTransforms call
    // follows the assignment.
    world().autoSyncTransforms = true;
    EXPECT_TRUE(world().Raycast({0, 2, 0}, {0, -1, 0}, hit));
}

TEST_F(QueriesTest, OverlapSphereFindsExactlyTheShapesItTouches) {
    // Around a sphere of radius 5 at the origin.
    Box("inside", {0, 0, 0}, {1, 1, 1}, Layers::Barrier);
    // The near face lies at x = 5.5 - 0.5 = 5, exactly the sphere's radius, so this pins that
    // touching counts as overlap.
    Box("touching face", {5.5f, 0, 0}, {1, 1, 1}, Layers::Barrier);
    Box("corner out", {4.2f, 4.2f, 0}, {1, 1, 1}, Layers::Barrier); // bounds overlap, corner at 5.23
    Box("corner in", {3.8f, 3.8f, 0}, {1, 1, 1}, Layers::Barrier);  // corner at 4.67
    Box("far", {0, 0, 9}, {1, 1, 1}, Layers::Barrier);
    Box("other layer", {0, 1, 0}, {1, 1, 1}, Layers::Terrain);
    GameObject* coin = Box("trigger", {0, -1, 0}, {1, 1, 1}, Layers::Barrier);
    // Triggers are found by default; this box drops out of the result once queriesHitTriggers is
    // cleared below.
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* ball = engine.CreateObject("ball");
    ball->layer = Layers::Barrier;
    ball->localPosition = {0, 0, -6.9f};
    ball->AddComponent<SphereCollider>()->radius = 2.0f; // 4.9 from the surface
    GameObject* ballOut = engine.CreateObject("ball out");
    ballOut->layer = Layers::Barrier;
    ballOut->localPosition = {-7.1f, 0, 0};
    // The centre is 7.1 away, so the nearest surface is at 7.1 - 2 = 5.1, just out of reach.
    ballOut->AddComponent<SphereCollider>()->radius = 2.0f;

    auto names = [&](uint32_t mask) {
        // The null entry must survive, and the returned count covers the added colliders alone,
        // hence n + 1 against the size.
        std::vector<Collider*> out{nullptr}; // results are appended
        const int n = world().OverlapSphere({0, 0, 0}, 5.0f, out, mask);
        EXPECT_EQ(n + 1, static_cast<int>(out.size()));
        std::vector<std::string> v;
        for (size_t i = 1; i < out.size(); ++i) v.push_back(out[i]->gameObject()->name);
        // Sorted by name so the comparison doesn't depend on the order in which the query meets
        // the shapes.
        std::sort(v.begin(), v.end());
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(kBarrier), (V{"ball", "corner in", "inside", "touching face", "trigger"}));
    EXPECT_EQ(names(kTerrain), (V{"other layer"}));
    world().queriesHitTriggers = false;
    EXPECT_EQ(names(kBarrier), (V{"ball", "corner in", "inside", "touching face"}));
}

TEST_F(QueriesTest, BoundsAndPointInsideFollowTheTransform) {
    GameObject* block = engine.CreateObject("block");
    block->localPosition = {0, 0, 10};
    GameObject* ob = Box("ob", {2, 1, 0}, {2, 2, 4}, Layers::Barrier, block);
    ob->localScale = {1, 2, 1};
    ob->localEulerAngles = {0, 90, 0}; // a quarter turn swaps x and z
    auto* box = ob->GetComponent<BoxCollider>();
    // Scale applies before the turn: size (2, 2, 4) becomes (2, 4, 4), and the quarter turn makes
    // it 4 wide in x and 2 in z. The centre is (2, 1, 10) with the block's offset, giving x 0 to
    // 4, y -1 to 3 and z 9 to 11.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 3.0f, 1e-4f);
    EXPECT_NEAR(b.min.z, 9.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 11.0f, 1e-4f);
    EXPECT_TRUE(box->ContainsPoint({3.9f, 2.9f, 10.9f}));
    EXPECT_FALSE(box->ContainsPoint({2, 1, 8.9f}));
    block->localPosition.z = 0; // the block moved: bounds come from the current transform
    EXPECT_TRUE(box->ContainsPoint({2, 1, 0}));

    GameObject* s = engine.CreateObject("s");
    s->localPosition = {0, 0, 0};
    s->localScale = {1, 3, 1};
    auto* sc = s->AddComponent<SphereCollider>();
    // A sphere stays round under uneven scale: the largest axis, 3, stretches the default radius
    // of 0.5 to 1.5.
    EXPECT_FLOAT_EQ(sc->worldRadius(), 1.5f);
    EXPECT_TRUE(sc->ContainsPoint({0, 1.4f, 0}));
    // About 1.56 from the centre, so outside the sphere although within its bounding box.
    EXPECT_FALSE(sc->ContainsPoint({1.1f, 1.1f, 0}));
}

TEST_F(QueriesTest, LayerNamesAndIgnoredPairs) {
    for (int layer : {Layers::Default, Layers::Hero, Layers::Terrain, Layers::Barrier, Layers::Roof, Layers::UI})
        EXPECT_EQ(Layers::NameToLayer(Layers::LayerToName(layer)), layer);
    // Pins the literal name and index, which the round trip above would not notice changing
    // together.
    EXPECT_EQ(Layers::NameToLayer("KRT-Hero"), 8);
    EXPECT_EQ(Layers::NameToLayer("nope"), -1);

    // Set as (Hero, Terrain) and read back as (Terrain, Hero): the pair has no order.
    world().IgnoreLayerCollision(Layers::Hero, Layers::Terrain);
    EXPECT_TRUE(world().GetIgnoreLayerCollision(Layers::Terrain, Layers::Hero));
    Floor();
    Hero h = MakeHero({0, 1, 0});
    // 40 frames of 0.02 are 0.8 s of falling. The floor is 1 thick with its top at 0, so a root
    // below -1 has passed its underside.
    Steps(40);
    EXPECT_LT(h.root->position().y, -1.0f); // fell through: the layers do not meet
    EXPECT_TRUE(h.rec->enters.empty());
}
} // namespace

// Bounds read through kept transform sums give the bits of a fresh reading after every kind
// of change up the chain, in any order: a slid block, a turned or scaled parent, a piece
// moved to another parent or to the top, a chain deeper than what is kept.
TEST(KeptTransforms, GiveTheBitsOfAFreshReadingAfterEveryChange) {
    SimClock clock;
    Engine engine(&clock);
    GameObject* pool = engine.CreateObject("pool");
    GameObject* block = engine.CreateObject("block", pool);
    GameObject* group = engine.CreateObject("group", block);
    GameObject* other = engine.CreateObject("other", pool);
    GameObject* piece = engine.CreateObject("piece", group);
    // Float addition rounds, so summing offsets like these in another order up the chain can
    // change the last bits. The comparisons below would see that.
    block->localPosition = {0, 0, 123.295f};
    group->localPosition = {5, 0, -12};
    piece->localPosition = {0.1f, 1, 4};
    other->localPosition = {-5, 0.25f, 7.75f};
    auto* box = piece->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};
    box->size = {2.5f, 1, 3};
    GameObject* deep = piece;
    // Each object hangs under the one before, so with pool, block, group and piece the ball's
    // chain is ten objects long. Changes to any of those ancestors must reach it.
    for (int i = 0; i < 6; ++i) deep = engine.CreateObject("deep", deep);
    deep->localPosition = {0.3f, -0.7f, 1.1f};
    auto* ball = deep->AddComponent<SphereCollider>();
    ball->radius = 0.6f;
    // The -0 row matters because -0 equals 0 under == yet has other bits, so a cache that compares
    // by value and one that compares by bits may treat it differently; the result must match
    // either way.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"the block slides", [&] { block->localPosition.z -= 0.37f; }},
        {"the pool moves", [&] { pool->localPosition = {0.5f, -1, 2}; }},
        {"the group turns", [&] { group->localEulerAngles.y = 90; }},
        {"the block slides again", [&] { block->localPosition.z -= 0.41f; }},
        {"the group turns back", [&] { group->localEulerAngles.y = 0; }},
        {"the block is scaled", [&] { block->localScale = {1, 2, 1}; }},
        {"a -0 angle", [&] { group->localEulerAngles.x = -0.0f; }},
        {"the piece moves to another parent", [&] { piece->SetParent(other); }},
        {"the piece moves to the top", [&] { piece->SetParent(nullptr); }},
        {"and back under the block", [&] { piece->SetParent(group); }},
        {"the piece turns", [&] { piece->localEulerAngles = {10, 20, 30}; }},
        {"the box grows", [&] { box->size.z = 5; }},
        {"the box's centre moves", [&] { box->center.x = -0.25f; }},
        {"the ball's radius", [&] { ball->radius = 0.9f; }},
        {"the ball's centre moves", [&] { ball->center.y = 0.125f; }},
    };
    // Declared outside the loop so that each memo carries its values from one change into the
    // next; a stale entry shows as a mismatch. Each memo follows one object.
    phys::LinearMemo boxMemo, ballMemo, groupMemo;
    auto bits = [](const Bounds& b) {
        return std::vector<float>{b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    };
    // Stricter than ==, since 0 and -0 differ here. Both vectors must have the same length, which
    // holds because bits() makes six floats.
    auto sameBits = [](const std::vector<float>& a, const std::vector<float>& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int twice = 0; twice < 2; ++twice) { // a reading, then one from what it kept
            EXPECT_TRUE(sameBits(bits(phys::ColliderBounds(box, boxMemo.World(piece))), bits(box->bounds())));
            EXPECT_TRUE(sameBits(bits(phys::ColliderBounds(ball, ballMemo.World(deep))), bits(ball->bounds())));
            // The memcmp below takes in the whole struct, so any padding added to Affine would be
            // compared too.
            const phys::Affine kept = groupMemo.World(group), fresh = phys::WorldAffine(group);
            EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0);
            // The physics world's own reading, which keeps what it can from step to step,
            // against one made afresh the way it composes (the parent's world first).
            engine.physics().SyncTransforms();
            // A new cache in each pass keeps parents' transforms from an earlier change out of the
            // reference reading. The box and the ball can share it because nothing moves between
            // them.
            auto cache = std::make_unique<phys::ParentCache>();
            EXPECT_TRUE(sameBits(bits(engine.physics().ReadBounds(box)),
                                 bits(phys::ColliderBounds(box, phys::WorldAffine(piece, *cache)))));
            EXPECT_TRUE(sameBits(bits(engine.physics().ReadBounds(ball)),
                                 bits(phys::ColliderBounds(ball, phys::WorldAffine(deep, *cache)))));
        }
    }
}

// The lists the searches walk are kept from step to step (shapes re-read only where their
// values changed, the order repaired where it changed). After every kind of change they
// must hold what a reading from scratch gives: each shape's bits, and the order a search
// meets them in (short ones by lowest z then slot, the long ones after them the same way).
TEST(KeptLists, MatchAFreshReadingAfterEveryChange) {
    SimClock clock;
    Engine engine(&clock);
    PhysicsWorld& world = engine.physics();
    std::vector<Collider*> all;
    std::vector<GameObject*> blocks;
    for (int b = 0; b < 4; ++b) { // 4 blocks of 41 pieces: two shown at once make > 64 newcomers
        GameObject* block = engine.CreateObject("block");
        block->localPosition = {0, 0, 30.0f * b};
        blocks.push_back(block);
        GameObject* floor = engine.CreateObject("floor", block);
        floor->localPosition = {0, -0.5f, 15};
        auto* f = floor->AddComponent<BoxCollider>();
        f->size = {15, 1, 30}; // long: searched aside
        all.push_back(f);
        for (int i = 0; i < 40; ++i) {
            GameObject* piece = engine.CreateObject("piece", block);
            // Three columns at x = -5, 0 and 5, with 0.75 between neighbours in z: piece 4 sits at
            // (0, 1, 3). The last starts at 29.25, within the block's 30.
            piece->localPosition = {-5.0f + 5.0f * (i % 3), 1, 0.75f * i};
            Collider* c;
            if (i % 2) {
                auto* s = piece->AddComponent<SphereCollider>();
                s->radius = 0.4f;
                c = s;
            } else {
                auto* x = piece->AddComponent<BoxCollider>();
                x->size = {1, 1, 0.5f};
                c = x;
            }
            // Picks i = 1, 5, 9 and so on, all odd, so the triggers are balls and balls 3, 7, 11
            // stay solid.
            c->isTrigger = i % 4 == 1;
            all.push_back(c);
        }
    }
    GameObject* still = engine.CreateObject("still"); // stays while the track slides past it
    still->localPosition = {0, 0.5f, 12};
    all.push_back(still->AddComponent<BoxCollider>());
    // Child 0 is the floor, created first, hence the 1 + i.
    auto piece = [&](int block, int i) { return blocks[static_cast<size_t>(block)]->GetChild(1 + i); };
    // Returns the base type. The size and radius changes below cast it unchecked, relying on even
    // i being a box and odd i a ball.
    auto collider = [&](int block, int i) { return piece(block, i)->GetComponent<Collider>(); };
    // Moves the blocks alone, so the still box changes its place in the z order relative to them.
    auto slide = [&](float d) {
        for (GameObject* b : blocks) b->localPosition.z -= d;
    };

    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"the track slides", [&] { slide(0.4f); }},
        {"and slides past the still piece", [&] { slide(0.8f); }},
        {"and again", [&] { slide(0.8f); }},
        {"a block is hidden", [&] { blocks[0]->SetActive(false); }},
        {"two are hidden",
         [&] {
             blocks[1]->SetActive(false);
             blocks[2]->SetActive(false);
         }},
        {"two are shown ahead at once",
         [&] {
             // Placed while still hidden, so the 82 shapes enter at their new positions. Block 3
             // has slid from 90 to 88 by now and reaches to 118, so block 0's pieces at 95 and
             // beyond must be merged in among its pieces, not just appended.
             blocks[0]->localPosition.z = 95;
             blocks[1]->localPosition.z = 125;
             blocks[0]->SetActive(true);
             blocks[1]->SetActive(true);
         }},
        {"a piece turns", [&] { piece(3, 4)->localEulerAngles.y = 90; }},
        {"a box grows long", [&] { static_cast<BoxCollider*>(collider(3, 6))->size.z = 40; }},
        {"and the track slides", [&] { slide(0.4f); }},
        {"and short again", [&] { static_cast<BoxCollider*>(collider(3, 6))->size.z = 0.5f; }},
        {"a ball grows", [&] { static_cast<SphereCollider*>(collider(3, 7))->radius = 2; }},
        {"a piece is switched off", [&] { collider(3, 8)->SetEnabled(false); }},
        {"and the track slides", [&] { slide(0.4f); }},
        {"and it is switched on", [&] { collider(3, 8)->SetEnabled(true); }},
        {"a piece changes layer and becomes a trigger",
         [&] {
             // The one piece put on this layer, so the masked search at the end of the loop
             // expects nothing before this change and one shape after it.
             piece(3, 10)->layer = Layers::Barrier;
             collider(3, 10)->isTrigger = true;
         }},
        {"a piece moves to the top", [&] { piece(3, 12)->SetParent(nullptr, true); }},
        {"and the track slides", [&] { slide(0.4f); }},
        {"and back under its block", [&] { piece(3, 12)->SetParent(blocks[3], true); }},
        {"a piece moves onto the still one's z",
         [&] { piece(3, 14)->localPosition.z = 12 - blocks[3]->localPosition.z; }},
        {"a piece far out (its bounds' sums overflow)", [&] { piece(3, 16)->localPosition.x = 3e38f; }},
        {"and the track slides", [&] { slide(0.4f); }},
        {"and back", [&] { piece(3, 16)->localPosition.x = 0; }},
        {"and the track slides", [&] { slide(0.4f); }},
    };
    // Compares as integers, so equal NaN patterns match and 0 differs from -0. Relies on Bounds
    // starting with its six floats.
    auto bits = [](const Bounds& b) {
        std::array<uint32_t, 6> out;
        std::memcpy(out.data(), &b, sizeof out);
        return out;
    };
    std::vector<Collider*> found;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int twice = 0; twice < 2; ++twice) { // a step, then one from what it kept
            world.Step(0.02f);
            auto cache = std::make_unique<phys::ParentCache>();
            std::vector<Collider*> shorts, longs;
            size_t barriers = 0;
            for (Collider* x : all) {
                // Covers both a hidden block and a collider switched off by itself; neither may
                // appear in the search result.
                if (!x->isActiveAndEnabled()) continue;
                const Bounds fresh = phys::ColliderBounds(x, phys::WorldAffine(x->gameObject(), *cache));
                // Checked ahead of the reach test, so the far-out piece has its bits compared as
                // well.
                EXPECT_EQ(bits(world.ReadBounds(x)), bits(fresh));
                // Written as a negated less-than so that a NaN bound is skipped along with the
                // huge and infinite ones.
                if (!(std::abs(fresh.min.x) < 1e30f)) continue; // out of the searching sphere's reach
                (fresh.max.z - fresh.min.z > kLongExtent ? longs : shorts).push_back(x);
                barriers += x->gameObject()->layer == Layers::Barrier;
            }
            auto byZ = [&](Collider* a, Collider* b) {
                const float za = world.ReadBounds(a).min.z, zb = world.ReadBounds(b).min.z;
                // The slot breaks ties, so shapes starting at the same z have one defined order
                // and the exact list comparison below is stable.
                return za < zb || (za == zb && a->physicsIndex < b->physicsIndex);
            };
            std::sort(shorts.begin(), shorts.end(), byZ);
            std::sort(longs.begin(), longs.end(), byZ);
            // Long shapes follow as a block and aren't merged by z: a floor starting at 0 comes
            // after a short piece at 100.
            shorts.insert(shorts.end(), longs.begin(), longs.end());
            found.clear();
            // The default mask and the huge radius take in every listed shape, triggers included.
            // Unlike the names() check earlier, the comparison is on order too, so a list that
            // holds the right shapes but was repaired wrongly fails.
            world.OverlapSphere({0, 0, 0}, 1e30f, found);
            EXPECT_EQ(found, shorts);
            found.clear();
            world.OverlapSphere({0, 0, 0}, 1e30f, found, Layers::Bit(Layers::Barrier));
            EXPECT_EQ(found.size(), barriers);
        }
    }
}
