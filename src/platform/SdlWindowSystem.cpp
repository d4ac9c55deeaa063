// Kept apart from SdlWindow.cpp because the system window headers define macros
// (None, Bool, Status, ...) that nothing else should see.
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace nk {

std::optional<uint64_t> SdlWindow::X11WindowId() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(_window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return uint64_t(info.info.x11.window);
    }
#endif
    return std::nullopt;
}

}  // namespace nk
