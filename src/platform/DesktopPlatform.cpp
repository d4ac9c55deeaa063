#include "platform/DesktopPlatform.h"

namespace nk {

DesktopPlatform::DesktopPlatform(const WindowOptions& options) : _window(options), _graphics(_window) {
    _platform.window = &_window;
    _platform.graphics = &_graphics;
    _platform.images = &_images;
    _platform.clock = &_clock;
    _platform.web = &_web;
}

}  // namespace nk
