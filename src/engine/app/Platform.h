#pragma once

#include "engine/input/InputEvent.h"

#include <string>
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
};

/// Time as the platform measures it. The null platform's clock moves only when
/// the engine advances it, so runs are repeatable at any CPU speed.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
    /// Waits until Seconds() reaches `seconds` (returns at once on the null clock, after moving it there).
    virtual void SleepUntil(double seconds) = 0;
};

/// The devices the engine runs on. main.cpp builds one from the platform layer and
/// hands it to the engine; the engine never includes a system library's header.
struct Platform {
    Window* window = nullptr;
    GraphicsDevice* graphics = nullptr;
    AudioDevice* audio = nullptr;
    ImageCodec* images = nullptr;
    Clock* clock = nullptr;
};

}  // namespace nk
