/*
 * Makes scene objects that can be found by tapping, and decides when they appear. HiddenObject
 * reports a tap, swells and shrinks back, then leaves through its manager or switches itself off.
 * HidingObject adds clips, sounds and a timed retreat on top of it. HiddenObjectsManager moves
 * objects from a waiting list to a shown list, at random and once each, while HideNSeekManager
 * calls Show and Hide on the same objects again and again. Both managers gather the objects below
 * them in OnStart, so those have to be in place by then.
 */
#include "level/collectibles/HiddenObject.h"

#include "actors/actions/Action.h"
#include "actors/characters/nodes/Node.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "level/collectibles/Collectible.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "ui/effects/MaterialManager.h"

#include <algorithm>

namespace nk {
namespace {

bool IsGameplay() {
    TMLevel* level = TMLevel::InstanceIfAny();
    // Without a level this is false, so nothing that depends on gameplay starts.
    return level && level->currentTimelineType == TimelineType::Gameplay;
}

/// The components of type T on the objects below `root`, its own left out.
template <typename T>
std::vector<T*> ActiveBelow(const Object& root) {
    std::vector<T*> found;
    for (T* component : root.GetComponentsInChildren<T>(false)) {
        if (&component->GetObject() != &root)
            found.push_back(component);
    }
    return found;
}

}  // namespace

// --- HiddenObject ------------------------------------------------------------------------

void HiddenObject::Describe(Schema<HiddenObject>& schema) {
    schema.Handler("EnableCollider", &HiddenObject::EnableCollider);
}

void HiddenObject::OnStart() {
    // HidingObject::Show may call this ahead of the regular start. The guard keeps a second run
    // from subscribing again, switching the colliders back off, or recording a scale taken in
    // mid-swell as the rest scale.
    if (_started)
        return;
    _started = true;
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer)
        renderer = GetObject().GetComponentInChildren<SpriteRenderer>();
    _spriteRenderer = Ref<SpriteRenderer>(renderer);
    _restScale = GetObject().LocalScale();
    collectibles::SetColliders(GetObject(), false);
    SideObjective::OnSideObjectiveInit.Subscribe(this, &HiddenObject::EnableCollider);
    // Covers objects that start after gameplay has begun and might otherwise wait for a
    // side-objective event that has already been raised.
    if (IsGameplay())
        EnableCollider();
}

void HiddenObject::EnableCollider() {
    collectibles::SetColliders(GetObject(), true);
}

bool HiddenObject::IsTappable() const {
    auto colliders = GetObject().GetComponents<Collider2D>();
    // One enabled collider is enough; an object without colliders is never tappable.
    return std::any_of(colliders.begin(), colliders.end(), [](Collider2D* c) { return c->IsEnabled(); });
}

void HiddenObject::OnPointerClick(const PointerEvent& /*event*/) {
    Tap();
}

void HiddenObject::OnPointerEnter(const PointerEvent& /*event*/) {
    SetHighlight(true);
}

void HiddenObject::OnPointerExit(const PointerEvent& /*event*/) {
    SetHighlight(false);
}

void HiddenObject::SetHighlight(bool highlighted) {
    SpriteRenderer* renderer = _spriteRenderer.Get();
    MaterialManager* materials = MaterialManager::Instance();
    // Skipped when there is no renderer or no material manager, so the look just stays as it is.
    if (renderer && materials)
        renderer->SetSharedMaterial(
            (*materials)[highlighted ? MaterialManager::Mat::HIGHLIGHT : MaterialManager::Mat::DEFAULT]);
}

