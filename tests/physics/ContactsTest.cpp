#include "PhysicsScene.h"

using namespace zs;
using namespace zs::test;

namespace {
using ContactsTest = PhysicsScene;

TEST_F(ContactsTest, FallingBodyLandsOnceWithPointOnItsBottomFace) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    Hero h = MakeHero({0, 3, 0});
    Steps(100);

    EXPECT_NEAR(h.root->position().y, 0.0f, 0.01f);
    EXPECT_NEAR(h.body->velocity.y, 0.0f, 1e-4f);
    ASSERT_EQ(h.rec->enters.size(), 1u);
    EXPECT_TRUE(h.rec->exits.empty());
    const Collision& c = h.rec->enters[0];
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.thisCollider, h.shape->GetComponent<BoxCollider>());
    const Vec3 q = h.Local(0);
    EXPECT_NEAR(q.y, -0.5f, 1e-3f);
    EXPECT_NEAR(q.x, 0.0f, 1e-3f);
    EXPECT_EQ(c.contacts[0].normal, Vec3(0, 1, 0));
    // The floor hears of it too, with the hero's body object and the normal toward the floor.
    ASSERT_EQ(floorRec->enters.size(), 1u);
    EXPECT_EQ(floorRec->enters[0].gameObject, h.root);
    EXPECT_EQ(floorRec->enters[0].contacts[0].normal, Vec3(0, -1, 0));
}

// A standing body meets a box: driven sideways (a lane change) or met head-on by a box the
// track brings from +z. The face of the reported point is what the runner classifies.
struct FaceCase {
    const char* name;
    Vec3 obstacle;   // centre of a 1 x 2 x 1 box standing on the floor
    Vec3 heroStep;   // the hero's code-driven move per step
    Vec3 boxStep;    // the obstacle's move per step
    int axis;        // expected face axis in the shape's local space, and its sign
    float sign;
};

