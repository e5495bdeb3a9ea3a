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
    std::string autoplayRevive = "none"; // "none" or "keys"
    std::optional<long long> runs;
    std::string record, replay, report;
};

struct ParseResult {
    AppOptions options;
    std::string error; // empty when the line was good
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
