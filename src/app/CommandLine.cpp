/*
 * Turns the program's argument strings into an AppOptions, or into one error text that the caller
 * can print. ParseCommandLine walks the arguments once from left to right, writing into the
 * options held by its ParseResult; the small parsers above it turn a value's text into a number
 * and refuse anything left over. The first fault ends the walk, so after an error the options hold
 * whatever had been read up to then. A repeated option overwrites its earlier value, and one that
 * isn't given keeps the value from the base, apart from firstRunPages, which is set here.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {
// Reads a whole decimal number within lo..hi, both included; `out` is written only on success. The
// empty check comes first because strtoll stops at once on "" and leaves `end` on the terminator,
// which would pass as 0. strtoll skips leading blanks and takes a sign, so " 5" and "+5" pass,
// while "5 " and "5k" fail on the character left at `end`.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    // strtoll reports overflow only through errno and doesn't clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would become
    // 18446744073709551615. Asking for a digit first stops that, and also refuses a plus sign or a
    // leading blank.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ParseDouble(const std::string& s, double lo, double hi, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The range test is written as a negated "inside" because strtod also reads "nan", for which
    // each comparison is false: `v < lo || v > hi` would let it through. "inf" fails any finite
    // upper bound. Exponents are fine, so "1e3" reads as 1000.
    if (errno != 0 || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}
} // namespace

namespace {
bool IsServerAddress(const std::string& s) {
    const bool web = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
    return web && s.find_first_of(" \t\r\n") == std::string::npos && s.size() > 8;
}
} // namespace

std::string UsageText() {
    // The defaults and accepted values named here are plain text, not taken from AppOptions or the
    // parser, so a change to either has to be repeated here by hand.
    return "usage: zanthor [options]\n"
           "  --headless              no window or audio; simulated clock at 60 frames a second\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S simulated seconds\n"
           "  --seed N                seed of the game's random source (default 1)\n"
           "  --data-dir DIR          where saves live (default $XDG_DATA_HOME/zanthor-squad-run)\n"
           "  --content-dir DIR       the game's content (default: share/zanthor-squad-run\n"
           "                          beside the executable's folder, or in it)\n"
           "  --width W --height H    window size (default 540x960)\n"
           "  --fullscreen            start fullscreen (F11 toggles)\n"
           "  --no-vsync              do not wait for the display\n"
           "  --frame-cap off|30|60|120|144|display  frames a second at most (default off)\n"
           "  --text-size 1.0|1.25|1.5  the interface's text size (default: as last chosen)\n"
           "  --screenshot FILE       write a PNG of the last frame before exit\n"
           "  --benchmark-frames N    render N frames as fast as possible and print frame times\n"
           "  --hero-view             check in every run frame that nothing hides the hero from\n"
           "                          the camera; print what was seen at exit (window only)\n"
           "  --layout-tour DIR       walk the main screens, resizing the window mid-run, and\n"
           "                          write each at every text size to DIR (pictures, placements)\n"
           "  --layout-resize WxH     the window size the tour resizes to (default 1280x720)\n"
           "  --autoplay              a bot plays through the menus and runs\n"
           "  --autoplay-steer on|off whether the bot steers (default on)\n"
           "  --autoplay-reaction MS  the bot acts on the track as it was MS ago, MS later (default 0)\n"
           "  --autoplay-revive none|keys|video|pack  how the bot answers the revive offer\n"
           "  --first-run-pages on|off  the login page and the intro on a first start (on)\n"
           "  --autoplay-menus on|off  the bot opens each menu page once before it plays (off)\n"
           "                          (pack: buys the key pack through the store, then pays keys)\n"
           "  --runs N                stop after N finished runs\n"
           "  --record FILE           write every input event with its frame and the seed\n"
           "  --replay FILE           play back a recorded input file\n"
           "  --report FILE           write a JSON report at exit ('-' for standard output)\n"
           "  --server URL            the game's web service (bot runs and replays use none without it)\n"
           "  --offline               no web service at all; play goes on with local data\n"
           "  --ads noad|sample       ad channel: noad (default) grants every rewarded video at\n"
           "                          once; sample shows sample pages (a video with Skip, an\n"
           "                          interstitial, placeholders) in place of ads\n"
           "  --ads-ready always|never|every-other  whether a sample video is ready (default always)\n"
           "  --ads-video-seconds S   length of a sample video (default 5)\n"
           "  --store test|none       test (default): every purchase asks a confirmation marked\n"
           "                          as a test and no payment is made; none: buying is off\n"
           "  --help                  this text\n"
           "  --version               the game's version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) { return ParseCommandLine(args, AppOptions{}); }

// Compares the text, not the number, so "1.50" or "1.250" gives nothing.
std::optional<int> ParseTextSize(const std::string& v) {
    if (v == "1" || v == "1.0") return 100;
    if (v == "1.25") return 125;
    if (v == "1.5") return 150;
    return std::nullopt;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, const AppOptions& base) {
    ParseResult r;
    // `o` refers to the options inside `r`, so each `return r` below carries everything parsed so
    // far along with the error.
    r.options = base;
    AppOptions& o = r.options;
    // Set whatever `base` says, since AppOptions has it off for games made in code. The test after
    // the loop clears it again if benchmarkFrames holds any value, even 0, and so wins over
    // "--first-run-pages on" in either order.
    o.firstRunPages = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop doesn't
        // read it as an option. It is taken whatever it looks like: "--record --headless" records
        // to a file named "--headless" and leaves headless alone. `a` still refers to the option's
        // own element after the step, which the branches and their messages rely on.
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
        // Switches take no value. --help and --version don't end the walk either, so a bad option
        // after them still gives an error.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--hero-view") o.heroView = true;
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--frames" || a == "--benchmark-frames" || a == "--runs") {
            if (!value(v)) return r;
            // 0 is accepted and stored as a set value, which differs from leaving the option out,
            // where the optional keeps what `base` had.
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
            // Any seed a record can hold (0 to 2^64 - 1).
            if (!ParseUnsigned(v, o.seed)) {
                r.error = "--seed: '" + v + "' is not a whole number from 0 to 18446744073709551615";
                return r;
            }
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return r;
            // The bounds keep `n` well within int, so the narrowing cast below loses nothing.
            if (!ParseInt(v, 64, 16384, n)) {
                r.error = a + ": '" + v + "' is not a size between 64 and 16384";
                return r;
            }
            (a == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // An empty argument is refused because an empty dataDir already means the default
            // folder.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
        } else if (a == "--layout-tour") {
            if (!value(o.layoutTour)) return r;
            if (o.layoutTour.empty()) {
                r.error = "--layout-tour needs a folder";
                return r;
            }
        } else if (a == "--layout-resize") {
            if (!value(v)) return r;
            const size_t x = v.find('x');
            long long tw = 0, th = 0;
            // The npos test has to come first: npos + 1 wraps to 0, so "800" without an x would be
            // read as 800x800. For "1280x720" the x is at 4, giving "1280" and "720". "1280x"
            // leaves an empty second part and "1280x720x2" leaves "720x2"; ParseInt refuses both.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, tw) || !ParseInt(v.substr(x + 1), 64, 16384, th)) {
                r.error = "--layout-resize takes WIDTHxHEIGHT (64 to 16384 each), not '" + v + "'";
                return r;
            }
            o.tourWidth = static_cast<int>(tw);
            o.tourHeight = static_cast<int>(th);
        } else if (a == "--text-size") {
            if (!value(v)) return r;
            // ParseTextSize's empty result overwrites the value from `base`, which matters only on
            // the error path just below.
            o.textSize = ParseTextSize(v);
            if (!o.textSize) {
                r.error = "--text-size takes 1.0, 1.25 or 1.5, not '" + v + "'";
                return r;
            }
        } else if (a == "--frame-cap") {
            if (!value(v)) return r;
            // The value is matched as text before atoi sees it, so atoi only ever gets one of the
            // four listed numbers; "060" is refused.
            if (v == "off") o.frameCap = 0;
            else if (v == "display") o.frameCap = -1;
            else if (v == "30" || v == "60" || v == "120" || v == "144") o.frameCap = std::atoi(v.c_str());
            else {
                r.error = "--frame-cap takes off, 30, 60, 120, 144 or display, not '" + v + "'";
                return r;
            }
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return r;
            if (o.contentDir.empty()) {
                r.error = "--content-dir needs a folder";
                return r;
            }
        } else if (a == "--server") {
            if (!value(o.server)) return r;
            if (!IsServerAddress(o.server)) {
                r.error = "--server takes an http:// or https:// address, not '" + o.server + "'";
                return r;
            }
        } else if (a == "--screenshot") {
            // This and the next three values are stored without a check, so "-" for --report
            // reaches the caller as it is.
            if (!value(o.screenshot)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--autoplay-steer") {
            if (!value(v)) return r;
            // Without this test any typing slip, such as "On" or "yes", would quietly count as
            // off, because only "on" is compared below.
            if (v != "on" && v != "off") {
                r.error = "--autoplay-steer takes on or off, not '" + v + "'";
                return r;
            }
            o.autoplaySteer = v == "on";
        } else if (a == "--first-run-pages") {
            if (!value(v)) return r;
            if (v != "on" && v != "off") {
                r.error = "--first-run-pages takes on or off, not '" + v + "'";
                return r;
            }
            o.firstRunPages = v == "on";
        } else if (a == "--autoplay-menus") {
            if (!value(v)) return r;
            if (v != "on" && v != "off") {
                r.error = "--autoplay-menus takes on or off, not '" + v + "'";
                return r;
            }
            o.autoplayMenus = v == "on";
        } else if (a == "--autoplay-reaction") {
            if (!value(v)) return r;
            if (!ParseInt(v, 0, 2000, n)) {
                r.error = "--autoplay-reaction: '" + v + "' is not a number of milliseconds (0..2000)";
                return r;
            }
            o.autoplayReactionMs = static_cast<int>(n);
        } else if (a == "--autoplay-revive") {
            if (!value(v)) return r;
            // The option is kept as text, so a new answer has to be added to this list before it
            // can reach autoplayRevive.
            if (v != "none" && v != "keys" && v != "video" && v != "pack") {
                r.error = "--autoplay-revive takes none, keys, video or pack, not '" + v + "'";
                return r;
            }
            o.autoplayRevive = v;
        } else if (a == "--ads" || a == "--store" || a == "--ads-ready") {
            if (!value(v)) return r;
            // Three options share this branch, each with its own list of words; --ads-ready is the
            // last case in each of the conditionals here, so a fourth option would need its own
            // test in all of them.
            const bool ok = a == "--ads" ? (v == "noad" || v == "sample")
                            : a == "--store" ? (v == "test" || v == "none")
                                             : (v == "always" || v == "never" || v == "every-other");
            if (!ok) {
                r.error = a + (a == "--ads" ? " takes noad or sample" : a == "--store" ? " takes test or none"
                                                                        : " takes always, never or every-other") +
                          ", not '" + v + "'";
                return r;
            }
            (a == "--ads" ? o.ads : a == "--store" ? o.store : o.adsReady) = v;
        } else if (a == "--ads-video-seconds") {
            if (!value(v)) return r;
            char* end = nullptr;
            d = std::strtod(v.c_str(), &end);
            // ParseDouble isn't used because its lower bound is included, and a length of 0 must
            // fail here while 600 passes. errno needn't be read: a value too large comes back as
            // infinity, which the upper limit refuses, and "nan" fails the comparison.
            if (v.empty() || *end || !(d > 0.0 && d <= 600.0)) {
                r.error = "--ads-video-seconds: '" + v + "' is not a number of seconds (0..600)";
                return r;
            }
            o.adsVideoSeconds = d;
        } else {
            // Arguments without dashes end here too, as there are no positional ones.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // A benchmark measures the game's scene, not the first start's pages.
    if (o.benchmarkFrames) o.firstRunPages = false;
    return r;
}
