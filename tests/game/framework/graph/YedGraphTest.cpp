/*
 * Writes small GraphML files to a temporary folder, reads them with YedGraph and checks the nodes,
 * groups and edges that result. The string helpers build the markup of nodes, boxes and edges, and
 * the fixture wraps it in a fixed head and tail. Some edges come from the file as arrows, others
 * are derived from groups and overlapping boxes, and both kinds land in one edge list and in the
 * lists of the nodes they join. The error tests depend on exact line numbers, so the line breaks
 * in the helpers are part of what is tested.
 */
#include "framework/graph/YedGraph.h"

#include "engine/base/Error.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// The class passes itself to its base, as S3NodeData takes the derived type as its parameter. It
// adds nothing, so the tests see just the owner and state of the base.
class YedGraphTestData : public S3NodeData<YedGraphTestData> {};
using TestGraph = YedGraph<YedGraphTestData>;
using TestNode = YedGraphNode<YedGraphTestData>;
using TestEdge = YedGraphEdge<YedGraphTestData>;

constexpr const char* kGraphOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
    "xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
    "<key for=\"node\" id=\"d6\" yfiles.type=\"nodegraphics\"/>\n"
    "<graph edgedefault=\"directed\" id=\"G\">\n";
constexpr const char* kGraphClose = "</graph>\n</graphml>\n";

/// A node's markup, drawn as a shape with the box (x, y, width, height).
std::string YedNode(const std::string& id, const std::string& label, const std::string& box) {
    // The whole node stands on one line and ends it, so each node moves what follows down by
    // exactly one line. The label goes in unescaped and must be valid XML text.
    return "<node id=\"" + id + "\"><data key=\"d6\"><y:ShapeNode><y:Geometry " + box +
           "/><y:Fill color=\"#FFCC00\"/><y:NodeLabel>" + label +
           "</y:NodeLabel></y:ShapeNode></data></node>\n";
}

// The arguments come in the order x, y, width, height, while the attributes are written in another
// order, which has no meaning in XML. It takes whole numbers; tests that need fractions write the
// attributes by hand.
std::string YedBox(int x, int y, int width, int height) {
    return "height=\"" + std::to_string(height) + "\" width=\"" + std::to_string(width) + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
}

// Without a drawing the edge has no path and no label, just its id and its two ends.
std::string YedEdge(const std::string& id, const std::string& source, const std::string& target,
                    const std::string& drawing = "") {
    return "<edge id=\"" + id + "\" source=\"" + source + "\" target=\"" + target + "\"><data key=\"d10\">" +
           drawing + "</data></edge>\n";
}

class YedGraphTest : public ::testing::Test {
protected:
    void WriteGraph(const std::string& name, const std::string& elements) {
        WriteFile(folder / name, kGraphOpen + elements + kGraphClose);
    }
    /// The graph read from `name`, from the test's folder.
    void Read(TestGraph& graph, const std::string& name) {
        // The folder must be set before reading, since the name is looked up in it. The graph gets
        // a pointer to a fixture member, which outlives the graphs that the tests keep as locals.
        graph.SetAssetFolder(&assets);
        graph.ReadXMLGraph(name);
    }
    static std::vector<std::string> Texts(const std::vector<TestEdge*>& edges) {
        std::vector<std::string> texts;
        for (const TestEdge* edge : edges)
            texts.push_back(edge->ToString());
        return texts;
    }

    // This has to stay above the asset folder: members are built in the order of declaration, and
    // the next one takes its path from here.
    TempFolder folder;
    AssetFolder assets{folder.Path()};
};

