// Placeholder until the window back end lands: runs headless.
#include <cstdio>

#include "app/Run.h"

int RunWindowed(const AppOptions& options) {
    std::fprintf(stderr, "zanthor: the window is not built yet; running headless\n");
    return RunHeadless(options);
}