class FaceTest : public PhysicsScene, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTest, ContactPointLiesOnTheFaceThatWasHit) {
    const FaceCase& fc = GetParam();
    Floor(40, 40);
    GameObject* ob = Box("obstacle", fc.obstacle, {1, 2, 1}, Layers::Barrier);
    ob->AddComponent<Mover>()->perStep = fc.boxStep;
    Hero h = MakeHero({0, 0, 0});
    Steps(5); // settle on the floor
    h.root->AddComponent<Mover>()->perStep = fc.heroStep;
    const Collision* hit = nullptr;
    Vec3 q(0.0f);
    for (int i = 0; i < 40 && !hit; ++i) {
        Steps(1);
        for (size_t k = 0; k < h.rec->enters.size(); ++k)
            if (h.rec->enters[k].gameObject == ob) {
                hit = &h.rec->enters[k];
                q = h.Local(k);
            }
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(q[fc.axis], 0.5f * fc.sign, 1e-3f);
    EXPECT_GT(q.y, -0.4f); // not a landing
    if (fc.axis == 2) EXPECT_LE(std::abs(q.x), 0.05f); // head-on: in line with the centre
    else EXPECT_GT(std::abs(q.x), 0.05f);
    Vec3 n(0.0f);
    n[fc.axis] = -fc.sign;
    EXPECT_EQ(hit->contacts[0].normal, n);
    // The box kept the body out: their bounds overlap by no more than one step's move.
    const Bounds hb = h.shape->GetComponent<BoxCollider>()->bounds();
    const Bounds obb = ob->GetComponent<BoxCollider>()->bounds();
    const float overlap = std::min(hb.max[fc.axis], obb.max[fc.axis]) - std::max(hb.min[fc.axis], obb.min[fc.axis]);
    EXPECT_LE(overlap, 0.31f);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceTest,
    ::testing::Values(FaceCase{"right", {3, 1, 0}, {0.2f, 0, 0}, {0, 0, 0}, 0, 1.0f},
                      FaceCase{"left", {-3, 1, 0}, {-0.2f, 0, 0}, {0, 0, 0}, 0, -1.0f},
                      FaceCase{"front", {0, 1, 8}, {0, 0, 0}, {0, 0, -0.3f}, 2, 1.0f},
                      // a fast box: deeper in along z than the body is wide along x
                      FaceCase{"front fast", {0, 1, 8}, {0, 0, 0}, {0, 0, -1.3f}, 2, 1.0f},
                      // a beam just below the top of the body's head: still head-on
                      FaceCase{"front low beam", {0, 1.97f, 8}, {0, 0, 0}, {0, 0, -0.3f}, 2, 1.0f},
                      FaceCase{"front off centre", {0.3f, 1, 8}, {0, 0, 0}, {0, 0, -0.3f}, 2, 1.0f}),
    [](const auto& info) {
        std::string s = info.param.name;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST_F(ContactsTest, BodyStaysOnMovingFloorPiecesAcrossTheirSeams) {
    // Floor pieces of the track stream toward -z under the body and rise a little; every
    // new piece reads as ground below the body, never as a wall.
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 6; ++i) {
        GameObject* p = Box("piece", {0, -0.5f, 5.0f + 10.0f * i}, {10, 1, 10}, Layers::Terrain);
        p->AddComponent<Mover>()->perStep = {0, 0.01f, -0.37f};
        pieces.push_back(p);
    }
    Hero h = MakeHero({0, 0.2f, 0});
    Steps(150); // 55 units of track pass: five seams
    const float top = pieces[0]->position().y + 0.5f;
    EXPECT_NEAR(h.root->position().y, top, 0.02f);
    EXPECT_NEAR(h.root->position().z, 0.0f, 1e-5f);
    ASSERT_GE(h.rec->enters.size(), 6u);
    for (const Vec3& q : h.rec->localPoints) EXPECT_LT(q.y, -0.4f);
    // Each piece ends its contact only once it has passed, and only after the next began.
    EXPECT_EQ(h.rec->exits.size(), h.rec->enters.size() - 1);
}

TEST_F(ContactsTest, WallStopsBodyAndLedgeLetsItFall) {
    Box("ledge", {0, -0.5f, 0}, {4, 1, 20}, Layers::Terrain);
    GameObject* wall = Box("wall", {-3, 1, 0}, {1, 4, 20}, Layers::Barrier);
    Hero h = MakeHero({0, 0, 0});
    Steps(3);
    auto* m = h.root->AddComponent<Mover>();
    m->perStep = {-0.25f, 0, 0};
    Steps(30);
    EXPECT_NEAR(h.root->position().x, -2.0f, 0.26f); // pressed against the wall
    EXPECT_GE(h.root->position().y, -1e-3f);
    m->perStep = {0.25f, 0, 0};
    Steps(60); // past the right edge at x = 2
    EXPECT_LT(h.root->position().y, -1.0f);
    ASSERT_FALSE(h.rec->exits.empty());
    bool leftLedge = false, leftWall = false;
    for (const Collision& c : h.rec->exits) {
        leftLedge |= c.gameObject->name == "ledge";
        leftWall |= c.gameObject == wall;
    }
    EXPECT_TRUE(leftLedge);
    EXPECT_TRUE(leftWall);
}

TEST_F(ContactsTest, KinematicBodyPassesThroughAndStillReports) {
    Floor();
    GameObject* wall = Box("wall", {3, 1, 0}, {1, 4, 4}, Layers::Barrier);
    Hero h = MakeHero({0, 0.5f, 0});
    h.body->SetMode(BodyMode::Kinematic);
    h.body->velocity = {0, -50, 0}; // a kinematic body is moved by code only
    h.root->AddComponent<Mover>()->perStep = {0.2f, 0, 0};
    Steps(60);
    EXPECT_GT(h.root->position().x, 6.0f);
    EXPECT_FLOAT_EQ(h.root->position().y, 0.5f);
    int wallEnters = 0, wallExits = 0;
    for (const Collision& c : h.rec->enters) wallEnters += c.gameObject == wall;
    for (const Collision& c : h.rec->exits) wallExits += c.gameObject == wall;
    EXPECT_EQ(wallEnters, 1);
    EXPECT_EQ(wallExits, 1);
}

TEST_F(ContactsTest, BodyModesAndSleep) {
    Hero h = MakeHero({0, 10, 0});
    h.body->SetMode(BodyMode::DynamicNoGravity);
    EXPECT_EQ(h.body->mode(), BodyMode::DynamicNoGravity);
    h.body->AddVelocityChange({0, 1, 0});
    Steps(50); // 1 s at 1 unit/s, no gravity
    EXPECT_NEAR(h.root->position().y, 11.0f, 1e-3f);
    h.body->Sleep();
    Steps(10);
    EXPECT_NEAR(h.root->position().y, 11.0f, 1e-3f);
    h.body->SetMode(BodyMode::Dynamic);
    h.body->WakeUp();
    Steps(50); // gravity: v = -9.81 after one second
    EXPECT_NEAR(h.body->velocity.y, world().gravity.y, 1e-3f);
}

TEST_F(ContactsTest, TriggerReportsEnterOnceOnBothSides) {
    Floor(20, 60);
    Hero h = MakeHero({0, 0, 0});
    GameObject* volume = engine.CreateObject("trigger", h.root);
    volume->localPosition = {0, 0.5f, 0};
    auto* vb = volume->AddComponent<BoxCollider>();
    vb->size = {3, 1, 1};
    vb->isTrigger = true;
    // A coin beside the hero's solid shape, inside the reach of its trigger volume.
    GameObject* coin = Box("coin", {1.2f, 0.5f, 6}, {0.4f, 0.4f, 0.4f});
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    auto* coinRec = coin->AddComponent<Recorder>();
    coin->AddComponent<Mover>()->perStep = {0, 0, -0.3f};
    Steps(60);
    // The volume also touches the floor; of the coin it hears exactly once each way.
    auto count = [&](const std::vector<Collider*>& v) {
        return std::count(v.begin(), v.end(), coin->GetComponent<BoxCollider>());
    };
    EXPECT_EQ(count(h.rec->triggerEnters), 1);
    EXPECT_EQ(count(h.rec->triggerExits), 1);
    ASSERT_EQ(coinRec->triggerEnters.size(), 1u);
    EXPECT_EQ(coinRec->triggerEnters[0], vb);
    EXPECT_TRUE(coinRec->enters.empty()); // a trigger never collides
}

TEST_F(ContactsTest, HiddenObjectsTakePartInNothing) {
    GameObject* block = engine.CreateObject("block");
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Layers::Terrain, block);
    block->SetActive(false);
    Hero h = MakeHero({0, 1, 0});
    Steps(40);
    EXPECT_LT(h.root->position().y, -0.5f); // fell through the hidden floor
    EXPECT_TRUE(h.rec->enters.empty());
    RaycastHit hit;
    EXPECT_FALSE(world().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Layers::Bit(Layers::Terrain)));
    std::vector<Collider*> found;
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 3.0f, found, Layers::Bit(Layers::Terrain)), 0);

    block->SetActive(true);
    EXPECT_TRUE(world().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Layers::Bit(Layers::Terrain)));
    block->GetComponentInChildren<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(world().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, Layers::Bit(Layers::Terrain)));
    EXPECT_EQ(world().colliderCount(), 1u); // only the hero's shape
}

