// The loop: fixed steps from an accumulator of game time, the frame clamp, time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
struct Counter : Component {
    int fixed = 0, frames = 0, started = 0;
    void Start() override { ++started; }
    void FixedUpdate(float) override { ++fixed; }
    void Update(float) override { ++frames; }
};

struct LoopCase {
    const char* name;
    std::vector<double> frames; // real seconds of each frame, cycled
    int count;
    float scale;
};
} // namespace

TEST(EngineLoop, FixedStepsFollowClampedScaledGameTime) {
    const LoopCase cases[] = {
        {"steady 60 Hz", {1.0 / 60}, 600, 1.0f},
        {"steady 30 Hz", {1.0 / 30}, 300, 1.0f},
        {"jittery", {0.004, 0.031, 0.017, 0.052, 0.009}, 400, 1.0f},
        {"stalls are clamped", {0.5, 1.0 / 60}, 100, 1.0f},
        {"half speed", {1.0 / 60}, 600, 0.5f},
        {"double speed", {0.013, 0.021}, 300, 2.0f},
        {"frozen", {1.0 / 60, 0.25}, 300, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimClock clock;
        Engine e(&clock);
        e.time.timeScale = c.scale;
        auto* counter = e.CreateObject("o")->AddComponent<Counter>();
        double game = 0, real = 0;
        uint64_t beforeStart = 0; // steps of the first frame run before the component starts
        for (int i = 0; i < c.count; ++i) {
            const double dt = c.frames[static_cast<size_t>(i) % c.frames.size()];
            e.Frame(dt);
            if (i == 0) beforeStart = e.time.fixedStepCount;
            real += dt;
            game += std::min(static_cast<float>(dt), e.time.maximumDeltaTime) * c.scale;
            // Never more game time in steps than has passed, never a whole step behind.
            const double stepped = e.time.fixedStepCount * static_cast<double>(e.time.fixedDeltaTime);
            ASSERT_LE(stepped, game + 1e-4) << "frame " << i;
            ASSERT_GT(stepped, game - e.time.fixedDeltaTime - 1e-4) << "frame " << i;
        }
        EXPECT_NEAR(e.time.time, game, 1e-3);
        EXPECT_NEAR(e.time.realtimeSinceStartup, real, 1e-9);
        EXPECT_EQ(counter->fixed, static_cast<int>(e.time.fixedStepCount - beforeStart));
        EXPECT_EQ(counter->frames, c.count);
        EXPECT_EQ(counter->started, 1);
        if (c.scale == 0.0f) {
            EXPECT_EQ(counter->fixed, 0);
            EXPECT_EQ(e.time.time, 0.0);
            EXPECT_EQ(e.time.deltaTime, 0.0f);
            EXPECT_GT(e.time.unscaledDeltaTime, 0.0f);
        }
    }
}

TEST(EngineLoop, OneStallRunsAtMostTheClampedSteps) {
    SimClock clock;
    Engine e(&clock);
    e.Frame(10.0); // a ten-second hitch
    EXPECT_EQ(e.time.fixedStepCount, 5u); // 0.1 s clamp / 0.02 s step
    EXPECT_NEAR(e.time.deltaTime, 0.1f, 1e-6);
}

TEST(EngineLoop, FreezingAndThawingKeepsTheStepPhase) {
    SimClock clock;
    Engine e(&clock);
    for (int i = 0; i < 3; ++i) e.Frame(0.015); // 0.045 s: two steps, 0.005 s left over
    EXPECT_EQ(e.time.fixedStepCount, 2u);
    e.time.timeScale = 0.0f;
    for (int i = 0; i < 50; ++i) e.Frame(0.015);
    EXPECT_EQ(e.time.fixedStepCount, 2u);
    e.time.timeScale = 1.0f;
    e.Frame(0.015); // 0.020 s accumulated: the third step is due
    EXPECT_EQ(e.time.fixedStepCount, 3u);
}

TEST(EngineLoop, ComponentsAddedInAFrameStartTheNext) {
    SimClock clock;
    Engine e(&clock);
    struct Spawner : Component {
        Counter* child = nullptr;
        void Update(float) override {
            if (!child) child = gameObject()->AddComponent<Counter>();
        }
    };
    auto* s = e.CreateObject("o")->AddComponent<Spawner>();
    e.Frame(1.0 / 60);
    ASSERT_NE(s->child, nullptr);
    EXPECT_EQ(s->child->frames, 0);
    e.Frame(1.0 / 60);
    EXPECT_EQ(s->child->frames, 1);
}

TEST(EngineLoop, InactiveAndDisabledComponentsDoNotRun) {
    SimClock clock;
    Engine e(&clock);
    auto* parent = e.CreateObject("parent");
    auto* child = e.CreateObject("child", parent);
    auto* a = child->AddComponent<Counter>();
    auto* b = parent->AddComponent<Counter>();
    parent->SetActive(false);
    b->SetEnabled(true);
    e.Frame(0.1);
    EXPECT_EQ(a->frames, 0);
    EXPECT_EQ(b->frames, 0);
    parent->SetActive(true);
    b->SetEnabled(false);
    e.Frame(0.1);
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(b->frames, 0);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(EngineLoop, TheCurrentEngineSurvivesOutOfOrderDestruction) {
    SimClock clock;
    auto a = std::make_unique<Engine>(&clock);
    auto b = std::make_unique<Engine>(&clock);
    EXPECT_EQ(&Engine::Get(), b.get());
    a.reset(); // the older one goes first
    EXPECT_EQ(Engine::TryGet(), b.get());
    auto c = std::make_unique<Engine>(&clock);
    c.reset();
    EXPECT_EQ(Engine::TryGet(), b.get());
    b.reset();
    EXPECT_EQ(Engine::TryGet(), nullptr);
}

// Only the switched-on components are visited, always in the order they were made, even
// when a callback switches others on or off (or pools them away and back) during the walk.
TEST(EngineLoop, ComponentsRunInCreationOrderWhileCallbacksSwitchThemOnAndOff) {
    SimClock clock;
    Engine e(&clock);
    std::vector<char> log;
    struct Named : Component {
        std::vector<char>* log = nullptr;
        char name = '?';
        std::function<void()> onUpdate;
        void Update(float) override {
            log->push_back(name);
            if (onUpdate) onUpdate();
        }
        void LateUpdate(float) override { log->push_back(static_cast<char>(name - 'A' + 'a')); }
    };
    struct Quiet : Component { // no step callbacks: started, then never visited again
        int started = 0;
        void Start() override { ++started; }
    };
    auto make = [&](char name, GameObject* on) {
        auto* c = on->AddComponent<Named>();
        c->log = &log;
        c->name = name;
        return c;
    };
    auto* pooled = e.CreateObject("pooled");
    auto* first = make('E', pooled);
    auto* quiet = e.CreateObject("quiet")->AddComponent<Quiet>();
    auto* toggler = make('A', e.CreateObject("a"));
    make('B', e.CreateObject("b"));
    auto* c = make('C', e.CreateObject("c"));
    auto* d = make('D', e.CreateObject("d"));
    pooled->SetActive(false);
    d->SetEnabled(false);
    toggler->onUpdate = [&] {
        c->SetEnabled(false);
        d->SetEnabled(true);
        pooled->SetActive(true); // behind the walk, and not started: from the next frame on
    };
    e.Frame(1.0 / 60);
    EXPECT_EQ(std::string(log.begin(), log.end()), "ABDabd");
    log.clear();
    toggler->onUpdate = [&] { first->SetEnabled(false); };
    e.Frame(1.0 / 60);
    EXPECT_EQ(std::string(log.begin(), log.end()), "EABDabd");
    EXPECT_EQ(quiet->started, 1);
}
