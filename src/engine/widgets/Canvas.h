#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Registry.h"

#include <optional>
#include <vector>

namespace nk {

class RectTransform;

enum class CanvasMode : uint8_t { Overlay, Camera };
enum class ScaleMode : uint8_t { ConstantFactor, ScaleWithScreen };

template <>
struct EnumNames<CanvasMode> {
    static constexpr std::pair<std::string_view, CanvasMode> values[] = {{"overlay", CanvasMode::Overlay},
                                                                         {"camera", CanvasMode::Camera}};
};
template <>
struct EnumNames<ScaleMode> {
    static constexpr std::pair<std::string_view, ScaleMode> values[] = {
        {"constant", ScaleMode::ConstantFactor}, {"screen", ScaleMode::ScaleWithScreen}};
};

/// What a hit test of the widgets found: the object whose graphic (or blocker) is
/// topmost under the pointer.
struct UiHit {
    Ref<Object> object;
    bool blocker = false;
};

/// The root of a tree of widgets, and the renderer that draws it.
///
/// An overlay canvas covers the framebuffer: its rectangle is the screen divided by
/// the scale factor, and it places its own object so that world units are pixels
/// from the screen's lower-left corner (keep such canvases at the root of a scene).
/// A camera canvas keeps its object's pose and its rectangle's size; the pose's
/// scale turns canvas units into world units, and it is drawn through the view.
///
/// The subtree is drawn in hierarchy order, each object before its children, so
/// later siblings lie on top. A canvas below another is drawn by it, unless it
/// overrides sorting: then it is a renderer of its own with its own sorting layer
/// and order. Layout is per root canvas (see RectTransform).
class Canvas final : public Renderer {
public:
    CanvasMode Mode() const { return _mode; }
    void SetMode(CanvasMode mode);
    bool OverridesSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override) { _overrideSorting = override; }
    /// The root canvas's scale factor: its CanvasScaler's if it has one, else its own
    /// field. Zero, negative or non-finite values count as 1.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    bool IsRoot() const;
    Canvas* RootCanvas();
    /// Roots and sorting overrides draw themselves; other nested canvases are drawn by their parent.
    bool DrawsItself() const { return IsRoot() || _overrideSorting; }

    /// Ignored while the canvas is laying out, so the pass itself leaves it clean.
    void MarkDirty();
    bool IsDirty() const { return _dirty; }
    /// Lays out the whole tree when something changed (see RectTransform).
    void LayoutIfDirty();
    /// Root canvas world units to framebuffer pixels: a flip for overlays, the last view's
    /// matrix for camera canvases (identity before the first draw).
    Mat3 WorldToPixels() const;
    Vec2 ScreenSize() const;

    /// The topmost raycast target or blocker under `pixel` in the part of the tree this
    /// canvas draws, respecting masks and canvas groups; nothing if none.
    std::optional<UiHit> Raycast(Vec2 pixel);

    void Draw(DrawBuilder& builder, const RenderView& view) override;
    Rect WorldBounds() const override;
    bool IsScreenSpace() const override { return _mode == CanvasMode::Overlay; }

    /// Canvases that draw themselves, active and enabled, from the topmost to the lowest:
    /// overlays above camera canvases, then by sorting layer, order, and hierarchy.
    static std::vector<Canvas*> TopmostFirst(const World& world);

    static void Describe(Schema<Canvas>& schema);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void LayoutRoot();
    RectTransform& EnsureRect();

    CanvasMode _mode = CanvasMode::Overlay;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    bool _dirty = true;
    bool _layingOut = false;
    Mat3 _viewWorldToPixels{1};
    Vec2 _screen{0};
    /// The screen size last taken from the user interface context, so that a new
    /// window size is laid out in the frame it arrives rather than when next drawn.
    Vec2 _contextScreen{0};
};

/// Sets its canvas's scale factor: a constant, or from the screen against a
/// reference resolution, matching width (0), height (1) or in between.
class CanvasScaler final : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1280, 800};

    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode);
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    float Match() const { return _match; }
    void SetMatch(float match);
    void SetScaleFactor(float factor);

    /// The scale for a screen size, always finite and above 0 (1 when it cannot be had).
    float ScaleFor(Vec2 screen) const;
    /// Width and height scales blended in log space: match 0 takes the width's, 1 the height's.
    static float ScaleWithScreen(Vec2 screen, Vec2 reference, float match);

    static void Describe(Schema<CanvasScaler>& schema);

private:
    void Changed();

    ScaleMode _mode = ScaleMode::ScaleWithScreen;
    float _scaleFactor = 1;
    Vec2 _referenceResolution = kReferenceResolution;
    float _match = 0;
};

/// Fades and switches off a subtree of widgets: alpha multiplies down the tree, and
/// the subtree can be made non-interactable or transparent to the pointer. The
/// fields are plain values, readable and settable on inactive objects too.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the alphas of the groups at and above `object` (enabled ones).
    static float AlphaAt(const Object& object);
    static bool InteractableAt(const Object& object);
    static bool BlocksRaycastsAt(const Object& object);

    static void Describe(Schema<CanvasGroup>& schema);
};

/// Clamps a scale factor to something a canvas can use.
float GuardScaleFactor(float factor);

}  // namespace nk
