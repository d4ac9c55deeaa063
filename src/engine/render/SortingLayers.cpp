/*
 * Maps layer names to their place in the list through a hash map, and remembers in `_warned` which
 * unknown names were already reported.
 */
#include "engine/render/SortingLayers.h"

#include "engine/base/Log.h"

namespace nk {

SortingLayers::SortingLayers()
    : SortingLayers({"Background", "Default", "Characters", "Foreground", "TransparentFX", "UI", "HUD"}) {}

SortingLayers::SortingLayers(std::vector<std::string> names) {
    SetNames(std::move(names));
}

// Clearing `_warned` lets a name still unknown in the new list warn again.
void SortingLayers::SetNames(std::vector<std::string> names) {
    _names.clear();
    _orders.clear();
    _warned.clear();
    for (std::string& name : names) {
        // The size before the push is the next free place: A, B, A gives A 0 and B 1.
        if (_orders.emplace(name, int(_names.size())).second)
            _names.push_back(std::move(name));
    }
    auto fallback = _orders.find(std::string_view("Default"));
    _fallback = fallback != _orders.end() ? fallback->second : 0;
}

int SortingLayers::Order(std::string_view name) const {
    if (auto found = _orders.find(name); found != _orders.end())
        return found->second;
    if (_warned.emplace(name).second)
        Log::Warning("unknown sorting layer '{}' sorts as Default", name);
    return _fallback;
}

bool SortingLayers::Contains(std::string_view name) const {
    return _orders.find(name) != _orders.end();
}

}  // namespace nk
