/*
 * Writes log lines at or above one shared level to standard error.
 */
#include "engine/Log.h"

#include <cstdlib>

namespace zs {
namespace {
LogLevel g_level = LogLevel::Info;
const char* Tag(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    default: return "";
    }
}
} // namespace

void SetLogLevel(LogLevel level) { g_level = level; }
LogLevel GetLogLevel() { return g_level; }

void LogLine(LogLevel level, std::string_view line) {
    // At Warn, Info (1 < 2) is dropped.
    if (level < g_level) return;
    // The view need not end in a zero, so its length bounds the read.
    std::fprintf(stderr, "zanthor %s: %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
}
} // namespace zs
