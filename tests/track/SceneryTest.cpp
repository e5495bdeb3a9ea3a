// The bend driver, the balloon fog, fence lights, the turning sky and what the shipped
// scenery puts on the track.
#include <gtest/gtest.h>

#include <algorithm>

#include "Stepper.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "runner/BonusRoadDown.h"
#include "track/Scenery.h"
#include "track/TrackContent.h"

namespace {
// A camera in a game set to play; a test that needs another state sets it after construction.
// Modules is static, so it is reset on the way in and again on the way out, which keeps settings
// such as reducedEffect from reaching the next test.
struct CamScene {
    zs::SimClock clock;
    // Each scene builds its engine with the same arguments, and the comparison of random draws
    // between two scenes relies on that.
    zs::Engine e{&clock, 7};
    zs::GameObject* obj = nullptr;
    zs::Camera* cam = nullptr;
    CamScene() {
        Modules::ResetToDefaults();
        Modules::statusGame = StatusGame::play;
        obj = e.CreateObject("MainCamera");
        cam = obj->AddComponent<zs::Camera>();
    }
    ~CamScene() { Modules::ResetToDefaults(); }
};
// The rate is drawn from -rate to rate, so a rate of 0 leaves only 0 to draw and the channel
// stands still.
BendChannel Channel(float lo, float hi, float rate) {
    BendChannel c;
    c.min = lo;
    c.max = hi;
    c.speed = zs::Vec2(-rate, rate);
    return c;
}
} // namespace

TEST(Bend, DriftsInsideItsBoundsOnlyInPlayAndNotAtAllWhenOff) {
    struct Case {
        const char* name;
        int curvedWorld;
        StatusGame status;
        float rate;
        bool moves;
    } cases[] = {{"play", 1, StatusGame::play, 0.001f, true},
                 {"rate range (0, 0)", 1, StatusGame::play, 0.0f, false},
                 {"paused in the menu", 1, StatusGame::menu, 0.001f, false},
                 {"balloon flight", 1, StatusGame::flyScene, 0.001f, false},
                 {"bending off", 0, StatusGame::play, 0.001f, false}};
    for (const Case& c : cases) {
        CamScene s;
        Modules::curvedWorld = c.curvedWorld;
        Modules::statusGame = c.status;
        auto* bend = s.obj->AddComponent<CurvedController>();
        bend->xBend = bend->yBend = Channel(-0.002f, 0.002f, c.rate);
        bend->xBias = bend->yBias = Channel(-0.01f, 0.01f, c.rate);
        // Both start at 0, the unbent value, so their difference stays 0 when the bend never
        // leaves it.
        float lo = 0, hi = 0;
        bool clampedAndRedrawn = false;
        for (int i = 0; i < 400; ++i) {
            test::Steps(s.e, 1);
            const float h = s.cam->bend.horizontal;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
            // Exactly on a bound means the channel stopped there and draws a new rate.
            if ((h == 0.002f || h == -0.002f) && !bend->xBend.mesRun) clampedAndRedrawn = true;
        }
        EXPECT_EQ(hi - lo > 0.0f, c.moves) << c.name;
        // The bounds themselves are allowed, since a channel stops exactly on one before it draws
        // again.
        EXPECT_GE(lo, -0.002f) << c.name;
        EXPECT_LE(hi, 0.002f) << c.name;
        EXPECT_EQ(clampedAndRedrawn, c.moves) << c.name;
        // This follows the setting and not the state of play: in the menu the bend stays on but
        // does not drift.
        EXPECT_EQ(s.cam->bend.enabled, c.curvedWorld != 0) << c.name;
    }
}

