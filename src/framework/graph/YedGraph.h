#pragma once

#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "framework/graph/YedGeometry.h"
#include "framework/graph/YedGraphFile.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace nk {

template <typename T>
class YedGraphNode;

/// The base of the data a graph attaches to each of its nodes. The node creates the data
/// with it and owns it; `owner` leads back to the node for as long as both live.
template <typename T>
class YedGraphNodeBaseData {
public:
    virtual ~YedGraphNodeBaseData() = default;

    YedGraphNode<T>* owner = nullptr;

protected:
    YedGraphNodeBaseData() = default;
};

/// Node data for graphs walked as a sequence of steps, each waiting, under way or done.
template <typename T>
class S3NodeData : public YedGraphNodeBaseData<T> {
public:
    enum class State { Inactive, Active, Done };

    State state = State::Inactive;

protected:
    S3NodeData() = default;
};

template <typename T>
class YedGraphEdge;

/// A box of a drawn graph with its label, the edges that touch it and its data. Nodes
/// belong to their graph and are neither copied nor moved; pointers to them last as long
/// as the graph.
template <typename T>
class YedGraphNode {
    static_assert(std::is_base_of_v<YedGraphNodeBaseData<T>, T> && std::is_default_constructible_v<T>,
                  "node data derives from YedGraphNodeBaseData of itself and needs no arguments");

public:
    YedGraphNode(std::string id, std::string label, YedRect geometry)
        : id(std::move(id)), label(std::move(label)), geometry(geometry) {
        data.owner = this;
    }
    virtual ~YedGraphNode() = default;
    YedGraphNode(const YedGraphNode&) = delete;
    YedGraphNode& operator=(const YedGraphNode&) = delete;

    bool IsGroup() const { return _isGroup; }

    void AddEdge(YedGraphEdge<T>* edge) { edges.push_back(edge); }
    /// Keeps those of the given edges that start or end here, in their order.
    void InitializeEdges(const std::vector<YedGraphEdge<T>*>& candidates) {
        edges.clear();
        for (YedGraphEdge<T>* edge : candidates) {
            if (edge && (edge->source == this || edge->target == this))
                edges.push_back(edge);
        }
    }

    /// A line for logs with the id, the label and the box's extent on both axes.
    virtual std::string ToString() const {
        return fmt::format("YedGraphNode<MissionGraphNodeData> id({}) label({}) geometry(x({},{}),y({},{})",
                           id, label, geometry.xMin, geometry.xMax(), geometry.yMin, geometry.yMax());
    }

    std::vector<YedGraphEdge<T>*> edges;
    std::string id;
    std::string label;
    YedRect geometry;
    T data;

protected:
    bool _isGroup = false;
};

/// A node that holds other nodes: the box drawn around them.
template <typename T>
class YedGraphGroup : public YedGraphNode<T> {
public:
    YedGraphGroup(std::string id, std::string label, YedRect geometry, std::vector<YedGraphNode<T>*> children)
        : YedGraphNode<T>(std::move(id), std::move(label), geometry), children(std::move(children)) {
        this->_isGroup = true;
    }

    /// The node's line, the number of children, then each child's line indented below.
    std::string ToString() const override {
        std::string text = YedGraphNode<T>::ToString() + fmt::format(" childCount({})", children.size());
        for (const YedGraphNode<T>* child : children)
            text += "\n " + child->ToString();
        return text;
    }

    std::vector<YedGraphNode<T>*> children;
};

/// A relation between two nodes: an arrow drawn in the file, or one the graph derives
/// from its groups (a group contains its children; a child covers an earlier child whose
/// box it overlaps). Either end may be missing when an arrow names an unknown node.
template <typename T>
class YedGraphEdge {
public:
    enum class Type { Arrow = 0, Contains = 1, Covers = 2 };

    YedGraphEdge() = default;
    YedGraphEdge(YedGraphNode<T>* source, YedGraphNode<T>* target, Type type)
        : source(source), target(target), type(type) {}
    virtual ~YedGraphEdge() = default;

    /// "source->(relation)->target" with the labels of the ends (empty for a missing end).
    virtual std::string ToString() const {
        std::string_view relation = type == Type::Contains ? "contains"
                                    : type == Type::Covers ? "covers"
                                                           : "";
        return fmt::format("{}->({})->{}", source ? source->label : "", relation,
                           target ? target->label : "");
    }

    YedGraphNode<T>* source = nullptr;
    YedGraphNode<T>* target = nullptr;
    Type type = Type::Arrow;
};