TEST_F(ContactsTest, HidingTheGroundEndsTheContactAtTheNextStep) {
    GameObject* floor = Floor();
    Hero h = MakeHero({0, 0, 0});
    Steps(5);
    ASSERT_EQ(h.rec->enters.size(), 1u);
    floor->SetActive(false);
    EXPECT_TRUE(h.rec->exits.empty()); // notifications come only inside the step
    Steps(1);
    ASSERT_EQ(h.rec->exits.size(), 1u);
    EXPECT_EQ(h.rec->exits[0].gameObject, floor);
    engine.Destroy(floor); // nothing waits on it any more
    Steps(5);
    EXPECT_EQ(h.rec->exits.size(), 1u);
    EXPECT_LT(h.root->position().y, 0.0f);
}

TEST_F(ContactsTest, SameSceneSameResults) {
    auto run = [](std::vector<float>& trace) {
        SimClock clock;
        Engine engine(&clock);
        for (int i = 0; i < 4; ++i) {
            GameObject* p = engine.CreateObject("piece");
            p->localPosition = {0, -0.5f, 4.0f + 8.0f * i};
            p->AddComponent<BoxCollider>()->size = {10, 1, 8};
            p->AddComponent<Mover>()->perStep = {0, 0, -0.41f};
        }
        GameObject* ob = engine.CreateObject("ob");
        ob->localPosition = {0.3f, 1, 20};
        ob->AddComponent<BoxCollider>()->size = {1, 2, 1};
        ob->AddComponent<Mover>()->perStep = {0, 0, -0.41f};
        GameObject* hero = engine.CreateObject("hero");
        hero->localPosition = {0, 2, 0};
        hero->AddComponent<BoxCollider>();
        hero->AddComponent<Rigidbody>();
        for (int i = 0; i < 120; ++i) {
            engine.Frame(0.02);
            trace.push_back(hero->position().x);
            trace.push_back(hero->position().y);
            trace.push_back(hero->position().z);
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    EXPECT_EQ(a, b);
}
} // namespace

namespace {
TEST_F(ContactsTest, SpheresRestOnBoxesAndStopBoxes) {
    Floor();
    GameObject* ball = engine.CreateObject("ball");
    ball->localPosition = {0, 3, 0};
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    auto* rec = ball->AddComponent<Recorder>();
    Steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
    ASSERT_EQ(rec->enters.size(), 1u);
    EXPECT_NEAR(rec->enters[0].contacts[0].point.y, ball->position().y - 0.5f, 0.01f);
    EXPECT_NEAR(rec->enters[0].contacts[0].normal.y, 1.0f, 1e-4f);

    // A box body driven into a resting sphere stops at it.
    GameObject* post = engine.CreateObject("post");
    post->localPosition = {4, 1, 0};
    post->AddComponent<SphereCollider>()->radius = 1.0f;
    Hero h = MakeHero({1.5f, 0, 0});
    h.root->AddComponent<Mover>()->perStep = {0.1f, 0, 0};
    Steps(40);
    EXPECT_NEAR(h.root->position().x, 2.5f, 0.11f);
    bool hitPost = false;
    for (const Collision& c : h.rec->enters)
        if (c.gameObject == post) hitPost = c.contacts[0].normal.x < -0.9f;
    EXPECT_TRUE(hitPost);
}
} // namespace

namespace {
// A pick-up hides itself when taken, inside the step that found it.
struct HideOnTrigger : Component {
    int taken = 0;
    void OnTriggerEnter(Collider*) override {
        ++taken;
        gameObject()->SetActive(false);
    }
};

TEST_F(ContactsTest, PickUpHiddenInItsOwnNotificationIsTakenOnce) {
    Hero h = MakeHero({0, 0, 0});
    h.body->SetMode(BodyMode::Kinematic);
    // A trigger volume as deep as the solid shape: both meet the coin in the same step.
    GameObject* volume = engine.CreateObject("trigger", h.root);
    volume->localPosition = {0, 0.5f, 0};
    auto* vb = volume->AddComponent<BoxCollider>();
    vb->size = {1.5f, 1, 1};
    vb->isTrigger = true;
    GameObject* coin = Box("coin", {0, 0.5f, 3}, {0.5f, 0.5f, 0.5f});
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    auto* pick = coin->AddComponent<HideOnTrigger>();
    coin->AddComponent<Mover>()->perStep = {0, 0, -0.2f};
    Steps(30);
    EXPECT_EQ(pick->taken, 1);
    EXPECT_EQ(h.rec->triggerEnters.size(), 1u);
    EXPECT_EQ(h.rec->triggerExits.size(), 1u); // the hidden coin's contact ends at the next step
    EXPECT_FALSE(coin->activeSelf());
    coin->localPosition = {0, 0.5f, 3};
    coin->SetActive(true); // shown again by its block: it can be taken again
    Steps(30);
    EXPECT_EQ(pick->taken, 2);
}
} // namespace

namespace {
TEST_F(ContactsTest, FastFallStopsOnAThinFloor) {
    Box("thin", {0, -0.025f, 0}, {10, 0.05f, 10}, Layers::Terrain);
    Hero h = MakeHero({0, 4, 0});
    h.body->AddVelocityChange({0, -60, 0}); // 1.2 per step: far more than the floor is thick
    Steps(10);
    EXPECT_NEAR(h.root->position().y, 0.0f, 1e-4f);
    ASSERT_EQ(h.rec->enters.size(), 1u);
    EXPECT_NEAR(h.Local(0).y, -0.5f, 1e-3f);
}
} // namespace

namespace {
TEST_F(ContactsTest, KinematicBodyPushesADynamicOne) {
    Floor();
    GameObject* pusher = Box("pusher", {-3, 1, 0}, {1, 2, 1}); // registered first
    pusher->AddComponent<Rigidbody>()->SetMode(BodyMode::Kinematic);
    auto* pusherRec = pusher->AddComponent<Recorder>();
    pusher->AddComponent<Mover>()->perStep = {0.1f, 0, 0};
    Hero h = MakeHero({0, 0, 0});
    Steps(60);
    EXPECT_GT(h.root->position().x, 1.0f);
    EXPECT_GE(h.root->position().x - pusher->position().x, 1.0f - 1e-3f);
    EXPECT_EQ(pusherRec->enters.size(), 2u); // the floor and the hero
    int heroHits = 0;
    for (const Collision& c : h.rec->enters) heroHits += c.gameObject == pusher;
    EXPECT_EQ(heroHits, 1);
}
} // namespace

// A riser streams toward a resting body, as a ramp's stepped colliders do toward the hero:
// on the world's step layers, a riser no higher than the step height lifts the body onto it
// (the body keeps its place along the track); anything else holds it back like a wall.
struct StepCase {
    const char* name;
    float riser;     // height of the riser's top above the floor
    int layer;       // the riser's layer
    float stepHeight;
    bool climbs;
};
class StepTest : public PhysicsScene, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, RiserLiftsOrHoldsBackTheBody) {
    const StepCase& c = GetParam();
    world().stepLayers = Layers::Bit(Layers::Terrain);
    world().stepHeight = c.stepHeight;
    GameObject* floor = Floor(10.0f, 200.0f);
    floor->AddComponent<Mover>()->perStep = {0, 0, -0.45f};
    GameObject* riser = Box("riser", {0, c.riser * 0.5f, 4.0f}, {4, c.riser, 6}, c.layer);
    riser->AddComponent<Mover>()->perStep = {0, 0, -0.45f};
    Hero h = MakeHero({0, 0, 0});
    Steps(20); // 9 units of track pass: the riser's near face reaches the body at step 5
    if (c.climbs) {
        EXPECT_NEAR(h.root->position().y, c.riser, 0.05f) << c.name; // on it, within a floor seam
        EXPECT_NEAR(h.root->position().z, 0.0f, 1e-4f) << c.name;
    } else {
        EXPECT_LT(h.root->position().z, -3.0f) << c.name;
        EXPECT_LT(h.root->position().y, 0.05f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, StepTest,
    ::testing::Values(StepCase{"ramp step", 0.4f, Layers::Terrain, 0.5f, true},
                      StepCase{"riser at the step height", 0.5f, Layers::Terrain, 0.5f, true},
                      StepCase{"no step height", 0.4f, Layers::Terrain, 0.0f, false},
                      StepCase{"taller than a step", 1.2f, Layers::Terrain, 0.5f, false},
                      StepCase{"not a step layer", 0.4f, Layers::Barrier, 0.5f, false}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return "Case" + std::to_string(i.index); });
