#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace nk {

/// Questions about components by registered class name, for classes of parts that
/// characters only need to recognise or call by name.
struct ClassNames {
    /// Whether the component's class is `className` or derives from it.
    static bool IsA(const Component* component, std::string_view className);
    /// The first enabled component of the object whose class is or derives from `className`.
    static Component* FindEnabled(const Object& object, std::string_view className);
    /// Whether the object or one of its descendants carries such a component.
    static bool InChildren(const Object& object, std::string_view className);
    /// Calls a handler the component's class (or a base) registered; false when it has none.
    static bool Call(Component& component, std::string_view handler);
};

}  // namespace nk
