// File helpers of the saves: the data directory, whole-file reads, atomic replacement
// (temporary file, fsync, rename, fsync of the directory) and moving a damaged file aside.
// Nothing here throws; failures come back as false or "" with a reason.
#pragma once
#include <string>

namespace zs::files {
// The data directory: `option` when given, else $XDG_DATA_HOME/zanthor-squad-run, else
// ~/.local/share/zanthor-squad-run. "" when none can be found (no HOME either).
std::string ResolveDataDir(const std::string& option);
// Creates the directory and its missing parents; each one made is synced into its parent.
bool EnsureDir(const std::string& dir, std::string& error);
// Puts the folder's entries (a file just made, renamed or removed) on the disk.
bool SyncDir(const std::string& dir);
// The folder part of a path ("." when it has none).
std::string DirOf(const std::string& path);
bool Exists(const std::string& path);
// What a bounded read found.
enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };
// The whole of a regular file of at most `maxBytes` into `out`. A device, pipe, socket or
// folder is never read (a pipe would hang the game, /dev/zero fill its memory); a link is
// followed to what it names. `error` says why when the result is not Ok.
ReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
// The largest file the saves read (a record is a few kilobytes; this fits it many times).
constexpr size_t kMaxSaveFileBytes = 4u << 20;
// Whole file into `out` (a regular file of at most kMaxSaveFileBytes). False with `error`
// when it cannot be read (missing included).
bool ReadFile(const std::string& path, std::string& out, std::string& error);
// True when `path` is a symbolic link.
bool IsLink(const std::string& path);
// Replaces `path` with `content` so that a crash leaves the old or the new file, whole.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string& error);
// Which file stands at a path (device, inode, size, change time), not following a link:
// equal stamps taken before and after mean the same file is still there, untouched.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long changedSec = 0, changedNsec = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);
// Writes an output the player named (a report, a picture): a regular file or a new path
// is replaced atomically; a character device or a pipe (/dev/stdout, /dev/null, a FIFO)
// is written straight, never replaced; anything else (a folder, a socket) is refused.
bool WriteOutput(const std::string& path, const std::string& content, std::string& error);
// How an output path may be opened for a stream written as it goes (the input record).
enum class OutputKind { NewOrRegular, Device, Refused };
OutputKind ClassifyOutput(const std::string& path, std::string& error);
// True when `path` names something inside the folder `dir` (or `dir` itself), after
// following links of the parts that exist. Used to keep outputs away from the saves.
bool IsInside(const std::string& path, const std::string& dir);
// Removes the "<name>.tmp.<pid>" files of `dir` that another process left (a killed game):
// called while this process holds the folder's lock, so no other writer is at work.
// Returns how many went.
int RemoveStaleTemps(const std::string& dir);
// Renames `path` to "<path>.bad", or "<path>.bad.N" with the first free N, so an earlier
// bad file is kept too. Returns the new name, or "" (with `error`) when it could not.
std::string MoveAside(const std::string& path, std::string& error);
// Joins a directory and a file name.
std::string Join(const std::string& dir, const std::string& name);
} // namespace zs::files