void HiddenObject::Tap() {
    // The second test also blocks direct calls to Tap, not only pointer clicks: once the colliders
    // are off, a further call does nothing.
    if (collectibles::IsTimeStopped(GetWorld()) || !IsTappable())
        return;
    collectibles::PlaySound(kTapSound);
    EventTable table;
    table.Set(kEventKey, std::string("yes"));
    Action::OnHiddenPicked(this, table);
    // Switched off before the swelling starts, so the object cannot be picked twice during the
    // animation.
    collectibles::SetColliders(GetObject(), false);
    // The callbacks run later, when the object may have been destroyed, so they hold a Ref and
    // look it up again instead of capturing this. The swell and the return take kSwellSeconds
    // each, so OnTweenComplete follows after twice that time.
    Ref<HiddenObject> self(this);
    Vec2 rest = _restScale;
    Tween::ScaleTo(GetObject(), rest * kSwell, {.duration = kSwellSeconds, .onComplete = [self, rest] {
                                                    if (HiddenObject* hidden = self.Get())
                                                        Tween::ScaleTo(
                                                            hidden->GetObject(), rest,
                                                            {.duration = kSwellSeconds, .onComplete = [self] {
                                                                 if (HiddenObject* done = self.Get())
                                                                     done->OnTweenComplete();
                                                             }});
                                                }});
}

void HiddenObject::OnTweenComplete() {
    // An object under a HiddenObjectsManager leaves through it, so that the list of shown objects
    // stays right; one without a manager just switches off.
    if (HiddenObjectsManager* manager = hoManager.Get())
        manager->Collect(*this);
    else
        GetObject().SetActive(false);
}

// --- HidingObject ------------------------------------------------------------------------

void HidingObject::Describe(Schema<HidingObject>& schema) {
    schema.Field("animation", &HidingObject::animation);
    schema.Field("animator", &HidingObject::animator);
    schema.Field("animationN", &HidingObject::animationN);
    schema.Field("animationS", &HidingObject::animationS);
    schema.Field("animationEW", &HidingObject::animationEW);
    schema.Field("_spawnSound", &HidingObject::_spawnSound);
    schema.Field("_catchSound", &HidingObject::_catchSound);
    schema.Field("destroy", &HidingObject::destroy);
    schema.Handler("Show", &HidingObject::Show);
}

std::string HidingObject::AnimationFor(std::string_view direction) const {
    if (direction == "n")
        return animationN;
    if (direction == "s")
        return animationS;
    if (direction == "e" || direction == "w")
        return animationEW;
    // Reached for a diagonal, unknown or empty direction; the clip already set in the data then
    // stays in use.
    return animation;
}

void HidingObject::SetUp() {
    if (_setUp)
        return;
    _setUp = true;
    if (!animator) {
        Animator* own = GetComponent<Animator>();
        // The object's own animator comes first, then one below it; an animator assigned in the
        // data is left alone.
        animator = Ref<Animator>(own ? own : GetObject().GetComponentInChildren<Animator>(true));
    }
    if (const Node* node = GetObject().GetComponentInParent<Node>()) {
        std::string_view suffix = node->DirectionSuffix();
        // Drops the first character of a longer suffix: "_n" becomes "n" and selects animationN,
        // while a single "n" is used as it is. An empty suffix stays empty and keeps the default
        // clip.
        animation = AnimationFor(suffix.substr(suffix.size() > 1 ? 1 : 0));
    }
}

void HidingObject::OnStart() {
    HiddenObject::OnStart();
    SetUp();
}

void HidingObject::Show() {
    // A retreat still under way would otherwise switch the object off shortly after it has been
    // shown again.
    CancelTimer(_hideTimer);
    _hideTimer = 0;
    GetObject().SetActive(true);
    // The object may have been switched off by its manager before it ever started, so its setup is
    // made sure of here. It has to come before EnableCollider, because a first run switches the
    // colliders off, and SetUp has to come before Play, because it chooses the clip.
    HiddenObject::OnStart();
    SetUp();
    isHiding = false;
    _caught = false;
    EnableCollider();
    SetHighlight(false);
    if (Animator* playing = animator.Get(); playing && !animation.empty())
        playing->Play(animation, 0, 0.f);
    if (!_spawnSound.empty())
        collectibles::PlaySound(_spawnSound);
}

void HidingObject::Hide(bool withAnimations) {
    // A caught object also counts as hiding, so a later Hide leaves it alone.
    if (isHiding)
        return;
    isHiding = true;
    if (!withAnimations) {
        GetObject().SetActive(false);
        return;
    }
    // The retreat clip is the current clip's name plus kHideSuffix, so each direction's clip needs
    // a partner named that way. With no clip name the object simply stays until the timer ends.
    if (Animator* playing = animator.Get(); playing && !animation.empty())
        playing->Play(animation + std::string(kHideSuffix), 0, 0.f);
    // The timer's id is kept so that Show can cancel it.
    _hideTimer = After(kHideSeconds, [this] { GetObject().SetActive(false); });
}

