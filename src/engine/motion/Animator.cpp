/*
 * Plays a state graph on an object: an update moves the playhead of each layer, takes transitions,
 * fires clip events and then writes one blended pose. OnUpdate leads to Advance, which takes the
 * layers through StepLayer in order and ends with ApplyPose. Layers share the parameters, and also
 * the slots, where clips that animate the same property meet. The private steps use the graph
 * without checking it, so their callers must have passed EnsureGraph first. Handlers can call back
 * into Play, so code that runs them watches the layer's entry counter to notice a new state.
 */
#include "engine/motion/Animator.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/motion/MotionAssets.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <cmath>

namespace nk {
namespace {

// Transitions one layer may take in one update: enough for chains through
// instantaneous states, finite for graphs whose conditions always hold.
constexpr int kMaxHopsPerUpdate = 8;
// Text and on/off values cannot be blended, so a layer with at least this weight sets them
// outright and a lighter one leaves them alone.
constexpr float kDiscreteWeight = 0.5f;

// Equality is exact. Int conditions round both sides before they get here; Float conditions do
// not.
bool Compare(float left, Comparison comparison, float right) {
    switch (comparison) {
        case Comparison::Equal:
            return left == right;
        case Comparison::NotEqual:
            return left != right;
        case Comparison::Greater:
            return left > right;
        case Comparison::Less:
            return left < right;
        case Comparison::GreaterOrEqual:
            return left >= right;
        case Comparison::LessOrEqual:
            return left <= right;
    }
    return false;
}

Color Mix(Color a, Color b, float w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}

}  // namespace

void Animator::Describe(Schema<Animator>& schema) {
    // Bound to the path member and not to SetGraphPath, so a path that arrives this way is loaded
    // by the first call that needs the graph.
    schema.Field("graph", &Animator::_graphPath);
    schema.Field("realTime", &Animator::_realTime);
    schema.Field("speed", &Animator::_speed);
    schema.Handler("Play", &Animator::PlayHandler);
    schema.Handler("SetTrigger", &Animator::TriggerHandler);
}

// Graph and states ------------------------------------------------------

void Animator::SetGraphPath(std::string path) {
    _graphPath = std::move(path);
    _graph.reset();
    _loadFailed = false;
    EnsureGraph();
}

// Loads the graph on first need. A failed load is remembered, so it is neither retried nor logged
// on every update; SetGraphPath clears that mark.
bool Animator::EnsureGraph() {
    if (_graph)
        return true;
    if (_graphPath.empty() || _loadFailed)
        return false;
    std::shared_ptr<const AnimatorGraph> graph;
    try {
        graph = MotionAssets::Graph(_graphPath);
    } catch (const LoadError& error) {
        Log::Error("{}", error.what());
    }
    _loadFailed = !graph;
    if (graph)
        SetGraph(std::move(graph));
    return _graph != nullptr;
}

const AnimatorGraph* Animator::Graph() {
    return EnsureGraph() ? _graph.get() : nullptr;
}

// Starts the graph afresh: cached clips are dropped because they are keyed by layer and state
// index, which mean something else in another graph. Parameters and clip overrides are kept, as
// they go by name.
void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
    _graph = std::move(graph);
    _clips.clear();
    _layers = {};
    if (!_graph)
        return;
    const auto& layers = _graph->Layers();
    for (size_t i = 0; i < layers.size() && i < size_t(kMaxLayers); ++i) {
        _layers[i].weight = layers[i].weight;
        // The enter handler is not run here but left pending, so it runs at the start of the next
        // Advance.
        Enter(int(i), layers[i].defaultState, 0, false);
    }
}

std::shared_ptr<const AnimationClip> Animator::ClipOf(int layer, int state) {
    const AnimatorState& info = _graph->Layers()[size_t(layer)].states[size_t(state)];
    // Overrides come before the cache and are not stored in it, so setting or removing one shows
    // at the next call. They go by state name alone and so apply on every layer that has a state
    // of that name.
    if (auto found = _overrides.find(info.name); found != _overrides.end())
        return found->second;
    auto key = std::make_pair(layer, state);
    if (auto found = _clips.find(key); found != _clips.end())
        return found->second;
    std::shared_ptr<const AnimationClip> clip;
    if (!info.clip.empty()) {
        try {
            clip = MotionAssets::Clip(info.clip);
        } catch (const LoadError& error) {
            Log::Error("{}", error.what());
        }
    }
    // An empty result is stored too, so a clip that fails to load is tried and logged once for
    // this state.
    _clips.emplace(key, clip);
    return clip;
}

