/*
 * Fits the main camera and the UI canvas to the screen, and holds the components that move, shake
 * or layer the picture. The camera path computes a fit from the pixel size, blends it toward a
 * zoom target by one shared factor, and writes the camera when the size or that factor has
 * changed; the zoom routines only move the factor. The canvas path runs at start and on later
 * resizes. Touch components read the input each update, while the parallax chain runs from a
 * position event through the controller to its animations, which ask the master for a weight.
 */
#include "ui/camera/CameraScaller.h"

#include "framework/utils/Utils.h"
#include "ui/bubbles/BubbleCanvas.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr float kBandHeightPerWidth = 10 * 0.0625f;  // a 16:10 picture of the full width

// The window's pixel size comes first and the main camera's is the fallback. A result of zero
// means that neither is there, which `Refit` takes as nothing to fit yet.
Vec2 ScreenOf(const World& world) {
    if (const Window* window = world.GetService<Window>()) {
        const DisplayMode size = window->PixelSize();
        if (size.width > 0 && size.height > 0)
            return {float(size.width), float(size.height)};
    }
    if (Camera* main = Camera::Main())
        return {float(main->PixelWidth()), float(main->PixelHeight())};
    return {0, 0};
}

}  // namespace

// CameraFit ------------------------------------------------------------------

CameraFit CameraFit::For(float width, float height, bool noBand) {
    // An empty screen returns the defaults, the field centred at its full height, and never
    // reaches the divisions below.
    CameraFit fit;
    if (width <= 0 || height <= 0)
        return fit;
    const float aspect = width / height;
    constexpr float hw = PlayField::kHalfWidth;
    constexpr float hh = PlayField::kHalfHeight;
    // The upper limit lies below 1.6, so the 16:10 band is lower than the screen and
    // `heightDifference` stays positive.
    if (aspect > PlayField::kBandLow && aspect < PlayField::kBandHigh && !noBand) {
        fit.fitCase = Case::Band;
        const float band = width * kBandHeightPerWidth;
        fit.heightDifference = height - band;
        // The size grows by the share of the screen outside the band, so the field's height
        // exactly fills the band. At 1200 x 800 the band is 750 pixels, the difference 50 and the
        // size 800 / 750 * 6.9 = 7.36.
        fit.size = height / band * hh;
        const float shown = band * PlayField::kRatio;
        // Puts the field's right edge on the screen's right edge. At 1200 x 800 the field is about
        // 1113 pixels wide and x comes to 9.44; half the view is 7.36 * 1.5 = 11.04 units, and the
        // two add up to 20.48.
        fit.position = {hw - (width - shown) * hw / shown, -hh};
    } else if (aspect > PlayField::kRatio) {
        fit.fitCase = Case::Wide;
        fit.size = hh;
        const float shown = height * PlayField::kRatio;
        // The margin is what is left after field and widest HUD band, split over both sides. At
        // 2400 x 1000 that is (2400 - 1484 - 400) / 2 = 258 pixels; at 1920 x 1080 the rest is
        // negative and the margin is 0.
        fit.margin = std::max(0.f, (width - shown - PlayField::kWideBand * height) / 2);
        // The field's right edge stands `margin` in from the screen's.
        fit.position = {PlayField::kWidth - (width / 2 - fit.margin) * PlayField::kWidth / shown, -hh};
    } else {
        fit.fitCase = Case::Narrow;
        fit.size = hw / aspect;
        const float shown = width / PlayField::kRatio;
        // Lowers the centre until the view's top edge is at y 0. At 1024 x 768 the field is 690
        // pixels high, so y is -0.78 - 6.9 = -7.68, which matches the size of 10.24 / 1.3333 =
        // 7.68.
        fit.position = {hw, (height - shown) * -hh / shown - hh};
    }
    return fit;
}

// CameraScaller --------------------------------------------------------------

Vec2 CameraScaller::ScreenSize() const {
    return ScreenOf(GetWorld());
}

