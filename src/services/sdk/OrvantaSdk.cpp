/*
 * Wraps the library's exported entries in typed calls and routes its callbacks back to the game.
 * The listeners live in two file-level variables; the library itself gets only the static
 * functions ForwardLog and ForwardGlobalId, which look the listeners up when called. Starting the
 * SDK also starts the event tracker and then the promotion module.
 */
#include "services/sdk/OrvantaSdk.h"

#include "engine/scene/Guard.h"
#include "services/sdk/AppEventTracker.h"
#include "services/sdk/NativeLibrary.h"
#include "services/sdk/Promotion.h"

#include <fmt/format.h>
#include <cstdlib>
#include <utility>

namespace nk::ovsdk {
namespace {

OrvantaSdk::LoggerListener externalLoggerListener;
OrvantaSdk::GlobalIdListener externalGlobalIdListener;

/// The exported entry `name` as a function of type `Fn`.
template <typename Fn>
Fn Entry(const char* name) {
    return reinterpret_cast<Fn>(NativeLibrary::Entry(name));
}

}  // namespace

void OrvantaSdk::sdkInitialize(GlobalIdListener listener) {
    // An empty listener leaves an earlier one in place.
    if (listener)
        setGlobalIdListener(std::move(listener));
    // Either start can throw NotSupportedError, and what follows it is then skipped.
    AppEventTracker::initialize();
    Promotion::initialize();
}

void OrvantaSdk::setGlobalIdListener(GlobalIdListener listener) {
    // Stored before registering, so a call that the library makes during registration already
    // finds it.
    externalGlobalIdListener = std::move(listener);
    using SetListener = void (*)(CGlobalIdListener, void*);
    Entry<SetListener>("OrvantaSdk_setGlobalIdListener")(&OrvantaSdk::ForwardGlobalId, nullptr);
}

void OrvantaSdk::setLogLevel(LogLevel level, LoggerListener listener) {
    // An empty listener clears the old one; ForwardLog is registered all the same and then answers
    // true.
    externalLoggerListener = std::move(listener);
    using SetLogLevel = void (*)(int32_t, CLoggerListener);
    Entry<SetLogLevel>("OrvantaSdk_setLogLevel")(int32_t(level), &OrvantaSdk::ForwardLog);
}

void OrvantaSdk::enableDebugMode() {
    Entry<void (*)()>("OrvantaSdk_enableLogLevel")();
}

std::string OrvantaSdk::toHumanReadable(int32_t errorCode) {
    char* text = Entry<char* (*)(int32_t)>("Types_toHumanReadable")(errorCode);
    if (!text)
        return {};
    // The library's text is a heap block that this caller must free, so it is copied first.
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string OrvantaSdk::GetVersionString() {
    return fmt::format("{}.{}.{}", VersionMajor, VersionMinor, VersionPatch);
}

std::string OrvantaSdk::GetVersionVerboseString() {
    return fmt::format("Orvanta SDK v{}.{}.{} (build {})", VersionMajor, VersionMinor, VersionPatch,
                       VersionBuild);
}

// The library calls these; nothing may unwind into it.

bool OrvantaSdk::ForwardLog(int32_t level, const char* tag, const char* message) noexcept {
    if (!externalLoggerListener)
        return true;
    // Stands unless the listener returns an answer of its own.
    bool answer = true;
    Guarded("the SDK's logger", [&] {
        // Null texts become empty ones, since a std::string can't be built from null.
        answer = externalLoggerListener(LogLevel(level), tag ? tag : "", message ? message : "");
    });
    return answer;
}

void OrvantaSdk::ForwardGlobalId(const char* globalId, void*) noexcept {
    if (externalGlobalIdListener)
        Guarded("the SDK's global-id listener", [&] { externalGlobalIdListener(globalId ? globalId : ""); });
}

}  // namespace nk::ovsdk
