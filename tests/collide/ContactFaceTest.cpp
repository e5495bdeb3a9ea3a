// The face a contact is read as, on the real physics, and what each face leads to.
#include <gtest/gtest.h>

#include "CollideScene.h"

namespace {
// Negative because obstacles start at z 8 and must come down to the hero at z 0. A block 2 deep
// has its near side at 7, so it arrives after roughly 0.35 s, well inside RunUntil's 5 s limit.
constexpr float kApproach = -0.5f; // per physics step × speedGame: about 20 units a second

enum class Outcome { Lands, Crash, Stumble, Nothing };

// Gives the face as text, so a failed comparison prints a word such as "front" instead of an enum
// number.
const char* Name(TypeCollider f) {
    switch (f) {
    case TypeCollider::top: return "top";
    case TypeCollider::bottom: return "bottom";
    case TypeCollider::right: return "right";
    case TypeCollider::left: return "left";
    case TypeCollider::front: return "front";
    case TypeCollider::slower: return "slower";
    }
    return "?";
}
} // namespace

// Each row builds a fresh scene, drives one obstacle into the hero and checks two things at the
// moment of contact: the face recorded, and what it did to the run.
TEST(ContactFace, TableOfFaces) {
    struct Case {
        const char* name;
        // The flank rows are symmetrical: a block 4 wide in lane 0 ends at x 2, and one in lane 1
        // (x 5) begins at x 3. Standing at 2.3 or 2.7 leaves 0.3 from the hero's centre to the
        // block, so its body overlaps the edge either way.
        float heroX;       // the hero stands here, having come from lane 0
        float obstacleX;
        zs::Vec3 size;     // box obstacle, base on the floor; size.x 0 → a boulder (sphere of radius 3)
        std::function<void(BarrierInformation&)> set;
        TypeCollider face;
        Outcome outcome;
    } cases[] = {
        // A boulder half sunk in the road: the feet touch it three units below its top.
        {"low on a boulder's face", 0.0f, 0.0f, zs::Vec3(0.0f), nullptr, TypeCollider::front, Outcome::Crash},
        {"head-on into a block", 0.0f, 0.0f, zs::Vec3(4, 2, 2), nullptr, TypeCollider::front, Outcome::Crash},
        // Half way to lane 1, clipped by a block in lane 0 (the lane just left).
        {"flank, lane just left", 2.3f, 0.0f, zs::Vec3(4, 2, 2), nullptr, TypeCollider::front, Outcome::Crash},
        // The same clip by a block in the lane being entered is a side hit.
        {"flank, lane entered", 2.7f, 5.0f, zs::Vec3(4, 2, 2), nullptr, TypeCollider::right, Outcome::Stumble},
        {"neverFall in the lane", 0.0f, 0.0f, zs::Vec3(4, 2, 2),
         [](BarrierInformation& b) { b.typeBarrier = TypeBarrier::neverFall; }, TypeCollider::bottom, Outcome::Nothing},
        {"wall on the left, head-on", 0.0f, 0.0f, zs::Vec3(4, 2, 2), [](BarrierInformation& b) { b.isWallLeft = true; },
         TypeCollider::left, Outcome::Stumble},
        {"wall on the right, head-on", 0.0f, 0.0f, zs::Vec3(4, 2, 2),
         [](BarrierInformation& b) { b.isWallRight = true; }, TypeCollider::right, Outcome::Stumble},
        {"alwaysFall flank", 2.7f, 5.0f, zs::Vec3(4, 2, 2),
         [](BarrierInformation& b) { b.typeBarrier = TypeBarrier::alwaysFall; }, TypeCollider::front, Outcome::Crash},
        {"slowSpeed", 0.0f, 0.0f, zs::Vec3(4, 2, 2),
         [](BarrierInformation& b) { b.typeBarrier = TypeBarrier::slowSpeed; }, TypeCollider::slower, Outcome::Stumble},
    };
    for (const Case& c : cases) {
        CollideScene s;
        // Must follow the scene's construction, which resets the run state.
        Modules::distanceEnemy = 2; // far: a stumble is not a catch
        s.hero->SetPosition(zs::Vec3(c.heroX, s.pos().y, 0));
        // Supplies the earlier position by hand, so a hero placed at 2.3 or 2.7 counts as coming
        // from x 0 without a swipe being played.
        s.hero->oldPointBefore = zs::Vec3(0.0f, s.pos().y, 0.0f);
        zs::GameObject* o = nullptr;
        if (c.size.x == 0.0f) {
            o = s.engine.CreateObject("Boulder");
            o->localPosition = zs::Vec3(c.obstacleX, 0, 8);
            o->layer = zs::Layers::Barrier;
            o->AddComponent<zs::SphereCollider>()->radius = 3.0f;
            o->AddComponent<BarrierInformation>();
        } else {
            // Half the height as centre puts the base at y 0, level with the floor's top: a block
            // 2 high spans 0 to 2.
            o = s.Obstacle("Block", zs::Vec3(c.obstacleX, 0, 8), c.size, c.size.y * 0.5f, c.set);
        }
        s.Drive(o, kApproach, 2.0f);
        // Stops on the first frame that records the contact, so later frames cannot alter what is
        // checked. A miss ends the whole test, not just this row.
        ASSERT_TRUE(s.RunUntil([&] { return s.Touched(o); })) << c.name;
        EXPECT_STREQ(Name(s.hero->typeCollider), Name(c.face)) << c.name;
        switch (c.outcome) {
        case Outcome::Crash:
            EXPECT_EQ(Modules::statusGame, StatusGame::over) << c.name;
            // fallA separates a direct crash from being thrown into scenery (fallB) or caught
            // (fallC).
            EXPECT_EQ(s.hero->statusHero, StatusHero::fallA) << c.name;
            break;
        case Outcome::Stumble:
            EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.name;
            // Down from the 2 set above: the stumble registered, yet the run goes on.
            EXPECT_EQ(Modules::distanceEnemy, 1) << c.name;
            break;
        case Outcome::Nothing:
        case Outcome::Lands:
            EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.name;
            EXPECT_EQ(Modules::distanceEnemy, 2) << c.name;
            break;
        }
    }
}

