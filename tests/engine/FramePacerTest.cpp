// The frame cap's deadlines: a fast frame waits for its slot, a late one is not made up
// by a burst, and no cap never waits.
#include <gtest/gtest.h>

#include "engine/FramePacer.h"

TEST(FramePacer, DeadlinesHoldTheRateWithoutBursts) {
    struct Case {
        double fps;
        std::vector<double> frameStarts; // when each frame is done and asks
        std::vector<double> waits;       // what it is told to wait
    };
    const Case cases[] = {
        {0, {0.0, 0.001, 0.002}, {0, 0, 0}},
        {50, {0.0, 0.005, 0.025, 0.060}, {0, 0.015, 0.015, 0}},  // 0.005 -> 0.02; 0.025 -> 0.04; 0.06 on time
        {50, {0.0, 0.100, 0.101}, {0, 0, 0.019}},                // far behind: counts again from 0.1
        {60, {0.0, 0.0, 0.0, 0.0}, {0, 1.0 / 60, 2.0 / 60, 3.0 / 60}},
    };
    for (const Case& c : cases) {
        zs::FramePacer p(c.fps);
        for (size_t i = 0; i < c.frameStarts.size(); ++i)
            EXPECT_NEAR(p.Wait(c.frameStarts[i]), c.waits[i], 1e-9) << c.fps << " frame " << i;
    }
}
