/*
 * Sends each log line to standard error and to the registered sinks. All state sits in one
 * LogState behind one mutex, which Write holds from the level test to the last sink, so lines from
 * different threads do not mix.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace nk {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    bool echo = true;
    LogLevel minimum = LogLevel::Info;
    int errors = 0;
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.minimum)
        return;
    if (level == LogLevel::Error)
        ++state.errors;
    if (state.echo) {
        // The explicit lengths are needed because a string_view need not end in a null.
        std::fprintf(stderr, "[%.*s] %.*s\n", int(ToString(level).size()), ToString(level).data(),
                     int(line.size()), line.data());
    }
    // Sinks run with the mutex held and it is not recursive, so a sink must not call Log itself.
    for (auto& [id, sink] : state.sinks)
        sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextSink++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

int Log::ErrorCount() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.errors;
}

}  // namespace nk
