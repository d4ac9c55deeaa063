#pragma once

#include "engine/motion/PropertyBinding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Object;

/// How a key moves on to the next one.
enum class KeyInterpolation : uint8_t { Linear, Step, Smooth };

/// A value at a time. Only the member of the track's kind is meaningful.
struct Keyframe {
    double time = 0;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    float number = 0;
    Color color;
    std::string text;
    bool flag = false;
};

/// The keys of one property of the animated object or of one of its descendants.
/// Text and on/off tracks always step.
struct AnimationTrack {
    std::string path;      // "/"-separated names below the animated object; empty for the object itself
    std::string property;  // as BoundProperty::Resolve understands it
    PropertyKind kind = PropertyKind::Float;
    std::vector<Keyframe> keys;  // by time

    /// The index of the last key at or before `time` (0 before the first key).
    size_t KeyIndexAt(double time) const;
    float SampleFloat(double time) const;
    Color SampleColor(double time) const;
    /// The stepped key in force at `time`, for text and on/off tracks.
    const Keyframe& StepKey(double time) const { return keys[KeyIndexAt(time)]; }
};

/// A call a clip makes when its playhead passes a time: a handler, by name, on every
/// component of the animated object, with an optional argument.
struct ClipEvent {
    double time = 0;
    std::string handler;
    std::string text;        // the text, int or float argument as written
    std::string objectPath;  // an object argument: "." for the animated object, else a path below it
};

/// A keyframed animation, read from an XML file:
///     <clip length="1.2" loop="true">
///       <track property="rotation">                 path="Child/Sub" for a descendant;
///         <key time="0" value="0"/>                 interpolation="step|linear|smooth" per key
///         <key time="1.2" value="-360"/>
///       </track>
///       <track path="Glow" property="color"><key time="0" value="#ffffffff"/></track>
///       <track property="sprite"><key time="0" value="Sprites/fx/a"/></track>
///       <event time="0.6" handler="OnTick" int="2"/>    or text=, float=, object="Child" / "."
///     </clip>
/// The kind of a track follows its property name (color: colour; sprite: text;
/// active, enabled: on/off; anything else: number) unless `type` names it.
class AnimationClip {
public:
    /// Throws LoadError naming the file and line on malformed data.
    static std::shared_ptr<const AnimationClip> Parse(std::string file, std::string_view text);

    /// The file name without folders and ".clip.xml".
    const std::string& Name() const { return _name; }
    const std::string& File() const { return _file; }
    double Length() const { return _length; }
    bool Loops() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<ClipEvent>& Events() const { return _events; }

    /// The clip time reached after `elapsed` seconds: wrapped when looping, else held at the end.
    double LocalTime(double elapsed, bool loop) const;
    /// Writes the pose at clip time `time` to `root` and its descendants, resolving
    /// properties afresh (the Animator caches them instead).
    void Apply(Object& root, double time) const;
    /// The events with from <= time < to, and those at `to` too when `includeEnd`, in time order.
    std::vector<const ClipEvent*> EventsIn(double from, double to, bool includeEnd) const;
    /// Calls the event's handler on the components of `root`; logs a missing object argument.
    static void Fire(const ClipEvent& event, Object& root);

private:
    std::string _file;
    std::string _name;
    double _length = 0;
    bool _loop = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<ClipEvent> _events;
};

}  // namespace nk
