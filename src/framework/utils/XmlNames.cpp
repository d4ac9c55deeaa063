/*
 * Turns XML text into a pugixml tree and finds elements and attributes in it by namespace and
 * local name. Loading parses the text and checks its nesting before a caller can hold the object.
 * The static searches then compare names through one prefix lookup, which reads the declarations
 * from the tree at each call and caches nothing. The raw text stays beside the tree because line
 * numbers in errors are counted from it.
 */
#include "framework/utils/XmlNames.h"

#include "engine/base/Error.h"
#include "engine/base/XmlDepth.h"
#include "framework/utils/Utils.h"

#include <algorithm>
#include <optional>

namespace nk {

namespace {

constexpr std::string_view kXmlPrefix = "xml";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kDeclaration = "xmlns";

// "ss:Cell" gives "ss", while "Cell" gives the empty text, which Resolve takes as the default
// namespace. The result is a view into the argument and lives no longer than it.
std::string_view PrefixOf(std::string_view qualified) {
    size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

bool IsDeclaration(std::string_view attributeName) {
    return attributeName == kDeclaration || PrefixOf(attributeName) == kDeclaration;
}

/// The namespace bound to `prefix` (empty: the default one) in the scope of `element`;
/// nothing for a prefix declared nowhere. Without a declaration the default namespace
/// is none, the empty text.
std::optional<std::string_view> Resolve(pugi::xml_node element, std::string_view prefix) {
    // XML binds this prefix by definition, so documents may use it without declaring it.
    if (prefix == kXmlPrefix)
        return kXmlNamespace;
    // Walking from the element outward makes the nearest declaration win over one on an outer
    // element.
    for (pugi::xml_node scope = element; scope; scope = scope.parent()) {
        if (scope.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute attribute : scope.attributes()) {
            std::string_view name = attribute.name();
            // For prefix "ss", xmlns:ss="..." binds and a plain xmlns="..." does not; for the
            // empty prefix it is the reverse.
            bool binds = prefix.empty()
                             ? name == kDeclaration
                             : PrefixOf(name) == kDeclaration && NamespacedXml::LocalName(name) == prefix;
            // An empty value is returned too, so xmlns="" on an inner element cancels an outer
            // default namespace.
            if (binds)
                return std::string_view(attribute.value());
        }
    }
    if (prefix.empty())
        return std::string_view();
    return std::nullopt;
}

}  // namespace

NamespacedXml NamespacedXml::Load(const AssetFolder* folder, std::string_view filename) {
    std::optional<std::string> text = Utils::GetXMLFromStreamingAssets(folder, filename);
    if (!text)
        throw LoadError(std::string(filename), "the file cannot be read");
    return NamespacedXml(std::string(filename), std::move(*text));
}

NamespacedXml::NamespacedXml(std::string file, std::string text)
    : _file(std::move(file)), _text(std::move(text)), _document(std::make_unique<pugi::xml_document>()) {
    // The tree gets its own copy of the buffer, so _text stays unmodified for LineAt. The default
    // parse options drop text made only of whitespace between tags.
    pugi::xml_parse_result result = _document->load_buffer(_text.data(), _text.size());
    if (!result)
        throw LoadError(_file, LineAt(result.offset), result.description());
    // Descendant and InnerText recurse once per level, so this limit also bounds their stack use.
    if (pugi::xml_node deep = NodeDeeperThan(*_document, kMaxXmlNesting))
        Fail(deep, "elements nest deeper than " + std::to_string(kMaxXmlNesting) + " levels");
}

int NamespacedXml::LineAt(ptrdiff_t offset) const {
    // pugixml gives a negative offset when a node's position is not known.
    if (offset < 0)
        return 0;
    auto end = _text.begin() + std::min<ptrdiff_t>(offset, ptrdiff_t(_text.size()));
    return 1 + int(std::count(_text.begin(), end, '\n'));
}

int NamespacedXml::LineOf(const pugi::xml_node& node) const {
    return LineAt(node.offset_debug());
}

void NamespacedXml::Fail(const pugi::xml_node& node, const std::string& message) const {
    throw LoadError(_file, LineOf(node), message);
}

std::string_view NamespacedXml::NamespaceOf(const pugi::xml_node& element) {
    // An undeclared prefix and no namespace both come out empty here; Is keeps them apart.
    return Resolve(element, PrefixOf(element.name())).value_or(std::string_view());
}

std::string_view NamespacedXml::LocalName(std::string_view qualified) {
    size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool NamespacedXml::Is(const pugi::xml_node& node, std::string_view ns, std::string_view localName) {
    if (node.type() != pugi::node_element || LocalName(node.name()) != localName)
        return false;
    std::optional<std::string_view> resolved = Resolve(node, PrefixOf(node.name()));
    // An undeclared prefix fails even when `ns` is empty.
    return resolved && *resolved == ns;
}

pugi::xml_node NamespacedXml::Child(const pugi::xml_node& parent, std::string_view ns,
                                    std::string_view localName) {
    for (pugi::xml_node child : parent.children()) {
        if (Is(child, ns, localName))
            return child;
    }
    return {};
}

std::vector<pugi::xml_node> NamespacedXml::Children(const pugi::xml_node& parent, std::string_view ns,
                                                    std::string_view localName) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children()) {
        if (Is(child, ns, localName))
            found.push_back(child);
    }
    return found;
}

pugi::xml_node NamespacedXml::Descendant(const pugi::xml_node& parent, std::string_view ns,
                                         std::string_view localName) {
    for (pugi::xml_node child : parent.children()) {
        if (Is(child, ns, localName))
            return child;
        // Searching below a child before moving to its next sibling is what gives document order.
        if (pugi::xml_node below = Descendant(child, ns, localName))
            return below;
    }
    return {};
}

pugi::xml_attribute NamespacedXml::Attribute(const pugi::xml_node& element, std::string_view ns,
                                             std::string_view localName) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        // Without this skip, xmlns:Index would pass for an attribute with the local name "Index".
        if (IsDeclaration(name) || LocalName(name) != localName)
            continue;
        std::string_view prefix = PrefixOf(name);
        // An unprefixed attribute never takes the default namespace, so it matches only an empty
        // `ns`. An undeclared prefix resolves to nothing, which equals no `ns`.
        if (prefix.empty() ? ns.empty() : Resolve(element, prefix) == ns)
            return attribute;
    }
    return {};
}

std::string NamespacedXml::InnerText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        // Comments and processing instructions add nothing: a<b>c</b>d reads "acd".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            text += InnerText(child);
    }
    return text;
}

}  // namespace nk
