/*
 * Runs the tweens of a World from one component, made when the first tween starts and found again
 * through a map keyed by World. The Tween calls wrap a property write in a closure over eased
 * progress and hand it to Start, which queues an entry and writes the start value. Once a frame
 * Tick passes older live entries to Step, which uses up the delay, applies the eased value and
 * announces start and completion. Stopping only marks an entry over; Tick erases marked entries
 * after its loop.
 */
#include "engine/motion/Tween.h"

#include "engine/motion/PropertyBinding.h"
#include "engine/scene/Guard.h"
#include "engine/scene/World.h"

#include <cmath>
#include <unordered_map>

namespace nk {
namespace {

constexpr const char* kRunnerName = "[Tweens]";
constexpr int kPathLengthSamples = 16;

// One tween from Start until Tick erases it. The timing fields are working copies of the settings:
// delay counts down to 0, then elapsed counts up towards duration.
struct TweenEntry {
    TweenId id = 0;
    Ref<Object> owner;
    double delay = 0;
    double duration = 0;
    double elapsed = 0;
    Ease ease = Ease::OutExpo;
    TimeKind time = TimeKind::Scaled;
    std::function<void(float)> apply;    // writes the property at an eased progress; 1 is the exact end
    std::function<float(float)> report;  // the value onUpdate sees
    TweenSettings settings;
    int64_t createdFrame = 0;
    bool started = false;
    bool over = false;  // finished or stopped
};

/// Runs the tweens of one World from a component on a hidden persistent object.
class TweenRunner final : public Component {
public:
    // Held by pointer so that the entry references in Step and Start stay valid when a callback
    // starts a tween and the vector reallocates.
    std::vector<std::unique_ptr<TweenEntry>> entries;

