/*
 * Gathers the desktop's devices into one struct of borrowed pointers; audio is not among them and
 * is left to the caller.
 */
#include "platform/DesktopPlatform.h"

namespace nk {

// The graphics device is built on the window, so the window must stay declared before it.
DesktopPlatform::DesktopPlatform(const WindowOptions& options) : _window(options), _graphics(_window) {
    _platform.window = &_window;
    _platform.graphics = &_graphics;
    _platform.images = &_images;
    _platform.clock = &_clock;
    _platform.web = &_web;
    _platform.attribution = &_attribution;
    _platform.gameServices = &_gameServices;
    _platform.launcher = &_launcher;
}

}  // namespace nk
