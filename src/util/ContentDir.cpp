/*
 * Finds the content directory relative to the running executable: the first candidate holding a
 * "lang" directory wins, and an empty string means none was found.
 */
#include "util/ContentDir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace zs {

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::vector<std::string> ContentCandidates(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    const fs::path dir(exeDir);
    // For "/opt/bin" the first candidate lies under "/opt/share", the second under
    // "/opt/bin/share".
    return {(dir / "../share/zanthor-squad-run").lexically_normal().string(),
            (dir / "share/zanthor-squad-run").lexically_normal().string()};
}

std::string FindContent(const std::string& exeDir) {
    for (const std::string& c : ContentCandidates(exeDir)) {
        std::error_code ec;
        if (fs::is_directory(fs::path(c) / "lang", ec)) return c;
    }
    return "";
}

} // namespace zs
