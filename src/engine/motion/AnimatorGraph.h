#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// One state of an animator layer: a clip played at a speed.
struct AnimatorState {
    std::string name;
    std::string clip;  // asset path; empty for a state that animates nothing
    float speed = 1;
    std::optional<bool> loop;  // overrides the clip's own loop flag
    std::string onEnter;       // a handler called on the object's components on entry
};

enum class ConditionKind : uint8_t { Bool, Trigger, Int, Float };
enum class Comparison : uint8_t { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

/// A test of one parameter. Bool compares truth with `value`; a trigger holds while
/// set and is used up by the transition it fires; Int and Float compare numbers.
struct TransitionCondition {
    ConditionKind kind = ConditionKind::Bool;
    std::string parameter;
    Comparison comparison = Comparison::Equal;
    float value = 1;
};

/// A move from one state (or from any other state) to another, when all conditions hold
/// and, with an exit time, once the state has played that many times its clip's length.
struct AnimatorTransition {
    int from = -1;  // -1: any state but the target
    int to = 0;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;  // normalised
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// The index of the named state, or -1.
    int FindState(std::string_view state) const;
};

/// The states and transitions of an Animator, read from an XML file:
///     <animator>
///       <layer name="Base" default="Idle" weight="1">
///         <state name="Idle" clip="animations/idle.clip.xml" speed="1" loop="true" onEnter="OnIdle"/>
///         <state name="Open" clip="animations/open.clip.xml"/>
///         <transition from="Idle" to="Open" trigger="open"/>
///         <transition from="Open" to="Idle" exitTime="1"/>
///         <transition from="*" to="Idle" bool="closed" value="true"/>
///         <transition from="Idle" to="Open" int="mode" op="ge" value="2">
///           <when float="speed" op="gt" value="0.5"/>          further conditions, all must hold
///         </transition>
///       </layer>
///     </animator>
/// Comparisons: eq, ne, gt, lt, ge, le (or ==, !=, >, >=). At most six layers.
class AnimatorGraph {
public:
    static constexpr int kMaxLayers = 6;

    /// Throws LoadError naming the file and line on malformed data or unknown states.
    static std::shared_ptr<const AnimatorGraph> Parse(std::string file, std::string_view text);

    const std::string& File() const { return _file; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }

    /// For graphs built in code.
    AnimatorGraph() = default;
    AnimatorLayer& AddLayer(std::string name);

private:
    std::string _file;
    std::vector<AnimatorLayer> _layers;
};

}  // namespace nk
