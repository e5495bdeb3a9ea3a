// The web client under a silent server: 50 requests go to a loopback port that accepts
// connections and never answers. The frames run at 60 a second meanwhile; the figure is
// the longest main-thread time of one frame (issuing the requests, the engine's frame and
// the client's Poll), with the time the last request took to fail (the total time-out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "SilentServer.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "online/WebClient.h"

namespace {
using Clock = std::chrono::steady_clock;

void Figure(const char* name, double value, const char* unit) {
    std::printf("figure: %-36s %12.3f %s\n", name, value, unit);
    std::fflush(stdout);
}


void BM_FiftyRequestsToASilentServer(benchmark::State& state) {
    for (auto _ : state) {
        SilentServer silent;
        zs::SimClock clock;
        zs::Engine engine(&clock);
        zs::online::WebLimits limits; // the game's own limits, only the total time-out shorter
        limits.totalTimeoutMs = 3000;
        auto* client = new zs::online::CurlWebClient(limits);
        engine.SetWeb(std::unique_ptr<zs::IWebClient>(client));
        const std::string base = "http://127.0.0.1:" + std::to_string(silent.port) + "/";
        std::vector<std::shared_ptr<zs::WebRequest>> reqs;
        std::vector<double> frameMs;
        const auto start = Clock::now();
        double lastDoneS = 0;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            const auto t0 = Clock::now();
            if (frame == 0)
                for (int i = 0; i < 50; ++i)
                    reqs.push_back(i % 2 ? client->Get(base + "GetScoreBS.php?i=" + std::to_string(i))
                                         : client->PostForm(base + "PostScoreBS.php",
                                                            {{"table", "usePondrivel"}, {"i", std::to_string(i)}}));
            engine.Frame(1.0 / 60);
            const auto t1 = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            const bool all = std::all_of(reqs.begin(), reqs.end(), [](auto& r) { return r->done; });
            if (all) {
                lastDoneS = std::chrono::duration<double>(t1 - start).count();
                break;
            }
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        const int failed =
            static_cast<int>(std::count_if(reqs.begin(), reqs.end(), [](auto& r) { return r->done && !r->ok; }));
        state.counters["max_frame_ms"] = sorted.back();
        Figure("online: longest frame (50 silent)", sorted.back(), "ms");
        Figure("online: median frame (50 silent)", sorted[sorted.size() / 2], "ms");
        Figure("online: frames while waiting", static_cast<double>(frameMs.size()), "frames");
        Figure("online: requests failed in time", failed, "of 50");
        Figure("online: last failure after", lastDoneS, "s (total time-out 3 s)");
    }
}
BENCHMARK(BM_FiftyRequestsToASilentServer)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
