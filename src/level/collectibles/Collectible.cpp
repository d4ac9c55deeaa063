/*
 * Handles taps on the real mouse and on its story double. Both play the show state and collect
 * sound from MouseLook and use a _collected flag so that a tap counts once. The real one counts
 * down its living time, reports to the level and HUD when collected, and leaves through its hide
 * clip. The fake one starts with its colliders off, waits for EnableCollider, and on a tap
 * completes the story beat and goes without a hide clip.
 */
#include "level/collectibles/Collectible.h"

#include "actors/story/ActionStory.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/hints/TMHintManager.h"
#include "ui/hud/HUD.h"

namespace nk {

namespace collectibles {

void SetColliders(Object& object, bool enabled) {
    for (Collider2D* collider : object.GetComponents<Collider2D>())
        collider->SetEnabled(enabled);
}

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

bool IsTimeStopped(const World& world) {
    // An exact test: slowed time, say a scale of 0.1, still counts as running.
    return world.GetTime().timeScale == 0;
}

}  // namespace collectibles

namespace {

void PlayState(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* playing = animator.Get())
        playing->Play(state);
}

}  // namespace

// --- Collectible -------------------------------------------------------------------------

void Collectible::Describe(Schema<Collectible>& schema) {
    schema.Field("animator", &Collectible::animator);
    schema.Field("livingTime", &Collectible::livingTime);
    schema.Handler("Kill", &Collectible::Kill);
}

void Collectible::OnStart() {
    if (!animator)
        animator = Ref<Animator>(GetComponent<Animator>());
    collectibles::PlaySound(MouseLook::kSpawnSound);
    PlayState(animator, MouseLook::kShowState);
}

void Collectible::OnUpdate() {
    // Once collected, Collect has already started the hide clip and scheduled the removal, so the
    // countdown must not interfere.
    if (_collected)
        return;
    livingTime -= float(GetWorld().GetTime().deltaTime);
    if (livingTime < 0)
        PlayState(animator, MouseLook::kHideState);
}

void Collectible::Kill() {
    GetWorld().Destroy(GetObject());
}

void Collectible::OnPointerClick(const PointerEvent& /*event*/) {
    Collect();
}

void Collectible::Collect() {
    if (_collected || collectibles::IsTimeStopped(GetWorld()))
        return;
    // Set before the calls below, so that a second Collect, even one made from within them,
    // returns at once.
    _collected = true;
    if (BonusManagerV2* bonus = BonusManagerV2::InstanceIfAny())
        bonus->VisualizeBonusImmediate(GetObject(), BonusManagerV2::BonusType::Points, MouseLook::kPoints, 0);
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->CollectibleCollect();
    collectibles::PlaySound(MouseLook::kCollectSound);
    if (HUD* hud = HUD::Instance())
        hud->PopMouse();
    collectibles::SetColliders(GetObject(), false);
    PlayState(animator, MouseLook::kHideState);
    // The removal is timed by the clip's length, so after a tap it does not depend on the clip
    // calling Kill.
    GetWorld().DestroyAfter(GetObject(),
                            Utils::GetAnimationClipDuration(animator.Get(), MouseLook::kHideState));
}

// --- FakeCollectible ---------------------------------------------------------------------

void FakeCollectible::Describe(Schema<FakeCollectible>& schema) {
    schema.Field("animator", &FakeCollectible::animator);
    schema.Handler("EnableCollider", &FakeCollectible::EnableCollider);
}

void FakeCollectible::OnEnable() {
    if (!animator)
        animator = Ref<Animator>(GetComponent<Animator>());
    collectibles::PlaySound(MouseLook::kSpawnSound);
    PlayState(animator, MouseLook::kShowState);
    // Runs each time the object is switched on, so the mouse becomes untappable again until
    // EnableCollider is called.
    collectibles::SetColliders(GetObject(), false);
}

void FakeCollectible::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, &FakeCollectible::TimelineStarted);
}

void FakeCollectible::TimelineStarted(Component* /*sender*/, const EventTable& args) {
    // Other timelines leave the mouse alone; only the start of Gameplay removes it.
    if (args.Text("timelineType") == TMLevel::TimelineName(TimelineType::Gameplay))
        GetWorld().Destroy(GetObject());
}

void FakeCollectible::EnableCollider() {
    collectibles::SetColliders(GetObject(), true);
    if (TMHintManager* hints = TMHintManager::InstanceIfAny())
        hints->SpawnHintArrow(std::string(kArrowName), 0, false);
}

void FakeCollectible::OnPointerClick(const PointerEvent& /*event*/) {
    Collect();
}

void FakeCollectible::Collect() {
    if (_collected || collectibles::IsTimeStopped(GetWorld()))
        return;
    _collected = true;
    // Queued rather than immediate, which works although the mouse is destroyed below, because the
    // request stores the position. The literal 0 picks the overload with a count and no offset, so
    // the pop-up sits on the mouse itself.
    if (BonusManagerV2* bonus = BonusManagerV2::InstanceIfAny())
        bonus->VisualizeBonus(GetObject(), BonusManagerV2::BonusType::Points, MouseLook::kPoints, 0);
    collectibles::PlaySound(MouseLook::kCollectSound);
    if (ActionFakeMouse* beat = ActionFakeMouse::FindInScene(GetWorld()))
        beat->OnComplete();
    GetWorld().Destroy(GetObject());
}

}  // namespace nk
