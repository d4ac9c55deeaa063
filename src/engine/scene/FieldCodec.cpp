/*
 * Turns the text and elements of scene data into field values, and copies structured values while
 * redirecting references. Plain values go through parsers that return nothing on bad input, and
 * the codec on top turns that into a LoadError through FieldSource::Fail. Structures are walked by
 * field name, each value being handed to the parse function of its FieldInfo, so nested structures
 * recurse through the same path. Copying instead passes a CopyContext down, whose object map
 * decides where references end up.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace nk {

// Case is ignored but spaces are not trimmed, so "Yes" reads as true while " yes" gives no value.
std::optional<bool> ParseBool(std::string_view text) {
    auto lower = [](std::string_view t) {
        std::string out(t);
        // The cast matters: tolower is undefined for negative values, which a plain char may hold
        // for non-ASCII bytes.
        for (char& c : out)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string word = lower(text);
    if (word == "true" || word == "1" || word == "yes")
        return true;
    if (word == "false" || word == "0" || word == "no")
        return false;
    return std::nullopt;
}

// The words are views into `text`, so they are valid only as long as its characters are. Blank or
// empty text gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // After trailing spaces the second loop takes nothing, so "1 2 " gives two words and no
        // empty third one.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

void FieldCodec<bool>::Parse(bool& field, const FieldSource& source, LoadContext&) {
    auto value = ParseBool(source.text);
    // Fail never returns, so the dereference below is reached only with a value, and a bad text
    // leaves the field as it was.
    if (!value)
        source.Fail("'" + std::string(source.text) + "' is not true or false");
    field = *value;
}

namespace {

template <int N>
glm::vec<N, float> ParseVector(const FieldSource& source) {
    auto words = SplitWords(source.text);
    if (words.size() != N)
        source.Fail("'" + std::string(source.text) + "' needs " + std::to_string(N) + " numbers");
    glm::vec<N, float> value;
    for (int i = 0; i < N; ++i) {
        auto number = ParseNumber<float>(words[i]);
        if (!number)
            source.Fail("'" + std::string(words[i]) + "' is not a number");
        value[i] = *number;
    }
    return value;
}

}  // namespace

void FieldCodec<Vec2>::Parse(Vec2& field, const FieldSource& source, LoadContext&) {
    field = ParseVector<2>(source);
}
void FieldCodec<Vec3>::Parse(Vec3& field, const FieldSource& source, LoadContext&) {
    field = ParseVector<3>(source);
}
void FieldCodec<Vec4>::Parse(Vec4& field, const FieldSource& source, LoadContext&) {
    field = ParseVector<4>(source);
}

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        // Alpha starts at 1 and stays so when only three channels are given: "#ff8000" becomes
        // about 1, 0.502, 0, 1.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned value = 0;
            auto [end, error] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, value, 16);
            // from_chars stops quietly at the first character that is no hex digit, so the end is
            // compared too; otherwise "1g" would pass as 1.
            if (error != std::errc() || end != hex.data() + i * 2 + 2)
                return std::nullopt;
            channels[i] = float(value) / 255.f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    auto words = SplitWords(text);
    if (words.size() != 3 && words.size() != 4)
        return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < words.size(); ++i) {
        auto number = ParseNumber<float>(words[i]);
        if (!number)
            return std::nullopt;
        channels[i] = *number;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

void FieldCodec<Color>::Parse(Color& field, const FieldSource& source, LoadContext&) {
    auto color = ParseColor(source.text);
    if (!color)
        source.Fail("'" + std::string(source.text) + "' is not a colour (#rrggbb, #rrggbbaa or r g b a)");
    field = *color;
}

// An object outside the copied hierarchy is not in the map and comes back unchanged, so the copy
// goes on referring to the same outside object.
Object* CopyContext::Remap(Object* original) const {
    if (!original)
        return nullptr;
    auto found = objects.find(original->GetHandle().slot);
    return found != objects.end() ? found->second : original;
}

Object* RemapObject(Object* original, const CopyContext& context) {
    return context.Remap(original);
}

Component* RemapComponent(Component* original, const CopyContext& context) {
    if (!original)
        return nullptr;
    Object& from = original->GetObject();
    Object* to = context.Remap(&from);
    // Getting the same object back means it was not copied, so the component reference stays as it
    // is.
    if (to == &from)
        return original;
    // The same component by position among its object's components.
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        // This relies on the copy holding its components in the original's order. A component no
        // longer listed on its object gives null.
        if (from.ComponentAt(i) == original)
            return to->ComponentAt(i);
    }
    return nullptr;
}

// `self` must point to the very type that `fields` describes, since the type is lost here. Values
// are written in place, so a failure midway leaves the earlier fields already set.
void ParseStructFields(void* self, const std::vector<FieldInfo>& fields, const FieldSource& source,
                       LoadContext& context) {
    if (!source.element)
        source.Fail("a structured value needs an element, not text");
    for (pugi::xml_attribute attribute : source.element.attributes()) {
        auto field = std::find_if(fields.begin(), fields.end(),
                                  [&](const FieldInfo& f) { return f.name == attribute.name(); });
        if (field == fields.end())
            source.Fail(std::string("unknown field '") + attribute.name() + "'");
        field->parse(self, FieldSource{attribute.value(), {}, source.file, source.line}, context);
    }
    // Children come after attributes, so a field given both ways is parsed a second time from its
    // child element.
    for (pugi::xml_node child : source.element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        auto field = std::find_if(fields.begin(), fields.end(),
                                  [&](const FieldInfo& f) { return f.name == child.name(); });
        int line = context.LineOf(child);
        if (field == fields.end()) {
            FieldSource{{}, {}, source.file, line}.Fail(std::string("unknown field '") + child.name() + "'");
        }
        // Both the text and the element are passed on: a number reads the text, while a nested
        // structure needs the element.
        field->parse(self, FieldSource{child.text().get(), child, source.file, line}, context);
    }
}

void CopyStructFields(void* to, const void* from, const std::vector<FieldInfo>& fields,
                      const CopyContext& context) {
    for (const FieldInfo& field : fields)
        field.copy(to, from, context);
}

}  // namespace nk
