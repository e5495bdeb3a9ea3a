// The whole game, headless, played by the bot on the shipped track. Each figure is measured
// several times in this one process and printed as one line:
//   figure: <name> <median> <unit> goal <goal> runs <each measurement>
// Figures: simulated seconds per wall second (and per second of the process's processor
// time) of a bot session of several runs on a fresh data folder; the cost of one frame in a busy run (median, 99th percentile); heap
// allocations per frame through runs with power-ups, revives, the pages between runs and
// the next run (the mean, the worst single frame, and all the page frames together); start-up to the menu; peak memory of
// a ten-minute session; the cost of a simulated minute and the memory in use after the
// first minute and after the thirtieth of one long session; the character page's opening and
// its slowest frame while its strip builds, beside a menu frame.
// BENCH_QUICK=1 makes every part short (CI); ZS_BENCH_ALLOC_TRACE=N prints where the first
// N (at least 12) counted allocations of in-run frames come from; ZS_BENCH_MINUTES=1 prints every minute of
// the long session (ZS_BENCH_ONLY=minutes: that alone); ZS_BENCH_ONLY=allocations measures the allocations alone (with the trace,
// a quick look at what is left), =hero the character page alone (ZS_BENCH_HERO_REPEAT=N opens it N
// times more, for a profiler), =speed the headless speed alone (ZS_BENCH_REPS=N sessions);
// ZS_BENCH_TRACE_PAGES=1 traces the page frames instead; ZS_BENCH_FIRST_PAGES=1 counts from
// the first menu frame (first openings of pages included).
// The counting operator new below pairs with its own delete; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/RunReport.h"
#include "core/pages/PageConstructHero.h"
#include "core/state/Modules.h"
#include "engine/GameObject.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"

