/*
 * Turns the XML text of a clip into a clip object, samples its tracks and picks out its events.
 * Parse sorts both keys and events by time; the binary search in KeyIndexAt and the order in which
 * EventsIn returns events rest on that. The samplers find the key in force at a time and blend
 * towards the next one, and Apply writes the results to an object tree. Malformed input ends in an
 * exception, so a half-read clip is not returned. No playback position is kept here: callers pass
 * the times in.
 */
#include "engine/motion/AnimationClip.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/motion/MotionXml.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

constexpr std::string_view kClipSuffix = ".clip.xml";

// "fx/spin.v2.clip.xml" gives "spin.v2", since only the suffix is removed, while "fx/spin.v2.xml"
// is cut at the first dot and gives "spin".
std::string ClipName(std::string_view file) {
    size_t slash = file.rfind('/');
    std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    if (name.ends_with(kClipSuffix)) {
        name.remove_suffix(kClipSuffix.size());
    } else if (size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

// Matches the whole last part of a dotted name: "glow.color" ends with "color", but "bgcolor" does
// not.
bool EndsWithName(std::string_view property, std::string_view name) {
    return property == name || property.ends_with("." + std::string(name));
}

// An explicit `type` wins over the name, and an unknown one is an error instead of falling back to
// the name.
PropertyKind KindOf(const MotionXml& xml, const pugi::xml_node& node, std::string_view property) {
    if (auto type = xml.Text(node, "type")) {
        if (*type == "float")
            return PropertyKind::Float;
        if (*type == "color")
            return PropertyKind::Color;
        if (*type == "text")
            return PropertyKind::Text;
        if (*type == "bool")
            return PropertyKind::Bool;
        xml.Fail(node, "type '" + std::string(*type) + "' is not float, color, text or bool");
    }
    if (EndsWithName(property, "color"))
        return PropertyKind::Color;
    if (EndsWithName(property, "sprite"))
        return PropertyKind::Text;
    if (EndsWithName(property, "active") || EndsWithName(property, "enabled"))
        return PropertyKind::Bool;
    return PropertyKind::Float;
}

// Text and on/off keys return before the attribute is read, so an `interpolation` written on them
// has no effect.
KeyInterpolation InterpolationOf(const MotionXml& xml, const pugi::xml_node& key, PropertyKind kind) {
    if (kind == PropertyKind::Text || kind == PropertyKind::Bool)
        return KeyInterpolation::Step;
    auto text = xml.Text(key, "interpolation");
    if (!text || *text == "linear")
        return KeyInterpolation::Linear;
    if (*text == "step")
        return KeyInterpolation::Step;
    if (*text == "smooth")
        return KeyInterpolation::Smooth;
    xml.Fail(key, "interpolation '" + std::string(*text) + "' is not linear, step or smooth");
}

Keyframe ParseKey(const MotionXml& xml, const pugi::xml_node& node, PropertyKind kind) {
    Keyframe key;
    key.time = xml.RequiredNumber(node, "time");
    key.interpolation = InterpolationOf(xml, node, kind);
    // Fetched for every kind, so a key needs a value even where the kind alone would have a
    // default.
    std::string_view value = xml.RequiredText(node, "value");
    switch (kind) {
        case PropertyKind::Float:
            key.number = float(xml.RequiredNumber(node, "value"));
            break;
        case PropertyKind::Color: {
            auto color = ParseColor(value);
            if (!color)
                xml.Fail(node, "'" + std::string(value) + "' is not a colour");
            key.color = *color;
            break;
        }
        case PropertyKind::Text:
            key.text = std::string(value);
            break;
        case PropertyKind::Bool:
            key.flag = xml.Flag(node, "value", false);
            break;
    }
    return key;
}

AnimationTrack ParseTrack(const MotionXml& xml, const pugi::xml_node& node) {
    AnimationTrack track;
    track.path = std::string(xml.Text(node, "path").value_or(""));
    track.property = std::string(xml.RequiredText(node, "property"));
    track.kind = KindOf(xml, node, track.property);
    for (pugi::xml_node key : node.children("key"))
        track.keys.push_back(ParseKey(xml, key, track.kind));
    // The samplers and StepKey index into the keys without testing for an empty list, so this
    // check is what keeps them in bounds.
    if (track.keys.empty())
        xml.Fail(node, "a track needs at least one <key>");
    // Stable, so keys with equal times keep their file order and can form a jump: with values 5
    // and 9 both at time 1, the track runs towards 5 and shows 9 from time 1 on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return track;
}

ClipEvent ParseEvent(const MotionXml& xml, const pugi::xml_node& node) {
    ClipEvent event;
    event.time = xml.RequiredNumber(node, "time");
    event.handler = std::string(xml.RequiredText(node, "handler"));
    int arguments = 0;
    // The three argument forms share one string, so a second one overwrites the first; the count
    // is what reveals that more than one was given.
    for (const char* name : {"text", "int", "float"}) {
        if (auto text = xml.Text(node, name)) {
            event.text = std::string(*text);
            ++arguments;
        }
    }
    // The number is only validated here. The event keeps it as the text that was written.
    if (xml.Text(node, "int")) {
        if (!ParseNumber<int>(event.text))
            xml.Fail(node, "'" + event.text + "' is not a whole number");
    } else if (xml.Text(node, "float")) {
        xml.RequiredNumber(node, "float");
    }
    if (auto object = xml.Text(node, "object")) {
        event.objectPath = std::string(*object);
        ++arguments;
    }
    if (arguments > 1)
        xml.Fail(node, "an event takes at most one argument");
    return event;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string file, std::string_view text) {
    MotionXml xml(file, text, "clip");
    auto clip = std::make_shared<AnimationClip>();
    clip->_file = file;
    clip->_name = ClipName(file);
    pugi::xml_node root = xml.Root();
    clip->_length = xml.RequiredNumber(root, "length");
    if (clip->_length < 0)
        xml.Fail(root, "a clip's length cannot be negative");
    clip->_loop = xml.Flag(root, "loop", false);
    for (pugi::xml_node node : root.children()) {
        // pugixml also lists children that are not elements, such as text between tags; those
        // carry no clip data.
        if (node.type() != pugi::node_element)
            continue;
        std::string_view name = node.name();
        if (name == "track") {
            clip->_tracks.push_back(ParseTrack(xml, node));
        } else if (name == "event") {
            clip->_events.push_back(ParseEvent(xml, node));
        } else {
            xml.Fail(node, "unknown element <" + std::string(name) + "> in a clip");
        }
    }
    // Only events are held to the clip's length. A key beyond it is accepted and still shapes the
    // blend leading up to the end.
    for (const ClipEvent& event : clip->_events) {
        if (event.time < 0 || event.time > clip->_length) {
            throw LoadError(file, 0, "event '" + event.handler + "' lies outside the clip's length");
        }
    }
    // Events at the same time stay in file order, which is then the order in which they fire.
    std::stable_sort(clip->_events.begin(), clip->_events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

// upper_bound finds the first key later than `time`, and the one before it is in force. With keys
// at 0, 0.5 and 1.2, time 0.5 finds index 2 and returns 1; time -1 finds the first key and returns
// 0.
size_t AnimationTrack::KeyIndexAt(double time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const Keyframe& key) { return t < key.time; });
    return after == keys.begin() ? 0 : size_t(after - keys.begin() - 1);
}

namespace {

/// The share of the way from key `a` to key `b` at `time`, shaped by a's interpolation.
float SegmentShare(const Keyframe& a, const Keyframe& b, double time) {
    // Two keys at the same time would otherwise divide by zero below.
    if (a.interpolation == KeyInterpolation::Step || b.time <= a.time)
        return 0;
    float u = float(std::clamp((time - a.time) / (b.time - a.time), 0.0, 1.0));
    // The smooth curve starts and ends with zero slope: a quarter of the way gives 0.0625 * 2.5,
    // about 0.16.
    return a.interpolation == KeyInterpolation::Smooth ? u * u * (3 - 2 * u) : u;
}

}  // namespace

float AnimationTrack::SampleFloat(double time) const {
    size_t i = KeyIndexAt(time);
    // Holds the last key's value after the end and the first key's value before the start. In
    // between, keys of 0 at time 0 and -360 at time 1.2 give -90 at time 0.3.
    if (i + 1 >= keys.size() || time <= keys[i].time)
        return keys[i].number;
    float u = SegmentShare(keys[i], keys[i + 1], time);
    return keys[i].number + (keys[i + 1].number - keys[i].number) * u;
}

// Follows the same steps as SampleFloat, with alpha blended like the other channels.
Color AnimationTrack::SampleColor(double time) const {
    size_t i = KeyIndexAt(time);
    if (i + 1 >= keys.size() || time <= keys[i].time)
        return keys[i].color;
    float u = SegmentShare(keys[i], keys[i + 1], time);
    const Color& a = keys[i].color;
    const Color& b = keys[i + 1].color;
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

double AnimationClip::LocalTime(double elapsed, bool loop) const {
    if (_length <= 0)
        return 0;
    if (!loop)
        return std::clamp(elapsed, 0.0, _length);
    // fmod keeps the sign of its first operand, so a negative time needs one length added. With
    // length 1.2, an elapsed 2.5 becomes 0.1 and -0.3 becomes 0.9.
    double wrapped = std::fmod(elapsed, _length);
    return wrapped < 0 ? wrapped + _length : wrapped;
}

void AnimationClip::Apply(Object& root, double time) const {
    for (const AnimationTrack& track : _tracks) {
        Object* target = track.path.empty() ? &root : root.FindChild(track.path);
        // A track whose object or property is not found is skipped without a message, and the
        // other tracks still apply.
        if (!target)
            continue;
        BoundProperty property = BoundProperty::Resolve(*target, track.property);
        if (!property.IsValid())
            continue;
        switch (track.kind) {
            case PropertyKind::Float:
                property.SetFloat(track.SampleFloat(time));
                break;
            case PropertyKind::Color:
                property.SetColor(track.SampleColor(time));
                break;
            case PropertyKind::Text:
                property.SetText(track.StepKey(time).text);
                break;
            case PropertyKind::Bool:
                property.SetBool(track.StepKey(time).flag);
                break;
        }
    }
}

// Leaving out the end lets adjoining ranges share a boundary: an event at 0.5 is in 0.5 to 0.8 but
// not in 0.2 to 0.5, so it is reported once. The pointers refer to the clip's own list, so the
// clip must outlive them.
std::vector<const ClipEvent*> AnimationClip::EventsIn(double from, double to, bool includeEnd) const {
    std::vector<const ClipEvent*> events;
    for (const ClipEvent& event : _events) {
        if ((event.time >= from && event.time < to) || (includeEnd && event.time == to))
            events.push_back(&event);
    }
    return events;
}

void AnimationClip::Fire(const ClipEvent& event, Object& root) {
    HandlerArgument argument{event.text, {}};
    if (!event.objectPath.empty()) {
        Object* object = event.objectPath == "." ? &root : root.FindChild(event.objectPath);
        if (!object) {
            Log::Warning("clip event '{}' on '{}': no object '{}'", event.handler, root.Path(),
                         event.objectPath);
            // A missing object cancels the whole call, so the handler is not run with an empty
            // object in its place.
            return;
        }
        argument.object = Ref<Object>(object);
    }
    Registry::Broadcast(root, event.handler, argument);
}

}  // namespace nk
