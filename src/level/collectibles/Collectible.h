#pragma once

#include "actors/actions/EventTable.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string_view>

namespace nk {

class Animator;
class Collider2D;
template <typename T>
class Schema;

/// The sounds and animation states shared by the real and the fake mouse.
struct MouseLook {
    static constexpr std::string_view kShowState = "MouseShow";
    static constexpr std::string_view kHideState = "MouseHide";
    static constexpr std::string_view kSpawnSound = "Collectible";
    static constexpr std::string_view kCollectSound = "CollectibleCollect";
    static constexpr int kPoints = 100;
};

/// The mouse that the level's collectible schedule places for a few seconds. Tapped in
/// time it pays its points through the level (which then places no further one), pops
/// the HUD's mouse icon and runs off; left alone it hides by itself and its hide clip
/// ends in Kill. A tap while the game stands still (time scale 0) is ignored.
class Collectible : public Component, public PointerHandler {
public:
    static void Describe(Schema<Collectible>& schema);

    Ref<Animator> animator;
    /// Seconds of game time before it hides by itself.
    float livingTime = 5;

    bool IsCollected() const { return _collected; }
    /// Destroys the mouse's object; the end of the hide clip calls it.
    void Kill();
    /// The tap: see the class comment. Nothing once collected.
    void Collect();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool _collected = false;
};

/// The mouse of the story beat that introduces the collectible: it shows when its object
/// is switched on, becomes tappable (with a hint arrow) when the beat asks, and its tap
/// shows the points pop-up without paying them, completes the beat and removes the
/// mouse. A fake mouse still about when Gameplay starts (the Intro was skipped) goes.
class FakeCollectible : public Component, public PointerHandler {
public:
    static constexpr std::string_view kArrowName = "FakeCollectible";

    static void Describe(Schema<FakeCollectible>& schema);

    Ref<Animator> animator;

    /// Makes the mouse tappable and points the hint arrow at it.
    void EnableCollider();
    /// The tap: see the class comment. Nothing at time scale 0 or once tapped.
    void Collect();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void TimelineStarted(Component* sender, const EventTable& args);

    bool _collected = false;
};

namespace collectibles {

/// Switches every collider of the object on or off.
void SetColliders(Object& object, bool enabled);
/// Plays a sound of the sound table when there is a sound manager.
void PlaySound(std::string_view id);
/// Whether the world's clock stands still.
bool IsTimeStopped(const World& world);

}  // namespace collectibles

}  // namespace nk
