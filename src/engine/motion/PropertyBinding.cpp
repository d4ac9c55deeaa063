/*
 * Keeps one table of accessors keyed by component class and property name, and turns a property
 * string on an object into a handle that reads and writes through it. BoundProperty::Resolve does
 * the searching once: the object's own properties first, then table bindings, then "alpha" and
 * "enabled", which are worked out without a binding of their own. The getters and setters then
 * switch on the stored builtin tag or call the stored binding. They recheck validity on every
 * call, because the object or component can go away after resolving.
 */
#include "engine/motion/PropertyBinding.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Registry.h"

#include <map>

namespace nk {
namespace {

using BindingTable =
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<PropertyBinding>, std::less<>>;

// The table is built on first use, so a binding made during static initialisation in another
// source file still finds it constructed.
BindingTable& Bindings() {
    static BindingTable table;
    return table;
}

// Matches the class itself and never its bases; PropertyBindings::Find does the climb. The key
// holds a std::string, so each lookup builds one, a cost that resolving once keeps out of the
// per-frame reads and writes.
const PropertyBinding* FindExact(std::type_index type, std::string_view property) {
    auto& table = Bindings();
    auto found = table.find(std::make_pair(type, std::string(property)));
    return found != table.end() ? found->second.get() : nullptr;
}

/// The first component of `object` for which `accept` holds.
template <typename Accept>
Component* FirstComponent(Object& object, Accept&& accept) {
    // Component order decides which one wins when several qualify, and components no longer alive
    // are passed over.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component->IsAlive() && accept(*component))
            return component;
    }
    return nullptr;
}

}  // namespace

void PropertyBindings::Insert(std::type_index type, std::string property, PropertyBinding binding) {
    // Assignment replaces an existing entry, so binding the same class and name again leaves one
    // entry, the latest.
    Bindings()[std::make_pair(type, std::move(property))] =
        std::make_unique<PropertyBinding>(std::move(binding));
}

// The exact class is tried before the registry is asked, so a class that was never registered can
// still use its own bindings. Only a registered class has a base chain to climb, and the nearest
// base with the name wins.
const PropertyBinding* PropertyBindings::Find(const Component& component, std::string_view property) {
    if (const PropertyBinding* exact = FindExact(typeid(component), property))
        return exact;
    // typeid on a reference to a polymorphic class gives the dynamic type, so the search starts at
    // the most derived class.
    const ClassInfo* info = Registry::Find(typeid(component));
    for (const ClassInfo* at = info ? info->base : nullptr; at; at = at->base) {
        if (const PropertyBinding* inherited = FindExact(at->type, property))
            return inherited;
    }
    return nullptr;
}

bool PropertyBindings::IsOfClass(const Component& component, std::string_view className) {
    const ClassInfo* info = Registry::Find(typeid(component));
    // Without registry information there are no bases to compare, so only the class's own name can
    // match.
    if (!info)
        return Registry::NameOf(typeid(component)) == className;
    for (const ClassInfo* at = info; at; at = at->base) {
        if (at->name == className)
            return true;
    }
    return false;
}

BoundProperty BoundProperty::Resolve(Object& target, std::string_view property) {
    static const std::pair<std::string_view, Builtin> kObjectProperties[] = {
        {"position.x", Builtin::PositionX}, {"position.y", Builtin::PositionY},
        {"rotation", Builtin::Rotation},    {"scale.x", Builtin::ScaleX},
        {"scale.y", Builtin::ScaleY},       {"active", Builtin::Active}};
    BoundProperty bound;
    bound._object = Ref<Object>(target);
    // The whole string must match, so "rotation" is the object's own, while
    // "SpriteRenderer.rotation" goes on to the component search.
    for (const auto& [name, builtin] : kObjectProperties) {
        if (name != property)
            continue;
        bound._builtin = builtin;
        bound._kind = builtin == Builtin::Active ? PropertyKind::Bool : PropertyKind::Float;
        bound._valid = true;
        return bound;
    }

    std::string_view className;
    std::string_view name = property;
    // Splits at the last dot: "SpriteRenderer.color" gives class "SpriteRenderer" and name
    // "color". Without a dot the class stays empty and every component qualifies.
    if (size_t dot = property.rfind('.'); dot != std::string_view::npos) {
        className = property.substr(0, dot);
        name = property.substr(dot + 1);
    }
    auto ofClass = [&](const Component& c) {
        return className.empty() || PropertyBindings::IsOfClass(c, className);
    };

    // Runs before the two special names below, so a class that binds its own "alpha" or "enabled"
    // overrides them.
    if (Component* c = FirstComponent(
            target, [&](Component& c) { return ofClass(c) && PropertyBindings::Find(c, name); })) {
        bound._component = Ref<Component>(c);
        bound._binding = PropertyBindings::Find(*c, name);
        bound._kind = bound._binding->kind;
        bound._valid = true;
        return bound;
    }
    // Keeps the "color" binding but reports kind Float, since only one channel is driven. If no
    // component has a colour, the handle is returned still invalid.
    if (name == "alpha") {
        auto hasColor = [&](Component& c) {
            const PropertyBinding* b = PropertyBindings::Find(c, "color");
            return ofClass(c) && b && b->kind == PropertyKind::Color;
        };
        if (Component* c = FirstComponent(target, hasColor)) {
            bound._component = Ref<Component>(c);
            bound._binding = PropertyBindings::Find(*c, "color");
            bound._builtin = Builtin::Alpha;
            bound._kind = PropertyKind::Float;
            bound._valid = true;
        }
        return bound;
    }
    // A bare "enabled" accepts only a Renderer, whereas with a class name any component of that
    // class will do.
    if (name == "enabled") {
        auto accept = [&](Component& c) {
            return className.empty() ? dynamic_cast<Renderer*>(&c) != nullptr : ofClass(c);
        };
        if (Component* c = FirstComponent(target, accept)) {
            bound._component = Ref<Component>(c);
            bound._builtin = Builtin::Enabled;
            bound._kind = PropertyKind::Bool;
            bound._valid = true;
        }
    }
    return bound;
}

