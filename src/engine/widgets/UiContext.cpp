/*
 * Keeps a table from each World to its UiContext, filled by the constructor and cleared by the
 * destructor; for a world without an entry Of gives a shared fallback, Find null.
 */
#include "engine/widgets/UiContext.h"

#include <unordered_map>

namespace nk {
namespace {

std::unordered_map<const World*, UiContext*>& Contexts() {
    static std::unordered_map<const World*, UiContext*> contexts;
    return contexts;
}

}  // namespace

UiContext::UiContext(World& world) : _world(&world) {
    Contexts()[_world] = this;
}

UiContext::~UiContext() {
    auto found = Contexts().find(_world);
    // A newer context for the same world takes over the entry, which must then survive the older
    // one's destruction.
    if (found != Contexts().end() && found->second == this)
        Contexts().erase(found);
}

UiContext& UiContext::Of(const World& world) {
    auto found = Contexts().find(&world);
    if (found != Contexts().end())
        return *found->second;
    static UiContext fallback;
    return fallback;
}

UiContext* UiContext::Find(const World& world) {
    auto found = Contexts().find(&world);
    return found != Contexts().end() ? found->second : nullptr;
}

int UiContext::SortingLayerIndex(std::string_view layer) const {
    return sortingLayerIndex ? sortingLayerIndex(layer) : 0;
}

}  // namespace nk