TEST(ContactFace, LandingOnATopEndsTheFallAndNamesTheGround) {
    CollideScene s;
    zs::GameObject* box = s.Obstacle("Box", zs::Vec3(0, 0, 0), zs::Vec3(4, 1.2f, 6), 0.6f);
    s.hero->SetPosition(zs::Vec3(0, 4, 0));
    // Together with the next two lines this puts the hero into a fall directly, without playing a
    // jump.
    s.hero->checkFalling = true;
    s.hero->statusHero = StatusHero::fall;
    s.hero->SetRigibodyNormal();
    ASSERT_TRUE(s.RunUntil([&] { return s.Touched(box); }));
    // Faces are named from the hero's side, so landing on the box's top reads as bottom.
    EXPECT_EQ(s.hero->typeCollider, TypeCollider::bottom);
    EXPECT_FALSE(s.hero->checkFalling);
    EXPECT_EQ(s.hero->statusHero, StatusHero::run);
    EXPECT_EQ(s.hero->checkEnterExitCol, box->id());
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    s.Run(0.3f);
    EXPECT_NEAR(s.pos().y, 1.2f, 0.05f); // standing on it
}

TEST(ContactFace, SceneryWithoutObstacleDataNeverEndsARun) {
    CollideScene s;
    zs::GameObject* o = s.engine.CreateObject("Scenery");
    o->localPosition = zs::Vec3(0, 0, 8);
    // With no centre offset the box spans y -2 to 2, so its upper half still blocks the hero's
    // path.
    o->AddComponent<zs::BoxCollider>()->size = zs::Vec3(4, 4, 2);
    auto* bc = s.Drive(o, kApproach, 2.0f);
    // Waits on position because no touch is expected to be recorded. At z 0.5 the box, 2 deep,
    // spans -0.5 to 1.5 and so reaches across the hero's z.
    s.RunUntil([&] { return o->position().z < 0.5f; });
    (void)bc;
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(s.hero->myBarrier);
}

TEST(ContactFace, NoConsequenceDuringAJetpackOrHoverbikeFlight) {
    // Pointers to the flags let one body test each mode in its own scene.
    for (bool* flag : {&Modules::useRocket, &Modules::useCable, &Modules::useJumper}) {
        CollideScene s;
        *flag = true;
        Modules::distanceEnemy = 1; // a stumble now would be a catch
        zs::GameObject* head = s.Obstacle("Head", zs::Vec3(0, 0, 8), zs::Vec3(4, 2, 2), 1.0f);
        s.Drive(head, kApproach, 2.0f);
        // Spans x 2.1 to 3.1, between lane 0 and lane 1, so the right swipe meets it from the side
        // while the other block closes in from ahead.
        zs::GameObject* side = s.Obstacle("Side", zs::Vec3(2.6f, 0, 0), zs::Vec3(1, 4, 20), 2.0f);
        s.hero->MoveRight(true);
        ASSERT_TRUE(s.RunUntil([&] { return s.Touched(head); }));
        // Leaves time for a delayed consequence to show before the checks.
        s.Run(0.3f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(Modules::distanceEnemy, 1);
        EXPECT_TRUE(s.hero->doneBackHero);
        // A stumble would have set this to 0 and halted the track.
        EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
        (void)side;
    }
}
