// Entry point: parses the command line, then runs the game headless or in a window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Run.h"
#include "app/CommandLine.h"
#include "app/SettingsFile.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The desktop settings file serves play in the window; headless runs, bots' and
    // replays' results never depend on a player's file.
    AppOptions base;
    const auto given = [&](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
    if (!given("--headless") && !given("--replay") && !given("--help") && !given("-h") && !given("--version")) {
        const std::string path = SettingsFilePath();
        const SettingsFileResult file = LoadSettingsFile(path, base, true);
        for (const std::string& w : file.warnings) std::fprintf(stderr, "zanthor: settings: %s\n", w.c_str());
        if (file.created) std::fprintf(stderr, "zanthor: settings: wrote %s with its defaults\n", path.c_str());
    }
    ParseResult parsed = ParseCommandLine(args, base);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zanthor: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("zanthor %s\n", ZANTHOR_VERSION);
        return 0;
    }
#ifdef ZANTHOR_WINDOWED
    if (!o.headless) return RunWindowed(o);
#else
    if (!o.headless) std::fprintf(stderr, "zanthor: built without a window; running headless\n");
#endif
    return RunHeadless(o);
}
