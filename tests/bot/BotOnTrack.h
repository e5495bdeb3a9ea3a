// A headless game on a content folder of its own (saves beside it) with the bot at the
// controls, stepped a frame at a time as the game's loop steps it: for tests that lay a
// track of chosen blocks and watch the bot run it.
#pragma once
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

struct BotOnTrack {
    zs::SimClock clock;
    zs::Engine engine{&clock, 4};
    Game game;
    Autoplay bot{engine, Autoplay::Options{}};

    // `dir` holds content/ (written by the test) and data/ (the saves).
    explicit BotOnTrack(const std::filesystem::path& dir) : game(engine, OptionsFor(dir)) {}

    bool Start(std::string& error) { return game.Start(error); }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        game.Frame();
        if (game.MainSceneOpen()) bot.Step();
        else bot.Login();
    }
    void Quit() { game.OnQuit(); }

private:
    static AppOptions OptionsFor(const std::filesystem::path& dir) {
        AppOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.contentDir = (dir / "content").string();
        return o;
    }
};
