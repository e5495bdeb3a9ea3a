// Game time as every component sees it. Written only by the Engine.
#pragma once
#include <cstdint>

namespace zs {
struct Time {
    // The physics step. 0.02 s: 50 steps a second is enough for lane moves at top speed.
    float fixedDeltaTime = 0.02f;
    // Longest frame the game accepts; a longer stall is cut so physics cannot spiral.
    float maximumDeltaTime = 0.1f;
    // 0 freezes game time, physics steps, timed calls and game-time waits.
    float timeScale = 1.0f;

    // Inside a physics step `time` is that step's time and `deltaTime` the step length.
    float deltaTime = 0.0f;          // game seconds of this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // game seconds since start
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;          // game time of the last physics step
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    bool inFrame = false;            // between the start and the end of Engine::Frame

    // Game time as seen by the code running now: inside a physics step, that step's time.
    double Now() const { return inFixedStep ? fixedTime : time; }
};
} // namespace zs