// Compares the screen and the zoom factor with those of the last fit, and does nothing when both
// are equal. A target that moves while the factor stands still is therefore not followed.
void CameraScaller::Refit() {
    const Vec2 screen = ScreenSize();
    if (screen == _prevResolution && _lerpVal == _prevLerpVal)
        return;
    Camera* camera = Camera::Main();
    // Leaves before the new size is stored, so a fit that had no camera is tried again on the next
    // update.
    if (!camera || screen.x <= 0 || screen.y <= 0)
        return;
    _prevResolution = screen;
    // `_debug` goes in as `noBand`, so setting it sends band screens to the wide or narrow case.
    const CameraFit fit = CameraFit::For(screen.x, screen.y, _debug);
    if (fit.fitCase == CameraFit::Case::Band) {
        Log::Info("scaling down height, black bars at top and bottom - force 16:10");
        Log::Info("hDif {}", fit.heightDifference);
    }
    Object& cameraObject = camera->GetObject();
    // The camera's own z is kept through the fit and the blend; only x and y move.
    const float z = cameraObject.LocalPosition().z;
    Vec3 position(fit.position, z);
    float size = fit.size;
    if (Object* target = _targetNode.Get()) {
        const Vec3 at(Vec2(target->WorldPosition()), z);
        // The factor blends from the fit at 0 to the target at 1. With a fitted size of 7, a
        // target size of 3 and a factor of 0.5, the size becomes 5. Starting from the fresh fit
        // each time keeps the steps from adding up.
        position = position + (at - position) * _lerpVal;
        size = size + (_targetSize - size) * _lerpVal;
    }
    cameraObject.SetLocalPosition(position);
    camera->SetSize(size);
    _prevLerpVal = _lerpVal;
}

// An id of 0 stands for no routine. Both zoom directions come through here first, so two routines
// never pull on `_lerpVal` at once.
void CameraScaller::StopZooming() {
    if (_zoomRoutine != 0)
        StopRoutine(_zoomRoutine);
    _zoomRoutine = 0;
}

void CameraScaller::Zoom(Object* target, float time) {
    StopZooming();
    _targetNode = Ref<Object>(target);
    // A time of zero sets the end value directly, as the routine divides by the time.
    if (time == 0) {
        _lerpVal = 1;
        return;
    }
    _zoomRoutine = StartRoutine(ZoomRoutine(time));
}

// Continues from the present factor and does not restart at 0, so a zoom begun at 0.5 needs only
// half of `time`. The last step leaves the loop before waiting, and the factor then lands on
// exactly 1.
Routine CameraScaller::ZoomRoutine(float time) {
    while (_lerpVal < 1) {
        _lerpVal += float(GetWorld().GetTime().deltaTime) / time;
        if (_lerpVal >= 1)
            break;
        co_await NextFrame{};
    }
    _lerpVal = 1;
    _zoomRoutine = 0;
}

void CameraScaller::UnZoom(float time) {
    StopZooming();
    if (time == 0) {
        _lerpVal = 0;
        return;
    }
    _zoomRoutine = StartRoutine(UnZoomRoutine(time));
}

// Mirror of `ZoomRoutine`, stepping down to exactly 0. The target is dropped only at the end,
// because `Refit` needs it to blend the way back; clearing it earlier would make the camera jump
// to the fit.
Routine CameraScaller::UnZoomRoutine(float time) {
    while (_lerpVal > 0) {
        _lerpVal -= float(GetWorld().GetTime().deltaTime) / time;
        if (_lerpVal <= 0)
            break;
        co_await NextFrame{};
    }
    _lerpVal = 0;
    _targetNode.Reset();
    _zoomRoutine = 0;
}

// Changes only the state; the camera itself moves at the next `Refit`.
void CameraScaller::ZoomReset() {
    StopZooming();
    _targetNode.Reset();
    _lerpVal = 0;
}

void CameraScaller::Describe(Schema<CameraScaller>& schema) {
    schema.Field("_debug", &CameraScaller::_debug).Field("_targetSize", &CameraScaller::_targetSize);
}

// ScaleFactorController ------------------------------------------------------

float ScaleFactorController::GetScaleFactorForResolution(int width) {
    constexpr int kBaseWidth = 1024;
    constexpr int kStepWidth = 256;
    constexpr float kStep = 0.125f;
    if (width <= kBaseWidth)
        return float(width) / float(kBaseWidth) * 0.5f;
    // The integer division makes the steps: a width of 1920 is 896 over the base, which is 3 whole
    // steps, so the factor is 3 * 0.125 + 0.5 = 0.875. Up to 1024 the factor instead grows
    // smoothly, with 512 giving 0.25.
    return float((width - kBaseWidth) / kStepWidth) * kStep + 0.5f;
}

// With a width of 2560 and an offset of 1, the base is 6 * 0.125 + 0.5 = 1.25 and the multiplier
// 2, which gives 1.5.
float ScaleFactorController::ScaleFactorFor(int width, int offset) {
    const int multiplier = width > 3072 ? 3 : width > 2048 ? 2 : 1;
    return GetScaleFactorForResolution(width) + float(multiplier * offset) * 0.125f;
}

