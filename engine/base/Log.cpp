/*
 * Formats log lines and sends each to the installed sink or, without one, to stderr. The
 * printf-style calls format into a fixed buffer and pass through write(). One mutex guards the
 * sink and the minimum level.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

// A function-local static is built on first use, so logging also works from other files' static
// initialisers.
Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

LogLevel& minimumLevel()
{
    // Read once, on first use; the variable only has to exist, its value is not looked at.
    static LogLevel level = std::getenv("FROSTLOCKS_QUIET") ? LogLevel::Info : LogLevel::Debug;
    return level;
}

char levelLetter(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return 'D';
    case LogLevel::Info: return 'I';
    case LogLevel::Warn: return 'W';
    case LogLevel::Error: return 'E';
    }
    return '?';
}

void writeFormatted(LogLevel level, const char* tag, const char* format, va_list args)
{
    char buffer[2048];
    // Longer text is cut to 2047 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    Log::write(level, tag, buffer);
}

} // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view text)
{
    std::lock_guard lock(logMutex());
    // The sink runs with the mutex held, so it must not log or call setSink() itself. It gets
    // lines of every level, because the minimum is tested only on the way to stderr.
    if (currentSink()) {
        currentSink()(level, tag, text);
        return;
    }
    if (level < minimumLevel())
        return;
    // A string_view need not end in a null character, so the lengths are passed explicitly.
    std::fprintf(stderr, "%c/%.*s: %.*s\n", levelLetter(level), int(tag.size()), tag.data(),
                 int(text.size()), text.data());
}

// Variable arguments can't be forwarded as they are, so each level's function makes its own
// va_list for writeFormatted().
#define ENGINE_LOG_VARIANT(name, level)                                                            \
    void Log::name(const char* tag, const char* format, ...)                                       \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        writeFormatted(level, tag, format, args);                                                  \
        va_end(args);                                                                              \
    }
ENGINE_LOG_VARIANT(debug, LogLevel::Debug)
ENGINE_LOG_VARIANT(info, LogLevel::Info)
ENGINE_LOG_VARIANT(warn, LogLevel::Warn)
ENGINE_LOG_VARIANT(error, LogLevel::Error)
#undef ENGINE_LOG_VARIANT

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard lock(logMutex());
    // The old sink is handed back so that a caller can reinstall it later.
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void Log::setMinimumLevel(LogLevel level)
{
    std::lock_guard lock(logMutex());
    minimumLevel() = level;
}

} // namespace engine
