// A machine that cannot keep up: however slow the frames stay, each one runs at most the
// clamp's worth of fixed steps, so the catch-up never feeds on itself, and a return to fast
// frames finds no backlog.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

TEST(SlowFrames, FixedStepCatchUpNeverSpirals) {
    struct Case {
        double frame;   // seconds of each slow frame
        int frames;
    };
    const Case cases[] = {{0.05, 200}, {0.5, 200}, {3.0, 50}};
    for (const Case& c : cases) {
        SimClock clock;
        Engine e(&clock);
        uint64_t last = e.time.fixedStepCount, most = 0;
        for (int i = 0; i < c.frames; ++i) {
            e.Frame(c.frame);
            most = std::max<uint64_t>(most, e.time.fixedStepCount - last);
            last = e.time.fixedStepCount;
        }
        EXPECT_LE(most, 5u) << c.frame; // 0.1 s clamp / 0.02 s step, never more
        // Back to 60 frames a second: no steps owed from the slow stretch.
        const uint64_t before = e.time.fixedStepCount;
        for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
        EXPECT_NEAR(static_cast<double>(e.time.fixedStepCount - before), 50.0, 1.0) << c.frame;
    }
}
