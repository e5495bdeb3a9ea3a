// The frame cap without vsync: 600 frames of 4 ms of work at a cap of 60, the frame-to-frame
// times measured on the steady clock. Goal: median within 5 % of 16.667 ms.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/FramePacer.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const auto origin = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    for (int cap : {30, 60, 120, 144}) {
        zs::FramePacer pacer(cap);
        std::vector<double> gaps;
        auto last = Clock::now();
        for (int f = 0; f < 600 * cap / 60; ++f) {
            zs::SleepUntil(Clock::now() + std::chrono::microseconds(4000)); // the frame's work
            zs::SleepUntil(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(pacer.Wait(seconds()))));
            const auto now = Clock::now();
            if (f > 0) gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        std::sort(gaps.begin(), gaps.end());
        const double median = gaps[gaps.size() / 2], goal = 1000.0 / cap;
        std::printf("figure: framecap_%d_median %.3f ms goal %.3f±5%% runs p95 %.3f %s\n", cap, median, goal,
                    gaps[gaps.size() * 95 / 100], std::abs(median - goal) <= goal * 0.05 ? "ok" : "MISSED");
    }
    return 0;
}
