/*
 * Resolves class names and runtime types through the Registry, so callers can test or call
 * components whose headers they do not include. An unregistered class or name simply gives false.
 */
#include "actors/characters/ClassNames.h"

#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

#include <typeinfo>

namespace nk {

bool ClassNames::IsA(const Component* component, std::string_view className) {
    if (!component)
        return false;
    const ClassInfo* wanted = Registry::Find(className);
    const ClassInfo* actual = Registry::Find(typeid(*component));
    return wanted && actual && actual->IsA(*wanted);
}

Component* ClassNames::FindEnabled(const Object& object, std::string_view className) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component->IsEnabled() && IsA(component, className))
            return component;
    }
    return nullptr;
}

bool ClassNames::InChildren(const Object& object, std::string_view className) {
    // Disabled components count here, unlike in FindEnabled. The object's own components are
    // tested before the search goes down, depth first.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (IsA(object.ComponentAt(i), className))
            return true;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (InChildren(*object.Child(i), className))
            return true;
    }
    return false;
}

bool ClassNames::Call(Component& component, std::string_view handler) {
    const ClassInfo* info = Registry::Find(typeid(component));
    const ClassInfo* declaring = info ? info->DeclaringHandler(handler) : nullptr;
    if (!declaring)
        return false;
    // The handler belongs to the declaring class, possibly a base, so the component is first
    // converted to that class by `self`.
    declaring->FindHandler(handler)->call(declaring->self(component), {});
    return true;
}

}  // namespace nk