TEST(Bend, DrawsFromTheCosmeticStreamSoTheRunIsTheSameWithBendingOff) {
    uint64_t draws[2];
    for (int on : {0, 1}) {
        CamScene s;
        Modules::curvedWorld = on;
        auto* bend = s.obj->AddComponent<CurvedController>();
        bend->xBend = Channel(-0.002f, 0.002f, 0.001f);
        test::Steps(s.e, 100);
        // The next number of the run's stream after 100 steps. Had the bend taken even one draw
        // from that stream, the two runs would stand at different points in it and the numbers
        // would differ.
        draws[on] = s.e.random.NextU64();
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST(HeightFog, ClosesInAndFadesTheCityWithHeight) {
    struct Case {
        float height, start, end, alpha;
    } cases[] = {{0, 70, 130, 1}, {25, 35, 65, 0.5f}, {50, 0, 30, 0}, {80, 0, 30, 0}};
    for (const Case& c : cases) {
        float start = 0, end = 0, alpha = 0;
        // At 25 of 50 both distances are halved, 70 to 35 and 130 to 65; a blend from 130 towards
        // 30 would give 80 instead. The last pair acts as a floor, so from 50 upwards the end
        // stays at 30.
        ChangeHeightFog::Values(c.height, 50.0f, {70, 130}, {0, 30}, start, end, alpha);
        EXPECT_FLOAT_EQ(start, c.start) << c.height;
        EXPECT_FLOAT_EQ(end, c.end) << c.height;
        EXPECT_FLOAT_EQ(alpha, c.alpha) << c.height;
    }
    // In the game: the rest values are the camera's own fog, and a reset puts them back.
    CamScene s;
    s.cam->fogStart = 60;
    s.cam->fogEnd = 140;
    auto* fog = s.obj->AddComponent<ChangeHeightFog>();
    zs::GameObject* hero = s.e.CreateObject("Hero");
    Modules::mainCharacter = hero;
    hero->localPosition = zs::Vec3(0, 25, 0);
    Modules::statusGame = StatusGame::flyScene;
    test::Steps(s.e, 1);
    // A hero at 25 is halfway up here too, so the camera's 60 and 140 become 30 and 70.
    EXPECT_FLOAT_EQ(s.cam->fogStart, 30.0f);
    EXPECT_FLOAT_EQ(s.cam->fogEnd, 70.0f);
    fog->ResetValue();
    // No step runs between the reset and these checks, so the values must be back as soon as the
    // call returns.
    EXPECT_FLOAT_EQ(s.cam->fogStart, 60.0f);
    EXPECT_FLOAT_EQ(s.cam->fogEnd, 140.0f);
}

TEST(FenceLight, CyclesRedGreenYellowOrRedGreenWithoutYellow) {
    for (bool yellow : {true, false}) {
        CamScene s;
        zs::GameObject* lamp = s.e.CreateObject("Lamp");
        auto* mesh = lamp->AddComponent<zs::MeshRenderer>();
        auto* light = lamp->AddComponent<ChangeLightFence>();
        light->hasYellow = yellow;
        test::Frames(s.e, 1);
        std::vector<uint32_t> seen;
        for (int i = 0; i < 6; ++i) {
            light->UpdateNewLight();
            // Records 1 for green, 2 for yellow and 0 for any other colour, which is red in this
            // cycle.
            seen.push_back(mesh->color == light->lightGreen ? 1u : mesh->color == light->lightYellow ? 2u : 0u);
        }
        // The first change leads to green, so the lamp begins at red. Six changes cover two rounds
        // with yellow and three without.
        const std::vector<uint32_t> expect =
            yellow ? std::vector<uint32_t>{1, 2, 0, 1, 2, 0} : std::vector<uint32_t>{1, 0, 1, 0, 1, 0};
        EXPECT_EQ(seen, expect) << yellow;
    }
}

TEST(Sky, TurnsWithTimeAndStandsStillWithReducedEffects) {
    for (int reduced : {0, 1, 2, 3}) {
        CamScene s;
        Modules::reducedEffect = reduced;
        auto* sky = s.obj->AddComponent<RotateSkyBox>();
        sky->speed = 3.0f;
        test::Run(s.e, 2.0);
        // Levels 0 and 1 keep the sky turning, at 3 a second for 2 seconds = 6; from level 2 on it
        // must not move at all, hence the exact comparison with 0.
        if (reduced < 2) {
            EXPECT_NEAR(s.cam->skyRotation, 6.0f, 0.1f) << reduced;
        } else {
            EXPECT_EQ(s.cam->skyRotation, 0.0f) << reduced;
        }
    }
}

TEST(Scenery, ShippedBlocksCarryLightsPropsAndFallingSegments) {
    TrackContent content;
    std::string error;
    // Stops the test on failure, because everything after it reads the loaded content.
    ASSERT_TRUE(LoadTrackContent(std::string(ZANTHOR_DATA_DIR) + "/track", content, error)) << error;
    zs::SimClock clock;
    zs::Engine e(&clock);
    zs::GameObject* holder = e.CreateObject("Templates");
    const auto templates = BuildTrackTemplates(e, content, holder);
    int lights = 0, props = 0, segments = 0;
    for (zs::GameObject* t : templates) {
        std::vector<ChangeLightFence*> l;
        std::vector<RotateQuads*> q;
        std::vector<Rotate*> r;
        std::vector<BonusRoadDown*> b;
        t->GetComponentsInChildren(l, true);
        t->GetComponentsInChildren(q, true);
        t->GetComponentsInChildren(r, true);
        t->GetComponentsInChildren(b, true);
        // The totals run over all templates, so a single block may have no lights, props or
        // segments.
        lights += static_cast<int>(l.size());
        props += static_cast<int>(q.size() + r.size());
        segments += static_cast<int>(b.size());
        // Each falling segment must already know its rest position in the template, before any
        // block is put on the track.
        for (BonusRoadDown* seg : b) EXPECT_TRUE(seg->hasRest);
    }
    // Lower limits, so adding scenery to the data does not break the test while stripping it out
    // does.
    EXPECT_GE(lights, 8);
    EXPECT_GE(props, 8);
    EXPECT_GT(segments, 0);
    EXPECT_EQ(content.scenery.city.size(), content.NormalScenes().size());
}
