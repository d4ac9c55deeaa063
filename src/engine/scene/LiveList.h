#pragma once

#include "engine/scene/Object.h"

#include <algorithm>
#include <vector>

namespace nk {

/// The components of one class that have been created and not yet freed, in every
/// world, kept by the class itself so that code running each frame can visit them
/// without searching the scenes. A class adds a component when its creation hook
/// runs and removes it when it is freed. Main thread only.
template <typename T>
class LiveList {
public:
    /// Adding one already listed does nothing.
    void Add(T& component) {
        if (std::find(_items.begin(), _items.end(), &component) == _items.end())
            _items.push_back(&component);
    }
    void Remove(T& component) {
        auto found = std::find(_items.begin(), _items.end(), &component);
        if (found == _items.end())
            return;
        *found = _items.back();
        _items.pop_back();
    }

    /// Those of `world` that a search of its active objects finds: alive, on an alive
    /// object active in the hierarchy. In no set order.
    std::vector<T*> ActiveIn(const World& world) const {
        std::vector<T*> found;
        for (T* component : _items) {
            const Object& object = component->GetObject();
            if (&object.GetWorld() == &world && object.IsActive() && object.IsAlive() && component->IsAlive())
                found.push_back(component);
        }
        return found;
    }

private:
    std::vector<T*> _items;
};

}  // namespace nk
