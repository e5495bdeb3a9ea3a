// One physics step over a pooled track: 40 blocks of 100 colliders each (a floor, obstacles,
// coin triggers), 4 blocks shown at a time, so about 4,000 colliders exist and 400 take
// part. The shown blocks stream toward the hero as the track does; a block that passes
// behind is hidden and the next pooled one is shown ahead, so registration churns too.
// The counting operator new below pairs with its own delete; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

using namespace zs;

// Every allocation of the process is counted, to show a warmed-up step makes none.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kBlocks = 40;
constexpr int kShown = 4;
constexpr float kBlockLength = 30.0f;

struct Track {
    SimClock clock;
    Engine engine{&clock};
    std::vector<GameObject*> blocks;
    GameObject* hero = nullptr;
    int next = 0;        // next pooled block to show
    float frontZ = 0.0f; // where the next shown block starts

    explicit Track(bool allShown) {
        for (int b = 0; b < kBlocks; ++b) {
            GameObject* block = engine.CreateObject("block");
            blocks.push_back(block);
            GameObject* floor = engine.CreateObject("floor", block);
            floor->layer = Layers::Terrain;
            floor->localPosition = {0, -0.5f, kBlockLength * 0.5f};
            floor->AddComponent<BoxCollider>()->size = {15, 1, kBlockLength};
            for (int i = 0; i < 9; ++i) {
                GameObject* ob = engine.CreateObject("obstacle", block);
                ob->layer = Layers::Barrier;
                ob->localPosition = {-5.0f + 5.0f * (i % 3), 1, 3.0f + 3.0f * i};
                ob->AddComponent<BoxCollider>()->size = {3, 2, 1};
            }
            for (int i = 0; i < 90; ++i) {
                GameObject* coin = engine.CreateObject("coin", block);
                coin->localPosition = {-5.0f + 5.0f * ((i / 30) % 3), 1, 0.33f * (i % 30)};
                Collider* c;
                if (i % 2) {
                    auto* s = coin->AddComponent<SphereCollider>();
                    s->radius = 0.4f;
                    c = s;
                } else {
                    auto* bx = coin->AddComponent<BoxCollider>();
                    bx->size = Vec3(0.6f);
                    c = bx;
                }
                c->isTrigger = true;
            }
            const bool shown = allShown || b < kShown;
            block->localPosition = {0, 0, shown ? frontZ : -1000.0f};
            if (shown) frontZ += kBlockLength;
            else block->SetActive(false);
        }
        next = allShown ? kBlocks : kShown;
        hero = engine.CreateObject("hero");
        hero->layer = Layers::Hero;
        hero->localPosition = {0, 0, 5};
        GameObject* shape = engine.CreateObject("collider", hero);
        shape->localPosition = {0, 0.5f, 0};
        shape->AddComponent<BoxCollider>();
        GameObject* volume = engine.CreateObject("trigger", hero);
        volume->localPosition = {0, 0.5f, 0};
        auto* v = volume->AddComponent<BoxCollider>();
        v->size = {2, 1.2f, 1.2f};
        v->isTrigger = true;
        hero->AddComponent<Rigidbody>();
    }

    // What the track does between two steps: move the shown blocks, recycle the passed one.
    void Advance(float d) {
        frontZ -= d;
        for (GameObject* b : blocks) {
            if (!b->activeSelf()) continue;
            b->localPosition.z -= d;
            if (b->localPosition.z < -kBlockLength - 10.0f) {
                b->SetActive(false);
                GameObject* n = blocks[static_cast<size_t>(next)];
                next = (next + 1) % kBlocks;
                if (n == b || n->activeSelf()) continue;
                n->localPosition.z = frontZ;
                frontZ += kBlockLength;
                n->SetActive(true);
            }
        }
    }
};

void BM_PhysicsStepPooledTrack(benchmark::State& state) {
    Track t(false);
    PhysicsWorld& w = t.engine.physics();
    for (int i = 0; i < 200; ++i) { // warm up: every buffer has grown
        t.Advance(0.4f);
        w.Step(0.02f);
    }
    long stepAllocations = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the track's own work is not the physics' cost
        t.Advance(0.4f);
        const long before = g_allocations.load();
        state.ResumeTiming();
        w.Step(0.02f);
        state.PauseTiming();
        stepAllocations += g_allocations.load() - before;
        ++steps;
        state.ResumeTiming();
    }
    state.counters["colliders"] = static_cast<double>(w.colliderCount());
    state.counters["allocs/step"] = steps ? static_cast<double>(stepAllocations) / steps : 0.0;
}
BENCHMARK(BM_PhysicsStepPooledTrack);

void BM_PhysicsStepAllShown(benchmark::State& state) {
    Track t(true);
    PhysicsWorld& w = t.engine.physics();
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    for (auto _ : state) w.Step(0.02f);
    state.counters["colliders"] = static_cast<double>(w.colliderCount());
}
BENCHMARK(BM_PhysicsStepAllShown);

void BM_RaycastDownAndOverlapSphere(benchmark::State& state) {
    Track t(false);
    PhysicsWorld& w = t.engine.physics();
    w.Step(0.02f);
    std::vector<Collider*> found;
    found.reserve(1024);
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(w.Raycast({0, 0.1f, 5}, {0, -1, 0}, hit));
        found.clear();
        benchmark::DoNotOptimize(w.OverlapSphere({0, 0.5f, 5}, 15.0f, found, Layers::Bit(Layers::Barrier)));
    }
}
BENCHMARK(BM_RaycastDownAndOverlapSphere);
} // namespace

BENCHMARK_MAIN();
