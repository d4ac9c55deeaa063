#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace nk {

enum class PropertyKind : uint8_t { Float, Color, Text, Bool };

/// How animations and tweens read and write one property of a component class.
/// Only the accessors of its kind are set; text properties are written only
/// (a sprite is swapped by its asset path).
struct PropertyBinding {
    PropertyKind kind = PropertyKind::Float;
    std::function<float(Component&)> getFloat;
    std::function<void(Component&, float)> setFloat;
    std::function<Color(Component&)> getColor;
    std::function<void(Component&, Color)> setColor;
    std::function<void(Component&, const std::string&)> setText;
    std::function<bool(Component&)> getBool;
    std::function<void(Component&, bool)> setBool;
};

/// The table of properties that motion may drive on component classes. A class
/// that wants its values animated binds them once at start-up, e.g.
///     PropertyBindings::BindFloat<SpriteRenderer>("fill", &SpriteRenderer::Fill, &SpriteRenderer::SetFill);
/// Subclasses inherit their registered bases' bindings.
class PropertyBindings {
public:
    template <typename T>
    static void BindFloat(std::string property, std::function<float(T&)> get,
                          std::function<void(T&, float)> set) {
        PropertyBinding binding;
        binding.kind = PropertyKind::Float;
        binding.getFloat = [get](Component& c) { return get(static_cast<T&>(c)); };
        binding.setFloat = [set](Component& c, float v) { set(static_cast<T&>(c), v); };
        Insert(typeid(T), std::move(property), std::move(binding));
    }
    template <typename T>
    static void BindColor(std::string property, std::function<Color(T&)> get,
                          std::function<void(T&, Color)> set) {
        PropertyBinding binding;
        binding.kind = PropertyKind::Color;
        binding.getColor = [get](Component& c) { return get(static_cast<T&>(c)); };
        binding.setColor = [set](Component& c, Color v) { set(static_cast<T&>(c), v); };
        Insert(typeid(T), std::move(property), std::move(binding));
    }
    template <typename T>
    static void BindText(std::string property, std::function<void(T&, const std::string&)> set) {
        PropertyBinding binding;
        binding.kind = PropertyKind::Text;
        binding.setText = [set](Component& c, const std::string& v) { set(static_cast<T&>(c), v); };
        Insert(typeid(T), std::move(property), std::move(binding));
    }
    template <typename T>
    static void BindBool(std::string property, std::function<bool(T&)> get,
                         std::function<void(T&, bool)> set) {
        PropertyBinding binding;
        binding.kind = PropertyKind::Bool;
        binding.getBool = [get](Component& c) { return get(static_cast<T&>(c)); };
        binding.setBool = [set](Component& c, bool v) { set(static_cast<T&>(c), v); };
        Insert(typeid(T), std::move(property), std::move(binding));
    }

    /// The binding of `property` for the component's class or its nearest registered base; null if none.
    static const PropertyBinding* Find(const Component& component, std::string_view property);
    /// Whether the component's class, or one of its registered bases, is called `className`.
    static bool IsOfClass(const Component& component, std::string_view className);

private:
    static void Insert(std::type_index type, std::string property, PropertyBinding binding);
};

/// One property of one object, resolved once and then read and written cheaply.
/// Names a clip or tween may use:
///   position.x, position.y, rotation, scale.x, scale.y, active    the object itself
///   enabled                                                        its first Renderer
///   color, alpha, sprite, <name>                                   the first component with a binding of
///   that name Class.<name>, Class.alpha, Class.enabled                       the first component of that
///   class
/// "alpha" is the alpha channel of a "color" binding. A BoundProperty whose object
/// or component is gone reads as invalid and ignores writes.
class BoundProperty {
public:
    BoundProperty() = default;
    /// Invalid when nothing on `target` answers to `property`.
    static BoundProperty Resolve(Object& target, std::string_view property);

    bool IsValid() const;
    PropertyKind Kind() const { return _kind; }

    float GetFloat() const;
    void SetFloat(float value) const;
    Color GetColor() const;
    void SetColor(Color value) const;
    void SetText(const std::string& value) const;
    bool GetBool() const;
    void SetBool(bool value) const;

private:
    enum class Builtin : uint8_t {
        None,
        PositionX,
        PositionY,
        Rotation,
        ScaleX,
        ScaleY,
        Active,
        Enabled,
        Alpha
    };

    Ref<Object> _object;
    Ref<Component> _component;
    const PropertyBinding* _binding = nullptr;
    Builtin _builtin = Builtin::None;
    PropertyKind _kind = PropertyKind::Float;
    bool _valid = false;
};

}  // namespace nk
