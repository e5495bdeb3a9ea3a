#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
bool ParseDouble(const std::string& s, double lo, double hi, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}
} // namespace

std::string UsageText() {
    return "usage: zanthor [options]\n"
           "  --headless              no window or audio; simulated clock at 60 frames a second\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S simulated seconds\n"
           "  --seed N                seed of the game's random source (default 1)\n"
           "  --data-dir DIR          where saves live (default $XDG_DATA_HOME/zanthor-squad-run)\n"
           "  --width W --height H    window size (default 540x960)\n"
           "  --fullscreen            start fullscreen (F11 toggles)\n"
           "  --no-vsync              do not wait for the display\n"
           "  --screenshot FILE       write a PNG of the last frame before exit\n"
           "  --benchmark-frames N    render N frames as fast as possible and print frame times\n"
           "  --autoplay              a bot plays through the menus and runs\n"
           "  --autoplay-steer on|off whether the bot steers (default on)\n"
           "  --autoplay-revive none|keys  whether the bot pays keys to revive\n"
           "  --runs N                stop after N finished runs\n"
           "  --record FILE           write every input event with its frame and the seed\n"
           "  --replay FILE           play back a recorded input file\n"
           "  --report FILE           write a JSON report at exit ('-' for standard output)\n"
           "  --help                  this text\n"
           "  --version               the game's version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        double d = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--frames" || a == "--benchmark-frames" || a == "--runs") {
            if (!value(v)) return r;
            if (!ParseInt(v, 0, 1000000000000LL, n)) {
                r.error = a + ": '" + v + "' is not a whole number of 0 or more";
                return r;
            }
            if (a == "--frames") o.frames = n;
            else if (a == "--runs") o.runs = n;
            else o.benchmarkFrames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            if (!ParseDouble(v, 0.0, 1e9, d)) {
                r.error = "--seconds: '" + v + "' is not a number of seconds";
                return r;
            }
            o.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseInt(v, 0, 9223372036854775807LL, n)) {
                r.error = "--seed: '" + v + "' is not a whole number of 0 or more";
                return r;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return r;
            if (!ParseInt(v, 64, 16384, n)) {
                r.error = a + ": '" + v + "' is not a size between 64 and 16384";
                return r;
            }
            (a == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--autoplay-steer") {
            if (!value(v)) return r;
            if (v != "on" && v != "off") {
                r.error = "--autoplay-steer takes on or off, not '" + v + "'";
                return r;
            }
            o.autoplaySteer = v == "on";
        } else if (a == "--autoplay-revive") {
            if (!value(v)) return r;
            if (v != "none" && v != "keys") {
                r.error = "--autoplay-revive takes none or keys, not '" + v + "'";
                return r;
            }
            o.autoplayRevive = v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}
