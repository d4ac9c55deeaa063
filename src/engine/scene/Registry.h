#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace nk {

class ClassInfo;

/// One field a class exposes to data: scene files set it, templates override it,
/// copies copy it.
struct FieldInfo {
    std::string name;
    /// Sets the field of `self` (a pointer to the declaring type) from data.
    std::function<void(void* self, const FieldSource& source, LoadContext& context)> parse;
    /// Copies the field between two instances of the declaring type, remapping references.
    std::function<void(void* to, const void* from, const CopyContext& context)> copy;
};

/// The argument a data-bound call passes to a handler.
struct HandlerArgument {
    std::string text;
    Ref<Object> object;
};

/// A method that data may call by name: button bindings, clip events, messages.
struct HandlerInfo {
    std::string name;
    std::function<void(void* self, const HandlerArgument& argument)> call;
};

/// Describes a class to the registry: its fields and handlers. A class writes
///     static void Describe(Schema<MyClass>& schema) { schema.Field("speed", &MyClass::_speed); }
/// beside itself, and is registered once by its folder's Register function.
template <typename T>
class Schema {
public:
    explicit Schema(std::vector<FieldInfo>& fields, std::vector<HandlerInfo>& handlers)
        : _fields(fields), _handlers(handlers) {}

    template <typename V>
    Schema& Field(std::string name, V T::*member) {
        _fields.push_back(FieldInfo{std::move(name),
                                    [member](void* self, const FieldSource& source, LoadContext& context) {
                                        FieldCodec<V>::Parse(static_cast<T*>(self)->*member, source, context);
                                    },
                                    [member](void* to, const void* from, const CopyContext& context) {
                                        FieldCodec<V>::Copy(static_cast<T*>(to)->*member,
                                                            static_cast<const T*>(from)->*member, context);
                                    }});
        return *this;
    }

    /// A method taking nothing, or one int, float, bool, text, object or vector.
    template <typename R, typename... Args>
    Schema& Handler(std::string name, R (T::*method)(Args...)) {
        static_assert(sizeof...(Args) <= 1, "handlers take at most one argument");
        _handlers.push_back(
            HandlerInfo{std::move(name), [method](void* self, const HandlerArgument& argument) {
                            T& target = *static_cast<T*>(self);
                            if constexpr (sizeof...(Args) == 0) {
                                (target.*method)();
                            } else {
                                (target.*method)(HandlerArgumentAs<std::decay_t<Args>...>(argument));
                            }
                        }});
        return *this;
    }

private:
    std::vector<FieldInfo>& _fields;
    std::vector<HandlerInfo>& _handlers;
};

template <typename S>
const std::vector<FieldInfo>& StructFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> list;
        std::vector<HandlerInfo> unused;
        Schema<S> schema(list, unused);
        S::Describe(schema);
        return list;
    }();
    return fields;
}

/// What the registry knows of one component class.
class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract classes
    std::function<void*(Component&)> self;               // the component as the declaring type
    std::vector<FieldInfo> fields;                       // declared by this class itself
    std::vector<HandlerInfo> handlers;

    /// Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const HandlerInfo* FindHandler(std::string_view handler) const;
    /// The class that declares `field` (this or a base), for its `self` cast.
    const ClassInfo* DeclaringField(std::string_view field) const;
    const ClassInfo* DeclaringHandler(std::string_view handler) const;
    bool IsA(const ClassInfo& other) const;
};

template <>
int HandlerArgumentAs<int>(const HandlerArgument& argument);
template <>
float HandlerArgumentAs<float>(const HandlerArgument& argument);
template <>
bool HandlerArgumentAs<bool>(const HandlerArgument& argument);
template <>
std::string HandlerArgumentAs<std::string>(const HandlerArgument& argument);
template <>
Object* HandlerArgumentAs<Object*>(const HandlerArgument& argument);
template <>
Ref<Object> HandlerArgumentAs<Ref<Object>>(const HandlerArgument& argument);
template <>
Vec2 HandlerArgumentAs<Vec2>(const HandlerArgument& argument);

template <typename T>
concept Describable = requires(Schema<T>& schema) {
    T::Describe(schema);
};

/// The one table of classes by name. It serves scene loading, template overrides,
/// creation by class name and the calls that data binds by name.
class Registry {
public:
    /// Registers T under `name` with `Base` (already registered, or Component) as its base.
    template <typename T, typename Base = Component>
    static void Add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (!std::is_same_v<Base, Component>)
            info->base = Find(typeid(Base));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        info->self = [](Component& component) -> void* { return static_cast<T*>(&component); };
        if constexpr (Describable<T>) {
            Schema<T> schema(info->fields, info->handlers);
            T::Describe(schema);
        }
        Insert(std::move(info));
    }

    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(const std::type_info& type);
    /// The registered name, or the C++ type's name when the class is not registered.
    static std::string_view NameOf(const std::type_info& type);
    /// A new component of the named class, or null with a logged error.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// Calls the handler on the first component of `object` that has it; false if none has.
    static bool Call(Object& object, std::string_view handler, const HandlerArgument& argument = {});
    /// Calls the handler on every component of `object` that has it; returns how many did.
    static int Broadcast(Object& object, std::string_view handler, const HandlerArgument& argument = {});
    /// Copies every registered field of `from` into `to` (same class), remapping references.
    static void CopyFields(Component& to, const Component& from, const CopyContext& context);

private:
    static void Insert(std::unique_ptr<ClassInfo> info);
};

}  // namespace nk
