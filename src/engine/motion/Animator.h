#pragma once

#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/scene/Component.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nk {

template <typename T>
class Schema;

/// Plays the clips of an AnimatorGraph on its object: each layer is in one state at a
/// time and moves between states as parameters and clip ends allow. Layers are
/// evaluated in order; a layer of weight w moves each property it animates w of the
/// way from what the layers below left (or the property's value before animation)
/// to its own value. Text and on/off properties follow the last layer of weight 0.5 or more.
///
/// Guarantees:
/// - Each frame costs the same whatever the speed: a step longer than a looping clip
///   wraps with one division and fires each of the clip's events once. An event fires
///   at most once per state per update.
/// - Play of the current state does nothing unless a normalised time is given.
/// - Play, parameters and questions work on inactive objects (the graph loads on first
///   use); the pose and entry handlers follow on the first update once active.
/// - In real-time mode it runs on real time, so it moves at time scale 0.
/// - A transition taken within an update hands the time left past its exit time to the
///   next state (at most eight transitions per layer per update), and the state left
///   writes its last pose first, so a fast-forward ends on the final state's pose.
class Animator : public Component {
public:
    static constexpr int kMaxLayers = AnimatorGraph::kMaxLayers;

    static void Describe(Schema<Animator>& schema);

    void SetGraphPath(std::string path);
    /// Replaces the graph; every layer enters its default state.
    void SetGraph(std::shared_ptr<const AnimatorGraph> graph);
    const AnimatorGraph* Graph();

    /// Enters `state` on `layer`, at `normalizedTime` of its clip if given. Unknown
    /// states and layers are logged and ignored.
    void Play(std::string_view state, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
    void SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1.f : 0.f); }
    void SetInt(std::string_view name, int value) { SetParameter(name, float(value)); }
    void SetFloat(std::string_view name, float value) { SetParameter(name, value); }
    void SetTrigger(std::string_view name) { SetParameter(name, 1.f); }
    void ResetTrigger(std::string_view name) { SetParameter(name, 0.f); }
    /// A parameter never set reads as 0.
    float Parameter(std::string_view name) const;

    bool IsInState(int layer, std::string_view state);
    /// Empty for a layer that does not exist.
    std::string_view CurrentStateName(int layer = 0);
    /// How far the current state has played, in lengths of its clip (above 1 after loops).
    double NormalizedTime(int layer = 0);

    void SetLayerWeight(int layer, float weight);
    float LayerWeight(int layer) const;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool IsRealTime() const { return _realTime; }
    void SetRealTime(bool realTime) { _realTime = realTime; }

    /// Plays `clip` wherever state `state` would play its own (all layers); null restores it.
    void OverrideClip(std::string_view state, std::shared_ptr<const AnimationClip> clip);
    void OverrideClip(std::string_view state, std::string_view clipPath);
    /// The length of the clip of the named state, or of the graph's clip of that name; 0 if none.
    double ClipLength(std::string_view name);

    /// Moves every layer on by `seconds` of animator time (before `speed`) and writes
    /// the pose; what an update does with the frame's time.
    void Advance(double seconds);

protected:
    void OnUpdate() override;

private:
    struct LayerRun {
        int state = -1;
        double clipTime = 0;  // within the clip
        double elapsed = 0;   // clip seconds since entry, loops included
        float weight = 1;
        bool enterPending = false;
        uint64_t entry = 0;  // counts entries, to notice a change made by a handler
    };
    /// One animated property, with its value before animation.
    struct Slot {
        BoundProperty property;
        PropertyKind kind = PropertyKind::Float;
        float restNumber = 0;
        Color restColor;
        float number = 0;
        Color color;
        const Keyframe* step = nullptr;
        std::string lastText;
        bool touched = false;
    };
    struct ClipSlots {
        std::shared_ptr<const AnimationClip> clip;  // keeps the key alive
        std::vector<int> slots;                     // per track; -1 when unresolved
    };

    void PlayHandler(const std::string& state) { Play(state); }
    void TriggerHandler(const std::string& name) { SetTrigger(name); }
    bool EnsureGraph();
    void SetParameter(std::string_view name, float value);
    void Enter(int layer, int state, double normalizedTime, bool announceNow);
    std::shared_ptr<const AnimationClip> ClipOf(int layer, int state);
    bool Loops(int layer, int state);
    void StepLayer(int layer, double seconds);
    /// Takes the first transition whose conditions hold; `budget` becomes the time left over past an exit
    /// time.
    bool TryTransition(int layer, double& budget);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void AdvanceState(int layer, double seconds);
    void FireEvents(int layer, const std::vector<const ClipEvent*>& events);
    void RunEnterHandler(int layer);
    /// Writes the pose of every layer, or of layer `only` alone.
    void ApplyPose(int only = -1);
    const std::vector<int>& SlotsOf(const std::shared_ptr<const AnimationClip>& clip);
    int SlotFor(const AnimationTrack& track);

    std::string _graphPath;
    bool _realTime = false;
    float _speed = 1;
    std::shared_ptr<const AnimatorGraph> _graph;
    bool _loadFailed = false;
    std::array<LayerRun, kMaxLayers> _layers;
    std::map<std::string, float, std::less<>> _parameters;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _overrides;
    std::map<std::pair<int, int>, std::shared_ptr<const AnimationClip>> _clips;  // by layer and state
    std::vector<Slot> _slots;
    std::unordered_map<std::string, int> _slotByKey;
    std::unordered_map<const AnimationClip*, ClipSlots> _clipSlots;
};

}  // namespace nk
