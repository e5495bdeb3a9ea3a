#include "persistence/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zs::files {
namespace {
std::string Errno() { return std::strerror(errno); }

std::string DirOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FsyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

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
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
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

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Errno();
        return false;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string& error) {
    // The temporary name carries the process id so two processes on one directory never
    // write the same temporary file.
    const std::string tmp = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
    if (!FsyncDir(DirOf(path))) {
        error = "cannot sync the directory of " + path + ": " + Errno();
        return false;
    }
    return true;
}

std::string MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".bad";
    for (int n = 1; Exists(target); ++n) target = path + ".bad." + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot rename " + path + " to " + target + ": " + Errno();
        return "";
    }
    FsyncDir(DirOf(path));
    return target;
}
} // namespace zs::files