/// An arrow as drawn in the file, with the ids it names and the path it takes.
template <typename T>
class YedGraphArrow : public YedGraphEdge<T>, public YedArrowRecord {
public:
    YedGraphArrow(YedGraphNode<T>* source, YedGraphNode<T>* target, std::string id, std::string label,
                  std::string sourceId, std::string targetId, YedPoint sourcePoint, YedPoint targetPoint,
                  std::vector<YedPoint> points)
        : YedGraphArrow(source, target,
                        {std::move(id), std::move(label), std::move(sourceId), std::move(targetId),
                         sourcePoint, targetPoint, std::move(points)}) {}
    YedGraphArrow(YedGraphNode<T>* source, YedGraphNode<T>* target, YedArrowRecord record)
        : YedGraphEdge<T>(source, target, YedGraphEdge<T>::Type::Arrow), YedArrowRecord(std::move(record)) {}

    /// A line for logs with the ids, the label, both ends' positions and every bend.
    std::string ToString() const override {
        std::string text = fmt::format(
            "ID({}) LABEL({}) SOURCE({}) TARGET({}) SOURCEPOS({},{}) TARGETPOS({},{}) POINTS(", id, label,
            sourceId, targetId, sourcePoint.x, sourcePoint.y, targetPoint.x, targetPoint.y);
        for (const YedPoint& point : points)
            text += fmt::format("({},{})", point.x, point.y);
        return text + ")";
    }
};

/// A graph read from a graph file of the data folder: its groups with their children, the
/// nodes outside any group, the arrows between them and the relations derived from the
/// groups, with a data object of type T on every node. The graph owns everything it
/// creates; the pointers in its lists stay valid until it is destroyed or reads again.
///
/// A read that fails throws LoadError naming the file and line (see YedGraphFile, and a
/// second node with an id already used) and leaves the graph as it was before the read.
template <typename T>
class YedGraph {
public:
    YedGraph() = default;
    explicit YedGraph(bool freeNodesCheck) : freeNodesCheck(freeNodesCheck) {}
    virtual ~YedGraph() = default;
    YedGraph(const YedGraph&) = delete;
    YedGraph& operator=(const YedGraph&) = delete;

    /// The data folder to read from; without one, the current world's.
    void SetAssetFolder(const AssetFolder* folder) { _folder = folder; }

    void ReadXMLGraph(std::string path) {
        graphMLFilepath = std::move(path);
        ReadXMLGraph();
    }

    /// Reads `graphMLFilepath` in place of what the graph held, derives the edges and,
    /// with `freeNodesCheck`, drops the free nodes that no edge touches.
    virtual void ReadXMLGraph() {
        YedGraphFile file(Folder(), graphMLFilepath);
        Contents previous = TakeContents();
        _file = &file;
        try {
            for (const YedGraphFile::Element& element : file.Elements()) {
                switch (element.kind) {
                    case YedGraphFile::Kind::Group:
                        groups.push_back(ReadXMLGroup(element.node));
                        break;
                    case YedGraphFile::Kind::Node:
                        freenodes.push_back(ReadXMLNode(element.node));
                        break;
                    case YedGraphFile::Kind::Edge:
                        arrows.push_back(ReadXMLArrow(element.node));
                        break;
                }
            }
            ReadEdges();
            if (freeNodesCheck)
                LookUpFreeNodes();
        } catch (...) {
            _file = nullptr;
            TakeContents();
            PutContents(std::move(previous));
            throw;
        }
        _file = nullptr;
    }

    /// Lists the arrows and then, group by group, each child's containment and the earlier
    /// children it covers (latest first); then gives every node the edges that touch it,
    /// an edge from a node to itself twice.
    virtual void ReadEdges() {
        for (auto& [id, node] : nodeDict)
            node->edges.clear();
        _derivedEdges.clear();
        edges.assign(arrows.begin(), arrows.end());
        for (YedGraphGroup<T>* group : groups) {
            const std::vector<YedGraphNode<T>*>& children = group->children;
            for (size_t j = 0; j < children.size(); ++j) {
                AddDerivedEdge(group, children[j], YedGraphEdge<T>::Type::Contains);
                for (size_t k = j; k-- > 0;) {
                    if (children[j]->geometry.Overlaps(children[k]->geometry))
                        AddDerivedEdge(children[j], children[k], YedGraphEdge<T>::Type::Covers);
                }
            }
        }
        for (YedGraphEdge<T>* edge : edges) {
            if (edge->source)
                edge->source->AddEdge(edge);
            if (edge->target)
                edge->target->AddEdge(edge);
        }
    }

    /// Drops from `freenodes` and `nodeDict` every free node without edges; the others
    /// keep their order. Children of groups stay.
    void LookUpFreeNodes() {
        std::erase_if(freenodes, [&](YedGraphNode<T>* node) {
            if (!node->edges.empty())
                return false;
            nodeDict.erase(node->id);
            return true;
        });
    }

    std::string graphMLFilepath;
    std::vector<YedGraphGroup<T>*> groups;
    std::vector<YedGraphNode<T>*> freenodes;
    std::vector<YedGraphArrow<T>*> arrows;
    std::vector<YedGraphEdge<T>*> edges;
    std::map<std::string, YedGraphNode<T>*, std::less<>> nodeDict;
    bool freeNodesCheck = false;

protected:
    // The readers of single elements, for use while ReadXMLGraph runs.

