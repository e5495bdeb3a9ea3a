// The desktop settings a player changes outside the game, in
// $XDG_CONFIG_HOME/zanthor-squad-run/settings.ini (~/.config/... when unset): window size
// and position, fullscreen, vsync, frame cap, audio device, server address, store and ad
// switches. The file is user input: a bad line is named (file:line: reason) and skipped, a
// missing, empty, binary or oversized file gives the defaults (a binary or oversized one, a
// damaged file, is kept aside as settings.ini.bad and a fresh file written); it never stops
// the game. Every write is atomic and synced, as the saves are.
// Order: the command line over the file, the file over the defaults.
#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.h"

struct SettingsFileResult {
    std::vector<std::string> warnings; // "file:line: reason", one a fault
    bool created = false;              // the file was missing and written with its comments
};

// The file's place: $XDG_CONFIG_HOME (when absolute) or ~/.config, then zanthor-squad-run.
std::string SettingsFilePath();
// Controller mappings (SDL's game-controller database format) beside the settings file.
std::string ControllerDbPath();

// Applies the file's values to `options` (the defaults); reports what it skipped.
SettingsFileResult ApplySettingsText(const std::string& text, const std::string& name, AppOptions& options);
// Reads `path` into `options`; a missing (or damaged) file is written with the defaults as
// comments.
SettingsFileResult LoadSettingsFile(const std::string& path, AppOptions& options, bool createWhenMissing);

// Writes one "key = value" into the file at `path`: the key's line (or its commented
// default) is replaced, else the line is added; the rest, comments included, stays. A
// missing file starts from the commented defaults. Atomic: a failed write leaves the old
// file. False with `error` when it could not be written.
bool SaveSettingsValue(const std::string& path, const std::string& key, const std::string& value, std::string& error);

// The commented file written on first start.
std::string DefaultSettingsText();
