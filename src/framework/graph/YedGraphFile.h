#pragma once

#include "framework/graph/YedGeometry.h"
#include "framework/utils/XmlNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class AssetFolder;

/// What a node or group of a graph file says of itself.
struct YedNodeRecord {
    std::string id;
    std::string label;
    YedRect geometry;
};

/// What an edge of a graph file says of itself: the ids of the nodes it joins and the
/// path it is drawn along.
struct YedArrowRecord {
    std::string id;
    std::string label;
    std::string sourceId;
    std::string targetId;
    YedPoint sourcePoint;
    YedPoint targetPoint;
    std::vector<YedPoint> points;
};

/// A graph file of the data folder as the graph editor saves it (graph markup with the
/// editor's drawing extensions), read into plain records. It knows nothing of the node
/// data a graph attaches; the graph turns the records into its nodes and arrows.
///
/// Every read throws LoadError naming the file and the line of the element at fault:
/// a missing id, source or target, a node without its drawing, label or geometry, a
/// missing number or one that is not a finite decimal number ("." as the point, in any
/// locale).
class YedGraphFile {
public:
    enum class Kind { Group, Node, Edge };
    struct Element {
        Kind kind;
        pugi::xml_node node;
    };

    /// Reads and parses the file. Throws LoadError when it cannot be read, is not
    /// well-formed or holds no graph element.
    YedGraphFile(const AssetFolder* folder, std::string_view path);

    const NamespacedXml& Xml() const { return _xml; }
    /// The groups, nodes and edges directly in the graph element, in document order.
    std::vector<Element> Elements() const;
    /// The nodes of a group's own graph, in order.
    std::vector<pugi::xml_node> GroupChildren(const pugi::xml_node& group) const;

    /// A node from its first shape drawing, or a group from its first group drawing.
    YedNodeRecord ReadNode(const pugi::xml_node& node, Kind kind) const;
    YedArrowRecord ReadArrow(const pugi::xml_node& edge) const;
    /// The box of a drawing element.
    YedRect ReadGeometry(const pugi::xml_node& drawing) const;
    /// The whole text of a drawing element's label.
    std::string ReadLabel(const pugi::xml_node& drawing) const;

private:
    std::string_view RequiredText(const pugi::xml_node& element, const char* attribute) const;
    float RequiredNumber(const pugi::xml_node& element, const char* attribute) const;
    pugi::xml_node RequiredChild(const pugi::xml_node& parent, std::string_view localName) const;

    NamespacedXml _xml;
    pugi::xml_node _graph;
};

}  // namespace nk
