#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"
#include "engine/widgets/RectTransform.h"

#include <string>
#include <vector>

namespace nk {

class Animator;
class Camera;
class Canvas;
class CanvasScaler;

/// The play field every level is drawn for: 20.48 x 13.8 world units, x from 0 to
/// 20.48 and y from -13.8 to 0.
struct PlayField {
    static constexpr float kWidth = 20.48f;
    static constexpr float kHeight = 13.8f;
    static constexpr float kHalfWidth = 10.24f;
    static constexpr float kHalfHeight = 6.9f;
    static constexpr float kRatio = 1.484058f;
    /// Screens with an aspect strictly between these show a 16:10 band.
    static constexpr float kBandLow = 1.35f;
    static constexpr float kBandHigh = 1.59f;
    /// The widest the HUD's band left of the field gets, in screen heights. A wider
    /// screen shows band and field together in its middle, between dark margins.
    static constexpr float kWideBand = 0.4f;
};

/// How the main camera shows the play field on a screen of a given size.
struct CameraFit {
    enum class Case { Band, Wide, Narrow };
    Case fitCase = Case::Wide;
    float size = PlayField::kHalfHeight;  // orthographic half height
    Vec2 position{PlayField::kHalfWidth, -PlayField::kHalfHeight};
    float heightDifference = 0;  // band case: screen height - band height, pixels
    float margin = 0;            // wide case: pixels left dark at each side

    /// The fit for a screen of `width` x `height` pixels. A 16:10 band (unless
    /// `noBand`) keeps the field's height whole with bands above and below; wider
    /// screens fill the height with the field's right edge on the screen's right edge,
    /// or for screens wider than the field and the HUD's widest band, `margin` pixels
    /// in from it so that band and field stand in the middle; narrower ones fill the
    /// width with the field's top edge on the screen's top.
    static CameraFit For(float width, float height, bool noBand);
};

/// Fits the main camera to the screen whenever the screen size or the zoom factor
/// changes, and zooms it toward an object for story moments (`Zoom`, `UnZoom`).
/// Both zoom routines step on scaled time; starting one (or a zoom of no time) stops the
/// one running, so an unzoom that comes before the zoom has finished still ends unzoomed.
class CameraScaller final : public Component {
public:
    bool _debug = false;
    float _targetSize = 3;

    void Zoom(Object* target, float time);
    void UnZoom(float time);
    /// Back to the fitted view at once, without a target.
    void ZoomReset();
    float LerpValue() const { return _lerpVal; }
    Object* Target() const { return _targetNode.Get(); }
    /// Refits now when the screen or zoom changed since the last fit.
    void Refit();

    static void Describe(Schema<CameraScaller>& schema);

protected:
    void OnUpdate() override { Refit(); }

private:
    Routine ZoomRoutine(float time);
    Routine UnZoomRoutine(float time);
    void StopZooming();
    Vec2 ScreenSize() const;

    Vec2 _prevResolution{0};
    Ref<Object> _targetNode;
    RoutineId _zoomRoutine = 0;
    float _lerpVal = 0;
    float _prevLerpVal = 0;
};

/// Sets the UI canvas scale from the screen width, in steps of 0.125 per 256 pixels
/// above 1024, and in a desktop window snaps the window to the nearest of 16:9, 16:10
/// and 4:3.
class ScaleFactorController final : public Component, public RectListener {
public:
    int offset = 0;
    float _initDelay = 0.5f;
    std::vector<float> _aspects;

    /// The base scale factor for a screen width, without the offset.
    static float GetScaleFactorForResolution(int width);
    /// The factor with the offset: base + multiplier x offset x 0.125, the multiplier
    /// being 1 up to 2048 pixels, 2 up to 3072, 3 above.
    static float ScaleFactorFor(int width, int offset);
    /// Sets the factor on this object's canvas scaler and the scene's bubble area.
    void AdjustScaleFactor(int width);
    /// Snaps the window to the nearest supported aspect when it has none of them.
    void AdjustAspectRatio(int width, int height);
    /// The supported aspect closest to `ratio` (the earlier one on a tie).
    static float NearestAspect(const std::vector<float>& aspects, float ratio);
    static std::vector<float> DefaultAspects() { return {1.7777778f, 1.6f, 1.3333334f}; }

