#pragma once

#include "engine/app/Platform.h"
#include "platform/CurlWebClient.h"
#include "platform/DesktopServices.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/SdlImageCodec.h"
#include "platform/SdlWindow.h"
#include "platform/SystemClock.h"

namespace nk {

/// The devices of the Linux desktop, owned together and lent to the engine as one
/// Platform: the SDL window with its GL context, the GL graphics device, the SDL
/// picture codec, the system clock, the web client and the outside services (none of
/// which this desktop has). Lives on the main thread.
class DesktopPlatform {
public:
    /// Throws std::runtime_error with one sentence when no window or no graphics can be had.
    explicit DesktopPlatform(const WindowOptions& options = {});
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    /// Valid for as long as this object lives.
    const Platform& Devices() const { return _platform; }
    SdlWindow& Window() { return _window; }
    GlGraphicsDevice& Graphics() { return _graphics; }

private:
    SdlWindow _window;
    GlGraphicsDevice _graphics;
    SdlImageCodec _images;
    SystemClock _clock;
    CurlWebClient _web;
    DesktopAttribution _attribution;
    DesktopGameServices _gameServices;
    DesktopAppLauncher _launcher;
    Platform _platform;
};

}  // namespace nk
