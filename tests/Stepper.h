// How every fixture moves time: frames of a 60th of a second, runs of so many seconds,
// exact physics steps, and frames until something holds. One place, so the fixtures of
// different folders step the same way.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Engine.h"

namespace test {
inline constexpr double kFrame = 1.0 / 60.0;

inline void Frames(zs::Engine& engine, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
}
// The frames of `seconds`, rounded to the nearest frame.
inline void Run(zs::Engine& engine, double seconds) { Frames(engine, static_cast<int>(seconds * 60.0 + 0.5)); }
// Exactly n physics steps (frames of half a step each, whatever the clock's rounding).
inline void Steps(zs::Engine& engine, int n) {
    const uint64_t end = engine.time.fixedStepCount + static_cast<uint64_t>(n);
    while (engine.time.fixedStepCount < end) engine.Frame(engine.time.fixedDeltaTime * 0.5);
}
// Frames until `done` holds, at most `limit` seconds: the seconds it took, or -1.
inline float SecondsUntil(zs::Engine& engine, const std::function<bool()>& done, float limit) {
    for (int i = 1; i <= static_cast<int>(limit * 60.0f); ++i) {
        engine.Frame(kFrame);
        if (done()) return static_cast<float>(i) / 60.0f;
    }
    return -1.0f;
}
} // namespace test