void HidingObject::Tap() {
    // At a standstill the tap counts for nothing, so it must not catch either.
    if (collectibles::IsTimeStopped(GetWorld()) || !IsTappable())
        return;
    // The base part needs the colliders still on, and switches them off itself; that is why the
    // test above is made before this call and cannot be repeated after it.
    HiddenObject::Tap();
    if (isHiding)
        return;
    // Marks the object as leaving, so HideNSeekManager does not start the retreat clip on
    // something just caught.
    isHiding = true;
    _caught = true;
    if (!_catchSound.empty())
        collectibles::PlaySound(_catchSound);
    // Without this flag the object is only switched off when the swelling ends, and can be shown
    // again.
    if (destroy)
        GetWorld().DestroyAfter(GetObject(), kDestroySeconds);
}

// --- HiddenObjectsContainer --------------------------------------------------------------

void HiddenObjectsContainer::Describe(Schema<HiddenObjectsContainer>& schema) {
    schema.Handler("EnableHiddenObjects", &HiddenObjectsContainer::EnableHiddenObjects);
}

void HiddenObjectsContainer::OnStart() {
    // Emptied first, so that a repeated run does not list a collider twice. Colliders added below
    // this object later are not picked up.
    childrenColiders.clear();
    for (BoxCollider2D* collider : ActiveBelow<BoxCollider2D>(GetObject()))
        childrenColiders.emplace_back(collider);
}

void HiddenObjectsContainer::EnableHiddenObjects() {
    for (const Ref<BoxCollider2D>& ref : childrenColiders) {
        // Colliders destroyed since the start are skipped.
        if (BoxCollider2D* collider = ref.Get())
            collider->SetEnabled(true);
    }
}

// --- HiddenObjectsManager ----------------------------------------------------------------

void HiddenObjectsManager::Describe(Schema<HiddenObjectsManager>& schema) {
    schema.Field("_startDelay", &HiddenObjectsManager::_startDelay);
    schema.Field("_minTime", &HiddenObjectsManager::_minTime);
    schema.Field("_maxTime", &HiddenObjectsManager::_maxTime);
    schema.Handler("SpawnOne", &HiddenObjectsManager::SpawnOne);
}

void HiddenObjectsManager::OnStart() {
    for (HiddenObject* hidden : ActiveBelow<HiddenObject>(GetObject())) {
        _hiddenObjects.emplace_back(hidden);
        // The back reference is what leads a tapped object to Collect once its swelling ends.
        hidden->hoManager = Ref<HiddenObjectsManager>(this);
        hidden->GetObject().SetActive(false);
    }
}

void HiddenObjectsManager::OnUpdate() {
    // Happens once, at the first update during gameplay; spawning itself waits a further
    // _startDelay seconds.
    if (!_isInit && IsGameplay()) {
        _isInit = true;
        After(_startDelay, [this] { _spawningContinously = true; });
    }
    if (!_spawningContinously)
        return;
    _deltaTime -= float(GetWorld().GetTime().deltaTime);
    // The next wait is drawn only after a spawn: with limits of 5 and 10, a draw of 7 puts the
    // next object about seven seconds later. Once the waiting list is empty, SpawnOne returns
    // without effect.
    if (_deltaTime <= 0) {
        SpawnOne();
        _deltaTime = GetWorld().GetRandom().Range(_minTime, _maxTime);
    }
}

void HiddenObjectsManager::SpawnOne() {
    // Dead references go first, because the picked one is dereferenced below without a test.
    std::erase_if(_hiddenObjects, [](const Ref<HiddenObject>& ref) { return !ref; });
    if (_hiddenObjects.empty())
        return;
    // The index must stay below size(), so this relies on Range leaving out its upper bound.
    auto picked = _hiddenObjects.begin() + GetWorld().GetRandom().Range(0, int(_hiddenObjects.size()));
    // Copied before the erase, which invalidates the iterator.
    Ref<HiddenObject> hidden = *picked;
    _hiddenObjects.erase(picked);
    hidden->GetObject().SetActive(true);
    _spawnObjects.push_back(hidden);
}