bool BoundProperty::IsValid() const {
    if (!_valid || !_object)
        return false;
    // The object's own properties need no component. Enabled also has no binding but acts on a
    // component, so it is singled out; Alpha carries a binding and falls on the component side.
    bool onObjectItself = _binding == nullptr && _builtin != Builtin::Enabled;
    return onObjectItself || bool(_component);
}

float BoundProperty::GetFloat() const {
    if (!IsValid())
        return 0;
    Object& object = *_object;
    switch (_builtin) {
        case Builtin::PositionX:
            return object.LocalPosition().x;
        case Builtin::PositionY:
            return object.LocalPosition().y;
        case Builtin::Rotation:
            return object.LocalRotation();
        case Builtin::ScaleX:
            return object.LocalScale().x;
        case Builtin::ScaleY:
            return object.LocalScale().y;
        case Builtin::Alpha:
            return _binding->getColor(*_component).a;
        // Reached by ordinary bindings, and by Active and Enabled, which have no binding and read
        // as 0. A binding of another kind has no float getter and reads as 0 too.
        default:
            return _binding && _binding->getFloat ? _binding->getFloat(*_component) : 0;
    }
}

void BoundProperty::SetFloat(float value) const {
    if (!IsValid())
        return;
    Object& object = *_object;
    switch (_builtin) {
        case Builtin::PositionX: {
            // Reads the current position first so that the other two axes, z included, are written
            // back unchanged.
            Vec3 p = object.LocalPosition();
            object.SetLocalPosition(Vec3(value, p.y, p.z));
            return;
        }
        case Builtin::PositionY: {
            Vec3 p = object.LocalPosition();
            object.SetLocalPosition(Vec3(p.x, value, p.z));
            return;
        }
        case Builtin::Rotation:
            object.SetLocalRotation(value);
            return;
        case Builtin::ScaleX:
            object.SetLocalScale(Vec2(value, object.LocalScale().y));
            return;
        case Builtin::ScaleY:
            object.SetLocalScale(Vec2(object.LocalScale().x, value));
            return;
        case Builtin::Alpha:
            // Rewrites the whole colour with only alpha changed: (1, 0.5, 0, 1) set to 0.25
            // becomes (1, 0.5, 0, 0.25).
            _binding->setColor(*_component, _binding->getColor(*_component).WithAlpha(value));
            return;
        default:
            if (_binding && _binding->setFloat)
                _binding->setFloat(*_component, value);
    }
}

// A handle resolved for "alpha" holds the colour binding, so this returns its full colour. White
// stands for no value.
Color BoundProperty::GetColor() const {
    if (!IsValid() || !_binding || !_binding->getColor)
        return Color::White();
    return _binding->getColor(*_component);
}

void BoundProperty::SetColor(Color value) const {
    if (IsValid() && _binding && _binding->setColor)
        _binding->setColor(*_component, value);
}

void BoundProperty::SetText(const std::string& value) const {
    if (IsValid() && _binding && _binding->setText)
        _binding->setText(*_component, value);
}

bool BoundProperty::GetBool() const {
    if (!IsValid())
        return false;
    // Active and Enabled are handled first because they carry no binding to call.
    if (_builtin == Builtin::Active)
        return _object->IsActiveSelf();
    if (_builtin == Builtin::Enabled)
        return _component->IsEnabled();
    return _binding && _binding->getBool ? _binding->getBool(*_component) : false;
}

void BoundProperty::SetBool(bool value) const {
    if (!IsValid())
        return;
    if (_builtin == Builtin::Active) {
        _object->SetActive(value);
    } else if (_builtin == Builtin::Enabled) {
        _component->SetEnabled(value);
    } else if (_binding && _binding->setBool) {
        _binding->setBool(*_component, value);
    }
}

}  // namespace nk
