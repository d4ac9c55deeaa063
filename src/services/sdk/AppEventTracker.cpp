/*
 * Hands analytics events to the native library. The trackEvent overloads narrow down to the last
 * one, which turns the parameters into C records and calls through the table from Functions().
 */
#include "services/sdk/AppEventTracker.h"

#include "services/sdk/NativeLibrary.h"

namespace nk::ovsdk {

const AppEventTracker::CAppEventTrackerFuncs& AppEventTracker::Functions() {
    // Static, so the fetched table, or the first failure, is remembered between calls.
    static FunctionTable<CAppEventTrackerFuncs> table("AppEventTracker_Functions", "event tracker");
    return table.Get([] {});
}

void AppEventTracker::initialize() {
    Functions().initialize();
}

void AppEventTracker::trackEvent(const AppEvent& event) {
    trackEvent(event.name, event.parameters);
}

void AppEventTracker::trackEvent(const std::string& name) {
    trackEvent(name, std::vector<EventParam>{});
}

void AppEventTracker::trackEvent(const std::string& name, const EventParam& parameter) {
    trackEvent(name, std::vector<EventParam>{parameter});
}

void AppEventTracker::trackEvent(const std::string& name, const std::vector<EventParam>& parameters) {
    const CAppEventTrackerFuncs& functions = Functions();
    std::vector<CEventParam> native;
    // The records only borrow the strings' characters, so `parameters` must outlive the native
    // call.
    native.reserve(parameters.size());
    for (const EventParam& parameter : parameters)
        native.push_back({parameter.name.c_str(), parameter.value.c_str()});
    // Without parameters the count is 0 and data() may be null.
    functions.trackEvent(name.c_str(), uint32_t(native.size()), native.data());
}

}  // namespace nk::ovsdk
