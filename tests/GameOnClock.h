// The assembled game on a simulated clock, stepped a 60th of a second a frame as the
// game's loop steps it: for tests that look at the real pages and track rather than a
// scene of their own. Saves go to the folder given.
#pragma once
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

struct GameOnClock {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    Game game;

    explicit GameOnClock(const std::string& dataDir) : game(engine, OptionsFor(dataDir)) {}

    void Frame() {
        clock.Advance(1.0 / 60.0);
        game.Frame();
    }
    // The whole frames of `seconds`.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Frame();
    }
    // Frames until the menu's scene is open, at most ten seconds of them; whether it opened.
    bool OpenMainScene() {
        for (int i = 0; i < 600 && !game.MainSceneOpen(); ++i) Frame();
        return game.MainSceneOpen();
    }

private:
    static AppOptions OptionsFor(const std::string& dataDir) {
        AppOptions o;
        o.dataDir = dataDir;
        return o;
    }
};
