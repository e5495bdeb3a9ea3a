// The two ways the game runs. Both return the process exit code.
#pragma once
#include "app/CommandLine.h"

int RunHeadless(const AppOptions& options);
#ifdef ZANTHOR_WINDOWED
int RunWindowed(const AppOptions& options);
#endif
