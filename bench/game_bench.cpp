// The whole game, headless, played by the bot on the shipped track: the cost of one frame in
// a busy run (median and 99th percentile), simulated seconds per wall second, heap
// allocations per frame in a steady run, start-up time to the menu, and the peak memory of a
// ten-minute bot session. Each figure is also printed as one "figure:" line.
// The counting operator new below pairs with its own delete; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "app/RunReport.h"
#include "core/pages/PageConstructHero.h"
#include "engine/GameObject.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"

// Every allocation of the process is counted while `g_counting` is set.
static std::atomic<long> g_allocations{0};
static std::atomic<bool> g_counting{false};
// ZS_BENCH_ALLOC_TRACE=1 prints where the first counted allocations come from.
static std::atomic<int> g_traced{0};
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_allocations;
        static const bool trace = std::getenv("ZS_BENCH_ALLOC_TRACE") != nullptr;
        if (trace && g_traced < 12) {
            ++g_traced;
            g_counting = false;
            void* frames[12];
            const int n = ::backtrace(frames, 12);
            std::fprintf(stderr, "--- allocation\n");
            ::backtrace_symbols_fd(frames, n, 2);
            g_counting = true;
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

void Figure(const char* name, double value, const char* unit) {
    std::printf("figure: %-32s %12.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// A fresh install played by the bot.
struct Session {
    std::string dir;
    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<PlaySession> session;
    AppOptions options;

    explicit Session(uint64_t seed) {
        dir = (std::filesystem::temp_directory_path() / ("zs-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        Modules::ResetToDefaults();
        Persistence::Reset();
        options.headless = true;
        options.autoplay = true;
        options.seed = seed;
        options.dataDir = dir;
        engine = std::make_unique<zs::Engine>(&clock, seed);
        game = std::make_unique<Game>(*engine, options);
        std::string error;
        if (!game->Start(error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        session = std::make_unique<PlaySession>(options);
        session->Begin(*game, error);
    }
    ~Session() {
        session.reset();
        game.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() {
        session->BeforeFrame();
        clock.Advance(kFrame);
        game->Frame();
        session->AfterFrame();
    }
    bool InRun() const { return !RunReport::Runs().empty() && RunReport::Runs().back().open; }
    // Plays until a run has gone on for `seconds` (the tutorial run of a new install first).
    void PlayInto(double seconds) {
        for (int guard = 0; guard < 60 * 60 * 20; ++guard) {
            Frame();
            if (RunReport::FinishedRuns() >= 1 && InRun() && RunReport::Runs().back().duration >= seconds) return;
        }
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_GameFrameBusyRun(benchmark::State& state) {
    Session s(7);
    s.PlayInto(30.0);
    std::vector<double> us;
    us.reserve(100000);
    for (auto _ : state) {
        // Back into a run when the bot's run ended (the pages between runs are not timed).
        while (!s.InRun()) s.Frame();
        s.session->BeforeFrame();
        s.clock.Advance(kFrame);
        const auto t0 = Clock::now();
        s.game->Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        s.session->AfterFrame();
    }
    const double median = Percentile(us, 0.5), p99 = Percentile(us, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    Figure("frame_median_us", median, "us");
    Figure("frame_p99_us", p99, "us");
}
BENCHMARK(BM_GameFrameBusyRun)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The character page opened from the menu: its strip copies one character a physics step,
// so no frame while the thirteen build should stand out from a menu frame.
void BM_CharacterPageBuild(benchmark::State& state) {
    double slowest = 0, menu = 0, open = 0;
    for (auto _ : state) {
        Session s(1);
        for (int guard = 0; guard < 60 * 60 && !(s.game->MainSceneOpen() && Modules::containHeroConstruct); ++guard) s.Frame();
        for (int i = 0; i < 120; ++i) s.Frame(); // the menu settles
        std::vector<double> menuUs;
        for (int i = 0; i < 60; ++i) {
            s.session->BeforeFrame();
            s.clock.Advance(kFrame);
            const auto t0 = Clock::now();
            s.game->Frame();
            menuUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            s.session->AfterFrame();
        }
        menu = Percentile(menuUs, 0.5);
        PageConstructHero* page = PageConstructHero::Find();
        if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
        Modules::containHeroConstruct->SetActive(true);
        const auto open0 = Clock::now();
        page->CallStart();
        open = std::chrono::duration<double, std::micro>(Clock::now() - open0).count();
        // Frames until the strip holds all thirteen (the bot is not stepped: the page stays).
        for (int i = 0; i < 120 && page->entriesHero.size() < Modules::listHeroUse.size(); ++i) {
            s.clock.Advance(kFrame);
            const auto t0 = Clock::now();
            s.game->Frame();
            slowest = std::max(slowest, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    state.counters["slowest_us"] = slowest;
    Figure("hero_page_open_us", open, "us");
    Figure("hero_page_slowest_frame_us", slowest, "us");
    Figure("menu_frame_median_us", menu, "us");
}
BENCHMARK(BM_CharacterPageBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SimSecondsPerWallSecond(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        Session s(3);
        const auto t0 = Clock::now();
        const double sim0 = s.engine->time.realtimeSinceStartup;
        for (int i = 0; i < 60 * 120; ++i) s.Frame();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        ratio = (s.engine->time.realtimeSinceStartup - sim0) / wall;
    }
    state.counters["sim_per_wall"] = ratio;
    Figure("sim_seconds_per_wall_second", ratio, "x");
}
BENCHMARK(BM_SimSecondsPerWallSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AllocationsPerFrame(benchmark::State& state) {
    Session s(7);
    s.PlayInto(20.0);
    long frames = 0;
    g_allocations = 0;
    for (auto _ : state) {
        while (!s.InRun()) {
            g_counting = false;
            s.Frame();
        }
        g_counting = true;
        s.Frame();
        g_counting = false;
        ++frames;
    }
    const double perFrame = frames ? static_cast<double>(g_allocations.load()) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = perFrame;
    Figure("heap_allocations_per_frame", perFrame, "allocs");
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_StartUpToMenu(benchmark::State& state) {
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Session s(1);
        while (!s.game->MainSceneOpen()) s.Frame();
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["startup_ms"] = ms;
    Figure("startup_to_menu_ms", ms, "ms");
}
BENCHMARK(BM_StartUpToMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten minutes of bot play in a child process; its peak resident size.
void BM_PeakMemoryTenMinutes(benchmark::State& state) {
    long maxKb = 0;
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            {
                Session s(5);
                for (int i = 0; i < 60 * 60 * 10; ++i) s.Frame();
                std::fprintf(stderr, "child: %.0f simulated s, %zu runs\n", s.engine->time.realtimeSinceStartup,
                             RunReport::Runs().size());
            }
            std::_Exit(0);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        maxKb = usage.ru_maxrss;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "child status %d\n", status);
            state.SkipWithError("the ten-minute child failed");
        }
    }
    state.counters["peak_rss_mb"] = static_cast<double>(maxKb) / 1024.0;
    Figure("peak_rss_10min_autoplay_mb", static_cast<double>(maxKb) / 1024.0, "MB");
}
BENCHMARK(BM_PeakMemoryTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