void ScaleFactorController::AdjustScaleFactor(int width) {
    try {
        const float factor = ScaleFactorFor(width, offset);
        // A canvas scaler takes precedence; the canvas is written directly only when the object
        // has no scaler. The bubble canvas gets the same factor either way.
        if (CanvasScaler* scaler = GetComponent<CanvasScaler>())
            scaler->SetScaleFactor(factor);
        else if (Canvas* canvas = GetComponent<Canvas>())
            canvas->SetScaleFactor(factor);
        if (BubbleCanvas* bubbles = GetWorld().FindFirst<BubbleCanvas>())
            bubbles->UpdateScaleFactor(factor);
    } catch (...) {
        // A canvas torn down mid-change keeps its old scale.
    }
}

float ScaleFactorController::NearestAspect(const std::vector<float>& aspects, float ratio) {
    // An empty list returns `ratio` itself, so the caller then keeps the proportions it has.
    float best = aspects.empty() ? ratio : aspects.front();
    for (float aspect : aspects) {
        if (std::abs(aspect - ratio) < std::abs(best - ratio))
            best = aspect;
    }
    return best;
}

void ScaleFactorController::AdjustAspectRatio(int width, int height) {
    if (height <= 0)
        return;
    const float ratio = float(width) / float(height);
    if (std::find(_aspects.begin(), _aspects.end(), ratio) != _aspects.end())
        return;
    const float aspect = NearestAspect(_aspects, ratio);
    Window* window = GetWorld().GetService<Window>();
    // The width is kept and the height follows, cut to whole pixels. A window of 1366 x 900 has a
    // ratio of 1.518, is nearest to 1.6 and becomes 1366 x 853.
    if (window && aspect > 0)
        window->SetMode({width, int(float(width) / aspect)}, false);
}

void ScaleFactorController::OnStart() {
    // Resize events are ignored until this delay has passed. The first scale is set here directly,
    // without touching the window's shape.
    Utils::DelayedCall(this, _initDelay, [this] { _enableEvent = true; });
    AdjustScaleFactor(int(ScreenOf(GetWorld()).x));
    _aspects = DefaultAspects();
}

void ScaleFactorController::OnRectResized() {
    if (!_enableEvent)
        return;
    const Vec2 screen = ScreenOf(GetWorld());
    AdjustScaleFactor(int(screen.x));
    const Window* window = GetWorld().GetService<Window>();
    // Only a window that isn't fullscreen is reshaped; the scale factor above is adjusted in both
    // modes.
    if (window && !window->IsFullscreen())
        AdjustAspectRatio(int(screen.x), int(screen.y));
}

void ScaleFactorController::Describe(Schema<ScaleFactorController>& schema) {
    schema.Field("offset", &ScaleFactorController::offset)
        .Field("_initDelay", &ScaleFactorController::_initDelay);
}

// CameraShaker ---------------------------------------------------------------

void CameraShaker::OnLateUpdate() {
    // Written every frame, so changes to `zoom` and `fill` show at once. A negative `zoom` counts
    // as 0 and turns the effect off.
    if (Camera* camera = GetComponent<Camera>())
        camera->SetEffect({.enabled = zoom > 0, .value = fill, .zoom = float(std::max(zoom, 0))});
}

void CameraShaker::OnDisable() {
    if (Camera* camera = GetComponent<Camera>())
        camera->SetEffect({});
}

void CameraShaker::Describe(Schema<CameraShaker>& schema) {
    schema.Field("fill", &CameraShaker::fill).Field("zoom", &CameraShaker::zoom);
}

// CanvasOverrideProhibiter ---------------------------------------------------

void CanvasOverrideProhibiter::OnStart() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->SetOverrideSorting(_overrideSorting);
        canvas->SetSortingLayer(_sortingLayer);
        canvas->SetSortingOrder(_orderInLayer);
    }
}

void CanvasOverrideProhibiter::Describe(Schema<CanvasOverrideProhibiter>& schema) {
    schema.Field("_overrideSorting", &CanvasOverrideProhibiter::_overrideSorting)
        .Field("_sortingLayer", &CanvasOverrideProhibiter::_sortingLayer)
        .Field("_orderInLayer", &CanvasOverrideProhibiter::_orderInLayer);
}

// Touch components -----------------------------------------------------------