// Every allocation of the process is counted while `g_counting` is set.
static std::atomic<long> g_allocations{0};
static std::atomic<bool> g_counting{false};
static std::atomic<int> g_traced{0};
static std::atomic<bool> g_inRunFrame{false}; // the trace shows in-run frames only
static std::atomic<long> g_frameNumber{0};
// One line per return address: module and offset, which `addr2line -f -C -i -e` resolves
// (addresses of a position-independent program mean nothing after it exits).
static void PrintTrace() {
    void* frames[16];
    const int got = ::backtrace(frames, 16);
    std::fprintf(stderr, "--- allocation in frame %ld\n", g_frameNumber.load());
    for (int i = 1; i < got; ++i) {
        Dl_info info{};
        if (::dladdr(frames[i], &info) && info.dli_fname)
            std::fprintf(stderr, "%s+0x%lx\n", info.dli_fname,
                         static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase) - 1));
    }
}
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_allocations;
        static const bool trace = std::getenv("ZS_BENCH_ALLOC_TRACE") != nullptr;
        static const int traceMax = trace ? std::max(12, std::atoi(std::getenv("ZS_BENCH_ALLOC_TRACE"))) : 0;
        if (trace && g_inRunFrame && g_traced < traceMax) {
            ++g_traced;
            g_counting = false;
            PrintTrace();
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
const bool kQuick = [] {
    const char* q = std::getenv("BENCH_QUICK");
    return q && *q && std::string(q) != "0";
}();
const int kReps = kQuick ? 3 : 5;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Figure(const char* name, const std::vector<double>& runs, const char* unit, const char* goal) {
    std::printf("figure: %-34s %12.3f %-6s goal %-10s runs", name, Median(runs), unit, goal);
    for (double r : runs) std::printf(" %.3f", r);
    std::printf("\n");
    std::fflush(stdout);
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A fresh install played by the bot.
struct Session {
    std::string dir;
    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<PlaySession> session;
    AppOptions options;

    explicit Session(uint64_t seed, bool reviveKeys = false) {
        static int made = 0;
        dir = (std::filesystem::temp_directory_path() /
               ("zs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made)))
                  .string();
        std::filesystem::remove_all(dir);
        Modules::ResetToDefaults();
        Persistence::Reset();
        options.headless = true;
        options.autoplay = true;
        options.autoplayRevive = reviveKeys ? "keys" : "none";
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
    double Simulated() const { return engine->time.realtimeSinceStartup; }
    bool InRun() const { return !RunReport::Runs().empty() && RunReport::Runs().back().open; }
    // Plays until a run after the first (the tutorial run of a new install) has gone on
    // for `seconds`.
    void PlayInto(double seconds) {
        for (int guard = 0; guard < 60 * 60 * 20; ++guard) {
            Frame();
            if (RunReport::FinishedRuns() >= 1 && InRun() && RunReport::Runs().back().duration >= seconds) return;
        }
    }
};

// Simulated seconds per wall second of a bot session of several runs, start-up included;
// `perCpu` the same per second of this process's processor time, which leaves out the
// waits for the disk (each save is made durable) and for a busy machine's other work.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double SimPerWall(uint64_t seed, double* perCpu = nullptr) {
    const auto t0 = Clock::now();
    const double cpu0 = ProcessCpuSeconds();
    Session s(seed);
    const int runs = kQuick ? 2 : 4;
    for (int guard = 0; guard < 60 * 60 * 60 && RunReport::FinishedRuns() < runs; ++guard) s.Frame();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (perCpu) *perCpu = s.Simulated() / std::max(ProcessCpuSeconds() - cpu0, 1e-9);
    return s.Simulated() / wall;
}

// Frame times in the busy part of a run (the pages between runs are not timed).
void FrameTimes(uint64_t seed, double& median, double& p99) {
    Session s(seed);
    s.PlayInto(30.0);
    std::vector<double> us;
    const int frames = kQuick ? 2000 : 6000;
    us.reserve(static_cast<size_t>(frames));
    while (static_cast<int>(us.size()) < frames) {
        while (!s.InRun()) s.Frame();
        s.session->BeforeFrame();
        s.clock.Advance(kFrame);
        const auto t0 = Clock::now();
        s.game->Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        s.session->AfterFrame();
    }
    median = Percentile(us, 0.5);
    p99 = Percentile(us, 0.99);
}

// Allocations per frame from the start of the second run (the first is the tutorial of a
// new install, where everything is made once) through the pages between runs and the
// runs after, the bot paying keys to revive.
struct AllocCount {
    double perRunFrame = 0, worstRunFrame = 0, worstPageFrame = 0, pageTotal = 0, revives = 0, powerups = 0;
};
AllocCount Allocations(uint64_t seed) {
    Session s(seed, true);
    // ZS_BENCH_FIRST_PAGES=1 counts from the first menu frame instead: the first opening of
    // every page the bot visits, the tutorial run's included (a look, not a figure).
    if (std::getenv("ZS_BENCH_FIRST_PAGES"))
        while (!s.game->MainSceneOpen()) s.Frame();
    else
        while (!(RunReport::FinishedRuns() >= 1 && s.InRun())) s.Frame();
    long runFrames = 0, runAllocs = 0, worstRun = 0, worstPage = 0, pageAllocs = 0;
    const int until = RunReport::FinishedRuns() + (kQuick ? 1 : 2);
    for (int guard = 0; guard < 60 * 60 * 30 && RunReport::FinishedRuns() < until; ++guard) {
        const bool inRun = s.InRun();
        g_allocations = 0;
        ++g_frameNumber;
        g_inRunFrame = std::getenv("ZS_BENCH_TRACE_PAGES") ? !inRun : inRun;
        g_counting = true;
        s.Frame();
        g_counting = false;
        const long n = g_allocations.load();
        if (inRun) {
            ++runFrames;
            runAllocs += n;
            worstRun = std::max(worstRun, n);
        } else {
            worstPage = std::max(worstPage, n);
            pageAllocs += n;
        }
    }
    AllocCount c;
    c.perRunFrame = runFrames ? static_cast<double>(runAllocs) / static_cast<double>(runFrames) : 0;
    c.worstRunFrame = static_cast<double>(worstRun);
    c.worstPageFrame = static_cast<double>(worstPage);
    c.pageTotal = static_cast<double>(pageAllocs);
    for (size_t i = 1; i < RunReport::Runs().size(); ++i) {
        c.revives += RunReport::Runs()[i].revives;
        c.powerups += static_cast<double>(RunReport::Runs()[i].powerups.size());
    }
    return c;
}

// Wall time from nothing to the first frame with the menu, and the game time it took.
void StartUp(uint64_t seed, double& wallMs, double& gameSeconds) {
    const auto t0 = Clock::now();
    Session s(seed);
    while (!s.game->MainSceneOpen()) s.Frame();
    wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    gameSeconds = s.Simulated();
}

// The character page opened from the menu: its strip copies one character a physics step,
// so no frame while the thirteen build should stand out from a menu frame.
void CharacterPage(uint64_t seed, double& openUs, double& slowestUs, double& menuUs) {
    Session s(seed);
    for (int guard = 0; guard < 60 * 60 && !(s.game->MainSceneOpen() && Modules::containHeroConstruct); ++guard) s.Frame();
    for (int i = 0; i < 120; ++i) s.Frame(); // the menu settles
    std::vector<double> menu;
    for (int i = 0; i < 60; ++i) {
        s.session->BeforeFrame();
        s.clock.Advance(kFrame);
        const auto t0 = Clock::now();
        s.game->Frame();
        menu.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        s.session->AfterFrame();
    }
    menuUs = Percentile(menu, 0.5);
    slowestUs = 0;
    PageConstructHero* page = PageConstructHero::Find();
    if (!page || !Modules::containHeroConstruct) return;
    if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
    Modules::containHeroConstruct->SetActive(true);
    const auto open0 = Clock::now();
    page->CallStart();
    openUs = std::chrono::duration<double, std::micro>(Clock::now() - open0).count();
    // Frames until the strip holds all thirteen (the bot is not stepped: the page stays).
    for (int i = 0; i < 120 && page->entriesHero.size() < Modules::listHeroUse.size(); ++i) {
        s.clock.Advance(kFrame);
        const auto t0 = Clock::now();
        s.game->Frame();
        slowestUs = std::max(slowestUs, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    // ZS_BENCH_HERO_REPEAT=N opens the page N times more (for a profiler to see the opening).
    if (const char* n = std::getenv("ZS_BENCH_HERO_REPEAT"))
        for (int r = std::atoi(n); r > 0; --r) {
            Modules::containHeroConstruct->SetActive(false);
            Modules::containHeroConstruct->SetActive(true);
            page->CallStart();
            s.clock.Advance(kFrame);
            s.game->Frame();
        }
}

// Peak resident size of `minutes` of bot play in a child process.
double PeakMb(uint64_t seed, int minutes) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        {
            Session s(seed);
            for (int i = 0; i < 60 * 60 * minutes; ++i) s.Frame();
        }
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "bench: child status %d\n", status);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One long session: wall milliseconds for the first simulated minute and for the last, and
// the memory in use after each. A minute's cost follows what happens in it (a run's end
// brings the result pages and a fresh track), so `quietEarly` / `quietLate` are the medians
// of the first and last few minutes in which no run began: the same kind of play, early
// and late in the session, where anything that piles up would show.
void LongSession(uint64_t seed, int minutes, double& firstMs, double& lastMs, double& firstMb, double& lastMb,
                 double* quietEarly = nullptr, double* quietLate = nullptr) {
    Session s(seed);
    while (!s.game->MainSceneOpen()) s.Frame();
    std::vector<double> quiet;
    for (int m = 1; m <= minutes; ++m) {
        const size_t runsBefore = RunReport::Runs().size();
        const auto t0 = Clock::now();
        for (int i = 0; i < 60 * 60; ++i) s.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (std::getenv("ZS_BENCH_MINUTES"))
            std::fprintf(stderr, "minute %d: %.1f ms, %.2f MB, %zu runs, %zu objects\n", m, ms, ResidentMb(), RunReport::Runs().size(), s.engine->objectCount());
        if (m > 1 && RunReport::Runs().size() == runsBefore) quiet.push_back(ms);
        if (m == 1) {
            firstMs = ms;
            firstMb = ResidentMb();
        }
        if (m == minutes) {
            lastMs = ms;
            lastMb = ResidentMb();
        }
    }
    const size_t k = std::min<size_t>(5, quiet.size() / 2);
    if (quietEarly && quietLate && k > 0) {
        *quietEarly = Median(std::vector<double>(quiet.begin(), quiet.begin() + static_cast<long>(k)));
        *quietLate = Median(std::vector<double>(quiet.end() - static_cast<long>(k), quiet.end()));
    }
}
} // namespace

int main() {
    std::vector<double> ratio, perCpu, median, p99, perFrame, worstRun, worstPage, pageTotal, startMs, startGame, peak,
        m1, mN, mb1, mbN, q1, qN;
    AllocCount last;
    if (const char* only = std::getenv("ZS_BENCH_ONLY"); only && std::string(only) == "hero") {
        std::vector<double> open, slowest, menu;
        for (int r = 0; r < kReps; ++r) {
            double o = 0, sl = 0, m = 0;
            CharacterPage(1, o, sl, m);
            open.push_back(o);
            slowest.push_back(sl);
            menu.push_back(m);
        }
        Figure("hero_page_open_us", open, "us", "-");
        Figure("hero_page_slowest_frame_us", slowest, "us", "-");
        return 0;
    }
    const auto countAllocations = [&](int r) {
        last = Allocations(7 + static_cast<uint64_t>(r));
        perFrame.push_back(last.perRunFrame);
        worstRun.push_back(last.worstRunFrame);
        worstPage.push_back(last.worstPageFrame);
        pageTotal.push_back(last.pageTotal);
    };
    const auto allocationFigures = [&] {
        Figure("allocs_per_run_frame_mean", perFrame, "allocs", "0");
        Figure("allocs_worst_run_frame", worstRun, "allocs", "0");
        Figure("allocs_worst_page_frame", worstPage, "allocs", "0");
        Figure("allocs_all_page_frames", pageTotal, "allocs", "-");
    };
    if (const char* only = std::getenv("ZS_BENCH_ONLY"); only && std::string(only) == "speed") {
        // ZS_BENCH_REPS=N repeats it N times (a longer sample for a profiler).
        const char* reps = std::getenv("ZS_BENCH_REPS");
        const int n = reps ? std::max(1, std::atoi(reps)) : kReps;
        for (int r = 0; r < n; ++r) {
            double cpu = 0;
            ratio.push_back(SimPerWall(static_cast<uint64_t>(3 + r % kReps), &cpu));
            perCpu.push_back(cpu);
        }
        Figure("headless_sim_seconds_per_wall_s", ratio, "x", ">=2000");
        Figure("headless_sim_seconds_per_cpu_s", perCpu, "x", "-");
        return 0;
    }
    if (const char* only = std::getenv("ZS_BENCH_ONLY"); only && std::string(only) == "minutes") {
        // The long session alone; with ZS_BENCH_MINUTES=1 it prints every minute.
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        LongSession(11, kQuick ? 5 : 30, a, b, c, d, &e, &f);
        std::printf("first minute %.1f ms, last %.1f ms; minutes without a new run %.1f ms early, %.1f ms late; "
                    "%.2f MB then %.2f MB\n", a, b, e, f, c, d);
        return 0;
    }
    if (const char* only = std::getenv("ZS_BENCH_ONLY"); only && std::string(only) == "allocations") {
        for (int r = 0; r < kReps; ++r) countAllocations(r);
        allocationFigures();
        return 0;
    }
    for (int r = 0; r < kReps; ++r) {
        const auto seed = static_cast<uint64_t>(3 + r);
        double cpu = 0;
        ratio.push_back(SimPerWall(seed, &cpu));
        perCpu.push_back(cpu);
        double md = 0, p = 0;
        FrameTimes(7 + static_cast<uint64_t>(r), md, p);
        median.push_back(md);
        p99.push_back(p);
        countAllocations(r);
        double ms = 0, game = 0;
        StartUp(1 + static_cast<uint64_t>(r), ms, game);
        startMs.push_back(ms);
        startGame.push_back(game);
    }
    Figure("headless_sim_seconds_per_wall_s", ratio, "x", ">=2000");
    Figure("headless_sim_seconds_per_cpu_s", perCpu, "x", "-");
    Figure("frame_busy_run_median_us", median, "us", "<=10");
    Figure("frame_busy_run_p99_us", p99, "us", "<=30");
    allocationFigures();
    Figure("startup_to_menu_headless_ms", startMs, "ms", "-");
    Figure("startup_pool_built_game_clock_s", startGame, "s", "-");
    std::vector<double> heroOpen, heroSlowest, menuFrame;
    for (int r = 0; r < kReps; ++r) {
        double open = 0, slowest = 0, menu = 0;
        CharacterPage(1, open, slowest, menu);
        heroOpen.push_back(open);
        heroSlowest.push_back(slowest);
        menuFrame.push_back(menu);
    }
    Figure("hero_page_open_us", heroOpen, "us", "-");
    Figure("hero_page_slowest_frame_us", heroSlowest, "us", "-");
    Figure("menu_frame_median_us", menuFrame, "us", "-");
    const int tenMinutes = kQuick ? 2 : 10;
    for (int r = 0; r < (kQuick ? 1 : 3); ++r) peak.push_back(PeakMb(5 + static_cast<uint64_t>(r), tenMinutes));
    Figure(kQuick ? "peak_rss_2min_session_mb" : "peak_rss_10min_session_mb", peak, "MB", "<=32");
    const int minutes = kQuick ? 5 : 30;
    for (int r = 0; r < (kQuick ? 1 : 3); ++r) {
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        LongSession(11 + static_cast<uint64_t>(r), minutes, a, b, c, d, &e, &f);
        q1.push_back(e);
        qN.push_back(f);
        m1.push_back(a);
        mN.push_back(b);
        mb1.push_back(c);
        mbN.push_back(d);
    }
    Figure("wall_ms_per_sim_minute_first", m1, "ms", "flat");
    Figure(kQuick ? "wall_ms_per_sim_minute_5th" : "wall_ms_per_sim_minute_30th", mN, "ms", "flat");
    Figure("wall_ms_per_sim_minute_quiet_early", q1, "ms", "flat");
    Figure("wall_ms_per_sim_minute_quiet_late", qN, "ms", "flat");
    Figure("rss_after_first_minute_mb", mb1, "MB", "flat");
    Figure(kQuick ? "rss_after_5th_minute_mb" : "rss_after_30th_minute_mb", mbN, "MB", "flat");
    return 0;
}
