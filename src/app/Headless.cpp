// Headless loop: no window, no audio; a simulated clock at 60 frames a second, run as
// fast as the machine allows. Bot runs, input records and replays and the run report go
// through the play session.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/Run.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/InputRecord.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

int RunHeadless(const AppOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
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
    while (frames < maxFrames && !game.WantsQuit() && !session.Done()) {
        session.BeforeFrame();
        clock.Advance(frame);
        game.Frame();
        session.AfterFrame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool reported = session.Finish(wall, error);
    game.OnQuit();
    if (!reported) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