TEST_F(YedGraphTest, TwoNodesJoinedByAnArrowShareItAndPrintAsTheirTextForms) {
    // The file mixes number forms on purpose: fractions, negatives and "-1e2", which must read as
    // -100. The edge label is split by an element, and the text on both sides of it must join to
    // "go on".
    WriteGraph("graphs/pair.graphml",
               YedNode("n0", "Start", "height=\"30.0\" width=\"40.5\" x=\"-12.25\" y=\"100\"") +
                   YedNode("n1", "End", YedBox(0, 0, 10, 10)) +
                   YedEdge("e0", "n0", "n1",
                           "<y:PolyLineEdge><y:Path sx=\"1.5\" sy=\"-2\" tx=\"0\" ty=\"3\">"
                           "<y:Point x=\"10\" y=\"20.5\"/><y:Point x=\"-1e2\" y=\"0\"/></y:Path>"
                           "<y:EdgeLabel>go <y:LabelModel/>on</y:EdgeLabel></y:PolyLineEdge>"));
    TestGraph graph;
    Read(graph, "graphs/pair.graphml");

    // The sizes are asserted, not just expected, because the lines below index into these lists.
    ASSERT_EQ(graph.freenodes.size(), 2u);
    ASSERT_EQ(graph.arrows.size(), 1u);
    ASSERT_EQ(graph.edges.size(), 1u);
    EXPECT_TRUE(graph.groups.empty());
    TestNode* start = graph.freenodes[0];
    TestNode* end = graph.freenodes[1];
    EXPECT_EQ(graph.nodeDict.at("n0"), start);
    EXPECT_EQ(start->data.owner, start);
    EXPECT_EQ(start->data.state, YedGraphTestData::State::Inactive);
    EXPECT_FALSE(start->IsGroup());
    // The box keeps x, y, width and height, but the text form prints ranges: x runs from -12.25 to
    // -12.25 + 40.5 = 28.25 and y from 100 to 130.
    EXPECT_EQ(start->geometry, YedRect(-12.25f, 100, 40.5f, 30));
    EXPECT_EQ(start->ToString(),
              "YedGraphNode<MissionGraphNodeData> id(n0) label(Start) geometry(x(-12.25,28.25),y(100,130)");

    const auto* arrow = graph.arrows[0];
    // The arrow is one object held in both lists, and both of its nodes refer to the same one, so
    // the pointers themselves are compared.
    EXPECT_EQ(graph.edges[0], arrow);
    EXPECT_EQ(arrow->source, start);
    EXPECT_EQ(arrow->target, end);
    EXPECT_EQ(start->edges, (std::vector<TestEdge*>{graph.edges[0]}));
    EXPECT_EQ(end->edges, start->edges);
    EXPECT_EQ(arrow->points, (std::vector<YedPoint>{{10, 20.5f}, {-100, 0}}));
    EXPECT_EQ(arrow->ToString(),
              "ID(e0) LABEL(go on) SOURCE(n0) TARGET(n1) SOURCEPOS(1.5,-2) TARGETPOS(0,3) "
              "POINTS((10,20.5)(-100,0))");
    // The qualified name calls the short form of the base class, which prints labels where the
    // arrow's own form prints ids.
    EXPECT_EQ(arrow->TestEdge::ToString(), "Start->()->End");
}

TEST_F(YedGraphTest, AGroupContainsItsChildrenAndEachChildCoversTheEarlierOnesItOverlaps) {
    // A, B and C overlap pairwise; D only touches A's left side.
    WriteGraph(
        "graphs/group.graphml",
        "<node id=\"g\" yfiles.foldertype=\"group\"><data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers>"
        "<y:GroupNode><y:Geometry " +
            YedBox(-20, -20, 60, 60) +
            "/><y:NodeLabel>Kitchen</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></"
            "data>\n"
            "<graph id=\"g:\">" +
            YedNode("a", "A", YedBox(0, 0, 10, 10)) + YedNode("b", "B", YedBox(5, 5, 10, 10)) +
            YedNode("c", "C", YedBox(2, 2, 10, 10)) + YedNode("d", "D", YedBox(-10, 0, 10, 10)) +
            YedEdge("inner", "a", "b") + "</graph></node>\n");
    // In the file just written the group's drawing lies inside two wrapping elements, so it must
    // be found at a deeper level than a plain node's.
    TestGraph graph;
    Read(graph, "graphs/group.graphml");

    ASSERT_EQ(graph.groups.size(), 1u);
    const auto* group = graph.groups[0];
    EXPECT_TRUE(group->IsGroup());
    // The group and its four children share one dictionary, although none of them is a free node.
    EXPECT_EQ(graph.nodeDict.size(), 5u);
    EXPECT_EQ(graph.nodeDict.at("c"), group->children[2]);
    EXPECT_TRUE(graph.freenodes.empty());
    EXPECT_TRUE(graph.arrows.empty());  // edges inside a group's own graph are not read
    // The list follows the reading order: each child first gets its containment, then covers the
    // earlier siblings it overlaps, the latest first. C spans 2 to 12 and so covers B, then A. D
    // ends at x = 0, where A begins, and a shared side is no overlap.
    EXPECT_EQ(Texts(graph.edges), (std::vector<std::string>{
                                      "Kitchen->(contains)->A",
                                      "Kitchen->(contains)->B",
                                      "B->(covers)->A",
                                      "Kitchen->(contains)->C",
                                      "C->(covers)->B",
                                      "C->(covers)->A",
                                      "Kitchen->(contains)->D",
                                  }));
    // An edge is listed at both of its ends, so A also holds the covers edges that point to it
    // from B and C.
    EXPECT_EQ(Texts(group->children[0]->edges),
              (std::vector<std::string>{"Kitchen->(contains)->A", "B->(covers)->A", "C->(covers)->A"}));
    // One containment for each child; the covers edges run between the children and do not count
    // here.
    EXPECT_EQ(group->edges.size(), 4u);
    EXPECT_EQ(
        group->ToString(),
        "YedGraphNode<MissionGraphNodeData> id(g) label(Kitchen) geometry(x(-20,40),y(-20,40) childCount(4)"
        "\n YedGraphNode<MissionGraphNodeData> id(a) label(A) geometry(x(0,10),y(0,10)"
        "\n YedGraphNode<MissionGraphNodeData> id(b) label(B) geometry(x(5,15),y(5,15)"
        "\n YedGraphNode<MissionGraphNodeData> id(c) label(C) geometry(x(2,12),y(2,12)"
        "\n YedGraphNode<MissionGraphNodeData> id(d) label(D) geometry(x(-10,0),y(0,10)");
}

