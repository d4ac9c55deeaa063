#pragma once

#include "engine/base/Log.h"

#include <exception>
#include <string_view>

namespace nk {

/// Runs `body`, catching and logging anything it throws, so that one faulty hook,
/// handler or callback never takes down the frame. `where` names the call for the log.
/// Returns false when `body` threw.
template <typename Body>
bool Guarded(std::string_view where, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        Log::Error("{}: {}", where, error.what());
    } catch (...) {
        Log::Error("{}: unknown exception", where);
    }
    return false;
}

}  // namespace nk
