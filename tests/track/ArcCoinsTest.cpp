// Coins laid in an arc are taken whole by one well-timed jump: the shipped hero jumps at the
// slowest and at the fastest speed of a run, and for every arc of the track some take-off
// both clears what the arc lies over (a barrier in its lane, water) and collects every coin,
// with room for a person's timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TrackFixture.h"
#include "runner/HeroScene.h"
#include "track/TrackContent.h"

namespace {
struct Jump {
    std::vector<float> y; // the hero's height each frame after take-off, up to the landing
    float centre = 0, halfY = 0, halfZ = 0; // its collider: centre above its feet, half sizes
};

Jump RecordJump(float speed) {
    HeroScene s;
    Modules::speedGame = speed;
    Jump j;
    const zs::GameObject* col = s.hero->myCollider;
    const zs::Vec3 size = col->GetComponent<zs::BoxCollider>()->size;
    j.centre = col->localPosition.y;
    j.halfY = 0.5f * size.y * col->localScale.y;
    j.halfZ = 0.5f * size.z * col->localScale.z;
    s.hero->MoveUp(true);
    for (int k = 0; k < 600; ++k) {
        s.Frame();
        j.y.push_back(s.pos().y);
        if (s.hero->doneJumpHero && !s.hero->checkFalling) break;
    }
    return j;
}

struct Arc {
    const TrackBlock* block;
    const TrackPiece* piece;
    std::vector<zs::Vec2> coins; // (z in the block, height)
    std::vector<float> lows;     // barriers to jump in the arc's lane
    std::vector<zs::Vec2> water; // gaps under it (from, to)
};

std::vector<Arc> Arcs(const TrackContent& c) {
    std::vector<Arc> out;
    for (const auto& b : c.blocks)
        for (const auto& p : b.pieces) {
            const auto shape = p.attr.find("shape");
            if (p.kind != "coins" || shape == p.attr.end() || shape->second != "arc") continue;
            Arc a{&b, &p, {}, {}, {}};
            for (const zs::Vec3& at : CoinLayout(p)) a.coins.emplace_back(p.Num("z", 0) + at.z, p.Num("h", 0) + at.y);
            const float from = a.coins.front().x, to = a.coins.back().x;
            for (const auto& o : b.pieces) {
                const float z = o.Num("z", 0);
                if (o.kind == "low" && o.Lane() == p.Lane() && z >= from && z <= to) a.lows.push_back(z);
                const float half = 0.5f * o.Num("len", 0);
                if (o.kind == "water" && z + half >= from && z - half <= to) a.water.emplace_back(z - half, z + half);
            }
            out.push_back(a);
        }
    return out;
}

// Coins one take-off at block depth `takeOff` collects (-1 when it hits a barrier or falls
// in the water), the track streaming at `perFrame` units a frame.
int Collected(const Arc& a, const Jump& j, float perFrame, float takeOff, float coinRadius) {
    constexpr float kLowTop = 1.2f, kLowHalfDepth = 0.4f;
    const int before = static_cast<int>(40.0f / perFrame);
    const int frames = static_cast<int>(j.y.size());
    std::vector<bool> got(a.coins.size(), false);
    for (int k = -before; k < frames + before; ++k) {
        const float z = takeOff + perFrame * static_cast<float>(k + 1);
        const float y = k >= 0 && k < frames ? j.y[static_cast<size_t>(k)] : 0.0f;
        for (float low : a.lows)
            if (std::fabs(low - z) < j.halfZ + kLowHalfDepth && y < kLowTop) return -1;
        for (const auto& w : a.water)
            if (z > w.x && z < w.y && y <= 0.01f) return -1;
        for (size_t i = 0; i < a.coins.size(); ++i) {
            const float dz = std::max(0.0f, std::fabs(a.coins[i].x - z) - j.halfZ);
            const float dy = std::max(0.0f, std::fabs(a.coins[i].y - (y + j.centre)) - j.halfY);
            if (dz * dz + dy * dy <= coinRadius * coinRadius) got[i] = true;
        }
    }
    return static_cast<int>(std::count(got.begin(), got.end(), true));
}
} // namespace

TEST(TrackContent, AWellTimedJumpTakesEveryCoinOfEachArc) {
    TrackContent c;
    std::string error;
    ASSERT_TRUE(LoadTrackContent(std::string(ZANTHOR_DATA_DIR) + "/track", c, error)) << error;
    // The coin's trigger as built.
    zs::SimClock clock;
    zs::Engine engine(&clock);
    const auto templates = BuildTrackTemplates(engine, c, engine.CreateObject("T"));
    const zs::GameObject* coin = nullptr;
    for (auto* t : templates)
        if (!coin) coin = t->FindDeep("Coin");
    ASSERT_NE(coin, nullptr);
    const float radius = coin->GetComponent<zs::SphereCollider>()->radius;

    const auto arcs = Arcs(c);
    ASSERT_GE(arcs.size(), 5u);
    ResetTrackModules();
    for (float speed : {0.78f, Modules::maxSpeedGame}) {
        const Jump j = RecordJump(speed);
        ASSERT_GT(j.y.size(), 10u);
        const float perFrame = c.tuning.numEditSpeed * speed / 60.0f;
        for (const Arc& a : arcs) {
            // Every take-off from 40 units before the arc to its end, a twentieth of a unit
            // apart: the best one, and for how long (seconds of take-off time) the jump takes
            // them all: a person's timing is not frame-exact.
            constexpr float kStep = 0.05f;
            int best = -1, whole = 0;
            for (float t = a.coins.front().x - 40.0f; t <= a.coins.back().x; t += kStep) {
                const int n = Collected(a, j, perFrame, t, radius);
                best = std::max(best, n);
                whole += n == static_cast<int>(a.coins.size());
            }
            const std::string where = "block " + a.block->code + " (blocks.txt:" + std::to_string(a.piece->line) +
                                      ") at speed " + std::to_string(speed).substr(0, 4);
            EXPECT_EQ(best, static_cast<int>(a.coins.size()))
                << where << ": the best jump takes " << best << " of its " << a.coins.size() << " arc coins";
            EXPECT_GE(static_cast<float>(whole) * kStep / (perFrame * 60.0f), 0.15f)
                << where << ": the jumps that take every coin start within "
                << static_cast<float>(whole) * kStep / (perFrame * 60.0f) << " s of each other";
        }
    }
}