TEST_F(YedGraphTest, ArrowsJoinOnlyNodesReadBeforeThemAndTheCheckDropsLonelyFreeNodes) {
    // Other prefixes for both namespaces; the graph is found by namespace alone.
    std::string text =
        "<g:graphml xmlns:g=\"http://graphml.graphdrawing.org/xmlns\" "
        "xmlns:w=\"http://www.yworks.com/xml/graphml\"><g:graph>\n"
        "<g:edge id=\"early\" source=\"x\" target=\"y\"/>\n";
    // The four nodes come after the edge "early", which therefore finds neither x nor y when it is
    // read.
    for (const char* id : {"x", "y", "z", "loop"}) {
        text += std::string("<g:node id=\"") + id +
                "\"><w:ShapeNode><w:Geometry x=\"0\" y=\"0\" width=\"1\" "
                "height=\"1\"/><w:NodeLabel>" +
                id + "</w:NodeLabel></w:ShapeNode></g:node>\n";
    }
    // The edge "late" has one known end, and "self" starts and ends at the same node. The group's
    // child "alone" has no arrow, to set it apart from a lonely free node.
    text +=
        "<g:edge id=\"late\" source=\"y\" target=\"nobody\"/><g:edge id=\"self\" source=\"loop\" "
        "target=\"loop\"/>\n<g:node id=\"box\" yfiles.foldertype=\"group\"><w:GroupNode><w:Geometry x=\"0\" "
        "y=\"0\" width=\"9\" height=\"9\"/><w:NodeLabel>Box</w:NodeLabel></w:GroupNode><g:graph><g:node "
        "id=\"alone\"><w:ShapeNode><w:Geometry x=\"0\" y=\"0\" width=\"1\" height=\"1\"/><w:NodeLabel/>"
        "</w:ShapeNode></g:node></g:graph></g:node>\n</g:graph></g:graphml>";
    WriteFile(folder / "graphs/late.graphml", text);

    TestGraph unchecked;
    Read(unchecked, "graphs/late.graphml");
    const auto* early = unchecked.arrows[0];
    // The ends stay null and are not filled in once x and y have been read. The ids are kept as
    // text, so the printed form can still name both ends.
    EXPECT_EQ(early->source, nullptr);
    EXPECT_EQ(early->target, nullptr);
    EXPECT_EQ(early->sourceId, "x");
    EXPECT_EQ(early->sourcePoint, YedPoint::zero());
    EXPECT_TRUE(early->points.empty());
    EXPECT_EQ(early->ToString(),
              "ID(early) LABEL() SOURCE(x) TARGET(y) SOURCEPOS(0,0) TARGETPOS(0,0) POINTS()");
    // The edge is added once as source and once as target, so a loop appears twice in its node's
    // list.
    EXPECT_EQ(unchecked.nodeDict.at("loop")->edges, (std::vector<TestEdge*>(2, unchecked.arrows[2])));
    // These are x, y, z and loop; the group and its child are not free nodes.
    EXPECT_EQ(unchecked.freenodes.size(), 4u);

    // The flag turns the check on. The node z has no edge and x is named only by the unresolved
    // "early", so both go. One resolved end is enough to stay: y keeps "late" although its target
    // does not exist.
    TestGraph checked(true);
    Read(checked, "graphs/late.graphml");
    std::vector<std::string> kept;
    for (const TestNode* node : checked.freenodes)
        kept.push_back(node->id);
    EXPECT_EQ(kept, (std::vector<std::string>{"y", "loop"}));
    // A dropped node leaves the dictionary as well as the list of free nodes.
    EXPECT_EQ(checked.nodeDict.count("x"), 0u);
    EXPECT_EQ(checked.nodeDict.count("alone"), 1u);  // a group's child has its containment
    EXPECT_EQ(checked.nodeDict.at("y")->edges, (std::vector<TestEdge*>{checked.arrows[1]}));
}

