// Whether the saves are reaching the disk. A full or read-only disk fails every write
// after the first: the player is told once (log line, standard error and a toast), each
// later save tries again, and a recovery is logged once too. The process's exit status
// says whether its last save failed.
#pragma once
#include <string>

namespace SaveHealth {
// The outcome of one write of the saves: `what` names the file, `error` the reason.
void Report(bool ok, const std::string& what, const std::string& error);
// True when the latest write of any of the files failed (and no later one of it succeeded).
bool LastFailed();
// Whether a failure is also shown as a toast: on while the game's pages exist.
void SetShowOnScreen(bool on);
// How many failures were told (a streak counts once); tests.
int Told();
void Reset();
} // namespace SaveHealth
