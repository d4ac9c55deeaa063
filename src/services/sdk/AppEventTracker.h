#pragma once

#include "services/sdk/AppEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nk::ovsdk {

/// The SDK's analytics module. Its functions come from the library's table, fetched on
/// first use; a missing library raises NotSupportedError out of every call (see
/// FunctionTable). Main thread only.
class AppEventTracker {
public:
    /// One parameter as the library reads it.
    struct CEventParam {
        const char* name;
        const char* value;
    };
    /// The library's table of tracker functions, in its slot order.
    struct CAppEventTrackerFuncs {
        bool (*initialize)();
        void (*trackEvent)(const char* name, uint32_t count, const CEventParam* parameters);
    };

    /// Starts the tracker; what the library answers is dropped.
    static void initialize();
    static void trackEvent(const AppEvent& event);
    static void trackEvent(const std::string& name);
    static void trackEvent(const std::string& name, const EventParam& parameter);
    /// Sends the parameters in the vector's order.
    static void trackEvent(const std::string& name, const std::vector<EventParam>& parameters);

private:
    static const CAppEventTrackerFuncs& Functions();
};

}  // namespace nk::ovsdk
