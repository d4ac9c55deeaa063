#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class AssetFolder;

/// An XML file of the data folder, parsed, that can name the line of any of its
/// elements in errors. Formats written by other programs put their elements in a
/// namespace under a prefix of the writer's choosing, so elements and attributes are
/// found here by namespace and local name, never by the prefix that spells them.
///
/// Prefixes resolve the way XML namespaces define: an element's prefix (or its lack of
/// one, for the default namespace) is looked up on the element and then its ancestors;
/// an attribute without a prefix belongs to no namespace. A prefix declared nowhere
/// resolves to nothing and so matches no namespace.
class NamespacedXml {
public:
    /// Reads `filename` with the data folder's XML reader and parses it. Throws LoadError
    /// naming the file when it cannot be read, and its line when it is not well-formed.
    static NamespacedXml Load(const AssetFolder* folder, std::string_view filename);
    /// Parses `text`; errors name `file`.
    NamespacedXml(std::string file, std::string text);

    NamespacedXml(NamespacedXml&&) = default;
    NamespacedXml& operator=(NamespacedXml&&) = default;

    const std::string& File() const { return _file; }
    pugi::xml_node Root() const { return _document->document_element(); }
    /// The 1-based line the node starts on; 0 when unknown.
    int LineOf(const pugi::xml_node& node) const;
    /// Throws LoadError naming the file and the node's line.
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const;

    /// The namespace the element's name resolves to; empty for none.
    static std::string_view NamespaceOf(const pugi::xml_node& element);
    /// The name without its prefix.
    static std::string_view LocalName(std::string_view qualified);
    /// Whether the node is an element of that namespace and local name.
    static bool Is(const pugi::xml_node& node, std::string_view ns, std::string_view localName);
    /// The first child element with that name; empty when none.
    static pugi::xml_node Child(const pugi::xml_node& parent, std::string_view ns,
                                std::string_view localName);
    /// Every child element with that name, in order.
    static std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, std::string_view ns,
                                                std::string_view localName);
    /// The first element with that name below `parent` (itself excluded), depth first in
    /// document order; empty when none.
    static pugi::xml_node Descendant(const pugi::xml_node& parent, std::string_view ns,
                                     std::string_view localName);
    /// The attribute of that namespace (empty: of none) and local name; empty when absent.
    static pugi::xml_attribute Attribute(const pugi::xml_node& element, std::string_view ns,
                                         std::string_view localName);
    /// All text inside the node, character data included, concatenated in document order.
    static std::string InnerText(const pugi::xml_node& node);

private:
    int LineAt(ptrdiff_t offset) const;

    std::string _file;
    std::string _text;
    // On the heap so that nodes handed out stay valid when the file is moved.
    std::unique_ptr<pugi::xml_document> _document;
};

}  // namespace nk