void HiddenObjectsManager::Collect(HiddenObject& hidden) {
    auto shown = std::find_if(_spawnObjects.begin(), _spawnObjects.end(),
                              [&hidden](const Ref<HiddenObject>& ref) { return ref.Get() == &hidden; });
    // An object that is not on the shown list is left untouched, so a repeated call does nothing.
    if (shown == _spawnObjects.end())
        return;
    hidden.GetObject().SetActive(false);
    // It does not go back to the waiting list, so a collected object is not spawned again.
    _spawnObjects.erase(shown);
}

// --- HideNSeekManager --------------------------------------------------------------------

void HideNSeekManager::Describe(Schema<HideNSeekManager>& schema) {
    schema.Field("showTime", &HideNSeekManager::showTime);
    schema.Field("minInterval", &HideNSeekManager::minInterval);
    schema.Field("maxInterval", &HideNSeekManager::maxInterval);
}

double HideNSeekManager::Now() const {
    return GetWorld().GetTime().time;
}

double HideNSeekManager::NextInterval() {
    return GetWorld().GetRandom().Range(minInterval, maxInterval);
}

void HideNSeekManager::OnStart() {
    nextShow = Now() + NextInterval();
    TMLevel::OnTimelineStart.Subscribe(this, &HideNSeekManager::TimelineStarted);
    for (HidingObject* hiding : ActiveBelow<HidingObject>(GetObject())) {
        _objects.emplace_back(hiding);
        // Switches the object off at once without a clip and marks it as hiding until ShowRandom
        // picks it.
        hiding->Hide(false);
    }
    started = true;
}

void HideNSeekManager::OnUpdate() {
    if (!started)
        return;
    double now = Now();
    if (now > nextShow)
        ShowRandom();
    if (now > nextHide) {
        if (rand >= 0 && size_t(rand) < _objects.size()) {
            // The shown object may have been destroyed, switched off or caught in the meantime;
            // the retreat is started only if none of these applies.
            HidingObject* shown = _objects[size_t(rand)].Get();
            if (shown && shown->GetObject().IsActive() && !shown->isHiding)
                shown->Hide(true);
        }
        // Moves the deadline far into the future, so this block rests until ShowRandom sets a new
        // one.
        nextHide = kNever * 10;
    }
}

void HideNSeekManager::ShowRandom() {
    double now = Now();
    // Set before the pool is built, so that with nothing left to show the search is repeated only
    // once per interval, not on each update.
    nextShow = now + NextInterval();
    std::vector<int> living;
    for (size_t i = 0; i < _objects.size(); ++i) {
        // Indices are collected instead of pointers because rand, which remembers the last choice,
        // is an index into _objects; that list is never shortened, so the index stays valid.
        if (const HidingObject* hiding = _objects[i].Get(); hiding && !hiding->IsGone())
            living.push_back(int(i));
    }
    // Never the same one twice in a row, unless it is the only one left.
    std::vector<int> others;
    std::copy_if(living.begin(), living.end(), std::back_inserter(others),
                 [this](int i) { return i != rand; });
    // With objects 0, 1 and 2 alive and rand at 1, the pool is {0, 2}. If only 1 is alive, others
    // is empty and the pool falls back to {1}.
    const std::vector<int>& pool = others.empty() ? living : others;
    if (pool.empty())
        return;
    rand = pool[size_t(GetWorld().GetRandom().Range(0, int(pool.size())))];
    _objects[size_t(rand)]->Show();
    // Shown at time 10 with a showTime of 3, the object is due to retreat once the clock passes
    // 13.
    nextHide = now + showTime;
}

void HideNSeekManager::TimelineStarted(Component* /*sender*/, const EventTable& args) {
    if (args.Text("timelineType") != TMLevel::TimelineName(TimelineType::Outro))
        return;
    // Stops OnUpdate from showing anything more, should it still run before the destruction takes
    // effect.
    started = false;
    GetWorld().Destroy(GetObject());
}

}  // namespace nk
