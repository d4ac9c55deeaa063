/*
 * Keeps the process-wide table of component classes and answers lookups by name or C++ type.
 * Insert fills the table; the other Registry functions start from a Find and then walk the chain
 * of base pointers, so inherited fields and handlers count as the class's own. Calls by name and
 * field copies go through the self cast of the class that declares the member, because the stored
 * functions expect a pointer to exactly that type.
 */
#include "engine/scene/Registry.h"

#include "engine/base/Log.h"
#include "engine/scene/Guard.h"

#include <map>

namespace nk {
namespace {

// The vector owns the entries and both maps point into it. Each entry is its own heap allocation,
// so these pointers and the base pointers survive growth of the vector. The transparent comparator
// lets a string_view be looked up without building a string.
struct Classes {
    std::vector<std::unique_ptr<ClassInfo>> all;
    std::map<std::string, ClassInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

// Built on first use, so the table exists whatever the order in which callers reach it.
Classes& TheClasses() {
    static Classes classes;
    return classes;
}

}  // namespace

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    const ClassInfo* owner = DeclaringField(field);
    if (!owner)
        return nullptr;
    for (const FieldInfo& info : owner->fields) {
        if (info.name == field)
            return &info;
    }
    return nullptr;
}

// The nearest class wins: if a class and its base both declare "speed", the derived one is
// returned and hides the other.
const ClassInfo* ClassInfo::DeclaringField(std::string_view field) const {
    for (const ClassInfo* at = this; at; at = at->base) {
        for (const FieldInfo& info : at->fields) {
            if (info.name == field)
                return at;
        }
    }
    return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view handler) const {
    const ClassInfo* owner = DeclaringHandler(handler);
    if (!owner)
        return nullptr;
    for (const HandlerInfo& info : owner->handlers) {
        if (info.name == handler)
            return &info;
    }
    return nullptr;
}

const ClassInfo* ClassInfo::DeclaringHandler(std::string_view handler) const {
    for (const ClassInfo* at = this; at; at = at->base) {
        for (const HandlerInfo& info : at->handlers) {
            if (info.name == handler)
                return at;
        }
    }
    return nullptr;
}

// Compares entry addresses, not names; a class counts as being itself.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* at = this; at; at = at->base) {
        if (at == &other)
            return true;
    }
    return false;
}

void Registry::Insert(std::unique_ptr<ClassInfo> info) {
    Classes& classes = TheClasses();
    if (classes.byName.count(info->name))
        return;  // registering twice is harmless
    classes.byName.emplace(info->name, info.get());
    // If a type is registered under two names, the first entry stays here, so lookup by type gives
    // the first name while both names resolve.
    classes.byType.emplace(info->type, info.get());
    classes.all.push_back(std::move(info));
}

const ClassInfo* Registry::Find(std::string_view name) {
    Classes& classes = TheClasses();
    auto found = classes.byName.find(name);
    return found != classes.byName.end() ? found->second : nullptr;
}

const ClassInfo* Registry::Find(const std::type_info& type) {
    Classes& classes = TheClasses();
    auto found = classes.byType.find(std::type_index(type));
    return found != classes.byType.end() ? found->second : nullptr;
}

std::string_view Registry::NameOf(const std::type_info& type) {
    const ClassInfo* info = Find(type);
    return info ? std::string_view(info->name) : std::string_view(type.name());
}

std::unique_ptr<Component> Registry::Create(std::string_view name) {
    const ClassInfo* info = Find(name);
    // An abstract or not default-constructible class is registered with an empty create function
    // and ends here too.
    if (!info || !info->create) {
        Log::Error("no component class named '{}'", name);
        return nullptr;
    }
    return info->create();
}

namespace {

/// The component's class and the declaring class of `handler`, if it has one.
std::pair<const HandlerInfo*, const ClassInfo*> HandlerOf(Component& component, std::string_view handler) {
    // Looks up the exact dynamic type: an unregistered subclass of a registered class has no
    // handlers.
    const ClassInfo* info = Registry::Find(typeid(component));
    if (!info)
        return {nullptr, nullptr};
    const ClassInfo* owner = info->DeclaringHandler(handler);
    return {owner ? owner->FindHandler(handler) : nullptr, owner};
}

bool CallOn(Component& component, std::string_view handler, const HandlerArgument& argument) {
    const auto found = HandlerOf(component, handler);
    const HandlerInfo* info = found.first;
    const ClassInfo* owner = found.second;
    if (!info)
        return false;
    Guarded(fmt::format("{}.{}", component.ClassName(), handler),
            [&] { info->call(owner->self(component), argument); });
    // True means a handler was found, not that it succeeded.
    return true;
}

}  // namespace

bool Registry::Call(Object& object, std::string_view handler, const HandlerArgument& argument) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component->IsAlive() && HandlerOf(*component, handler).first) {
            return CallOn(*component, handler, argument);
        }
    }
    return false;
}

int Registry::Broadcast(Object& object, std::string_view handler, const HandlerArgument& argument) {
    // Handlers may add or remove components, so the walk uses a snapshot: additions are not
    // called, and a component destroyed meanwhile reads as null and is skipped.
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        components.emplace_back(object.ComponentAt(i));
    int called = 0;
    for (auto& ref : components) {
        if (Component* component = ref.Get())
            called += CallOn(*component, handler, argument) ? 1 : 0;
    }
    return called;
}

void Registry::CopyFields(Component& to, const Component& from, const CopyContext& context) {
    const ClassInfo* info = Find(typeid(from));
    // Both must have the same registered class; otherwise nothing is copied, without an error.
    if (!info || Find(typeid(to)) != info)
        return;
    for (const ClassInfo* at = info; at; at = at->base) {
        // The cast is redone at each level, since a base part may lie at a different address than
        // the whole object.
        void* target = at->self(to);
        const void* source = at->self(const_cast<Component&>(from));
        for (const FieldInfo& field : at->fields)
            field.copy(target, source, context);
    }
}

// Handler arguments ---------------------------------------------------------

template <>
int HandlerArgumentAs<int>(const HandlerArgument& argument) {
    // Text that does not parse becomes 0, so the handler still runs.
    return ParseNumber<int>(argument.text).value_or(0);
}
template <>
float HandlerArgumentAs<float>(const HandlerArgument& argument) {
    return ParseNumber<float>(argument.text).value_or(0.f);
}
template <>
bool HandlerArgumentAs<bool>(const HandlerArgument& argument) {
    return ParseBool(argument.text).value_or(false);
}
template <>
std::string HandlerArgumentAs<std::string>(const HandlerArgument& argument) {
    return argument.text;
}
template <>
Object* HandlerArgumentAs<Object*>(const HandlerArgument& argument) {
    return argument.object.Get();
}
template <>
Ref<Object> HandlerArgumentAs<Ref<Object>>(const HandlerArgument& argument) {
    return argument.object;
}
template <>
Vec2 HandlerArgumentAs<Vec2>(const HandlerArgument& argument) {
    // Missing words leave 0 and extra ones are ignored: "3" gives (3, 0), "1 2 5" gives (1, 2).
    auto words = SplitWords(argument.text);
    Vec2 value{0};
    for (size_t i = 0; i < std::min<size_t>(words.size(), 2); ++i)
        value[int(i)] = ParseNumber<float>(words[i]).value_or(0.f);
    return value;
}

}  // namespace nk
