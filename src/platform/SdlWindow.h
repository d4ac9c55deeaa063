#pragma once

#include "engine/app/Platform.h"
#include "platform/SdlEvents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace nk {

struct WindowOptions {
    std::string title = "Nelka";
    DisplayMode size{1280, 800};  // window units
    bool fullscreen = false;      // desktop full screen
};

/// The game's desktop window and its OpenGL ES 3.0 context, which stays current on
/// the thread that made the window. The window is resizable and asks for a HiDPI
/// framebuffer; input positions are turned into framebuffer pixels (see SdlEvents.h).
/// The swap interval is 0: the frame cap comes from the clock, not from vsync.
/// Works with any SDL video driver that offers EGL or GLX, the offscreen one included.
class SdlWindow : public Window {
public:
    /// Throws std::runtime_error with one sentence when no display or no ES 3 context can be had.
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollEvents(std::vector<InputEvent>& events) override;
    DisplayMode Size() const override;
    DisplayMode PixelSize() const override;
    bool IsMinimized() const override;
    bool IsFullscreen() const override;
    /// Full screen means the desktop's own mode; `size` applies when leaving it. Logs failures.
    void SetMode(DisplayMode size, bool fullscreen) override;
    /// The distinct sizes of the display the window is on, largest first.
    std::vector<DisplayMode> DisplayModes() const override;
    void SetScreenSaverAllowed(bool allowed) override;
    void SetTitle(const std::string& title) override;
    bool OpenUrl(const std::string& url) override;
    /// Read from the system at each call; SDL's "de_DE" style becomes "de-DE".
    std::vector<std::string> PreferredLanguages() const override;

    /// Shows the back buffer.
    void SwapBuffers();
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    /// The X11 window id, when the window lives on an X server.
    std::optional<uint64_t> X11WindowId() const;

private:
    EventSpace CurrentSpace() const;
    void OnWindowEvent(uint8_t windowEvent, std::vector<InputEvent>& events);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    EventSpace _space;
};

}  // namespace nk