void Mover::OnStart() {
    _camera = Ref<Camera>(Camera::Main());
    // Without a main camera at start the base stays at the origin, and the object is held around
    // that point.
    if (Camera* camera = _camera.Get())
        _baseCameraPosition = camera->GetObject().LocalPosition();
}

void Mover::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!input)
        return;
    if (input->TouchCount() == 1 && input->Touches()[0].phase == TouchPhase::Moved) {
        if (input->IsPointerOverUI())
            return;
        const Vec2 delta = input->Touches()[0].delta;
        Object& self = GetObject();
        // The object moves against the finger. The step is the finger's delta times `moveSpeed`,
        // with no time factor, because the delta already covers the frame.
        self.SetWorldPosition(self.WorldPosition() + Vec3(-delta.x * moveSpeed, -delta.y * moveSpeed, 0));
    }
    Object& self = GetObject();
    Vec3 at = self.WorldPosition();
    // Runs without a touch as well, so an object placed out of range is pulled back.
    // `maxMoveRadius` must not be negative, since std::clamp needs its lower bound first; its
    // default of 0 pins x and y to the base.
    at.x = std::clamp(at.x, _baseCameraPosition.x - maxMoveRadius.x, _baseCameraPosition.x + maxMoveRadius.x);
    at.y = std::clamp(at.y, _baseCameraPosition.y - maxMoveRadius.y, _baseCameraPosition.y + maxMoveRadius.y);
    self.SetWorldPosition(at);
}

void Mover::Describe(Schema<Mover>& schema) {
    schema.Field("moveSpeed", &Mover::moveSpeed).Field("maxMoveRadius", &Mover::maxMoveRadius);
}

void Pinchzoom::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    Camera* target = camera.Get();
    if (!input || !target || input->TouchCount() != 2)
        return;
    const Touch& a = input->Touches()[0];
    const Touch& b = input->Touches()[1];
    // Taking each finger's delta from its position gives the earlier place, so no state is kept
    // between frames. Fingers that spread from 200 to 240 pixels give d = -40; at a speed of 0.01
    // the size falls by 0.4 and the picture grows. The floor of 0.1 keeps the size positive.
    const float before = glm::distance(a.position - a.delta, b.position - b.delta);
    const float now = glm::distance(a.position, b.position);
    const float d = before - now;
    // The engine's cameras are orthographic.
    target->SetSize(std::max(target->Size() + d * orthoZoomSpeed, 0.1f));
}

void Pinchzoom::Describe(Schema<Pinchzoom>& schema) {
    schema.Field("perspectiveZoomSpeed", &Pinchzoom::perspectiveZoomSpeed)
        .Field("orthoZoomSpeed", &Pinchzoom::orthoZoomSpeed)
        .Field("minCameraFieldOfView", &Pinchzoom::minCameraFieldOfView)
        .Field("maxCameraFieldOfView", &Pinchzoom::maxCameraFieldOfView)
        .Field("camera", &Pinchzoom::camera);
}

void Rotator::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    Camera* target = camera.Get();
    if (!input || !target || input->TouchCount() != 2)
        return;
    const Touch& a = input->Touches()[0];
    const Touch& b = input->Touches()[1];
    auto angleBetween = [](Vec2 u, Vec2 v) {
        const float lengths = glm::length(u) * glm::length(v);
        if (lengths <= 0)
            return 0.f;
        // Rounding can push the quotient just past 1 or -1, where acos returns NaN, hence the
        // clamp. The zero length case above avoids a division by zero.
        return glm::degrees(std::acos(std::clamp(glm::dot(u, v) / lengths, -1.f, 1.f)));
    };
    const float before = angleBetween(a.position - a.delta, b.position - b.delta);
    const float now = angleBetween(a.position, b.position);
    Object& cameraObject = target->GetObject();
    cameraObject.SetLocalRotation(cameraObject.LocalRotation() + (before - now) * rotationSpeed);
}

void Rotator::Describe(Schema<Rotator>& schema) {
    schema.Field("rotationSpeed", &Rotator::rotationSpeed).Field("camera", &Rotator::camera);
}

// Parallax -------------------------------------------------------------------

void ParalaxMaster::OnCreate() {
    // The marker places are read once, so moving a marker later doesn't change the weights. A
    // marker that isn't set counts as x 0.
    auto xOf = [](const Ref<Object>& marker) { return marker ? marker->WorldPosition().x : 0.f; };
    _leftOuterF = xOf(_leftOuter);
    _leftInnerF = xOf(_leftInner);
    _rightOuterF = xOf(_rightOuter);
    _rightInnerF = xOf(_rightInner);
}

