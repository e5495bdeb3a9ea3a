// Start-up to the menu, headless, loaded as the window loads (loading::StepAhead): the
// loading screen builds the track pool under its bar, so no shown frame may stall. Each
// run is a fresh install; the figures are the longest main-thread time of one shown frame
// before the menu and the time from the start to the menu, first on the simulated clock,
// then on the real clock at 60 shown frames a second: against a server that accepts and
// never answers (the probe and the time request give up, the game goes on offline),
// with no web client at all, and, when its address is given (argv[1],
// "http://127.0.0.1:PORT/"), the game's server answering.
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
#include "app/LoadingAhead.h"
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
    double longestMs = 0; // the longest shown frame before the menu (the loading screen's and before)
    double toMenuS = 0;   // seconds to the menu: real ones, or at 60 shown frames a second (a longer frame its own time)
    int loadingFrames = 0; // shown frames with the loading screen up
    int shownFrames = 0;
    int gameFrames = 0;    // game frames stepped before the menu (the same count however they are shown)
};


// One fresh install started as the window starts it: each shown frame is one game frame
// and then the loading's frames played ahead within the window's budget (the shared
// loading::StepAhead), on the simulated clock or on the real one at 60 shown frames a second.
Start OneStart(int n, const std::string& server = "", bool real = false) {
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
        AheadClock ahead;
        zs::Engine engine(real ? static_cast<zs::IClock*>(&ahead) : &sim, 3);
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
        auto advance = [&] {
            if (real) ahead.Advance(loading::kFrameSeconds);
            else sim.Advance(loading::kFrameSeconds);
        };
        const double begin = real ? ahead.realSeconds() : 0.0;
        double simulated = 0.0; // the wall time the shown frames take on the simulated clock
        for (int frame = 0; frame < 60 * 20 && !game.MainSceneOpen(); ++frame) {
            const bool loading = game.loading() && game.loading()->gameObject()->activeSelf();
            const auto t0 = Clock::now();
            if (!real) sim.Advance(loading::kFrameSeconds);
            game.Frame();
            s.gameFrames += 1 + loading::StepAhead(game, t0, advance, [&] { game.Frame(); });
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (real) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            simulated += std::max(ms / 1000.0, 1.0 / 60.0);
            // Every shown frame before the menu counts: the pool builds from the start.
            s.longestMs = std::max(s.longestMs, ms);
            if (loading) ++s.loadingFrames;
            ++s.shownFrames;
        }
        s.toMenuS = real ? ahead.realSeconds() - begin : simulated;
        game.OnQuit();
    }
    std::filesystem::remove_all(dir);
    return s;
}
} // namespace

int main(int argc, char** argv) {
    const char* q = std::getenv("BENCH_QUICK");
    const int reps = q && *q && std::string(q) != "0" ? 3 : 7;
    std::vector<double> longest, toMenu, frames, steps;
    for (int i = 0; i < reps; ++i) {
        const Start s = OneStart(i);
        longest.push_back(s.longestMs);
        toMenu.push_back(s.toMenuS);
        frames.push_back(s.loadingFrames);
        steps.push_back(s.gameFrames);
    }
    Figure("loading_frame_longest", longest, "ms", "<=33");
    Figure("start_to_menu_simulated", toMenu, "s", "-");
    Figure("loading_screen_frames", frames, "frames", "-");
    Figure("game_frames_to_menu", steps, "frames", "-");
    auto real = [&](const char* name, const std::string& base, const char* goal) {
        std::vector<double> runs, longestReal;
        for (int i = 0; i < (reps < 5 ? 1 : 3); ++i) {
            const Start s = OneStart(100 + i, base, true);
            runs.push_back(s.toMenuS);
            longestReal.push_back(s.longestMs);
        }
        Figure(name, runs, "s", goal);
        Figure((std::string(name) + "_longest_frame").c_str(), longestReal, "ms", "<=33");
    };
    {
        SilentServer silent;
        real("start_to_menu_server_silent", "http://127.0.0.1:" + std::to_string(silent.port) + "/", "<=3.5");
    }
    real("start_to_menu_offline", "", "-");
    if (argc > 1) real("start_to_menu_server_answering", argv[1], "<=1");
    return 0;
}
