/*
 * Opens the game's window with its GL context and feeds its events to the engine. PollEvents
 * empties SDL's queue, sending window events to OnWindowEvent and the rest to TranslateSdlEvent.
 * The two share _space, the cached scale from window units to pixels, which is renewed whenever
 * the size changes. The other methods ask SDL afresh at each call, so they hold no state that
 * could go stale.
 */
#include "platform/SdlWindow.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace nk {
namespace {

constexpr int ContextMajorVersion = 3;
constexpr int ContextMinorVersion = 0;
constexpr int ColorChannelBits = 8;

// SDL reads these attributes while it makes the window and the context, so they must be set before
// either.
void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, ContextMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, ContextMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, ColorChannelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, ColorChannelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, ColorChannelBits);
    // No depth or stencil buffer is asked for, so drawing straight to the window can't count on
    // having one.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

InputEvent Make(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    return event;
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    // Lets the click that brings the window to the front also arrive as a button press; SDL would
    // otherwise swallow it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(fmt::format("No display could be opened ({}).", SDL_GetError()));
    }
    RequestContext();
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.size.width, options.size.height, flags);
    if (_window == nullptr) {
        // The destructor doesn't run when a constructor throws, so each failure undoes the earlier
        // steps by hand. The reason is copied first because the cleanup calls may replace SDL's
        // error text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("No window could be opened on the display ({}).", reason));
    }
    // Creating the context also makes it current on this thread.
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("The display offers no OpenGL ES 3.0 context ({}).", reason));
    }
    // Some drivers refuse to change the interval; the window works all the same, so this is only
    // noted.
    if (SDL_GL_SetSwapInterval(0) != 0) {
        Log::Info("the display keeps its own swap interval ({})", SDL_GetError());
    }
    // Filled here so that pointer events arriving before the first size change are already scaled.
    _space = CurrentSpace();
    Log::Info("window {}x{} ({}x{} pixels) on the {} video driver", Size().width, Size().height,
              PixelSize().width, PixelSize().height, VideoDriver());
}

// Undoes the constructor in reverse order: the context needs its window, and the window needs the
// video subsystem.
SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A 1280x800 window with a 2560x1600 framebuffer gives 2 pixels per unit on both axes, each worked
// out on its own.
EventSpace SdlWindow::CurrentSpace() const {
    DisplayMode units = Size();
    DisplayMode pixels = PixelSize();
    EventSpace space;
    space.pixelSize = pixels;
    space.pixelsPerUnit = {SafeDivide(float(pixels.width), float(units.width), 1),
                           SafeDivide(float(pixels.height), float(units.height), 1)};
    return space;
}

// Appends to `events` without clearing it, in the order SDL queued them. Because _space is renewed
// inside the loop, a click queued after a resize is already scaled by the new size.
void SdlWindow::PollEvents(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window.event, events);
        } else if (std::optional<InputEvent> translated = TranslateSdlEvent(event, _space)) {
            events.push_back(std::move(*translated));
        }
    }
}

void SdlWindow::OnWindowEvent(uint8_t windowEvent, std::vector<InputEvent>& events) {
    switch (windowEvent) {
        // SDL sends this one for size changes made by the program as well as by the player, so
        // SetMode is covered too. The event carries framebuffer pixels, not window units.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            _space = CurrentSpace();
            InputEvent resized = Make(InputEvent::Type::Resized);
            resized.width = _space.pixelSize.width;
            resized.height = _space.pixelSize.height;
            events.push_back(resized);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.push_back(Make(InputEvent::Type::FocusGained));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            events.push_back(Make(InputEvent::Type::FocusLost));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            events.push_back(Make(InputEvent::Type::Minimized));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            events.push_back(Make(InputEvent::Type::Restored));
            break;
        // Closing the window needs no case here: SDL follows the close of the last window with
        // SDL_QUIT, which becomes QuitRequested.
        default:
            break;
    }
}

DisplayMode SdlWindow::Size() const {
    DisplayMode size;
    SDL_GetWindowSize(_window, &size.width, &size.height);
    return size;
}

DisplayMode SdlWindow::PixelSize() const {
    DisplayMode size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

bool SdlWindow::IsMinimized() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindow::IsFullscreen() const {
    // SDL's desktop full screen flag includes this bit, so the test holds for the mode SetMode
    // uses.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetMode(DisplayMode size, bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("the window could not {} full screen: {}", fullscreen ? "enter" : "leave",
                     SDL_GetError());
    }
    // Entering full screen ignores `size`. On leaving, a zero or negative size keeps the window as
    // it is, and a failed switch doesn't stop the resize.
    if (!fullscreen && size.width > 0 && size.height > 0) {
        SDL_SetWindowSize(_window, size.width, size.height);
    }
}

std::vector<DisplayMode> SdlWindow::DisplayModes() const {
    int display = SDL_GetWindowDisplayIndex(_window);
    std::vector<DisplayMode> modes;
    // An unknown display gives an empty list, and so does a failed count, since a negative number
    // never enters the loop.
    int count = display < 0 ? 0 : SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            continue;
        DisplayMode size{mode.w, mode.h};
        // SDL lists a size once for each refresh rate and pixel format, so 1920x1080 at 60 and at
        // 144 Hz is kept once.
        if (std::find(modes.begin(), modes.end(), size) == modes.end())
            modes.push_back(size);
    }
    std::sort(modes.begin(), modes.end(), [](DisplayMode a, DisplayMode b) {
        // Width decides first, then height: 1920x1200, 1920x1080, 1680x1050.
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    return modes;
}

void SdlWindow::SetScreenSaverAllowed(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

bool SdlWindow::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

// Keeps the system's order of preference; empty when the system reports none.
std::vector<std::string> SdlWindow::PreferredLanguages() const {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return languages;
    }
    // The array ends at an entry with a null language. A language without a country stays bare,
    // such as "de".
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
        std::string tag = locale->language;
        if (locale->country != nullptr && locale->country[0] != '\0') {
            tag += '-';
            tag += locale->country;
        }
        languages.push_back(std::move(tag));
    }
    // One call frees the array and its strings, which the tags have copied by now.
    SDL_free(locales);
    return languages;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

std::string SdlWindow::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is running, and a std::string can't be built from that.
    return driver ? driver : "";
}

}  // namespace nk