// Expects the markers in the order left outer, left inner, right inner, right outer. With them at
// 0, 4, 10 and 14, x = 1 gives 0.25 on the left, x = 7 gives 1, and x = 13 gives (13 - 14) / (10 -
// 14) = 0.25 on the right. From the outer markers outward the weight is 0.
ParalaxMaster::Weight ParalaxMaster::WeightAt(float x) const {
    auto inverseBlend = [](float a, float b, float v) { return a == b ? 0.f : (v - a) / (b - a); };
    if (_leftOuterF < x && x < _leftInnerF)
        return {inverseBlend(_leftOuterF, _leftInnerF, x), false};
    if (_leftInnerF <= x && x <= _rightInnerF)
        return {1, false};
    if (_rightInnerF < x && x < _rightOuterF)
        return {inverseBlend(_rightOuterF, _rightInnerF, x), true};
    return {0, false};
}

void ParalaxMaster::Describe(Schema<ParalaxMaster>& schema) {
    schema.Field("_leftOuter", &ParalaxMaster::_leftOuter)
        .Field("_leftInner", &ParalaxMaster::_leftInner)
        .Field("_rightOuter", &ParalaxMaster::_rightOuter)
        .Field("_rightInner", &ParalaxMaster::_rightInner);
}

void ParalaxAnimation::UpdateAnimation() {
    ParalaxMaster* master = _master.Get();
    Animator* target = animator.Get();
    Object* marker = _marker.Get();
    if (!master || !target || !marker)
        return;
    const ParalaxMaster::Weight weight = master->WeightAt(marker->WorldPosition().x);
    const std::string& side = weight.rightSide ? rightAnim : leftAnim;
    if (!side.empty())
        target->Play(side, baseLayerIndex);
    const float value = std::abs(weight.value);
    // The bounce plays only on the step from a lower weight to 1, not while the marker stays
    // between the inner ones. The exact comparison works because `WeightAt` returns a literal 1
    // there. `_currentWeight` has to be stored after this test, or the change would go unseen.
    if (value == 1 && _currentWeight != 1 && bounce && !bounceAnim.empty())
        target->Play(bounceAnim, bounceLayerIndex);
    _currentWeight = value;
}

// Applies the stored weight every frame, whereas `UpdateAnimation` computes it only when a
// position arrives.
void ParalaxAnimation::OnUpdate() {
    if (Animator* target = animator.Get())
        target->SetLayerWeight(finalLayerIndex, _currentWeight);
}

void ParalaxAnimation::Describe(Schema<ParalaxAnimation>& schema) {
    schema.Field("animator", &ParalaxAnimation::animator)
        .Field("baseLayerIndex", &ParalaxAnimation::baseLayerIndex)
        .Field("finalLayerIndex", &ParalaxAnimation::finalLayerIndex)
        .Field("bounceLayerIndex", &ParalaxAnimation::bounceLayerIndex)
        .Field("leftAnim", &ParalaxAnimation::leftAnim)
        .Field("rightAnim", &ParalaxAnimation::rightAnim)
        .Field("bounceAnim", &ParalaxAnimation::bounceAnim)
        .Field("bounce", &ParalaxAnimation::bounce)
        .Field("_master", &ParalaxAnimation::_master)
        .Field("_marker", &ParalaxAnimation::_marker);
}

void ParalaxController::UpdatePosition(Vec2 parentPosition) {
    if (Object* target = rect.Get()) {
        if (auto* transform = target->GetComponent<RectTransform>()) {
            Vec2 anchored = transform->AnchoredPosition();
            // Only x follows the parent; y keeps its value. With the default factors a parent x of
            // 0.01 moves the layer to 100.
            anchored.x = parentPosition.x * factor * baseFactor;
            transform->SetAnchoredPosition(anchored);
        }
    }
    for (const Ref<ParalaxAnimation>& animation : paralaxAnimations) {
        if (ParalaxAnimation* paralax = animation.Get())
            paralax->UpdateAnimation();
    }
    lastPosition = parentPosition;
}

void ParalaxController::Describe(Schema<ParalaxController>& schema) {
    schema.Field("rect", &ParalaxController::rect)
        .Field("baseFactor", &ParalaxController::baseFactor)
        .Field("factor", &ParalaxController::factor)
        .Field("paralaxAnimations", &ParalaxController::paralaxAnimations)
        .Handler("UpdatePosition", &ParalaxController::UpdatePosition);
}

}  // namespace nk
