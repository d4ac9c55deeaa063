/*
 * Turns the XML text of an animator into layers, each holding a list of states and the transitions
 * between them, stored as state indices. Parse opens the text through MotionXml and passes each
 * layer element to ParseLayer, which reads the states before the transitions, so a transition may
 * name a state written further down. Bad data ends in a throw from MotionXml, so the caller gets a
 * complete graph or none.
 */
#include "engine/motion/AnimatorGraph.h"

#include "engine/motion/MotionXml.h"

namespace nk {
namespace {

Comparison ParseComparison(const MotionXml& xml, const pugi::xml_node& node) {
    // XML does not allow a bare less-than sign inside an attribute value, so the two comparisons
    // that would start with one have only their word forms.
    static const std::pair<std::string_view, Comparison> kNames[] = {
        {"eq", Comparison::Equal},          {"==", Comparison::Equal},
        {"ne", Comparison::NotEqual},       {"!=", Comparison::NotEqual},
        {"gt", Comparison::Greater},        {">", Comparison::Greater},
        {"lt", Comparison::Less},           {"ge", Comparison::GreaterOrEqual},
        {">=", Comparison::GreaterOrEqual}, {"le", Comparison::LessOrEqual}};
    auto text = xml.Text(node, "op");
    if (!text)
        return Comparison::Equal;
    for (const auto& [name, comparison] : kNames) {
        if (name == *text)
            return comparison;
    }
    // Fail throws and is declared noreturn, which is why no value is returned on this path.
    xml.Fail(node, "'" + std::string(*text) + "' is not a comparison (eq, ne, gt, lt, ge, le)");
}

/// The conditions written as attributes of `node`.
void ParseConditions(const MotionXml& xml, const pugi::xml_node& node,
                     std::vector<TransitionCondition>& out) {
    static const std::pair<const char*, ConditionKind> kKinds[] = {{"bool", ConditionKind::Bool},
                                                                   {"trigger", ConditionKind::Trigger},
                                                                   {"int", ConditionKind::Int},
                                                                   {"float", ConditionKind::Float}};
    // One element may carry several of these attributes and yields one condition for each, but
    // they share its single op and value. Conditions with different limits need their own "when"
    // elements.
    for (const auto& [attribute, kind] : kKinds) {
        auto parameter = xml.Text(node, attribute);
        if (!parameter)
            continue;
        TransitionCondition condition;
        condition.kind = kind;
        condition.parameter = std::string(*parameter);
        condition.comparison = ParseComparison(xml, node);
        // A bool's value is optional and defaults to true, int and float must give a number, and a
        // trigger keeps the default value of 1.
        if (kind == ConditionKind::Bool) {
            condition.value = xml.Flag(node, "value", true) ? 1.f : 0.f;
        } else if (kind != ConditionKind::Trigger) {
            condition.value = float(xml.RequiredNumber(node, "value"));
        }
        out.push_back(std::move(condition));
    }
}

// Resolves a state name held in an attribute against the states parsed so far, so it may be called
// only once the layer's state list is complete.
int StateIndex(const MotionXml& xml, const pugi::xml_node& node, const AnimatorLayer& layer,
               const char* attribute) {
    std::string_view name = xml.RequiredText(node, attribute);
    int index = layer.FindState(name);
    if (index < 0)
        xml.Fail(node, "layer '" + layer.name + "' has no state '" + std::string(name) + "'");
    return index;
}

AnimatorLayer ParseLayer(const MotionXml& xml, const pugi::xml_node& node) {
    AnimatorLayer layer;
    layer.name = std::string(xml.Text(node, "name").value_or("Base"));
    layer.weight = float(xml.Number(node, "weight", 1));
    for (pugi::xml_node state : node.children("state")) {
        AnimatorState parsed;
        parsed.name = std::string(xml.RequiredText(state, "name"));
        // Tested before the new state is added, or it would find itself. Unique names keep the
        // lookups by name in transitions unambiguous.
        if (layer.FindState(parsed.name) >= 0)
            xml.Fail(state, "state '" + parsed.name + "' is defined twice");
        parsed.clip = std::string(xml.Text(state, "clip").value_or(""));
        parsed.speed = float(xml.Number(state, "speed", 1));
        parsed.loop = xml.OptionalFlag(state, "loop");
        parsed.onEnter = std::string(xml.Text(state, "onEnter").value_or(""));
        layer.states.push_back(std::move(parsed));
    }
    if (layer.states.empty())
        xml.Fail(node, "a layer needs at least one <state>");
    // Without a default attribute the layer starts in its first state; the check above makes sure
    // that index 0 exists.
    layer.defaultState = xml.Text(node, "default") ? StateIndex(xml, node, layer, "default") : 0;
    for (pugi::xml_node transition : node.children("transition")) {
        AnimatorTransition parsed;
        std::string_view from = xml.RequiredText(transition, "from");
        // The star becomes -1 only in "from"; in "to" it is looked up like any other name.
        parsed.from = from == "*" ? -1 : StateIndex(xml, transition, layer, "from");
        parsed.to = StateIndex(xml, transition, layer, "to");
        if (auto exit = xml.OptionalNumber(transition, "exitTime"))
            parsed.exitTime = float(*exit);
        // The element's own attributes and those of its "when" children end up in one list.
        // int="mode" op="ge" value="2" with a child float="speed" op="gt" value="0.5" gives two
        // conditions: mode at least 2 and speed above 0.5.
        ParseConditions(xml, transition, parsed.conditions);
        for (pugi::xml_node when : transition.children("when"))
            ParseConditions(xml, when, parsed.conditions);
        // An empty condition list holds trivially, so without an exit time nothing would delay the
        // move.
        if (parsed.conditions.empty() && !parsed.exitTime) {
            xml.Fail(transition, "a transition needs a condition or an exit time");
        }
        layer.transitions.push_back(std::move(parsed));
    }
    return layer;
}

}  // namespace

// Compares exactly, case included, and returns the first match if a graph built in code repeats a
// name.
int AnimatorLayer::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state)
            return int(i);
    }
    return -1;
}

// The reference points into a vector, so it is valid only until the next AddLayer; fill one layer
// before adding another.
AnimatorLayer& AnimatorGraph::AddLayer(std::string name) {
    _layers.emplace_back().name = std::move(name);
    return _layers.back();
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::Parse(std::string file, std::string_view text) {
    MotionXml xml(file, text, "animator");
    auto graph = std::make_shared<AnimatorGraph>();
    graph->_file = std::move(file);
    for (pugi::xml_node layer : xml.Root().children("layer")) {
        // Checked before parsing, so the seventh layer is the one whose line the error names.
        if (int(graph->_layers.size()) == kMaxLayers)
            xml.Fail(layer, "an animator has at most six layers");
        graph->_layers.push_back(ParseLayer(xml, layer));
    }
    if (graph->_layers.empty())
        xml.Fail(xml.Root(), "an animator needs at least one <layer>");
    return graph;
}

}  // namespace nk