TEST_F(YedGraphTest, BrokenFilesAreErrorsNamingTheFileAndLineAndKeepTheGraphThatWasRead) {
    const std::string okNode = YedNode("n", "N", YedBox(0, 0, 1, 1));
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"truncated", std::string(kGraphOpen) + okNode + "<node id=\"m\"><y:ShapeNode>", "bad.graphml:6:"},
        {"graph in another namespace", "<graphml xmlns=\"urn:other\">\n<graph/></graphml>",
         "bad.graphml:1: didn't contain a //graphml/graph element!"},
        {"no graph", "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"/>",
         "bad.graphml:2: didn't contain a //graphml/graph element!"},
        {"node without id", std::string(kGraphOpen) + okNode + "<node/>\n" + kGraphClose,
         "bad.graphml:6: <node> needs the attribute 'id'"},
        {"edge without target", std::string(kGraphOpen) + "<edge id=\"e\" source=\"n\"/>\n" + kGraphClose,
         "bad.graphml:5: <edge> needs the attribute 'target'"},
        {"node without shape", std::string(kGraphOpen) + "<node id=\"q\"><y:GroupNode/></node>" + kGraphClose,
         "bad.graphml:5: the node 'q' has no <y:ShapeNode>"},
        {"group without group drawing",
         std::string(kGraphOpen) + "<node id=\"q\" yfiles.foldertype=\"group\">" + okNode + "</node>" +
             kGraphClose,
         "bad.graphml:5: the node 'q' has no <y:GroupNode>"},
        {"shape without label",
         std::string(kGraphOpen) + "<node id=\"q\">\n<y:ShapeNode><y:Geometry " + YedBox(0, 0, 1, 1) +
             "/></y:ShapeNode></node>" + kGraphClose,
         "bad.graphml:6: <y:ShapeNode> has no <y:NodeLabel>"},
        {"shape without geometry",
         std::string(kGraphOpen) + "<node id=\"q\"><y:ShapeNode><y:NodeLabel/></y:ShapeNode></node>" +
             kGraphClose,
         "bad.graphml:5: <y:ShapeNode> has no <y:Geometry>"},
        {"missing width",
         std::string(kGraphOpen) + YedNode("q", "Q", "x=\"0\" y=\"0\" height=\"1\"") + kGraphClose,
         "bad.graphml:5: <y:Geometry> needs the attribute 'width'"},
        {"decimal comma",
         std::string(kGraphOpen) + YedNode("q", "Q", "x=\"1,5\" y=\"0\" width=\"1\" height=\"1\"") +
             kGraphClose,
         "bad.graphml:5: '1,5' in 'x' is not a decimal number"},
        {"infinite",
         std::string(kGraphOpen) + YedNode("q", "Q", "x=\"inf\" y=\"0\" width=\"1\" height=\"1\"") +
             kGraphClose,
         "bad.graphml:5: 'inf' in 'x' is not a decimal number"},
        {"path point without y",
         std::string(kGraphOpen) +
             "<edge id=\"e\" source=\"a\" target=\"b\"><y:Path sx=\"0\" sy=\"0\" tx=\"0\" "
             "ty=\"0\">\n<y:Point x=\"1\"/></y:Path></edge>" +
             kGraphClose,
         "bad.graphml:6: <y:Point> needs the attribute 'y'"},
        {"duplicate id", std::string(kGraphOpen) + okNode + okNode + kGraphClose,
         "bad.graphml:6: a second node has the id 'n'"},
        {"child repeats its group's id",
         std::string(kGraphOpen) + "<node id=\"n\" yfiles.foldertype=\"group\"><y:GroupNode><y:Geometry " +
             YedBox(0, 0, 1, 1) + "/><y:NodeLabel/></y:GroupNode><graph>\n" + okNode + "</graph></node>" +
             kGraphClose,
         "bad.graphml:5: a second node has the id 'n'"},
    };

    // Written once and read anew into a fresh graph in each case, so that there is something to
    // lose when the bad file fails.
    WriteGraph("good.graphml", okNode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGraph graph;
        Read(graph, "good.graphml");
        WriteFile(folder / "bad.graphml", c.text);
        try {
            // Several bad files begin with a node "n", an id this graph already has, yet the error
            // expected is a later one. Ids from the previous read must therefore not count as
            // duplicates.
            graph.ReadXMLGraph("bad.graphml");
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << "read without an error";
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        // A graph cleared before the failed read would have no node left, and one filled half-way
        // could have more or others. Asserted, because the label check below needs the first
        // entry.
        ASSERT_EQ(graph.freenodes.size(), 1u);
        EXPECT_EQ(graph.nodeDict.size(), 1u);
        EXPECT_EQ(graph.freenodes[0]->label, "N");
    }

    TestGraph graph;
    graph.SetAssetFolder(&assets);
    // A file that does not exist gives the same error type as a broken one, so a caller needs one
    // handler for both.
    EXPECT_THROW(graph.ReadXMLGraph("graphs/missing.graphml"), LoadError);
}

}  // namespace
}  // namespace nk
