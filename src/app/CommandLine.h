// The game's command line. Parsing never exits: it reports what was wrong and the caller
// prints it and exits 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Controls.h"

struct AppOptions {
    bool headless = false;
    std::optional<long long> frames;   // stop after this many frames
    std::optional<double> seconds;     // stop after this many simulated seconds
    uint64_t seed = 1;
    std::string dataDir;               // "" = default under $XDG_DATA_HOME
    std::string contentDir;            // "" = share/zanthor-squad-run beside the executable
    bool help = false;
    bool version = false;
    // Window options.
    std::string screenshot;            // PNG of the last frame before exit
    bool heroView = false;             // check every run frame that the hero is in sight
    std::string layoutTour;            // folder of the layout tour's pictures and placements ("" = no tour)
    int tourWidth = 1280, tourHeight = 720; // the window size the tour resizes to during its run
    std::optional<long long> benchmarkFrames;
    bool vsync = true;
    bool fullscreen = false;
    int width = 540, height = 960;
    std::optional<int> windowX, windowY; // unset = the system places the window
    int frameCap = 0;                    // frames a second at most; 0 = off, -1 = the display's rate
    std::string audioDevice;             // "" = the system's default output
    zs::Controls controls;               // keys and controller buttons of each move
    bool colourSafe = false;             // the colour-safe look of pick-ups and warnings
    bool pauseOnPadLoss = true;          // a run pauses when the controller is unplugged
    std::optional<int> textSize;         // the interface's text size in percent (100, 125, 150); unset = the saved one
    // Bot and replay.
    bool autoplay = false;
    bool autoplaySteer = true;
    int autoplayReactionMs = 0; // the bot sees the track this late and moves this much later
    std::string autoplayRevive = "none"; // "none", "keys", "video" or "pack"
    bool autoplayMenus = false;          // the bot opens every menu page once before playing
    // The login page and the first-run intro. The command line turns them on (--first-run-pages
    // off, benchmarks and replays of records made before them turn them off); a game made in
    // code, as the tests make it, starts at the menu unless it asks for them.
    bool firstRunPages = false;
    bool loadingScreen = true; // off only for replays of records made before it existed
    std::optional<long long> runs;
    std::string record, replay, report;
    // The game's web service: "" = the settings' server for play in the window, none for
    // bot runs and replays; `offline` = none at all.
    std::string server;
    bool offline = false;
    // Ads and store (fixed at start).
    std::string ads = "noad";            // "noad": rewarded flows grant at once; "sample": sample pages
    std::string adsReady = "always";     // sample channel: "always", "never" or "every-other"
    double adsVideoSeconds = 5.0;        // sample channel: length of a sample video
    std::string store = "test";          // "test": a confirmation, no payment; "none": buying is off
};

struct ParseResult {
    AppOptions options;
    std::string error; // empty when the line was good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// "1.0", "1.25" or "1.5" (also "1") as a percentage; nothing for any other text.
std::optional<int> ParseTextSize(const std::string& v);
// The command line over `base` (the settings file's values over the defaults).
ParseResult ParseCommandLine(const std::vector<std::string>& args, const AppOptions& base);
std::string UsageText();
