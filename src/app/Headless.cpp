// Headless loop: no window, no audio; a simulated clock at 60 frames a second, run as
// fast as the machine allows. Bot runs, input records and replays and the run report go
// through the play session.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "app/Run.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/InputRecord.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/SaveHealth.h"

namespace {
// The signal that asked the run to stop (0: none). The loop finishes the frame it is in,
// then writes the report and the record and saves, as at a normal end.
std::atomic<int> g_stopSignal{0};
extern "C" void OnStopSignal(int sig) { g_stopSignal.store(sig); }

struct StopSignals {
    struct sigaction oldInt{}, oldTerm{};
    StopSignals() {
        g_stopSignal.store(0);
        struct sigaction sa{};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};
} // namespace

int RunHeadless(const AppOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    StopSignals signals;
    AppOptions o = options;
    zs::SimClock clock;
    double frame = 1.0 / 60.0;
    std::string error;
    if (!PlaySession::Prepare(o, clock.UnixTime(), frame, error)) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        return 1;
    }
    const InputReplay* replay = PlaySession::ActiveReplay();
    if (replay) {
        clock.SetUnixTime(replay->unixStart);
        frame = replay->frameDt;
    }
    zs::Engine engine(&clock, o.seed);
    Game game(engine, o);
    if (!game.Start(error)) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        return 1;
    }
    PlaySession session(o);
    if (!session.Begin(game, error)) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        return 1;
    }
    // Frame budget: as asked; a replay runs to its recorded end; bot runs stop on their
    // own and get half an hour of game per run as a guard against a stuck game.
    long long maxFrames = 600;
    if (o.frames) maxFrames = *o.frames;
    else if (o.seconds) maxFrames = static_cast<long long>(*o.seconds / frame + 0.5);
    else if (replay) maxFrames = static_cast<long long>(replay->endFrame());
    else if (o.runs) maxFrames = *o.runs * 60LL * 60 * 30;
    long long frames = 0;
    while (frames < maxFrames && !game.WantsQuit() && !session.Done() && g_stopSignal.load() == 0) {
        session.BeforeFrame();
        clock.Advance(frame);
        game.Frame();
        session.AfterFrame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool reported = session.Finish(wall, error);
    game.OnQuit();
    int rc = 0;
    if (!reported) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        rc = 1;
    }
    if (SaveHealth::LastFailed()) {
        std::fprintf(stderr, "zanthor: the last save failed; progress since the previous good save is lost\n");
        rc = 1;
    }
    // Stopped by a signal: the shell's status for it (128 + the signal's number).
    if (const int sig = g_stopSignal.load()) return 128 + sig;
    return rc;
}
