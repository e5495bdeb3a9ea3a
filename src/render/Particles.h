// Particle bursts computed from the emitter's age alone (no per-particle state): the same
// age always gives the same picture, so pausing the game freezes them for free.
#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace zs::render {
struct ParticleInstance {
    float pos[3];
    float size;
    float color[4];
    float axis[3]; // world direction of a streak (zero: a camera-facing sprite)
    float shape;   // 0 soft dot, 1 sparkle, 2 square
};

// Appends the live particles of one playing emitter; `elapsed` is seconds since Play.
void EmitParticles(const ParticleEmitter& e, const Mat4& world, double elapsed, uint64_t seed,
                   std::vector<ParticleInstance>& out);
} // namespace zs::render
