// The game's command line. Parsing never exits: it reports what was wrong and the caller
// prints it and exits 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::optional<long long> benchmarkFrames;
    bool vsync = true;
    bool fullscreen = false;
    int width = 540, height = 960;
    // Bot and replay.
    bool autoplay = false;
    bool autoplaySteer = true;
    std::string autoplayRevive = "none"; // "none", "keys", "video" or "pack"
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
std::string UsageText();