    /// A group and the nodes of its own graph, all entered in `nodeDict`.
    YedGraphGroup<T>* ReadXMLGroup(const pugi::xml_node& xNode) {
        YedNodeRecord record = File().ReadNode(xNode, YedGraphFile::Kind::Group);
        std::vector<YedGraphNode<T>*> children;
        for (const pugi::xml_node& child : File().GroupChildren(xNode))
            children.push_back(ReadXMLNode(child));
        return Enter(std::make_unique<YedGraphGroup<T>>(std::move(record.id), std::move(record.label),
                                                        record.geometry, std::move(children)),
                     xNode);
    }
    /// A node, entered in `nodeDict`.
    YedGraphNode<T>* ReadXMLNode(const pugi::xml_node& xNode) {
        YedNodeRecord record = File().ReadNode(xNode, YedGraphFile::Kind::Node);
        return Enter(
            std::make_unique<YedGraphNode<T>>(std::move(record.id), std::move(record.label), record.geometry),
            xNode);
    }
    /// An arrow between the nodes read so far under its source and target ids.
    YedGraphArrow<T>* ReadXMLArrow(const pugi::xml_node& xArrow) {
        YedArrowRecord record = File().ReadArrow(xArrow);
        YedGraphNode<T>* source = FindNode(record.sourceId);
        YedGraphNode<T>* target = FindNode(record.targetId);
        auto arrow = std::make_unique<YedGraphArrow<T>>(source, target, std::move(record));
        YedGraphArrow<T>* read = arrow.get();
        _arrows.push_back(std::move(arrow));
        return read;
    }
    YedRect ReadXMLGeometry(const pugi::xml_node& yNode) const { return File().ReadGeometry(yNode); }
    std::string ReadXMLLabel(const pugi::xml_node& yNode) const { return File().ReadLabel(yNode); }

private:
    /// Everything a read replaces, so that a failed read can put it back.
    struct Contents {
        std::vector<YedGraphGroup<T>*> groups;
        std::vector<YedGraphNode<T>*> freenodes;
        std::vector<YedGraphArrow<T>*> arrows;
        std::vector<YedGraphEdge<T>*> edges;
        std::map<std::string, YedGraphNode<T>*, std::less<>> nodeDict;
        std::vector<std::unique_ptr<YedGraphNode<T>>> nodes;
        std::vector<std::unique_ptr<YedGraphArrow<T>>> ownedArrows;
        std::vector<std::unique_ptr<YedGraphEdge<T>>> derivedEdges;
    };

    Contents TakeContents() {
        return {std::exchange(groups, {}),  std::exchange(freenodes, {}),    std::exchange(arrows, {}),
                std::exchange(edges, {}),   std::exchange(nodeDict, {}),     std::exchange(_nodes, {}),
                std::exchange(_arrows, {}), std::exchange(_derivedEdges, {})};
    }
    void PutContents(Contents contents) {
        groups = std::move(contents.groups);
        freenodes = std::move(contents.freenodes);
        arrows = std::move(contents.arrows);
        edges = std::move(contents.edges);
        nodeDict = std::move(contents.nodeDict);
        _nodes = std::move(contents.nodes);
        _arrows = std::move(contents.ownedArrows);
        _derivedEdges = std::move(contents.derivedEdges);
    }

    const AssetFolder* Folder() const {
        if (_folder)
            return _folder;
        World* world = World::Current();
        return world ? world->GetService<const AssetFolder>() : nullptr;
    }
    const YedGraphFile& File() const {
        if (!_file)
            throw std::logic_error("graph elements are read only while the graph reads its file");
        return *_file;
    }
    YedGraphNode<T>* FindNode(std::string_view id) const {
        auto found = nodeDict.find(id);
        return found == nodeDict.end() ? nullptr : found->second;
    }
    template <typename Node>
    Node* Enter(std::unique_ptr<Node> node, const pugi::xml_node& xNode) {
        Node* entered = node.get();
        if (!nodeDict.emplace(entered->id, entered).second)
            File().Xml().Fail(xNode, "a second node has the id '" + entered->id + "'");
        _nodes.push_back(std::move(node));
        return entered;
    }
    void AddDerivedEdge(YedGraphNode<T>* source, YedGraphNode<T>* target,
                        typename YedGraphEdge<T>::Type type) {
        _derivedEdges.push_back(std::make_unique<YedGraphEdge<T>>(source, target, type));
        edges.push_back(_derivedEdges.back().get());
    }

    const AssetFolder* _folder = nullptr;
    const YedGraphFile* _file = nullptr;
    std::vector<std::unique_ptr<YedGraphNode<T>>> _nodes;
    std::vector<std::unique_ptr<YedGraphArrow<T>>> _arrows;
    std::vector<std::unique_ptr<YedGraphEdge<T>>> _derivedEdges;
};

}  // namespace nk
