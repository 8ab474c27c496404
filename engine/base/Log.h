#pragma once
// The debug log. Lines go to stderr as "D/<tag>: <text>"; tests can install a sink to read them.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view text)>;

    static void write(LogLevel level, std::string_view tag, std::string_view text);
    // printf-style convenience; the text is formatted before the sink sees it.
    static void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void warn(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);
    // Lines below this level are dropped (default: Debug, or Info when FROSTLOCKS_QUIET is set).
    static void setMinimumLevel(LogLevel level);
};

} // namespace engine