    TweenEntry* Find(TweenId id) {
        for (auto& entry : entries) {
            if (entry->id == id && !entry->over)
                return entry.get();
        }
        return nullptr;
    }

protected:
    void OnUpdate() override { Tick(); }
    void OnDestroy() override { entries.clear(); }

private:
    void Tick();
    void Step(TweenEntry& entry, const Time& time);
};

std::unordered_map<const World*, Ref<TweenRunner>>& Runners() {
    static std::unordered_map<const World*, Ref<TweenRunner>> runners;
    return runners;
}

// Gives null when there is no living runner and `create` is false or the world is tearing down. A
// dead runner leaves an empty Ref in the map, which the next creating call overwrites.
TweenRunner* RunnerOf(World& world, bool create) {
    auto& runners = Runners();
    if (auto found = runners.find(&world); found != runners.end()) {
        if (TweenRunner* runner = found->second.Get())
            return runner;
    }
    if (!create || world.IsTearingDown())
        return nullptr;
    Object& holder = world.CreateObject(kRunnerName, nullptr, &world.PersistentScene());
    TweenRunner* runner = holder.AddComponent<TweenRunner>();
    runners[&world] = Ref<TweenRunner>(runner);
    return runner;
}

// One counter serves all worlds, so an id alone is enough for Stop and IsRunning. Ids begin at 1,
// which leaves 0 free for none.
TweenId NextId() {
    static TweenId last = 0;
    return ++last;
}

void Call(const std::function<void()>& callback, const char* where) {
    if (callback)
        Guarded(where, [&] { callback(); });
}

void Announce(const TweenEntry& entry, const std::string& handler) {
    if (handler.empty())
        return;
    if (Object* owner = entry.owner.Get())
        Registry::Broadcast(*owner, handler, entry.settings.handlerArgument);
}

// Callbacks may append entries during the loop, but erasing waits until after it, so the indexes
// below `count` keep their meaning. The IsAlive test ends the loop once a callback has destroyed
// the runner.
void TweenRunner::Tick() {
    const Time& time = GetWorld().GetTime();
    size_t count = entries.size();  // tweens made meanwhile wait for the next frame
    for (size_t i = 0; i < count && IsAlive(); ++i) {
        TweenEntry& entry = *entries[i];
        if (entry.over)
            continue;
        if (!entry.owner) {
            entry.over = true;
            continue;
        }
        // A tween made in frame 10 is first stepped in frame 11, since the delta of frame 10
        // covers time before it existed.
        if (entry.createdFrame != time.frameCount)
            Step(entry, time);
    }
    std::erase_if(entries, [](const std::unique_ptr<TweenEntry>& entry) { return entry->over; });
}

// Advances one tween by one frame. User calls may stop the tween or destroy its owner, so both are
// tested after the start calls and again before completion.
void TweenRunner::Step(TweenEntry& entry, const Time& time) {
    double delta = entry.time == TimeKind::Real ? time.realDeltaTime : time.deltaTime;
    if (entry.delay > 0) {
        entry.delay -= delta;
        if (entry.delay > 0)
            return;
        // The part of the frame left after the delay goes to the tween: with 0.04 s of delay left
        // and a delta of 0.06, it starts with 0.02 s elapsed.
        delta = -entry.delay;
        entry.delay = 0;
    }
    if (!entry.started) {
        entry.started = true;
        Call(entry.settings.onStart, "tween start");
        Announce(entry, entry.settings.startHandler);
        if (entry.over || !entry.owner)
            return;
    }
    entry.elapsed += delta;
    double progress = entry.duration > 0 ? std::min(1.0, entry.elapsed / entry.duration) : 1.0;
    // Evaluate is skipped at the end, so apply gets exactly 1 whatever the curve would return
    // there.
    float eased = progress >= 1 ? 1.f : Evaluate(entry.ease, float(progress));
    Guarded("tween step", [&] { entry.apply(eased); });
    if (entry.settings.onUpdate) {
        float value = entry.report ? entry.report(eased) : eased;
        Guarded("tween update", [&] { entry.settings.onUpdate(value); });
    }
    if (entry.over || !entry.owner || progress < 1)
        return;
    // Marked before the callbacks, so that IsRunning and Count no longer see the tween from inside
    // onComplete.
    entry.over = true;
    Call(entry.settings.onComplete, "tween completion");
    Announce(entry, entry.settings.completeHandler);
}

/// Registers a tween and writes its start value.
TweenId Start(Object& object, double distance, TweenSettings settings, std::function<void(float)> apply,
              std::function<float(float)> report = {}) {
    TweenRunner* runner = RunnerOf(object.GetWorld(), true);
    if (!runner)
        return 0;
    auto entry = std::make_unique<TweenEntry>();
    entry->id = NextId();
    entry->owner = Ref<Object>(object);
    entry->delay = std::max(0.0, settings.delay);
    // A speed above 0 wins over the duration: a distance of 10 at speed 4 lasts 2.5 s. A distance
    // of 0 gives duration 0, which completes on the first step after the delay.
    entry->duration = settings.speed > 0 ? distance / settings.speed : std::max(0.0, settings.duration);
    entry->ease = settings.ease;
    entry->time = settings.time;
    entry->apply = std::move(apply);
    entry->report = std::move(report);
    entry->settings = std::move(settings);
    entry->createdFrame = object.GetWorld().GetTime().frameCount;
    TweenEntry& added = *entry;
    runner->entries.push_back(std::move(entry));
    Guarded("tween start value", [&] { added.apply(0); });
    return added.id;
}

template <typename V>
V Lerp(const V& from, const V& to, float t) {
    // Returns `to` itself at the end, as the float sum can miss it by a rounding step.
    return t >= 1 ? to : from + (to - from) * t;
}

// Gives each segment half the range of t: 0.25 is u = 0.5 between the first two points, 0.75 is u
// = 0.5 between the last two. At t = 0.5 u is 0 and the result is the middle point. Values outside
// 0..1 are held at the ends.
Vec3 CurvePoint(const std::array<Vec3, 3>& p, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (t >= 1)
        return p[2];
    // Two Catmull-Rom segments through the points, with the ends repeated.
    bool second = t >= 0.5f;
    Vec3 p0 = p[0];
    Vec3 p1 = second ? p[1] : p[0];
    Vec3 p2 = second ? p[2] : p[1];
    Vec3 p3 = p[2];
    float u = second ? (t - 0.5f) * 2 : t * 2;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

}  // namespace

TweenId Tween::MoveTo(Object& object, Vec3 to, TweenSettings settings, Space space) {
    bool world = space == Space::World;
    // Read now, not when the delay ends, so position changes made during the delay are overwritten
    // by the first step.
    Vec3 from = world ? object.WorldPosition() : object.LocalPosition();
    Ref<Object> ref(object);
    return Start(object, glm::length(to - from), std::move(settings), [ref, from, to, world](float t) {
        if (Object* target = ref.Get()) {
            Vec3 at = Lerp(from, to, t);
            world ? target->SetWorldPosition(at) : target->SetLocalPosition(at);
        }
    });
}

TweenId Tween::MovePath(Object& object, const std::array<Vec3, 3>& points, TweenSettings settings,
                        Space space) {
    bool world = space == Space::World;
    // Adds up straight chords between samples of the curve; Start uses the sum only when a speed
    // is set. Progress is not evened out by length: the middle point comes at eased progress 0.5
    // even if one half is longer.
    double length = 0;
    for (int i = 1; i <= kPathLengthSamples; ++i) {
        length += glm::length(CurvePoint(points, float(i) / kPathLengthSamples) -
                              CurvePoint(points, float(i - 1) / kPathLengthSamples));
    }
    Ref<Object> ref(object);
    return Start(object, length, std::move(settings), [ref, points, world](float t) {
        if (Object* target = ref.Get()) {
            Vec3 at = CurvePoint(points, t);
            world ? target->SetWorldPosition(at) : target->SetLocalPosition(at);
        }
    });
}

TweenId Tween::ScaleTo(Object& object, Vec2 to, TweenSettings settings) {
    Vec2 from = object.LocalScale();
    Ref<Object> ref(object);
    return Start(object, glm::length(to - from), std::move(settings), [ref, from, to](float t) {
        if (Object* target = ref.Get())
            target->SetLocalScale(Lerp(from, to, t));
    });
}

// The angles are blended as plain numbers without wrapping: 350 to 10 turns back through 340
// degrees.
TweenId Tween::RotateTo(Object& object, float degrees, TweenSettings settings) {
    float from = object.LocalRotation();
    Ref<Object> ref(object);
    return Start(object, std::abs(degrees - from), std::move(settings), [ref, from, degrees](float t) {
        if (Object* target = ref.Get())
            target->SetLocalRotation(Lerp(from, degrees, t));
    });
}

TweenId Tween::Value(Object& owner, float from, float to, std::function<void(float)> step,
                     TweenSettings settings) {
    // Serves both apply and report, so onUpdate sees what `step` got: from 10 to 20 at eased
    // progress 0.25 that is 12.5.
    auto value = [from, to](float t) { return Lerp(from, to, t); };
    return Start(
        owner, std::abs(to - from), std::move(settings),
        [step = std::move(step), value](float t) {
            if (step)
                step(value(t));
        },
        value);
}

TweenId Tween::ColorTo(Object& object, Color to, TweenSettings settings) {
    BoundProperty color = BoundProperty::Resolve(object, "color");
    if (!color.IsValid() || color.Kind() != PropertyKind::Color) {
        Log::Warning("Tween::ColorTo: '{}' has nothing coloured", object.Path());
        return 0;
    }
    Color from = color.GetColor();
    // Speed is measured on the channel that changes most, and all four arrive together: a largest
    // change of 0.5 at speed 0.25 takes 2 s.
    float distance = std::max(
        {std::abs(to.r - from.r), std::abs(to.g - from.g), std::abs(to.b - from.b), std::abs(to.a - from.a)});
    return Start(object, distance, std::move(settings), [color, from, to](float t) {
        if (t >= 1)
            return color.SetColor(to);
        color.SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                        from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
    });
}

TweenId Tween::AlphaTo(Object& object, float to, TweenSettings settings) {
    BoundProperty alpha = BoundProperty::Resolve(object, "alpha");
    if (!alpha.IsValid() || alpha.Kind() != PropertyKind::Float) {
        Log::Warning("Tween::AlphaTo: '{}' has nothing coloured", object.Path());
        return 0;
    }
    float from = alpha.GetFloat();
    return Start(object, std::abs(to - from), std::move(settings),
                 [alpha, from, to](float t) { alpha.SetFloat(Lerp(from, to, t)); });
}

// The id does not tell its world, so the runners of all worlds are searched. The entry is only
// marked, because a callback inside Tick's loop may be the caller.
void Tween::Stop(TweenId id) {
    if (id == 0)
        return;
    for (auto& [world, ref] : Runners()) {
        if (TweenRunner* runner = ref.Get()) {
            if (TweenEntry* entry = runner->Find(id))
                entry->over = true;
        }
    }
}

bool Tween::IsRunning(TweenId id) {
    if (id == 0)
        return false;
    for (auto& [world, ref] : Runners()) {
        TweenRunner* runner = ref.Get();
        if (runner && runner->Find(id))
            return true;
    }
    return false;
}

void Tween::StopAll(Object& object) {
    TweenRunner* runner = RunnerOf(object.GetWorld(), false);
    if (!runner)
        return;
    for (auto& entry : runner->entries) {
        if (entry->owner == &object)
            entry->over = true;
    }
}

void Tween::StopAll(World& world) {
    if (TweenRunner* runner = RunnerOf(world, false)) {
        for (auto& entry : runner->entries)
            entry->over = true;
    }
}

bool Tween::IsTweening(const Object& object) {
    TweenRunner* runner = RunnerOf(object.GetWorld(), false);
    if (!runner)
        return false;
    for (auto& entry : runner->entries) {
        if (!entry->over && entry->owner.GetHandle() == object.GetHandle())
            return true;
    }
    return false;
}

size_t Tween::Count(World& world) {
    TweenRunner* runner = RunnerOf(world, false);
    if (!runner)
        return 0;
    size_t count = 0;
    // An owner destroyed since the last Tick leaves its entry unmarked until the next one, so the
    // owner is tested here too.
    for (auto& entry : runner->entries)
        count += entry->over || !entry->owner ? 0 : 1;
    return count;
}

}  // namespace nk