    void OnRectResized() override;

    static void Describe(Schema<ScaleFactorController>& schema);

protected:
    void OnStart() override;

private:
    bool _enableEvent = false;
};

/// The tavern brawl's screen shake, a full-screen pass over what the main camera draws
/// (the screen-space UI drawn after it stays still). `zoom` is the strength: 0 holds the
/// picture still and skips the pass, and the brawl manager raises it by 2 for each brawl
/// running; each step sways the picture a pixel or two further. `fill` is handed to the
/// pass as it is set and does not move the picture.
class CameraShaker final : public Component {
public:
    float fill = 0;
    int zoom = 100;

    static void Describe(Schema<CameraShaker>& schema);

protected:
    void OnLateUpdate() override;
    /// The camera stops shaking with it.
    void OnDisable() override;
};

/// Pins the sorting of the canvas on its object when it starts.
class CanvasOverrideProhibiter final : public Component {
public:
    bool _overrideSorting = false;
    std::string _sortingLayer = "Default";
    int _orderInLayer = 30000;

    static void Describe(Schema<CanvasOverrideProhibiter>& schema);

protected:
    void OnStart() override;
};

/// Drags its object with one moving finger, within `maxMoveRadius` of where the
/// camera stood at start.
class Mover final : public Component {
public:
    float moveSpeed = 0.5f;
    Vec2 maxMoveRadius{0};

    static void Describe(Schema<Mover>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<Camera> _camera;
    Vec3 _baseCameraPosition{0};
};

/// Zooms the camera with two fingers.
class Pinchzoom final : public Component {
public:
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;
    float minCameraFieldOfView = 0;
    float maxCameraFieldOfView = 180;
    Ref<Camera> camera;

    static void Describe(Schema<Pinchzoom>& schema);

protected:
    void OnUpdate() override;
};

/// Turns the camera with two fingers.
class Rotator final : public Component {
public:
    float rotationSpeed = 0.5f;
    Ref<Camera> camera;

    static void Describe(Schema<Rotator>& schema);

protected:
    void OnUpdate() override;
};

/// Four markers across a scene; a marker's weight says how far it stands inside them.
class ParalaxMaster final : public Component {
public:
    Ref<Object> _leftOuter, _leftInner, _rightOuter, _rightInner;

    struct Weight {
        float value = 0;
        bool rightSide = false;
    };
    Weight WeightAt(float x) const;

    static void Describe(Schema<ParalaxMaster>& schema);

protected:
    void OnCreate() override;

private:
    float _leftOuterF = 0, _leftInnerF = 0, _rightOuterF = 0, _rightInnerF = 0;
};

/// Animation layers blended by a marker's place between the master's markers.
class ParalaxAnimation final : public Component {
public:
    Ref<Animator> animator;
    int baseLayerIndex = 0;
    int finalLayerIndex = 1;
    int bounceLayerIndex = 2;
    std::string leftAnim, rightAnim, bounceAnim;
    bool bounce = false;
    Ref<ParalaxMaster> _master;
    Ref<Object> _marker;

    void UpdateAnimation();

    static void Describe(Schema<ParalaxAnimation>& schema);

protected:
    void OnUpdate() override;

private:
    float _currentWeight = 0;
};

/// A layer moved with a position given by a scene event.
class ParalaxController final : public Component {
public:
    Ref<Object> rect;
    float baseFactor = 10000;
    float factor = 1;
    std::vector<Ref<ParalaxAnimation>> paralaxAnimations;
    Vec2 lastPosition{0};

    void UpdatePosition(Vec2 parentPosition);

    static void Describe(Schema<ParalaxController>& schema);
};

}  // namespace nk
