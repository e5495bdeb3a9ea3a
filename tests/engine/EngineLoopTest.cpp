#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
struct Counter : Component {
    int fixed = 0, frames = 0;
    void FixedUpdate(float) override { ++fixed; }
    void Update(float) override { ++frames; }
};
} // namespace

TEST(EngineLoop, FixedStepFollowsGameTimeAndFreezesAtScaleZero) {
    SimClock clock;
    Engine e(&clock);
    auto* c = e.CreateObject("o")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);
    EXPECT_NEAR(c->fixed, 50, 1);
    e.time.timeScale = 0.0f;
    const int before = c->fixed;
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);
    EXPECT_EQ(c->fixed, before);
    EXPECT_EQ(c->frames, 120);
}