// The state's own setting wins over the clip's. Without one, the flag of an override clip counts,
// since ClipOf returns that clip.
bool Animator::Loops(int layer, int state) {
    const AnimatorState& info = _graph->Layers()[size_t(layer)].states[size_t(state)];
    if (info.loop)
        return *info.loop;
    auto clip = ClipOf(layer, state);
    return clip && clip->Loops();
}

// Puts the playhead at a share of the clip's length. With a length of 1.2, a share of 1.5 gives an
// elapsed time of 1.8; the clip time is then 0.6 when looping and 1.2 when not. A state without a
// clip starts at 0.
void Animator::Enter(int layer, int state, double normalizedTime, bool announceNow) {
    LayerRun& run = _layers[size_t(layer)];
    run.state = state;
    auto clip = ClipOf(layer, state);
    double length = clip ? clip->Length() : 0;
    run.elapsed = std::max(0.0, normalizedTime) * length;
    run.clipTime = clip ? clip->LocalTime(run.elapsed, Loops(layer, state)) : 0;
    // Counts re-entry into the same state as well, which comparing state indices would miss.
    ++run.entry;
    run.enterPending = true;
    // Comes last because the handler may call Play and enter another state; nothing after it may
    // overwrite that state's values.
    if (announceNow)
        RunEnterHandler(layer);
}

void Animator::RunEnterHandler(int layer) {
    LayerRun& run = _layers[size_t(layer)];
    if (!run.enterPending || run.state < 0)
        return;
    // Cleared before the call, so a handler that leads back here does not run a second time for
    // the same entry.
    run.enterPending = false;
    const std::string& handler = _graph->Layers()[size_t(layer)].states[size_t(run.state)].onEnter;
    if (!handler.empty())
        Registry::Broadcast(GetObject(), handler);
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    if (!EnsureGraph()) {
        Log::Warning("Animator on '{}': Play('{}') without a graph", GetObject().Path(), state);
        return;
    }
    if (layer < 0 || layer >= int(_graph->Layers().size()) || layer >= kMaxLayers) {
        Log::Warning("Animator on '{}': no layer {}", GetObject().Path(), layer);
        return;
    }
    int index = _graph->Layers()[size_t(layer)].FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '{}': no state '{}' on layer {}", GetObject().Path(), state, layer);
        return;
    }
    // Asking for the current state again lets it play on, so callers may repeat Play on every
    // frame. Passing a time, even 0, restarts it.
    if (index == _layers[size_t(layer)].state && !normalizedTime)
        return;
    // While the component is inactive the enter handler stays pending until updates resume.
    Enter(layer, index, normalizedTime.value_or(0.f), IsActiveAndEnabled());
}

// Parameters and questions ----------------------------------------------

void Animator::SetParameter(std::string_view name, float value) {
    auto found = _parameters.find(name);
    if (found == _parameters.end()) {
        _parameters.emplace(std::string(name), value);
    } else {
        found->second = value;
    }
}

// A parameter that was never set reads as 0: a trigger not pulled, a Bool condition that expects
// false fulfilled.
float Animator::Parameter(std::string_view name) const {
    auto found = _parameters.find(name);
    return found != _parameters.end() ? found->second : 0.f;
}

bool Animator::IsInState(int layer, std::string_view state) {
    return CurrentStateName(layer) == state;
}

std::string_view Animator::CurrentStateName(int layer) {
    if (!EnsureGraph() || layer < 0 || layer >= int(_graph->Layers().size()) || layer >= kMaxLayers)
        return {};
    int state = _layers[size_t(layer)].state;
    return state >= 0 ? std::string_view(_graph->Layers()[size_t(layer)].states[size_t(state)].name)
                      : std::string_view{};
}

// Not limited to 1: an elapsed 1.8 in a clip of 1.2 gives 1.5, one and a half rounds. A state
// without a clip, or with one of no length, counts as finished and gives 1.
double Animator::NormalizedTime(int layer) {
    if (CurrentStateName(layer).empty())
        return 0;
    const LayerRun& run = _layers[size_t(layer)];
    auto clip = ClipOf(layer, run.state);
    return clip && clip->Length() > 0 ? run.elapsed / clip->Length() : 1;
}

