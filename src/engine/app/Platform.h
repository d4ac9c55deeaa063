#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nk {

class GraphicsDevice;
class AudioDevice;
class ImageCodec;

struct DisplayMode {
    int width = 0, height = 0;
    bool operator==(const DisplayMode&) const = default;
};

/// The window, or its stand-in on the null platform.
class Window {
public:
    virtual ~Window() = default;
    /// Appends what happened since the last call.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;
    /// Size in window units and in framebuffer pixels (they differ on HiDPI screens).
    virtual DisplayMode Size() const = 0;
    virtual DisplayMode PixelSize() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetMode(DisplayMode size, bool fullscreen) = 0;
    virtual std::vector<DisplayMode> DisplayModes() const = 0;
    virtual void SetScreenSaverAllowed(bool allowed) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    /// Hands a link to the system's browser; returns false (and logs) when nothing could open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    /// The player's languages as the system ranks them, most preferred first, each a
    /// language code with an optional region ("de-DE", "ja", "zh-TW"). Empty when the
    /// system names none.
    virtual std::vector<std::string> PreferredLanguages() const = 0;
};

/// Time as the platform measures it. The null platform's clock moves only when
/// the engine advances it, so runs are repeatable at any CPU speed.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
    /// Waits until Seconds() reaches `seconds` (returns at once on the null clock, after moving it there).
    virtual void SleepUntil(double seconds) = 0;
    /// Whole seconds since 1970-01-01 00:00 UTC: the calendar's time, for time stamps
    /// only. The null clock counts them from a fixed start, so runs repeat.
    virtual int64_t UnixSeconds() const = 0;
};

/// What became of one web request.
struct WebResponse {
    /// The number the request was started with.
    uint64_t id = 0;
    /// Why no answer came (no connection, a time-out, a refused address); empty when one did.
    std::string error;
    /// The answer's status code (200, 302, 404, ...); 0 when none came.
    int status = 0;
    /// The answer's headers in the order received, names in capitals ("LOCATION").
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

/// Web requests. A request runs in the background and never blocks the caller; its
/// answer waits until the engine collects it on the main thread, once a frame. Redirects
/// are not followed: a redirect's own answer, with its LOCATION header, is the answer.
/// Only http and https addresses are fetched; any other fails with an error.
class WebClient {
public:
    virtual ~WebClient() = default;
    /// Starts a GET of `url`. `id` is the caller's own number, handed back in the answer.
    virtual void Get(uint64_t id, const std::string& url) = 0;
    /// Appends the answers that arrived since the last call.
    virtual void Collect(std::vector<WebResponse>& finished) = 0;
};

/// The client of an install-attribution service: it is told who the game is and then
/// handed named events with text values. Nothing comes back into the game.
class AttributionClient {
public:
    /// Text values in the order they were added.
    using Values = std::vector<std::pair<std::string, std::string>>;

    virtual ~AttributionClient() = default;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetDebugLogging(bool enabled) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void Initialize(const std::string& developerKey) = 0;
    virtual void SendEvent(const std::string& name, const Values& values) = 0;
};

/// The client of a game-services platform: signs the player in and keeps achievement
/// progress. Its answers arrive on the main thread, maybe during the call that asked.
class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;
    virtual void SetDebugLogging(bool enabled) = 0;
    /// Makes this client the one the game's social features go through.
    virtual void Activate() = 0;
    /// Signs the local player in; `answer` gets whether that worked and the platform's message.
    virtual void Authenticate(std::function<void(bool success, const std::string& message)> answer) = 0;
    /// The signed-in player's id on the platform; empty when nobody is signed in.
    virtual std::string LocalUserId() const = 0;
    virtual bool IsSignedIn() const = 0;
    /// Reports `percent` (0 to 100) of the platform's achievement `achievementId`.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> answer) = 0;
};

/// Starts another installed application, known by its package name.
class AppLauncher {
public:
    virtual ~AppLauncher() = default;
    /// False when no such application is installed or it could not be started.
    virtual bool Launch(const std::string& package) = 0;
};

/// The devices the engine runs on. main.cpp builds one from the platform layer and
/// hands it to the engine; the engine never includes a system library's header.
struct Platform {
    Window* window = nullptr;
    GraphicsDevice* graphics = nullptr;
    AudioDevice* audio = nullptr;
    ImageCodec* images = nullptr;
    Clock* clock = nullptr;
    /// May be null: every request then fails.
    WebClient* web = nullptr;
    /// The outside services; each may be null when the system has none.
    AttributionClient* attribution = nullptr;
    GameServicesClient* gameServices = nullptr;
    AppLauncher* launcher = nullptr;
};

}  // namespace nk
