#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace nk {

enum class LogLevel { Info, Warning, Error };

/// The one log of the process. Safe to call from any thread; lines reach the
/// sinks whole and in order. By default lines go to standard error.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view line);

    /// Adds a sink that sees every later line; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Whether lines still go to standard error (on by default).
    static void SetEcho(bool echo);
    /// Lines below this level are dropped before reaching any sink.
    static void SetMinimumLevel(LogLevel level);
    static int ErrorCount();
};

std::string_view ToString(LogLevel level);

}  // namespace nk
