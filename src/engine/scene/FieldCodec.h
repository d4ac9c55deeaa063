#pragma once

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <pugixml.hpp>

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace nk {

template <typename T>
class Schema;
struct FieldInfo;
struct HandlerInfo;
struct HandlerArgument;

/// Where a field's value comes from: an attribute's text, or an element whose
/// attributes and children hold a structured value.
struct FieldSource {
    std::string_view text;
    pugi::xml_node element;  // empty for an attribute
    std::string_view file;
    int line = 0;

    [[noreturn]] void Fail(const std::string& message) const {
        throw LoadError(std::string(file), line, message);
    }
};

/// Resolves the references a file makes, once all its objects exist.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object a reference names ("#id" or "#id/Child/Path"); throws LoadError if none.
    virtual Object& ResolveObject(std::string_view reference, const FieldSource& source) = 0;
    /// Runs `resolve` after every object of the file has been created.
    virtual void Defer(std::function<void()> resolve) = 0;
    /// The line of a node of the file, for messages.
    virtual int LineOf(const pugi::xml_node& node) const = 0;
    virtual std::string_view File() const = 0;
};

/// Maps objects of a copied hierarchy to their copies, so that references inside
/// the copy point into the copy.
struct CopyContext {
    std::unordered_map<uint32_t, Object*> objects;  // by handle slot of the original
    Object* Remap(Object* original) const;
};

/// Lists the names of an enumeration for data: specialise with
///     static constexpr std::pair<std::string_view, E> values[] = {{"alpha", E::Alpha}, ...};
template <typename E>
struct EnumNames;

/// How a field type is read from data and copied. Specialise for new value types.
template <typename T, typename Enable = void>
struct FieldCodec;

// Numbers and text --------------------------------------------------------

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text);
std::vector<std::string_view> SplitWords(std::string_view text);

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Parse(T& field, const FieldSource& source, LoadContext&) {
        auto value = ParseNumber<T>(source.text);
        if (!value)
            source.Fail("'" + std::string(source.text) + "' is not a number");
        field = *value;
    }
    static void Copy(T& to, const T& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<bool> {
    static void Parse(bool& field, const FieldSource& source, LoadContext&);
    static void Copy(bool& to, const bool& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static void Parse(std::string& field, const FieldSource& source, LoadContext&) {
        field = source.element ? source.element.text().get() : std::string(source.text);
    }
    static void Copy(std::string& to, const std::string& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<Vec2> {
    static void Parse(Vec2& field, const FieldSource& source, LoadContext&);
    static void Copy(Vec2& to, const Vec2& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<Vec3> {
    static void Parse(Vec3& field, const FieldSource& source, LoadContext&);
    static void Copy(Vec3& to, const Vec3& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<Vec4> {
    static void Parse(Vec4& field, const FieldSource& source, LoadContext&);
    static void Copy(Vec4& to, const Vec4& from, const CopyContext&) { to = from; }
};

/// Colours are "#rrggbb", "#rrggbbaa" or four numbers 0..1.
template <>
struct FieldCodec<Color> {
    static void Parse(Color& field, const FieldSource& source, LoadContext&);
    static void Copy(Color& to, const Color& from, const CopyContext&) { to = from; }
};
std::optional<Color> ParseColor(std::string_view text);

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Parse(E& field, const FieldSource& source, LoadContext&) {
        for (const auto& [name, value] : EnumNames<E>::values) {
            if (name == source.text) {
                field = value;
                return;
            }
        }
        std::string known;
        for (const auto& [name, value] : EnumNames<E>::values)
            known += (known.empty() ? "" : ", ") + std::string(name);
        source.Fail("'" + std::string(source.text) + "' is not one of: " + known);
    }
    static void Copy(E& to, const E& from, const CopyContext&) { to = from; }
};

// References --------------------------------------------------------------

Object* RemapObject(Object* original, const CopyContext& context);
Component* RemapComponent(Component* original, const CopyContext& context);

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Parse(Ref<T>& field, const FieldSource& source, LoadContext& context) {
        field.Reset();
        if (source.text.empty())
            return;
        std::string reference(source.text);
        FieldSource where{{}, {}, source.file, source.line};
        Ref<T>* target = &field;
        context.Defer([target, reference, where, &context] {
            Object& object = context.ResolveObject(reference, where);
            if constexpr (std::is_same_v<T, Object>) {
                *target = Ref<Object>(object);
            } else {
                T* component = object.GetComponent<T>();
                if (!component)
                    where.Fail("'" + reference + "' has no component of the field's class");
                *target = Ref<T>(component);
            }
        });
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, const CopyContext& context) {
        T* original = from.Get();
        if constexpr (std::is_same_v<T, Object>) {
            to = Ref<T>(RemapObject(original, context));
        } else {
            to = Ref<T>(static_cast<T*>(RemapComponent(original, context)));
        }
    }
};

// Structures and lists ----------------------------------------------------

/// Fields of a plain structure that describes itself, set from an element's attributes.
void ParseStructFields(void* self, const std::vector<FieldInfo>& fields, const FieldSource& source,
                       LoadContext& context);
void CopyStructFields(void* to, const void* from, const std::vector<FieldInfo>& fields,
                      const CopyContext& context);

/// The fields a structure describes, made once; defined beside Schema in Registry.h,
/// where FieldInfo is complete.
template <typename S>
const std::vector<FieldInfo>& StructFields();

template <typename S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(Schema<S>& s) {
    S::Describe(s);
} && !std::is_base_of_v < Component,
    S >>> {static void Parse(S & field, const FieldSource& source, LoadContext& context){
              ParseStructFields(&field, StructFields<S>(), source, context);
}  // namespace nk
static void Copy(S& to, const S& from, const CopyContext& context) {
    CopyStructFields(&to, &from, StructFields<S>(), context);
}
}
;

/// Lists come as the words of an attribute, or as <item> children of an element
/// (one value each: its "value" attribute, its text, or its own attributes).
template <typename V>
struct FieldCodec<std::vector<V>> {
    static void Parse(std::vector<V>& field, const FieldSource& source, LoadContext& context) {
        field.clear();
        if (!source.element) {
            auto words = SplitWords(source.text);
            field.resize(words.size());
            for (size_t i = 0; i < words.size(); ++i) {
                FieldCodec<V>::Parse(field[i], FieldSource{words[i], {}, source.file, source.line}, context);
            }
            return;
        }
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node item : source.element.children("item"))
            items.push_back(item);
        field.resize(items.size());  // parsed in place, so deferred references stay valid
        for (size_t i = 0; i < items.size(); ++i) {
            pugi::xml_node item = items[i];
            FieldSource itemSource{{}, item, source.file, context.LineOf(item)};
            if (pugi::xml_attribute value = item.attribute("value")) {
                itemSource = {value.value(), {}, source.file, itemSource.line};
            } else if constexpr (!requires(Schema<V> & s) { V::Describe(s); }) {
                itemSource = {item.text().get(), {}, source.file, itemSource.line};
            }
            FieldCodec<V>::Parse(field[i], itemSource, context);
        }
    }
    static void Copy(std::vector<V>& to, const std::vector<V>& from, const CopyContext& context) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<V>::Copy(to[i], from[i], context);
    }
};

// Handler arguments -------------------------------------------------------

template <typename A>
A HandlerArgumentAs(const HandlerArgument& argument);

}  // namespace nk
