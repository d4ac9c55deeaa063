#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// A parsed XML file of motion data (clips, animator graphs, state machines) that
/// can name the line of any of its nodes in errors. Numbers are read the same in
/// every locale.
class MotionXml {
public:
    /// Parses `text`; throws LoadError naming `file` and the line on malformed XML or
    /// when the root element is not `rootName`.
    MotionXml(std::string file, std::string_view text, std::string_view rootName);

    const std::string& File() const { return _file; }
    pugi::xml_node Root() const { return _document.document_element(); }
    int LineOf(const pugi::xml_node& node) const;
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const;

    /// The attribute as text, or nothing when absent.
    std::optional<std::string_view> Text(const pugi::xml_node& node, const char* name) const;
    /// Throws LoadError when the attribute is absent.
    std::string_view RequiredText(const pugi::xml_node& node, const char* name) const;
    /// The attribute as a number; `fallback` when absent, LoadError when not a number.
    double Number(const pugi::xml_node& node, const char* name, double fallback) const;
    double RequiredNumber(const pugi::xml_node& node, const char* name) const;
    std::optional<double> OptionalNumber(const pugi::xml_node& node, const char* name) const;
    bool Flag(const pugi::xml_node& node, const char* name, bool fallback) const;
    std::optional<bool> OptionalFlag(const pugi::xml_node& node, const char* name) const;

private:
    std::string _file;
    std::string _text;
    pugi::xml_document _document;
    std::vector<size_t> _lineStarts;
};

}  // namespace nk