// Checked against the fixed layer limit and not the graph, so it works before a graph is loaded;
// SetGraph then replaces the weight with the graph's own.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < kMaxLayers)
        _layers[size_t(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::LayerWeight(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? _layers[size_t(layer)].weight : 0.f;
}

// An empty clip removes the override, and the state goes back to the clip named in the graph. The
// playhead is not moved either way.
void Animator::OverrideClip(std::string_view state, std::shared_ptr<const AnimationClip> clip) {
    if (clip) {
        _overrides[std::string(state)] = std::move(clip);
    } else if (auto found = _overrides.find(state); found != _overrides.end()) {
        _overrides.erase(found);
    }
}

// If the clip cannot be loaded, an override set earlier stays in force.
void Animator::OverrideClip(std::string_view state, std::string_view clipPath) {
    try {
        if (auto clip = MotionAssets::Clip(clipPath)) {
            OverrideClip(state, std::move(clip));
            return;
        }
    } catch (const LoadError& error) {
        Log::Error("{}", error.what());
    }
    Log::Warning("Animator on '{}': no clip '{}' to play in state '{}'", GetObject().Path(), clipPath, state);
}

// State names are searched before clip names, and a state that matches but has no clip gives 0
// without trying the clip names. The second search may load the clip of each state it passes.
double Animator::ClipLength(std::string_view name) {
    if (!EnsureGraph())
        return 0;
    const auto& layers = _graph->Layers();
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        int state = layers[layer].FindState(name);
        if (state < 0)
            continue;
        auto clip = ClipOf(int(layer), state);
        return clip ? clip->Length() : 0;
    }
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        for (size_t state = 0; state < layers[layer].states.size(); ++state) {
            auto clip = ClipOf(int(layer), int(state));
            if (clip && clip->Name() == name)
                return clip->Length();
        }
    }
    return 0;
}

// Time ------------------------------------------------------------------

void Animator::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    Advance(_realTime ? time.realDeltaTime : time.deltaTime);
}

void Animator::Advance(double seconds) {
    if (!EnsureGraph())
        return;
    // Handlers run below can destroy this component, so the reference is tested before each
    // further step.
    Ref<Animator> self(this);
    double scaled = seconds * double(_speed);
    size_t layers = std::min(_graph->Layers().size(), size_t(kMaxLayers));
    for (size_t layer = 0; layer < layers && self; ++layer) {
        RunEnterHandler(int(layer));
        if (self)
            StepLayer(int(layer), scaled);
    }
    if (self)
        ApplyPose();
}

// Tests transitions, plays the time if none is taken, then tests again with nothing left. An
// ordinary update thus ends on the second hop. A negative step counts as 0: the playhead stands
// still, but transitions are still tested.
void Animator::StepLayer(int layer, double seconds) {
    LayerRun& run = _layers[size_t(layer)];
    double budget = std::max(0.0, seconds);
    for (int hop = 0; hop < kMaxHopsPerUpdate && IsAlive(); ++hop) {
        if (TryTransition(layer, budget))
            continue;
        if (budget <= 0)
            break;
        uint64_t entry = run.entry;
        AdvanceState(layer, budget);
        budget = 0;
        if (run.entry != entry)
            break;  // an event handler chose another state
    }
}

