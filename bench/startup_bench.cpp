// Start-up to the menu, headless: the loading screen builds the track pool under its bar,
// so no frame of it may stall. Each run is a fresh install at 60 simulated frames a second;
// the figures are the longest main-thread time of one loading-screen frame and the
// simulated seconds from the start to the menu. Then the same start on the real clock at
// 60 frames a second with the web client on: against a server that accepts and never
// answers (the probe and the time request give up, the game goes on offline), and, when
// its address is given (argv[1], "http://127.0.0.1:PORT/"), the game's server answering.
//   figure: <name> <median> <unit> goal <goal> runs <each measurement>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SilentServer.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/pages/StartupFlow.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"

namespace {
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

void Figure(const char* name, const std::vector<double>& runs, const char* unit, const char* goal) {
    std::printf("figure: %-34s %12.3f %-6s goal %-10s runs", name, Median(runs), unit, goal);
    for (double r : runs) std::printf(" %.3f", r);
    std::printf("\n");
    std::fflush(stdout);
}

struct Start {
    double longestMs = 0;   // the longest frame before the menu (the loading screen's and before)
    double toMenuS = 0;     // simulated seconds to the menu
    int loadingFrames = 0;
};


Start OneStart(int n, const std::string& server = "") {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("zs-startup-bench-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(n)))
            .string();
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    Persistence::Reset();
    Start s;
    {
        zs::SimClock sim;
        zs::SteadyClock steady;
        const bool real = !server.empty();
        zs::Engine engine(real ? static_cast<zs::IClock*>(&steady) : &sim, 3);
        AppOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.server = server;
        Game game(engine, o);
        std::string error;
        if (!game.Start(error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(1);
        }
        for (int frame = 0; frame < 60 * 20 && !game.MainSceneOpen(); ++frame) {
            const bool loading = game.loading() && game.loading()->gameObject()->activeSelf();
            const auto t0 = Clock::now();
            if (!real) sim.Advance(1.0 / 60.0);
            game.Frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (real) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            // Every frame before the menu counts: the pool builds from the start.
            s.longestMs = std::max(s.longestMs, ms);
            if (loading) ++s.loadingFrames;
        }
        s.toMenuS = real ? steady.Seconds() : sim.Seconds();
        game.OnQuit();
    }
    std::filesystem::remove_all(dir);
    return s;
}
} // namespace

int main(int argc, char** argv) {
    const char* q = std::getenv("BENCH_QUICK");
    const int reps = q && *q && std::string(q) != "0" ? 3 : 7;
    std::vector<double> longest, toMenu, frames;
    for (int i = 0; i < reps; ++i) {
        const Start s = OneStart(i);
        longest.push_back(s.longestMs);
        toMenu.push_back(s.toMenuS);
        frames.push_back(s.loadingFrames);
    }
    Figure("loading_frame_longest", longest, "ms", "<=33");
    Figure("start_to_menu_simulated", toMenu, "s", "-");
    Figure("loading_screen_frames", frames, "frames", "-");
    auto real = [&](const char* name, const std::string& base, const char* goal) {
        std::vector<double> runs;
        for (int i = 0; i < (reps < 5 ? 1 : 3); ++i) runs.push_back(OneStart(100 + i, base).toMenuS);
        Figure(name, runs, "s", goal);
    };
    {
        SilentServer silent;
        real("start_to_menu_server_silent", "http://127.0.0.1:" + std::to_string(silent.port) + "/", "<=3.5");
    }
    if (argc > 1) real("start_to_menu_server_answering", argv[1], "<=1");
    return 0;
}
