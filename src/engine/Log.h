// The debug log: one line per message on standard error. Carries no behaviour.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace zs {
enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Silent = 4 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
void LogLine(LogLevel level, std::string_view line);

template <typename... Args>
std::string Format(const char* fmt, Args... args) {
    static_assert(((!std::is_same_v<std::decay_t<Args>, std::string> &&
                    !std::is_same_v<std::decay_t<Args>, std::string_view>) && ...),
                  "printf-style logging: pass text as .c_str()");
    if constexpr (sizeof...(Args) == 0) {
        return fmt;
    } else {
        const int n = std::snprintf(nullptr, 0, fmt, args...);
        std::string s(n > 0 ? n : 0, '\0');
        std::snprintf(s.data(), s.size() + 1, fmt, args...);
        return s;
    }
}

// Formats into room on the stack (a line in the middle of a run takes no heap memory);
// only a line longer than that room is built on the heap.
template <typename... Args>
void LogFormatted(LogLevel level, const char* fmt, Args... args) {
    if (level < GetLogLevel()) return;
    if constexpr (sizeof...(Args) == 0) {
        LogLine(level, std::string_view(fmt));
    } else {
        static_assert(((!std::is_same_v<std::decay_t<Args>, std::string> &&
                        !std::is_same_v<std::decay_t<Args>, std::string_view>) && ...),
                      "printf-style logging: pass text as .c_str()");
        char room[512];
        const int n = std::snprintf(room, sizeof room, fmt, args...);
        if (n < 0) return;
        if (static_cast<size_t>(n) < sizeof room) LogLine(level, std::string_view(room, static_cast<size_t>(n)));
        else LogLine(level, Format(fmt, args...));
    }
}
} // namespace zs

// The text is only built when the level is shown (a debug line costs nothing otherwise).
#define ZS_LOG_DEBUG(...)                                                                     \
    (::zs::GetLogLevel() <= ::zs::LogLevel::Debug ? ::zs::LogFormatted(::zs::LogLevel::Debug, __VA_ARGS__) : void())
#define ZS_LOG_INFO(...) ::zs::LogFormatted(::zs::LogLevel::Info, __VA_ARGS__)
#define ZS_LOG_WARN(...) ::zs::LogFormatted(::zs::LogLevel::Warn, __VA_ARGS__)
#define ZS_LOG_ERROR(...) ::zs::LogFormatted(::zs::LogLevel::Error, __VA_ARGS__)
// Programmer error: says what was misused, then aborts.
#define ZS_ASSERT(cond, msg)                                                                  \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "assertion failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__, \
                         msg);                                                                \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)
