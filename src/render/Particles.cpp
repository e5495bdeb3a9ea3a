/*
 * Works out where an emitter's particles are from its age, its seed and their index, and appends
 * one instance for each live one. RecipeFor gives the numbers for the kind, Hash01 stands in for a
 * random generator, and EmitParticles turns each particle's own age into position, colour and
 * size. A particle keeps a smooth path only because the same inputs are hashed again on every
 * call.
 */
#include "render/Particles.h"

#include <cmath>
#include <cstdint>

namespace zs::render {
namespace {
float Hash01(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    // Keeps 24 bits, as many as a float holds exactly, so the result stays below 1.
    return static_cast<float>(x & 0xffffff) / 16777216.0f;
}

struct Recipe {
    int count;
    float life;      // seconds one particle lives
    float speed;     // initial speed
    float gravity;   // downward acceleration
    float size0, size1;
    float shape;
    bool continuous; // re-spawns (looping emitters, streaks, snow)
};

Recipe RecipeFor(ParticleKind k) {
    switch (k) {
    case ParticleKind::CoinSparkle: return {10, 0.5f, 1.5f, -1.0f, 0.35f, 0.0f, 1, false};
    case ParticleKind::PickupBurst: return {24, 0.6f, 6.0f, 9.0f, 0.3f, 0.05f, 0, false};
    case ParticleKind::SpeedStreaks: return {30, 0.45f, 45.0f, 0.0f, 0.06f, 0.06f, 0, true};
    case ParticleKind::Smoke: return {14, 1.2f, 1.2f, -1.5f, 0.6f, 1.8f, 0, false};
    case ParticleKind::Confetti: return {40, 2.0f, 7.0f, 6.0f, 0.25f, 0.25f, 2, false};
    case ParticleKind::Snow: return {60, 4.0f, 0.5f, 1.0f, 0.18f, 0.18f, 0, true};
    case ParticleKind::Sparks: return {20, 0.5f, 9.0f, 14.0f, 0.12f, 0.02f, 1, false};
    }
    return {10, 0.5f, 1, 0, 0.2f, 0.1f, 0, false};
}

const Color kConfetti[] = {Color::Hex(0xff4f6d), Color::Hex(0xffc93c), Color::Hex(0x3cd3ff), Color::Hex(0x7cf05a),
                           Color::Hex(0xb26bff)};
} // namespace

void EmitParticles(const ParticleEmitter& e, const Mat4& world, double elapsed, uint64_t seed,
                   std::vector<ParticleInstance>& out) {
    const Recipe r = RecipeFor(e.kind);
    const Vec3 origin(world[3]);
    const bool continuous = r.continuous || e.looping;
    for (int i = 0; i < r.count; ++i) {
        float t;
        uint64_t cycle = 0;
        if (continuous) {
            // The hash gives each particle a fixed phase, so they do not all respawn together.
            // With a life of 4 s, a hash of 0.25 and 9 s elapsed, phased is 10, cycle is 2 and t
            // is 2.
            const double phased = elapsed + Hash01(seed * 131 + i) * r.life;
            cycle = static_cast<uint64_t>(phased / r.life);
            t = static_cast<float>(phased - static_cast<double>(cycle) * r.life);
        } else {
            t = static_cast<float>(elapsed) - Hash01(seed * 7 + i) * 0.08f; // a ragged start looks alive
            // Not born yet or already gone: a burst is over once its age passes the life plus 0.08
            // s.
            if (t < 0 || t > r.life) continue;
        }
        // The cycle is part of the key, so a respawned particle takes a new path, while u, v and w
        // hold still within one life.
        const uint64_t k = seed * 1000003ull + static_cast<uint64_t>(i) * 7919ull + cycle * 104729ull;
        const float u = Hash01(k), v = Hash01(k + 1), w = Hash01(k + 2);
        const float x = t / r.life;
        ParticleInstance p{};
        Vec3 pos = origin, axis(0.0f);
        Color c = e.color;
        float size = r.size0 + (r.size1 - r.size0) * x;
        // A direction on the sphere from two hashes.
        const float th = 6.2831853f * u, z = 2.0f * v - 1.0f, rr = std::sqrt(std::max(0.0f, 1 - z * z));
        // z is spread evenly from -1 to 1 and used as the height, which keeps directions from
        // crowding at the poles.
        const Vec3 dir(rr * std::cos(th), z, rr * std::sin(th));
        switch (e.kind) {
        case ParticleKind::SpeedStreaks: {
            const Vec3 start = origin + Vec3((u - 0.5f) * 16.0f, v * 7.0f, 18.0f + w * 10.0f);
            // A streak covers 45 * 0.45 = 20.25 units in its life, so one born 18 to 28 units
            // along +z ends between -2.25 and 7.75.
            pos = start + Vec3(0, 0, -r.speed * t);
            axis = Vec3(0, 0, 2.5f);
            // The sine is zero at both ends of the life, which hides the jump when a streak
            // respawns.
            c.a *= 0.55f * std::sin(3.14159f * x);
            break;
        }
        case ParticleKind::Snow: {
            // Gravity serves as a steady fall speed here: 3 units a second for 4 s bring a flake
            // from 12 units up to the origin's height just as it respawns.
            pos = origin + Vec3((u - 0.5f) * 30.0f, 12.0f - r.gravity * 3.0f * t, (v - 0.2f) * 60.0f) +
                  Vec3(std::sin(t * 2 + w * 6) * 0.5f, 0, 0);
            c = Color(1, 1, 1, 0.85f);
            break;
        }
        case ParticleKind::Confetti: {
            // The absolute value plus 0.6 throws every piece upward first.
            const Vec3 vel = Vec3(dir.x, std::abs(dir.y) + 0.6f, dir.z) * r.speed * (0.5f + w * 0.5f);
            pos = origin + vel * t + Vec3(0, -0.5f * r.gravity * t * t, 0);
            c = kConfetti[i % 5];
            size *= 0.6f + 0.4f * std::abs(std::sin(t * 9 + u * 6)); // tumbling
            break;
        }
        case ParticleKind::Smoke: {
            pos = origin + dir * 0.5f + Vec3(dir.x, 1.0f, dir.z) * r.speed * t;
            c = Color(c.r * 0.8f + 0.15f, c.g * 0.8f + 0.15f, c.b * 0.8f + 0.15f, c.a * 0.6f * (1 - x));
            break;
        }
        case ParticleKind::CoinSparkle: {
            pos = origin + dir * (0.4f + 0.6f * w) + Vec3(0, r.speed * t, 0);
            c = Color(1.0f, 0.95f - 0.2f * u, 0.5f + 0.5f * v, std::sin(3.14159f * x));
            break;
        }
        default: { // PickupBurst, Sparks
            const Vec3 vel = dir * r.speed * (0.4f + 0.6f * w);
            pos = origin + vel * t + Vec3(0, -0.5f * r.gravity * t * t, 0);
            c.a *= 1.0f - x * x;
            // Sparks replace the whole colour, alpha included, so the fade above does not reach
            // them.
            if (e.kind == ParticleKind::Sparks) c = Color(1.0f, 0.6f + 0.4f * u, 0.2f, 1.0f - x);
            break;
        }
        }
        p.pos[0] = pos.x;
        p.pos[1] = pos.y;
        p.pos[2] = pos.z;
        p.size = size;
        p.color[0] = c.r;
        p.color[1] = c.g;
        p.color[2] = c.b;
        p.color[3] = c.a;
        p.axis[0] = axis.x;
        p.axis[1] = axis.y;
        p.axis[2] = axis.z;
        p.shape = r.shape;
        out.push_back(p);
    }
}
} // namespace zs::render
