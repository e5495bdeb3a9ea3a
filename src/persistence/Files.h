// File helpers of the saves: the data directory, whole-file reads, atomic replacement
// (temporary file, fsync, rename, fsync of the directory) and moving a damaged file aside.
// Nothing here throws; failures come back as false or "" with a reason.
#pragma once
#include <string>

namespace zs::files {
// The data directory: `option` when given, else $XDG_DATA_HOME/zanthor-squad-run, else
// ~/.local/share/zanthor-squad-run. "" when none can be found (no HOME either).
std::string ResolveDataDir(const std::string& option);
// Creates the directory and its missing parents.
bool EnsureDir(const std::string& dir, std::string& error);
bool Exists(const std::string& path);
// Whole file into `out`. False with `error` when it cannot be read (missing included).
bool ReadFile(const std::string& path, std::string& out, std::string& error);
// Replaces `path` with `content` so that a crash leaves the old or the new file, whole.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string& error);
// Renames `path` to "<path>.bad", or "<path>.bad.N" with the first free N, so an earlier
// bad file is kept too. Returns the new name, or "" (with `error`) when it could not.
std::string MoveAside(const std::string& path, std::string& error);
// Joins a directory and a file name.
std::string Join(const std::string& dir, const std::string& name);
} // namespace zs::files
