// Entry point: parses the command line, then runs the game headless or in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Run.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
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
