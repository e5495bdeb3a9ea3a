// Headless loop: no window, no audio; a simulated clock at 60 frames a second, run as
// fast as the machine allows.
#include <cstdio>
#include <string>

#include "app/Run.h"
#include "core/Game.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

int RunHeadless(const AppOptions& o) {
    zs::SimClock clock;
    zs::Engine engine(&clock, o.seed);
    Game game(engine, o);
    std::string error;
    if (!game.Start(error)) {
        std::fprintf(stderr, "zanthor: %s\n", error.c_str());
        return 1;
    }
    constexpr double kFrame = 1.0 / 60.0;
    long long frames = 0;
    const long long maxFrames = o.frames ? *o.frames : (o.seconds ? static_cast<long long>(*o.seconds * 60.0 + 0.5) : 600);
    while (frames < maxFrames && !game.WantsQuit()) {
        clock.Advance(kFrame);
        game.Frame();
        ++frames;
    }
    game.OnQuit();
    return 0;
}
