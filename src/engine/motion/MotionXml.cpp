/*
 * Wraps a pugixml document with typed attribute readers whose errors carry a file and line. The
 * constructor records where each line starts, parses the text and checks the root's name. After
 * that the readers build on each other: Text finds the attribute, the Optional forms convert it,
 * and the rest add a fallback or insist on its presence. An absent attribute may be acceptable,
 * but one that is present and unreadable throws.
 */
#include "engine/motion/MotionXml.h"

#include "engine/base/Error.h"
#include "engine/scene/FieldCodec.h"

#include <algorithm>

namespace nk {

MotionXml::MotionXml(std::string file, std::string_view text, std::string_view rootName)
    : _file(std::move(file)), _text(text) {
    // Filled before parsing, because a syntax error already needs it to turn its offset into a
    // line.
    _lineStarts.push_back(0);
    for (size_t i = 0; i < _text.size(); ++i) {
        if (_text[i] == '\n')
            _lineStarts.push_back(i + 1);
    }
    pugi::xml_parse_result result = _document.load_buffer(_text.data(), _text.size());
    if (!result) {
        auto line = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), size_t(result.offset)) -
                    _lineStarts.begin();
        throw LoadError(_file, int(line), result.description());
    }
    if (Root().name() != rootName) {
        throw LoadError(_file, LineOf(Root()), "the root element must be <" + std::string(rootName) + ">");
    }
}

int MotionXml::LineOf(const pugi::xml_node& node) const {
    ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
        return 0;
    return int(std::upper_bound(_lineStarts.begin(), _lineStarts.end(), size_t(offset)) -
               _lineStarts.begin());
}

void MotionXml::Fail(const pugi::xml_node& node, const std::string& message) const {
    throw LoadError(_file, LineOf(node), message);
}

// The view points into the document's own memory, so copy the text if it must outlive this
// MotionXml. An attribute written as empty counts as present.
std::optional<std::string_view> MotionXml::Text(const pugi::xml_node& node, const char* name) const {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return std::nullopt;
    return std::string_view(attribute.value());
}

std::string_view MotionXml::RequiredText(const pugi::xml_node& node, const char* name) const {
    auto text = Text(node, name);
    if (!text)
        Fail(node, std::string("<") + node.name() + "> needs the attribute '" + name + "'");
    return *text;
}

std::optional<double> MotionXml::OptionalNumber(const pugi::xml_node& node, const char* name) const {
    auto text = Text(node, name);
    if (!text)
        return std::nullopt;
    auto value = ParseNumber<double>(*text);
    if (!value)
        Fail(node, std::string("'") + std::string(*text) + "' in '" + name + "' is not a number");
    return value;
}

double MotionXml::Number(const pugi::xml_node& node, const char* name, double fallback) const {
    return OptionalNumber(node, name).value_or(fallback);
}

double MotionXml::RequiredNumber(const pugi::xml_node& node, const char* name) const {
    // Called only for its throw on absence; past it OptionalNumber either returns a value or
    // throws itself, so the dereference below always has one.
    RequiredText(node, name);
    return *OptionalNumber(node, name);
}

std::optional<bool> MotionXml::OptionalFlag(const pugi::xml_node& node, const char* name) const {
    auto text = Text(node, name);
    if (!text)
        return std::nullopt;
    auto value = ParseBool(*text);
    if (!value)
        Fail(node, std::string("'") + std::string(*text) + "' in '" + name + "' is not true or false");
    return value;
}

bool MotionXml::Flag(const pugi::xml_node& node, const char* name, bool fallback) const {
    return OptionalFlag(node, name).value_or(fallback);
}

}  // namespace nk
