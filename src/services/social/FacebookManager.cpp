/*
 * Initialises the manager on creation; the flag is set before the base Init, so repeat calls do
 * nothing.
 */
#include "services/social/FacebookManager.h"

#include "engine/base/Log.h"

namespace nk {

void FacebookManager::OnCreate() {
    BaseManager::OnCreate();
    Init();
}

void FacebookManager::Init() {
    if (_isInit)
        return;
    _isInit = true;
    BaseManager::Init();
}

void FacebookManager::InitCallback() {
    Log::Info("Facebook: Initialized");
}

}  // namespace nk
