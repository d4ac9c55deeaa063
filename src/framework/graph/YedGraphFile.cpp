/*
 * Turns a graph document into plain records in two stages: the constructor parses the file and
 * settles on one graph element, then the const readers pull records out of the elements handed to
 * them. Elements() and GroupChildren() give out the handles that ReadNode() and ReadArrow() take,
 * and the Required helpers stop a read through Fail at the first part that is missing or
 * malformed. The handles are pugixml nodes, which point into the parsed document without owning
 * it, so they must not outlive this object.
 */
#include "framework/graph/YedGraphFile.h"

#include "engine/scene/FieldCodec.h"

#include <cmath>

namespace nk {

namespace {

// Elements are matched by these names and not by prefix, so a file may bind any prefix to them;
// the "y:" in the error texts below is only wording.
constexpr std::string_view kGraphNamespace = "http://graphml.graphdrawing.org/xmlns";
constexpr std::string_view kDrawingNamespace = "http://www.yworks.com/xml/graphml";

/// The first graph markup element anywhere in the document, depth first.
pugi::xml_node FindGraphMarkup(const pugi::xml_node& root) {
    if (NamespacedXml::Is(root, kGraphNamespace, "graphml"))
        return root;
    return NamespacedXml::Descendant(root, kGraphNamespace, "graphml");
}

}  // namespace

YedGraphFile::YedGraphFile(const AssetFolder* folder, std::string_view path)
    : _xml(NamespacedXml::Load(folder, path)) {
    _graph = NamespacedXml::Child(FindGraphMarkup(_xml.Root()), kGraphNamespace, "graph");
    // Elements() walks _graph without a check of its own, so construction must not finish while it
    // is empty.
    if (!_graph)
        _xml.Fail(_xml.Root(), "didn't contain a //graphml/graph element!");
}

std::vector<YedGraphFile::Element> YedGraphFile::Elements() const {
    std::vector<Element> elements;
    // Only direct children are listed; nodes inside a group come from GroupChildren(). Document
    // order matters to YedGraph, which looks up an arrow's ends among the nodes read so far: an
    // edge placed ahead of its node gets a null end.
    for (pugi::xml_node child : _graph.children()) {
        if (NamespacedXml::Is(child, kGraphNamespace, "node")) {
            // The attribute is compared by its literal prefixed name. pugixml gives an empty
            // string for an absent attribute, so a node without it counts as a plain node.
            bool group = std::string_view(child.attribute("yfiles.foldertype").value()) == "group";
            elements.push_back({group ? Kind::Group : Kind::Node, child});
        } else if (NamespacedXml::Is(child, kGraphNamespace, "edge")) {
            elements.push_back({Kind::Edge, child});
        }
    }
    return elements;
}

std::vector<pugi::xml_node> YedGraphFile::GroupChildren(const pugi::xml_node& group) const {
    std::vector<pugi::xml_node> children;
    // Goes one level down: a group nested in this one is returned as a node, but its own nodes are
    // not. Edges in the inner graph are left out.
    for (pugi::xml_node graph : NamespacedXml::Children(group, kGraphNamespace, "graph")) {
        for (pugi::xml_node node : NamespacedXml::Children(graph, kGraphNamespace, "node"))
            children.push_back(node);
    }
    return children;
}

YedNodeRecord YedGraphFile::ReadNode(const pugi::xml_node& node, Kind kind) const {
    std::string_view drawingName = kind == Kind::Group ? "GroupNode" : "ShapeNode";
    YedNodeRecord record;
    // Read ahead of the drawing so that the error below can name the node.
    record.id = RequiredText(node, "id");
    pugi::xml_node drawing = NamespacedXml::Descendant(node, kDrawingNamespace, drawingName);
    if (!drawing)
        _xml.Fail(node, "the node '" + record.id + "' has no <y:" + std::string(drawingName) + ">");
    record.label = ReadLabel(drawing);
    record.geometry = ReadGeometry(drawing);
    return record;
}

YedArrowRecord YedGraphFile::ReadArrow(const pugi::xml_node& edge) const {
    YedArrowRecord record;
    record.id = RequiredText(edge, "id");
    record.sourceId = RequiredText(edge, "source");
    record.targetId = RequiredText(edge, "target");
    // Label and path are optional for an arrow, while a node without a label fails. Once a path
    // exists, all four end coordinates are required.
    if (pugi::xml_node label = NamespacedXml::Descendant(edge, kDrawingNamespace, "EdgeLabel"))
        record.label = NamespacedXml::InnerText(label);
    if (pugi::xml_node path = NamespacedXml::Descendant(edge, kDrawingNamespace, "Path")) {
        record.sourcePoint = {RequiredNumber(path, "sx"), RequiredNumber(path, "sy")};
        record.targetPoint = {RequiredNumber(path, "tx"), RequiredNumber(path, "ty")};
        for (pugi::xml_node point : NamespacedXml::Children(path, kDrawingNamespace, "Point"))
            record.points.emplace_back(RequiredNumber(point, "x"), RequiredNumber(point, "y"));
    }
    return record;
}

YedRect YedGraphFile::ReadGeometry(const pugi::xml_node& drawing) const {
    pugi::xml_node geometry = RequiredChild(drawing, "Geometry");
    // A braced list is evaluated left to right, so with several bad attributes the first in this
    // order is the one reported.
    return {RequiredNumber(geometry, "x"), RequiredNumber(geometry, "y"), RequiredNumber(geometry, "width"),
            RequiredNumber(geometry, "height")};
}

std::string YedGraphFile::ReadLabel(const pugi::xml_node& drawing) const {
    return NamespacedXml::InnerText(RequiredChild(drawing, "NodeLabel"));
}

// The view points into the document, so callers that keep the text copy it. Only absence fails: an
// attribute present with an empty value is returned as empty text.
std::string_view YedGraphFile::RequiredText(const pugi::xml_node& element, const char* attribute) const {
    pugi::xml_attribute found = element.attribute(attribute);
    if (!found)
        _xml.Fail(element, "<" + std::string(element.name()) + "> needs the attribute '" + attribute + "'");
    return found.value();
}

float YedGraphFile::RequiredNumber(const pugi::xml_node& element, const char* attribute) const {
    std::string_view text = RequiredText(element, attribute);
    std::optional<float> value = ParseNumber<float>(text);
    // The optional is tested before it is dereferenced. Infinities and NaN are refused as well,
    // because the boxes built from these numbers are later compared for overlap.
    if (!value || !std::isfinite(*value))
        _xml.Fail(element, "'" + std::string(text) + "' in '" + attribute + "' is not a decimal number");
    return *value;
}

pugi::xml_node YedGraphFile::RequiredChild(const pugi::xml_node& parent, std::string_view localName) const {
    pugi::xml_node child = NamespacedXml::Child(parent, kDrawingNamespace, localName);
    if (!child)
        _xml.Fail(parent, "<" + std::string(parent.name()) + "> has no <y:" + std::string(localName) + ">");
    return child;
}

}  // namespace nk
