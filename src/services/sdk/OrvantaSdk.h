#pragma once

#include "services/sdk/SdkTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace nk::ovsdk {

/// The SDK as a whole: starting it, its log level and its global-id listener, its error
/// texts and its version. Every call goes to the library's exported entries and raises
/// NotSupportedError when the library or an entry is missing. The library may call the
/// listeners whenever it likes; they only read the listeners stored here. Main thread only.
class OrvantaSdk {
public:
    static constexpr int VersionMajor = 3;
    static constexpr int VersionMinor = 6;
    static constexpr int VersionPatch = 2;
    static constexpr int VersionBuild = 5;

    /// Answers whether the library should go on logging the line.
    using LoggerListener =
        std::function<bool(LogLevel level, const std::string& tag, const std::string& message)>;
    using GlobalIdListener = std::function<void(const std::string& globalId)>;

    /// What the library calls.
    using CLoggerListener = bool (*)(int32_t level, const char* tag, const char* message);
    using CGlobalIdListener = void (*)(const char* globalId, void* parameter);

    /// Registers `listener` when there is one, then starts the event tracker and the
    /// promotion module.
    static void sdkInitialize(GlobalIdListener listener);
    static void setGlobalIdListener(GlobalIdListener listener);
    static void setLogLevel(LogLevel level, LoggerListener listener);
    static void enableDebugMode();
    /// The library's description of an error code.
    static std::string toHumanReadable(int32_t errorCode);

    /// "3.6.2".
    static std::string GetVersionString();
    /// "Orvanta SDK v3.6.2 (build 5)".
    static std::string GetVersionVerboseString();

private:
    static bool ForwardLog(int32_t level, const char* tag, const char* message) noexcept;
    static void ForwardGlobalId(const char* globalId, void* parameter) noexcept;
};

}  // namespace nk::ovsdk
