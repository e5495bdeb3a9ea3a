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
void LogLine(LogLevel level, const std::string& line);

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
} // namespace zs

// The text is only built when the level is shown (a debug line costs nothing otherwise).
#define ZS_LOG_DEBUG(...)                                                                     \
    (::zs::GetLogLevel() <= ::zs::LogLevel::Debug ? ::zs::LogLine(::zs::LogLevel::Debug, ::zs::Format(__VA_ARGS__)) \
                                                  : void())
#define ZS_LOG_INFO(...) ::zs::LogLine(::zs::LogLevel::Info, ::zs::Format(__VA_ARGS__))
#define ZS_LOG_WARN(...) ::zs::LogLine(::zs::LogLevel::Warn, ::zs::Format(__VA_ARGS__))
#define ZS_LOG_ERROR(...) ::zs::LogLine(::zs::LogLevel::Error, ::zs::Format(__VA_ARGS__))
// Programmer error: says what was misused, then aborts.
#define ZS_ASSERT(cond, msg)                                                                  \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "assertion failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__, \
                         msg);                                                                \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)