// All conditions must hold, so a transition without conditions always passes. Bool compares only
// zero against non-zero, and Int rounds both sides, so 1.6 equals 2.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        float value = Parameter(condition.parameter);
        bool holds = false;
        switch (condition.kind) {
            case ConditionKind::Bool:
                holds = (value != 0) == (condition.value != 0);
                break;
            case ConditionKind::Trigger:
                holds = value != 0;
                break;
            case ConditionKind::Int:
                holds = Compare(std::round(value), condition.comparison, std::round(condition.value));
                break;
            case ConditionKind::Float:
                holds = Compare(value, condition.comparison, condition.value);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool Animator::TryTransition(int layer, double& budget) {
    LayerRun& run = _layers[size_t(layer)];
    const AnimatorLayer& info = _graph->Layers()[size_t(layer)];
    for (const AnimatorTransition& transition : info.transitions) {
        // A negative `from` stands for any state except the target itself, which keeps such a
        // transition from restarting its target over and over. Re-entering a state takes a
        // transition that names it as `from`.
        bool fromHere = transition.from == run.state || (transition.from < 0 && transition.to != run.state);
        if (!fromHere || !ConditionsHold(transition))
            continue;
        double leftover = 0;
        if (transition.exitTime) {
            auto clip = ClipOf(layer, run.state);
            // Measured against the total elapsed time, which does not wrap: an exit time of 2.5 on
            // a looping clip waits two and a half rounds. Without a clip the exit point is 0 and
            // is reached at once.
            double exitAt = double(*transition.exitTime) * (clip ? clip->Length() : 0);
            if (run.elapsed < exitAt)
                continue;
            float speed = info.states[size_t(run.state)].speed;
            // Divided by the state's speed to turn clip time back into layer time. At speed 2,
            // ending 0.1 past the exit point leaves 0.05 for the next state.
            leftover = speed > 0 ? (run.elapsed - exitAt) / double(speed) : 0;
        }
        // Triggers are used up only once the transition is certain, so one pulled early waits for
        // the exit time. Those of transitions not taken stay set.
        for (const TransitionCondition& condition : transition.conditions) {
            if (condition.kind == ConditionKind::Trigger)
                SetParameter(condition.parameter, 0);
        }
        // A step not yet played passes whole to the new state; only a spent one is replaced by the
        // overshoot.
        if (budget <= 0)
            budget = leftover;
        ApplyPose(layer);  // the state left shows its last pose, even if it lasted no frame
        Enter(layer, transition.to, 0, true);
        return true;
    }
    return false;
}

void Animator::AdvanceState(int layer, double seconds) {
    LayerRun& run = _layers[size_t(layer)];
    float speed = _graph->Layers()[size_t(layer)].states[size_t(run.state)].speed;
    double step = seconds * double(std::max(0.f, speed));
    auto clip = ClipOf(layer, run.state);
    // Grows even without a clip and beyond the end of a clip that does not loop, because exit
    // times are measured against it.
    run.elapsed += step;
    if (!clip || clip->Length() <= 0 || step <= 0)
        return;
    double length = clip->Length();
    double from = run.clipTime;
    std::vector<const ClipEvent*> events;
    if (Loops(layer, run.state)) {
        if (step >= length) {
            // A whole period or more in one update: every event once, and the
            // playhead lands where the elapsed time puts it.
            events = clip->EventsIn(0, length, true);
            run.clipTime = clip->LocalTime(from + step, true);
        } else if (from + step < length) {
            events = clip->EventsIn(from, from + step, false);
            run.clipTime = from + step;
        } else {
            // With length 1.2, a playhead at 1.0 and a step of 0.5, this gives 0.3: events from
            // 1.0 to 1.2 come first, then those from 0 up to 0.3.
            double wrapped = from + step - length;
            events = clip->EventsIn(from, length, true);
            for (const ClipEvent* event : clip->EventsIn(0, wrapped, false))
                events.push_back(event);
            run.clipTime = wrapped;
        }
    } else {
        // Once the playhead rests at the end, nothing more is reported; otherwise an event placed
        // exactly there would fire on every update.
        if (from >= length)
            return;
        double to = std::min(from + step, length);
        events = clip->EventsIn(from, to, to >= length);
        run.clipTime = to;
    }
    // Comes after the playhead is stored, because a handler may enter another state and that
    // state's clip time must not be overwritten.
    FireEvents(layer, events);
}

void Animator::FireEvents(int layer, const std::vector<const ClipEvent*>& events) {
    if (events.empty())
        return;
    Ref<Animator> self(this);
    uint64_t entry = _layers[size_t(layer)].entry;
    auto clip = ClipOf(layer, _layers[size_t(layer)].state);  // keeps the events alive
    for (const ClipEvent* event : events) {
        // Once a handler has entered a state, the remaining events belong to the state that was
        // left and are dropped.
        if (!self || _layers[size_t(layer)].entry != entry)
            return;
        AnimationClip::Fire(*event, GetObject());
    }
}

// Pose ------------------------------------------------------------------

int Animator::SlotFor(const AnimationTrack& track) {
    std::string key = track.path + "|" + track.property;
    if (auto found = _slotByKey.find(key); found != _slotByKey.end()) {
        int index = found->second;
        // A slot has a single kind, so a later track of another kind on the same property is left
        // out.
        return index >= 0 && _slots[size_t(index)].kind == track.kind ? index : -1;
    }
    int index = -1;
    Object* target = track.path.empty() ? &GetObject() : GetObject().FindChild(track.path);
    BoundProperty property = target ? BoundProperty::Resolve(*target, track.property) : BoundProperty();
    if (!target) {
        Log::Warning("Animator on '{}': no child '{}' to animate", GetObject().Path(), track.path);
    } else if (!property.IsValid() || property.Kind() != track.kind) {
        Log::Warning("Animator on '{}': '{}' has no property '{}' of the track's kind", GetObject().Path(),
                     target->Path(), track.property);
    } else {
        Slot slot;
        slot.property = property;
        slot.kind = track.kind;
        if (track.kind == PropertyKind::Float)
            slot.restNumber = property.GetFloat();
        if (track.kind == PropertyKind::Color)
            slot.restColor = property.GetColor();
        _slots.push_back(std::move(slot));
        index = int(_slots.size()) - 1;
    }
    _slotByKey.emplace(std::move(key), index);
    return index;
}

// The result runs parallel to the clip's tracks: entry i is the slot of track i, or -1 if it has
// none.
const std::vector<int>& Animator::SlotsOf(const std::shared_ptr<const AnimationClip>& clip) {
    auto found = _clipSlots.find(clip.get());
    if (found != _clipSlots.end() && found->second.clip == clip)
        return found->second.slots;
    ClipSlots entry{clip, {}};
    for (const AnimationTrack& track : clip->Tracks())
        entry.slots.push_back(SlotFor(track));
    return (_clipSlots[clip.get()] = std::move(entry)).slots;
}

// Collects the values of all layers in the slots first and writes them afterwards, so a property
// sees only the final blend. With `only` set, the other layers contribute nothing.
void Animator::ApplyPose(int only) {
    for (Slot& slot : _slots) {
        slot.touched = false;
        slot.step = nullptr;
    }
    std::vector<std::shared_ptr<const AnimationClip>> sampled;  // alive until written
    size_t layers = std::min(_graph->Layers().size(), size_t(kMaxLayers));
    for (size_t layer = 0; layer < layers; ++layer) {
        const LayerRun& run = _layers[layer];
        if (run.state < 0 || run.weight <= 0 || (only >= 0 && int(layer) != only))
            continue;
        auto clip = ClipOf(int(layer), run.state);
        if (!clip)
            continue;
        sampled.push_back(clip);
        // This can add slots and so move the slot list; references into the list are therefore
        // taken only after it.
        const std::vector<int>& slots = SlotsOf(clip);
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] < 0)
                continue;
            Slot& slot = _slots[size_t(slots[i])];
            const AnimationTrack& track = clip->Tracks()[i];
            if (!slot.touched) {
                slot.touched = true;
                slot.number = slot.restNumber;
                slot.color = slot.restColor;
            }
            float weight = std::min(run.weight, 1.f);
            switch (track.kind) {
                case PropertyKind::Float:
                    // Each layer pulls the value so far towards its own by its weight. From a rest
                    // value of 0, a sample of 10 at weight 1 gives 10, and a second layer's 20 at
                    // weight 0.25 makes it 12.5.
                    slot.number += (track.SampleFloat(run.clipTime) - slot.number) * weight;
                    break;
                case PropertyKind::Color:
                    slot.color = Mix(slot.color, track.SampleColor(run.clipTime), weight);
                    break;
                case PropertyKind::Text:
                case PropertyKind::Bool:
                    if (weight >= kDiscreteWeight)
                        slot.step = &track.StepKey(run.clipTime);
                    break;
            }
        }
    }
    for (Slot& slot : _slots) {
        // A property that no current clip animates keeps its last value; it does not return to its
        // rest value.
        if (!slot.touched)
            continue;
        switch (slot.kind) {
            case PropertyKind::Float:
                slot.property.SetFloat(slot.number);
                break;
            case PropertyKind::Color:
                slot.property.SetColor(slot.color);
                break;
            case PropertyKind::Text:
                // Compared with the text last written here and not with the property, so a text
                // set elsewhere stays until the key's text changes.
                if (slot.step && slot.step->text != slot.lastText) {
                    slot.lastText = slot.step->text;
                    slot.property.SetText(slot.lastText);
                }
                break;
            case PropertyKind::Bool:
                // Compared with the property itself, so a flag changed elsewhere is put back at
                // the next pose, and the setter is not called when nothing differs.
                if (slot.step && slot.property.GetBool() != slot.step->flag)
                    slot.property.SetBool(slot.step->flag);
                break;
        }
    }
}

}  // namespace nk
