/*
 * Flies an item icon across the HUD canvas and runs the landing effects. Each flight spawns an
 * icon, and a Launch overload sets the mode flags, lets Initialize find the HUD and the start
 * point, works out the target and calls Move. Move tweens the icon through a midpoint, and the
 * tween's completion calls SelfDestroy, which notifies, restores the slot and removes the object.
 * Start, midpoint and target are all canvas-local positions, and the mode flags decide the flight
 * time and whether the tray bounces.
 */
#include "ui/effects/ImageMover.h"

#include "engine/widgets/UiContext.h"

#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "ui/hud/HUD.h"
#include "ui/icons/IconManager.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"

#include <algorithm>
#include <string>

namespace nk {

namespace {

constexpr std::string_view kSlotPrefix = "ItemSlot_";
constexpr std::string_view kLaunchSound = "OnItemToInventory";
constexpr std::string_view kLandSound = "OnItemToInventoryLand";
constexpr std::string_view kTrayBounce = "InvtBounce";
constexpr float kIconScale = 1.25f;
constexpr float kDimmedAlpha = 0.5f;
constexpr float kRiseOfLength = 0.15f;

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

/// Runs `launch` on a new flying icon that calls `onReach` on landing; without an icon,
/// calls `onReach` at once.
template <typename Launch>
void FlyOrLand(World& world, std::function<void()> onReach, Launch launch) {
    // The callback is attached before the launch, so it is in place however soon the flight ends.
    ImageMover* mover = ImageMover::Spawn(world);
    if (!mover) {
        if (onReach)
            onReach();
        return;
    }
    if (onReach)
        mover->SetOnReachAction(std::move(onReach));
    launch(*mover);
}

}  // namespace

void ImageMover::Fly(Object& from, Object& to, std::string_view spriteID, std::function<void()> onReach) {
    // The lambda may capture by reference because FlyOrLand runs it before returning; only
    // `onReach` outlives this call, and it is moved into the icon.
    FlyOrLand(from.GetWorld(), std::move(onReach),
              [&](ImageMover& mover) { mover.Launch(&from, &to, spriteID, true); });
}

void ImageMover::FlyFromTray(int inventorySlot, Object& to, std::string_view spriteID,
                             std::function<void()> onReach) {
    FlyOrLand(to.GetWorld(), std::move(onReach),
              [&](ImageMover& mover) { mover.Launch(inventorySlot, &to, spriteID, true); });
}

ImageMover* ImageMover::Spawn(World& world) {
    SceneLoader* loader = world.GetService<SceneLoader>();
    Object* canvas = HUD::EffectsCanvas(world);
    Object* made = loader ? loader->Instantiate(kTemplate, canvas) : nullptr;
    if (!made) {
        Log::Warning("No flying icon: template '{}' is missing", kTemplate);
        return nullptr;
    }
    // The template need not carry the component; one is added if it is absent.
    ImageMover* mover = made->GetComponent<ImageMover>();
    if (!mover)
        mover = made->AddComponent<ImageMover>();
    return mover;
}

// 1 gives 0, 6 gives 5 and 9 also gives 5, while 0 and -1 pass through. Applying it twice shifts
// the number again: 3 gives 2, then 1.
int ImageMover::SlotIndexFor(int itemNo) {
    return itemNo > 0 ? std::min(itemNo - 1, kLastSlot) : itemNo;
}

// A world flight from (0, 0) to (100, 0) bends through (50, 15); a tray flight between the same
// points passes (50, 0).
Vec3 ImageMover::Midpoint(Vec3 from, Vec3 to, bool targetOnHUD) {
    const float x = (from.x + to.x) * 0.5f;
    const float y = targetOnHUD ? 0.f : from.y + kRiseOfLength * glm::distance(from, to);
    return {x, y, 0};
}

// Distances must be in world units here: two legs of 40 take 80 / 80 = 1 second. Tray flights
// ignore the distance.
float ImageMover::FlightTime(Vec3 from, Vec3 mid, Vec3 to, bool targetOnHUD) {
    if (targetOnHUD)
        return kTrayFlightTime;
    return (glm::distance(from, mid) + glm::distance(mid, to)) / kWorldFlightSpeed;
}

void ImageMover::Launch(Object* usable, std::string_view spriteID, int inventorySlot, bool castToViewport) {
    _itemNo = inventorySlot;
    _targetOnHUD = true;
    // Initialize has to run before the slot look-up, which reads the `_HUD` and `_canvas` it sets.
    Initialize(usable, spriteID, castToViewport, true, inventorySlot);
    _targetPosition = GetInventorySlotPosition();
    PlaySound(kLaunchSound);
    _animateTray = true;
    _isTargetStocker = false;
    Move();
}

// `_itemNo` keeps its initial -1 and `_targetOnHUD` stays false, so the flight is timed by
// distance and the landing touches no slot. A null target means the canvas origin.
void ImageMover::Launch(Object* usable, Object* target, std::string_view spriteID, bool castToViewport) {
    _targetObject = Ref<Object>(target);
    Initialize(usable, spriteID, castToViewport, true, -1);
    flySpeed /= 3;
    _targetPosition = target ? WorldToCanvas(target->WorldPosition()) : Vec3(0);
    PlaySound(kLaunchSound);
    _animateTray = true;
    _isTargetStocker = true;
    Move();
}

void ImageMover::Launch(int inventorySlot, Object* usable, std::string_view spriteID, bool castToViewport) {
    _itemNo = inventorySlot;
    // The target is a world object, yet the flag is set: it selects the fixed flight time and the
    // midpoint at height 0 that tray flights use.
    _targetOnHUD = true;
    Initialize(usable, spriteID, castToViewport, false, inventorySlot);
    _targetPosition = usable ? WorldToCanvas(usable->WorldPosition()) : Vec3(0);
    PlaySound(kLaunchSound);
    _animateTray = false;
    _isTargetStocker = false;
    Move();
}

void ImageMover::Initialize(Object* usable, std::string_view spriteID, bool castToViewport, bool toInventory,
                            int slotNumber) {
    _image = Ref<UiImage>(GetComponent<UiImage>());
    _rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(_image.Get(), spriteID);

    World& world = GetWorld();
    Object* canvas = HUD::EffectsCanvas(world);
    _canvas = Ref<Object>(canvas);
    if (canvas) {
        GetObject().SetParent(canvas, false);
        // The HUD under the effects canvas comes first; the singleton is only the fallback, and
        // then no HUD camera is recorded.
        HUD* hud = canvas->GetComponentInChildren<HUD>(true);
        _HUD = Ref<Component>(hud);
        _HUDCamera = Ref<Camera>(hud && hud->camera ? hud->camera.Get() : nullptr);
    }
    if (!_HUD)
        _HUD = Ref<Component>(HUD::Instance());
    _sourceUsable = Ref<Object>(usable);

    // The start point depends on the mode: the tray slot (which also dims it), the origin without
    // a source, a projection through the main camera, or, without the cast, a position taken as
    // already in the canvas's world space.
    if (!toInventory) {
        _itemNo = slotNumber;
        _sourcePosition = GetInventorySlotPosition();
    } else if (!usable) {
        _sourcePosition = Vec3(0);
    } else if (castToViewport) {
        _sourcePosition = WorldToCanvas(usable->WorldPosition());
    } else {
        _sourcePosition =
            canvas ? Vec3(canvas->WorldToLocal(Vec2(usable->WorldPosition())), 0) : usable->WorldPosition();
    }
    GetObject().SetLocalScale(Vec2(kIconScale));
    // The start point is canvas-local, so it can be applied only after the icon has been parented
    // to the canvas.
    GetObject().SetLocalPosition(_sourcePosition);
    if (UiImage* image = _image.Get())
        image->SetColor(Color::White());
}

// Goes from world to screen through the main camera, from screen to the canvas's world space, then
// to its local space with z 0. Without a main camera or canvas the input comes back unchanged.
Vec3 ImageMover::WorldToCanvas(Vec3 world) const {
    Camera* main = Camera::Main();
    Object* canvasObject = _canvas.Get();
    if (!main || !canvasObject)
        return world;
    // The frame of this very frame: the camera itself learns a new size only when it draws.
    const Vec2 frame = UiContext::Of(GetWorld()).screenSize;
    const Vec2 screen = frame.x > 0 && frame.y > 0 ? main->WorldToScreen(Vec2(world), frame)
                                                   : main->WorldToScreen(Vec2(world));
    const float frameHeight = frame.y > 0 ? frame.y : float(main->PixelHeight());
    Vec2 canvasWorld = screen;
    const Canvas* canvas = canvasObject->GetComponent<Canvas>();
    if (canvas && canvas->Mode() == CanvasMode::Overlay) {
        // An overlay canvas counts y from the opposite edge: with a frame 1080 high, screen y 200
        // becomes 880.
        canvasWorld = Vec2(screen.x, frameHeight - screen.y);
    } else if (Camera* hudCamera = _HUDCamera.Get()) {
        canvasWorld = hudCamera->ScreenToWorld(screen);
    } else {
        canvasWorld = main->ScreenToWorld(screen);
    }
    return Vec3(canvasObject->WorldToLocal(canvasWorld), 0);
}

Vec3 ImageMover::GetInventorySlotPosition() {
    // This overwrites the flight number with the slot index, so the method must run just once per
    // flight; a second call would pick the slot before.
    _itemNo = SlotIndexFor(_itemNo);
    _tragetInventorySlot.Reset();
    auto* hud = dynamic_cast<HUD*>(_HUD.Get());
    if (!hud)
        return Vec3(0);
    // Slots are matched by object name, not by list position: flight number 3 looks for
    // "ItemSlot_2".
    const std::string name = std::string(kSlotPrefix) + std::to_string(_itemNo);
    for (const Ref<InventorySlot>& slot : hud->CurrentHUD().inventory.slots) {
        if (InventorySlot* found = slot.Get(); found && found->GetObject().Name() == name) {
            _tragetInventorySlot = Ref<Object>(found->GetObject());
            break;
        }
    }
    Object* slot = _tragetInventorySlot.Get();
    // With no slot found nothing is dimmed, and the empty reference makes the landing skip the
    // restore.
    if (!slot)
        return Vec3(0);
    SetSlotDimmed(true);
    Object* canvas = _canvas.Get();
    return canvas ? Vec3(canvas->WorldToLocal(Vec2(slot->WorldPosition())), 0) : slot->WorldPosition();
}

void ImageMover::SetSlotDimmed(bool dimmed) {
    Object* slot = _tragetInventorySlot.Get();
    if (!slot)
        return;
    if (auto* button = slot->GetComponent<Selectable>())
        button->Deselect();
    // The colour is replaced, not scaled, so restoring leaves the slot plain white whatever tint
    // it had before.
    if (auto* image = slot->GetComponent<UiImage>())
        image->SetColor(Color::White().WithAlpha(dimmed ? kDimmedAlpha : 1.f));
}

void ImageMover::Move() {
    if (UiImage* image = _image.Get())
        image->SetEnabled(true);
    Utils::SetLayer(&GetObject(), "HUD");
    // Earlier tweens on the icon are stopped before its position is read as the start of the new
    // path.
    Tween::StopAll(GetObject());
    const Vec3 from = GetObject().LocalPosition();
    _midpoint = Midpoint(from, _targetPosition, _targetOnHUD);
    // Canvas units are turned into the play field's units for the speed of world flights.
    float unitsPerCanvasUnit = 1;
    // A camera Size of 5 and a canvas 1000 high give 2 * 5 / 1000 = 0.01, so a path of 8000 canvas
    // units counts as 80 and takes one second. Without a camera or a sized canvas the factor stays
    // 1.
    if (Camera* main = Camera::Main(); main && _canvas) {
        if (auto* rect = _canvas->GetComponent<RectTransform>(); rect && rect->Size().y > 0)
            unitsPerCanvasUnit = 2 * main->Size() / rect->Size().y;
    }
    _flightTime = FlightTime(from * unitsPerCanvasUnit, _midpoint * unitsPerCanvasUnit,
                             _targetPosition * unitsPerCanvasUnit, _targetOnHUD);
    // The completion handler holds a Ref and checks it, so it does nothing if the mover is gone by
    // then.
    Ref<ImageMover> self(this);
    Tween::MovePath(GetObject(), {from, _midpoint, _targetPosition},
                    {.duration = _flightTime,
                     .ease = Ease::Linear,
                     .time = TimeKind::Scaled,
                     .onComplete =
                         [self] {
                             if (ImageMover* mover = self.Get())
                                 mover->SelfDestroy();
                         }},
                    Space::Local);
}

// The order matters: the callback has finished when `OnLandEvent` listeners run, and the object is
// destroyed last because the steps before it still use its fields.
void ImageMover::SelfDestroy() {
    if (_onReach)
        _onReach();
    OnLandEvent.Raise();
    PlaySound(kLandSound);
    if (_itemNo >= 0 && _tragetInventorySlot)
        SetSlotDimmed(false);
    // A pick has `_animateTray` set and bounces; a stocker flight has both flags set and a return
    // flight has neither, so those two don't.
    if (_animateTray && !_isTargetStocker) {
        if (auto* hud = dynamic_cast<HUD*>(_HUD.Get())) {
            if (Animator* tray = hud->CurrentHUD().trayAnimator.Get())
                tray->Play(kTrayBounce);
        }
    }
    GetWorld().Destroy(GetObject());
}

void ImageMover::Describe(Schema<ImageMover>& schema) {
    schema.Field("pivotCorrection", &ImageMover::pivotCorrection).Field("flySpeed", &ImageMover::flySpeed);
}

}  // namespace nk
