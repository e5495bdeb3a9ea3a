#include "persistence/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zs::files {
namespace {
std::string Errno() { return std::strerror(errno); }

// DirOf into `out`'s own room.
void DirInto(const std::string& path, std::string& out) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) out.assign(".");
    else if (slash == 0) out.assign("/");
    else out.assign(path, 0, slash);
}
} // namespace

std::string DirOf(const std::string& path) {
    std::string dir;
    DirInto(path, dir);
    return dir;
}

bool SyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string ResolveDataDir(const std::string& option) {
    if (!option.empty()) return option;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid under the XDG base directory rules: ignored.
    if (xdg && xdg[0] == '/') return Join(xdg, "zanthor-squad-run");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "zanthor-squad-run");
    return "";
}

bool EnsureDir(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory";
        return false;
    }
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // A folder made but not in its parent's entries would vanish with a power cut,
            // taking the first saves written into it along.
            SyncDir(DirOf(partial));
        } else if (errno != EEXIST) {
            error = "cannot create " + partial + ": " + Errno();
            return false;
        }
    }
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir + " is not a directory";
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsLink(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

ReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a pipe for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = Errno();
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = Errno();
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::NotRegular;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno();
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (out.size() > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    return ReadRegularFile(path, kMaxSaveFileBytes, out, error) == ReadResult::Ok;
}

namespace {
bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

OutputKind ClassifyOutput(const std::string& path, std::string& error) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return OutputKind::NewOrRegular;
        error = Errno();
        return OutputKind::Refused;
    }
    if (S_ISREG(st.st_mode)) return OutputKind::NewOrRegular;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return OutputKind::Device;
    error = S_ISDIR(st.st_mode) ? "is a folder" : "is neither a file nor a device";
    return OutputKind::Refused;
}

bool WriteOutput(const std::string& path, const std::string& content, std::string& error) {
    switch (ClassifyOutput(path, error)) {
    case OutputKind::Refused: return false;
    case OutputKind::Device: {
        // Written in place: replacing /dev/null or a pipe with a file would break the machine's
        // other users of it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            error = Errno();
            return false;
        }
        const bool ok = WriteAll(fd, content);
        if (!ok) error = Errno();
        ::close(fd);
        return ok;
    }
    case OutputKind::NewOrRegular: break;
    }
    // A link to a regular file: the file it names is replaced, the link stays.
    std::string target = path;
    if (IsLink(path)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real) {
            target = real;
            std::free(real);
        }
    }
    return WriteFileAtomic(target, content, error);
}

namespace {
// The absolute, link-free form of a path whose last parts may not exist yet.
std::string Canonical(const std::string& path) {
    std::string head = path, tail;
    if (!head.empty() && head[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) head = Join(cwd, head);
    }
    for (;;) {
        char* real = ::realpath(head.c_str(), nullptr);
        if (real) {
            std::string r = real;
            std::free(real);
            return tail.empty() ? r : Join(r, tail);
        }
        const auto slash = head.find_last_of('/');
        if (slash == std::string::npos || head == "/") return path;
        const std::string part = head.substr(slash + 1);
        tail = tail.empty() ? part : Join(part, tail);
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}
} // namespace

bool IsInside(const std::string& path, const std::string& dir) {
    if (dir.empty() || path.empty()) return false;
    const std::string p = Canonical(path), d = Canonical(dir);
    if (p == d) return true;
    return p.size() > d.size() && p.compare(0, d.size(), d) == 0 && (d.back() == '/' || p[d.size()] == '/');
}

int RemoveStaleTemps(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    const std::string own = std::to_string(::getpid());
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const auto at = name.rfind(".tmp.");
        if (at == std::string::npos || at == 0) continue;
        const std::string pid = name.substr(at + 5);
        if (pid.empty() || pid == own || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string full = Join(dir, name);
        struct stat st{};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string& error) {
    // Only a regular file (or a link, which the rename replaces) is ever replaced: a device
    // or a pipe at the path is someone else's, and a rename over it would take it away.
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = path + " is not a regular file; not replaced";
        return false;
    }
    // The temporary name carries the process id so two processes on one directory never
    // write the same temporary file.
    // Both names are built in kept room: a save in the middle of a run builds no text.
    thread_local std::string tmp, dir;
    tmp.assign(path).append(".tmp.").append(std::to_string(::getpid()));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + Errno();
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + tmp + ": " + Errno();
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot sync " + tmp + ": " + Errno();
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + tmp + ": " + Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    DirInto(path, dir);
    if (!SyncDir(dir)) {
        error = "cannot sync the directory of " + path + ": " + Errno();
        return false;
    }
    return true;
}

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.changedSec = static_cast<long long>(st.st_ctim.tv_sec);
    stamp.changedNsec = static_cast<long long>(st.st_ctim.tv_nsec);
    return stamp;
}

std::string MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".bad";
    for (int n = 1; Exists(target); ++n) target = path + ".bad." + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot rename " + path + " to " + target + ": " + Errno();
        return "";
    }
    SyncDir(DirOf(path));
    return target;
}
} // namespace zs::files
