#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"

#include <functional>
#include <string>
#include <string_view>

namespace nk {

class Camera;
class HUD;
class RectTransform;
class UiImage;

/// The icon of an item on its way: from a station to its slot in the HUD tray when the
/// heroine picks it, from the tray back to a station, or from a station to a stocker.
/// One short-lived UI object per flight, made from the template
/// "Prefabs/UsableUI/MovingImage" (`Spawn`), launched at once, moved along a smooth
/// curve through three points and destroyed when it lands.
///
/// The tray slot of a flight is dimmed to half alpha from launch to landing. A landing
/// runs the on-reach callback, then `OnLandEvent`, plays "OnItemToInventoryLand",
/// restores the slot and, for pick flights only, bounces the tray.
class ImageMover final : public Component {
public:
    using ImageMoverEvent = Event<>;
    static constexpr std::string_view kTemplate = "Prefabs/UsableUI/MovingImage";
    static constexpr int kLastSlot = 5;
    /// Seconds of every flight to or from the tray.
    static constexpr float kTrayFlightTime = 0.5f;
    /// World units per second of a flight to a world target.
    static constexpr float kWorldFlightSpeed = 80;

    /// Raised on every landing, after the on-reach callback.
    static inline ImageMoverEvent OnLandEvent;

    float pivotCorrection = 22.5f;
    float flySpeed = 400;

    /// A new flying icon on the HUD's canvas (`HUD::EffectsCanvas`), or null (with a
    /// warning) when the template is missing.
    static ImageMover* Spawn(World& world);
    /// Flies icon `spriteID` from the world object `from` to `to`; `onReach` runs on
    /// landing, or at once when no icon can be made, so what it does always happens.
    static void Fly(Object& from, Object& to, std::string_view spriteID, std::function<void()> onReach = {});
    /// The same from tray slot `inventorySlot` (1 is the first) to `to`.
    static void FlyFromTray(int inventorySlot, Object& to, std::string_view spriteID,
                            std::function<void()> onReach = {});

    /// Flies icon `spriteID` from `usable` to the tray slot of `inventorySlot` (the tray's
    /// item count after the item was added: 1 is the first slot).
    void Launch(Object* usable, std::string_view spriteID, int inventorySlot, bool castToViewport);
    /// Flies the icon from `usable` to the world object `target`.
    void Launch(Object* usable, Object* target, std::string_view spriteID, bool castToViewport);
    /// Flies the icon back from the tray slot of `inventorySlot` to `usable`.
    void Launch(int inventorySlot, Object* usable, std::string_view spriteID, bool castToViewport);
    /// The callback run on landing; replaces an earlier one.
    void SetOnReachAction(std::function<void()> action) { _onReach = std::move(action); }

    /// The tray slot index a flight number goes to: numbers above 0 give number - 1,
    /// at most 5; 0 and below stay as they are.
    static int SlotIndexFor(int itemNo);
    /// The middle point of a path: halfway across; at height 0 for tray flights, else
    /// 0.15 of the flight's length above the start.
    static Vec3 Midpoint(Vec3 from, Vec3 to, bool targetOnHUD);
    /// Seconds of a flight along from, mid, to.
    static float FlightTime(Vec3 from, Vec3 mid, Vec3 to, bool targetOnHUD);

    int ItemNo() const { return _itemNo; }
    Vec3 TargetPosition() const { return _targetPosition; }
    Vec3 SourcePosition() const { return _sourcePosition; }
    float FlightSeconds() const { return _flightTime; }

    static void Describe(Schema<ImageMover>& schema);

private:
    void Initialize(Object* usable, std::string_view spriteID, bool castToViewport, bool toInventory,
                    int slotNumber);
    /// The tray slot of `_itemNo` dimmed, and its world position; the origin without one.
    Vec3 GetInventorySlotPosition();
    /// A world position seen by the main camera, in the canvas's world space.
    Vec3 WorldToCanvas(Vec3 world) const;
    void Move();
    void SelfDestroy();
    void SetSlotDimmed(bool dimmed);

    int _itemNo = -1;
    Ref<Object> _targetObject;
    Vec3 _sourcePosition{0};
    Vec3 _targetPosition{0};
    Ref<Component> _HUD;
    Ref<Camera> _HUDCamera;
    Ref<Object> _sourceUsable;
    Ref<Object> _tragetInventorySlot;
    Ref<UiImage> _image;
    Ref<Object> _canvas;
    Ref<RectTransform> _rectTransform;
    bool _targetOnHUD = false;
    Vec3 _midpoint{0};
    std::function<void()> _onReach;
    bool _animateTray = false;
    bool _isTargetStocker = false;
    float _flightTime = 0;
};

}  // namespace nk
