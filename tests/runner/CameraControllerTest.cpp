/*
 * Runs small scenes frame by frame on a simulated clock and checks how the main camera passes from
 * the menu shot to following the hero, and where the hero's blob shadow lies. Both fixtures share
 * the static Modules record, so they reset it before and after each test. In the camera scenes the
 * play trigger starts the menu move, and its end sends StartMainGame and then turns the follow on;
 * the follow rules are tested after that hand-over. Most shadow tests pass a made-up ground hit to
 * PlaceOnGround, while the last lets a frame cast the real ray. One test also loads the shipped
 * tuning file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "runner/CameraController.h"
#include "runner/ShadowFixed.h"

using namespace zs;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Records the page's run start, sent by the camera animator at the end of the menu move.
struct RunStartProbe : Component {
    int calls = 0;
    // Starts true, so the check for false passes only if the message really arrived while the
    // follow was still off.
    bool followingAtCall = true;
    CameraController* cam = nullptr;
    bool Call(std::string_view m) override {
        if (m != "StartMainGame") return false;
        ++calls;
        // cam is read without a check, so a test must set it before the menu move can end.
        followingAtCall = cam->mesStartFollow;
        return true;
    }
};

// Modules outlives every test while the engine and its objects do not. Clearing the pointers here
// keeps the next test from seeing objects of a destroyed engine.
void ResetRecord() {
    Modules::ResetToDefaults();
    Modules::statusGame = StatusGame::play;
    Modules::useJumper = Modules::useRocket = Modules::useCable = false;
    Modules::allowUseHoverbike = true;
    Modules::mainCharacter = nullptr;
    Modules::containMainGame = Modules::containHighScore = nullptr;
}

// A page root with a hero, a camera rig and the main camera built from the default tuning.
struct CameraScene : ::testing::Test {
    // The clock must stay declared before the engine, which is given its address: members are
    // built in this order and destroyed in reverse, so the clock outlives the engine.
    SimClock clock;
    Engine engine{&clock};
    GameObject* root = nullptr;
    GameObject* hero = nullptr;
    GameObject* camObj = nullptr;
    CameraController* cam = nullptr;
    Animator* animator = nullptr;
    // Expectations are read from this same tuning, so changing a default shot does not break them.
    CameraTuning tuning;

    void SetUp() override {
        ResetRecord();
        root = engine.CreateObject("MainGame");
        hero = engine.CreateObject("Hero", root);
        Modules::containMainGame = root;
        Modules::mainCharacter = hero;
        camObj = CameraController::CreateMainCamera(engine, engine.CreateObject("CameraRig"), tuning);
        cam = camObj->GetComponent<CameraController>();
        animator = camObj->GetComponent<Animator>();
    }
    void TearDown() override { ResetRecord(); }

    void Run(double seconds) {
        // Rounds to the nearest whole frame, as a plain cast could lose one when the division
        // lands just under an integer. Run(0.5) is 30 frames and Run(kFrame) is exactly one.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // Plays the menu move and waits for the follow to take over.
    void HandOver() {
        animator->SetTrigger(CameraController::kTriggerPlay);
        // The extra 0.25 s, 15 frames, covers the step from the end of the move to the start of
        // the follow.
        Run(tuning.menuMoveDuration + 0.25);
        ASSERT_TRUE(cam->mesStartFollow);
    }
    Vec3 camPos() const { return camObj->position(); }
};
} // namespace

TEST_F(CameraScene, MenuMoveEndsInRunShotAndHandsOverToTheHero) {
    EXPECT_EQ(CameraController::Find(engine), cam);
    auto* probe = camObj->AddComponent<RunStartProbe>();
    probe->cam = cam;
    Run(0.5);
    // Menu shot held until the play trigger.
    EXPECT_EQ(camObj->localPosition, tuning.menuKeys.front().point);
    EXPECT_FALSE(cam->mesStartFollow);

    animator->SetTrigger(CameraController::kTriggerPlay);
    // Halfway through, the camera must be on neither end shot, which shows that it travels and
    // does not jump.
    Run(tuning.menuMoveDuration / 2);
    const Vec3 mid = camObj->localPosition;
    EXPECT_NE(mid, tuning.menuKeys.front().point);
    EXPECT_NE(mid, tuning.originPoint);
    EXPECT_FALSE(cam->mesStartFollow);

    Run(tuning.menuMoveDuration / 2 + 0.2);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(probe->followingAtCall); // the page starts the intro before the follow begins
    EXPECT_TRUE(cam->mesStartFollow);
    EXPECT_EQ(cam->objectFollow.Get(), hero);
    // With the animator off, the follow alone writes the camera's pose.
    EXPECT_FALSE(animator->enabled());
    // The run shot becomes the offset kept from the hero. The hero stands at the origin, so the
    // follow's target, hero position plus deltaPoint, is the run shot itself and the camera has no
    // distance to make up.
    EXPECT_EQ(cam->deltaPoint, tuning.originPoint);
    EXPECT_EQ(cam->originDeltaPoint, tuning.originPoint);
    EXPECT_EQ(cam->deltaAngle, tuning.originAngle);
    // The move ended exactly on the run shot, which is where the follow wants it.
    EXPECT_NEAR(glm::length(camPos() - tuning.originPoint), 0.0f, 1e-4f);
}

TEST_F(CameraScene, RunResetReturnsToTheStartShotAndWaitsForTheNextMove) {
    HandOver();
    hero->localPosition = Vec3(5, 0, 0);
    Run(0.5);
    // The hero dies while the camera still follows it, so the reset has to cope with a target that
    // is gone.
    engine.Destroy(hero); // the page replaces the hero after CallStart
    animator->SetTrigger(CameraController::kTriggerReset);
    animator->SetEnabled(true);
    cam->CallStart();
    EXPECT_FALSE(cam->mesStartFollow);
    // CallStart drops the follow offset and puts the camera on the run shot at once. The menu shot
    // comes later, when the enabled animator acts on the reset trigger during the next frames.
    EXPECT_EQ(cam->deltaPoint, Vec3(0.0f));
    EXPECT_EQ(camObj->localPosition, tuning.originPoint);
    hero = engine.CreateObject("Hero", root);
    Modules::mainCharacter = hero;
    Run(1.0);
    EXPECT_FALSE(cam->mesStartFollow);
    EXPECT_EQ(camObj->localPosition, tuning.menuKeys.front().point);
    // The second hand-over must pick up the hero now registered in Modules, not the one followed
    // in the first run.
    HandOver();
    EXPECT_EQ(cam->objectFollow.Get(), hero);
}

// Roof rule: target height = hero y + deltaPoint.y + correction.
TEST_F(CameraScene, CameraSitsLowerUnderARoof) {
    HandOver();
    GameObject* gatePoint = engine.CreateObject("GateCameraPoint");
    // The locked rows at y 0 and y 4 fit -(y + 1) / 2.5, giving -0.4 and -2. The sunken band uses
    // -(20.7 + y) / 2.5, so y -10 gives -4.28. Heights of -5 and 14 lie outside both bands and get
    // no correction. The last five rows each change one condition at y 4, where the locked hero
    // would get -2, and each must bring the correction to 0.
    struct Case {
        const char* what;
        float heroY;
        bool locked;
        StatusGame status;
        bool rocket;
        bool followGate;
        bool meshHidden;
        float correction;
    } cases[] = {
        {"head start locked at y 4", 4, true, StatusGame::play, false, false, false, -2.0f},
        {"locked at y 14: band ends", 14, true, StatusGame::play, false, false, false, 0.0f},
        {"locked at y 0", 0, true, StatusGame::play, false, false, false, -0.4f},
        {"sunken road, y -10", -10, true, StatusGame::play, false, false, false, -(20.7f - 10.0f) / 2.5f},
        {"sunken road, y -5 above its band", -5, true, StatusGame::play, false, false, false, 0.0f},
        {"head start free", 4, false, StatusGame::play, false, false, false, 0.0f},
        {"jetpack", 4, true, StatusGame::play, true, false, false, 0.0f},
        {"fly scene", 4, true, StatusGame::flyScene, false, false, false, 0.0f},
        {"following a gate point", 4, true, StatusGame::play, false, true, false, 0.0f},
        {"hero hidden for the bonus road", 4, true, StatusGame::play, false, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The roof rule applies while the hoverbike may not be used, so a locked row clears this
        // flag.
        Modules::allowUseHoverbike = !c.locked;
        Modules::statusGame = c.status;
        Modules::useRocket = c.rocket;
        cam->heroMeshHidden = [&c](const GameObject&) { return c.meshHidden; };
        // The gate point is put at the same height as the hero would be, so only which object is
        // followed can explain a different result.
        GameObject* followed = c.followGate ? gatePoint : hero;
        followed->localPosition = Vec3(0, c.heroY, 0);
        cam->objectFollow = followed;
        // Asks for the target directly, so the tolerance is tight. The damped camera only
        // approaches that height, hence the 3 s run and the wider tolerance below.
        EXPECT_NEAR(cam->FollowTarget(*followed).y, c.heroY + cam->deltaPoint.y + c.correction, 1e-4f);
        // And the camera really goes there.
        Run(3.0);
        EXPECT_NEAR(camPos().y, c.heroY + cam->deltaPoint.y + c.correction, 1e-2f);
    }
}

TEST_F(CameraScene, FixedShotHoldsForTimeStayThenFollowsWithTheNewSpeed) {
    HandOver();
    const Vec3 shot(0, 19.5f, -5.5f), shotAngle(25, 0, 0);
    const float timeStay = 1.5f;
    cam->SetPointAngle(shot, shotAngle, timeStay, 1.0f);
    EXPECT_FALSE(cam->allowFollow);
    // The new follow time is taken at once, though it has no effect until the hold is over.
    EXPECT_FLOAT_EQ(cam->timeFollow, 1.0f);
    float y = 0;
    // Stops 0.05 s short of timeStay so that summed frame times can't run past the release inside
    // the loop. The 0.2 s after it then crosses the 1.5 s mark.
    for (double t = 0; t < timeStay - 0.05; t += kFrame) {
        y += 0.1f; // the hero keeps climbing and changing lanes
        hero->localPosition = Vec3(std::fmod(y, 10.0f) - 5.0f, y, 0);
        hero->localEulerAngles.y = y;
        engine.Frame(kFrame);
        // Compared exactly: during the hold nothing may move the camera, not even slightly, while
        // the hero moves and turns on each frame.
        ASSERT_EQ(camObj->localPosition, shot);
        ASSERT_EQ(camObj->localEulerAngles, shotAngle);
    }
    Run(0.2);
    EXPECT_TRUE(cam->allowFollow);
    EXPECT_NE(camObj->localPosition, shot);
}

// A step of the target is mostly closed after timeFollow and gone after a few of them,
// whatever timeFollow is: the follow is critically damped, no overshoot.
TEST_F(CameraScene, FollowConvergesInAboutTimeFollow) {
    HandOver();
    for (float timeFollow : {0.1f, 0.25f, 1.0f}) {
        SCOPED_TRACE(timeFollow);
        hero->localPosition = Vec3(0.0f);
        // Lets the camera settle at the start point before startX is read. It still moves with the
        // follow time of the previous round here, as the new one is set only afterwards.
        Run(timeFollow * 8 + 0.5);
        const float startX = camPos().x;
        cam->timeFollow = timeFollow;
        hero->localPosition = Vec3(5, 0, 0); // one lane to the right
        double t = 0;
        float atHalf = 0, atOne = 0, atThree = 0, maxX = -1e9f;
        while (t < timeFollow * 3 - 1e-6) {
            engine.Frame(kFrame);
            t += kFrame;
            const float left = (5.0f - (camPos().x - startX)) / 5.0f; // share of the step still to go
            maxX = std::max(maxX, camPos().x);
            // Keeps the last sample at or before the mark; the 1e-6 absorbs error from summing
            // frames. For a follow time of 0.25 the half mark falls at 7.5 frames, so frame 7 is
            // used and the tolerance of 0.08 covers the difference.
            if (t <= timeFollow * 0.5 + 1e-6) atHalf = left;
            if (t <= timeFollow + 1e-6) atOne = left;
            atThree = left;
        }
        // Critically damped: (1 + 2t/T) e^(-2t/T) of the step is left.
        EXPECT_NEAR(atHalf, 2 * std::exp(-1.0f), 0.08f);
        // By the formula 3 / e^2, about 0.41, is left after one follow time, and 7 / e^6, about
        // 0.017, after three, which is why 0.03 is a fair limit below.
        EXPECT_NEAR(atOne, 3 * std::exp(-2.0f), 0.08f);
        EXPECT_LT(atThree, 0.03f);
        // The furthest x reached, not the last one, is what would reveal an overshoot that has
        // since swung back.
        EXPECT_LE(maxX, startX + 5.0f + 1e-4f);
    }
}

// -1 and 359 are one heading: the camera turns the short way, never through 180.
TEST_F(CameraScene, AnglesTurnTheShortWayRoundAWrap) {
    HandOver();
    // Without an offset the target angles are the hero's own, so each row states the whole turn.
    cam->deltaAngle = Vec3(0.0f);
    struct Case {
        int axis;
        float camera, hero;
    } cases[] = {{1, 359, 1}, {1, 1, 359}, {1, -1, 359}, {1, 179, -179}, {0, 350, 10}, {2, -170, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ": " << c.camera << " -> " << c.hero);
        Vec3 heroAngles(0.0f), camAngles(0.0f);
        heroAngles[c.axis] = c.hero;
        camAngles[c.axis] = c.camera;
        hero->localEulerAngles = heroAngles;
        camObj->localEulerAngles = camAngles;
        // Clears the turning speed left by the row before, which could otherwise push the camera
        // beyond the span checked below.
        cam->velocityRotate = Vec3(0.0f);
        // The short way from 359 to 1 is 2 degrees, not 358, and from -170 to 170 it is 20.
        const float span = std::abs(DeltaAngle(c.camera, c.hero));
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kFrame);
            const float a = camObj->localEulerAngles[c.axis];
            // No frame may be further from the starting angle than the whole short turn. Going
            // from 359 to 1 the long way would soon pass 350, which is 9 away against a span of 2.
            ASSERT_LE(std::abs(DeltaAngle(c.camera, a)), span + 1e-3f) << "swung the long way at frame " << i;
        }
        EXPECT_NEAR(DeltaAngle(camObj->localEulerAngles[c.axis], c.hero), 0.0f, 0.05f);
    }
}

TEST_F(CameraScene, FollowedObjectDestroyedLeavesTheCameraWhereItIs) {
    HandOver();
    GameObject* gatePoint = engine.CreateObject("GateCameraPoint");
    gatePoint->localPosition = Vec3(0, 3, 40);
    cam->objectFollow = gatePoint;
    cam->timeFollow = 0.5f;
    // After 0.5 s with a follow time of 0.5 the camera is still on its way to the gate point, so
    // it has speed left when the target disappears.
    Run(0.5);
    engine.Destroy(gatePoint);
    // One frame lets the camera meet the missing target before its place is noted. From then on it
    // must not drift at all, so the comparison is exact.
    Run(kFrame);
    const Vec3 held = camPos();
    Run(0.5);
    EXPECT_EQ(camPos(), held);
    cam->SetObjectFollow(hero);
    // SetObjectFollow changes the target alone; the 0.5 set above would stay without this call.
    cam->ResetTimeFollow();
    EXPECT_FLOAT_EQ(cam->timeFollow, tuning.timeFollow);
    Run(2.0);
    EXPECT_NEAR(glm::length(camPos() - (hero->position() + cam->deltaPoint)), 0.0f, 1e-2f);
}

TEST(CameraTuningFile, ShippedFileReadsCleanly) {
    bool ok = false;
    const CameraTuning t = CameraTuning::Load(CameraTuning::DefaultPath(), &ok);
    EXPECT_TRUE(ok);
    ASSERT_FALSE(t.menuKeys.empty());
    // The last menu key must come before the end of the move, leaving time to travel from it to
    // the run shot.
    EXPECT_LT(t.menuKeys.back().time, t.menuMoveDuration);
    EXPECT_GT(t.numConver, 0.0f);
    EXPECT_LT(t.fogStart, t.fogEnd);
}

// ---------------------------------------------------------------- blob shadow

namespace {
struct ShadowScene : ::testing::Test {
    SimClock clock;
    Engine engine{&clock};
    GameObject* mainRoot = nullptr;
    GameObject* highRoot = nullptr;
    GameObject* hero = nullptr;
    ShadowFixed* shadow = nullptr;

    void SetUp() override {
        ResetRecord();
        mainRoot = engine.CreateObject("MainGame");
        highRoot = engine.CreateObject("HighScore");
        // The shadow is placed under the page being shown, so the high score page starts hidden
        // and a test switches it on when it needs it.
        highRoot->SetActive(false);
        Modules::containMainGame = mainRoot;
        Modules::containHighScore = highRoot;
        hero = engine.CreateObject("Hero", mainRoot);
        shadow = hero->AddComponent<ShadowFixed>();
        shadow->fakeShadow = ShadowFixed::CreateShadowTemplate(engine, hero);
        shadow->pointRaycast = engine.CreateObject("PointCheckRay", hero);
    }
    void TearDown() override { ResetRecord(); }
    // The hit's z of 3 differs from the hero's 0, so a test can tell which of the two the shadow
    // takes.
    static RaycastHit Ground(float x, float y) {
        RaycastHit h;
        h.point = Vec3(x, y, 3.0f);
        h.normal = Vec3(0, 1, 0);
        return h;
    }
};
} // namespace

TEST_F(ShadowScene, ShadowSitsJustAboveTheGroundAndHidesOverAGap) {
    // No shadow exists until the first ground hit; the template alone does not count as one.
    EXPECT_EQ(shadow->shadow(), nullptr);
    const RaycastHit g = Ground(5, 2);
    shadow->PlaceOnGround(&g);
    GameObject* s = shadow->shadow();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), mainRoot);
    EXPECT_TRUE(s->activeInHierarchy());
    // The x comes from the hit and the height is the hit's 2 plus a lift of 0.1.
    EXPECT_EQ(s->position(), Vec3(5, 2.1f, 0)); // on the hero's line, whatever z the hit had
    auto* mesh = s->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->shape, Shape::BlobShadow);

    shadow->PlaceOnGround(nullptr); // nothing within the ray
    EXPECT_FALSE(s->activeSelf());
    const RaycastHit back = Ground(0, 0);
    shadow->PlaceOnGround(&back);
    EXPECT_EQ(shadow->shadow(), s); // the same shadow comes back
    EXPECT_TRUE(s->activeSelf());
    EXPECT_EQ(s->position(), Vec3(0, 0.1f, 0));
}

TEST_F(ShadowScene, ShadowGoesUnderTheHighScorePageWhileItIsShown) {
    // The main page is still active too, so this also shows that the high score page wins when
    // both are shown.
    highRoot->SetActive(true);
    const RaycastHit g = Ground(0, 0);
    shadow->PlaceOnGround(&g);
    ASSERT_NE(shadow->shadow(), nullptr);
    EXPECT_EQ(shadow->shadow()->parent(), highRoot);
}

TEST_F(ShadowScene, BonusLaunchHidesItAndHiddenPagesLeaveItAlone) {
    const RaycastHit g = Ground(0, 0);
    shadow->PlaceOnGround(&g);
    GameObject* s = shadow->shadow();
    // With both roots inactive the bonus status must not touch the shadow. Its own flag is
    // checked, since in the hierarchy it is hidden along with the page.
    mainRoot->SetActive(false);
    Modules::statusGame = StatusGame::bonusEffect;
    engine.Frame(kFrame);
    EXPECT_TRUE(s->activeSelf()); // neither page shown: nothing happens
    mainRoot->SetActive(true);
    engine.Frame(kFrame);
    EXPECT_FALSE(s->activeSelf());
    // Can show the shadow again while the bonus status still holds; no frame runs in between that
    // would hide it.
    shadow->SetActiveShadow(true);
    EXPECT_TRUE(s->activeSelf());
}

TEST_F(ShadowScene, ShadowIsRemovedWithItsHero) {
    const RaycastHit g = Ground(0, 0);
    shadow->PlaceOnGround(&g);
    // The handle turns false once its object is gone, where a raw pointer could not tell. The
    // shadow is a child of the page, not of the hero, so it does not go with the hero's children
    // and must be removed separately.
    ObjectHandle s = shadow->shadow();
    ASSERT_TRUE(s);
    engine.Destroy(hero);
    engine.Frame(kFrame);
    EXPECT_FALSE(s);
    EXPECT_TRUE(mainRoot->children().empty());
}

TEST_F(ShadowScene, NoTemplateNoShadow) {
    shadow->fakeShadow = nullptr;
    const RaycastHit g = Ground(0, 0);
    shadow->PlaceOnGround(&g);
    EXPECT_EQ(shadow->shadow(), nullptr);
}

TEST_F(ShadowScene, CopiedHeroMakesItsOwnShadowFromItsOwnTemplate) {
    GameObject* copy = engine.Instantiate(hero, mainRoot);
    auto* cs = copy->GetComponent<ShadowFixed>();
    ASSERT_NE(cs, nullptr);
    // The copied component must point at the copy's own children. Pointers left on the original's
    // would tie the two heroes together.
    EXPECT_EQ(cs->fakeShadow->parent(), copy);
    EXPECT_EQ(cs->pointRaycast->parent(), copy);
    EXPECT_EQ(cs->shadow(), nullptr);
}

// The shadow sits on the ground the physics world's ray finds below the hero.
TEST_F(ShadowScene, RayFindsTheGroundBelowTheHero) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->layer = Layers::Terrain;
    auto* box = ground->AddComponent<BoxCollider>();
    box->center = Vec3(0, -0.5f, 0);
    // Centred at -0.5 and 1 high, the box has its top at y 0, so the shadow is expected at the 0.1
    // lift.
    box->size = Vec3(20, 1, 40);
    RaycastHit probe;
    // Proves first that physics can hit this box, so a failure further down lies with the shadow
    // and not with the scene.
    ASSERT_TRUE(engine.physics().Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), probe, 50.0f, Layers::Bit(Layers::Terrain)));

    hero->localPosition = Vec3(0, 3, 0);
    engine.Frame(kFrame);
    ASSERT_NE(shadow->shadow(), nullptr);
    EXPECT_NEAR(shadow->shadow()->position().y, 0.1f, 1e-4f);

    // The box reaches 10 to each side, so at x 30 the ray has nothing to hit.
    hero->localPosition = Vec3(30, 3, 0); // past the edge: nothing below
    engine.Frame(kFrame);
    EXPECT_FALSE(shadow->shadow()->activeSelf());

    hero->localPosition = Vec3(0, 60, 0); // ground further than the ray reaches
    engine.Frame(kFrame);
    EXPECT_FALSE(shadow->shadow()->activeSelf());
}
