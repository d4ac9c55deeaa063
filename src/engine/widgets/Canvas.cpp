/*
 * Lays out, draws and hit-tests a tree of widgets under a root canvas. Changes mark the root
 * dirty, and OnEnable, OnLateUpdate, Draw and Raycast ask for a layout before going on, so a clean
 * tree costs little. Nested canvases forward dirtiness, layout and scale to their root, which also
 * holds the screen size and view matrix that drawing stores. DrawPass and RaycastNode walk the
 * same tree in opposite orders, and both stop at canvases that sort on their own. CanvasScaler
 * supplies the root's scale, and CanvasGroup the fade and input rules along the parent chain.
 */
#include "engine/widgets/Canvas.h"

#include "engine/scene/World.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/UiContext.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace nk {

// The result is used as a divisor in LayoutRoot, so 0, negatives, NaN and infinity all become 1.
float GuardScaleFactor(float factor) {
    return std::isfinite(factor) && factor > 0 ? factor : 1.f;
}

// Canvas ------------------------------------------------------------------

void Canvas::Describe(Schema<Canvas>& schema) {
    schema.Field("mode", &Canvas::_mode)
        .Field("overrideSorting", &Canvas::_overrideSorting)
        .Field("scaleFactor", &Canvas::_scaleFactor)
        .Field<std::string>("sortingLayer", &Canvas::_sortingLayer)
        .Field<int>("sortingOrder", &Canvas::_sortingOrder);
}

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    MarkDirty();
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    MarkDirty();
}

// Only the root's flag matters, since layout runs for the whole tree; a nested canvas passes the
// call up.
void Canvas::MarkDirty() {
    Canvas* root = RootCanvas();
    if (root != this) {
        root->MarkDirty();
        return;
    }
    if (!_layingOut)
        _dirty = true;
}

bool Canvas::IsRoot() const {
    Object* parent = GetObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

// Walks to the very top rather than stopping at the first canvas found, so the outermost one wins.
// A canvas with none above it returns itself.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Object* at = GetObject().Parent(); at; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Canvas>())
            root = canvas;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root != this)
        return root->ScaleFactor();
    // An enabled scaler replaces the canvas's own factor; disabling it brings that factor back
    // into use.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
        return scaler->ScaleFor(ScreenSize());
    return GuardScaleFactor(_scaleFactor);
}

// The size stored on this canvas comes first; until one is there, the size in the user interface
// context is used.
Vec2 Canvas::ScreenSize() const {
    if (_screen.x > 0 && _screen.y > 0)
        return _screen;
    return UiContext::Of(GetWorld()).screenSize;
}

Mat3 Canvas::WorldToPixels() const {
    if (_mode == CanvasMode::Camera)
        return _viewWorldToPixels;
    // World y grows upwards and pixel y downwards, so y becomes height - y: at height 800, world y
    // 0 maps to pixel row 800 and y 800 to row 0.
    float height = ScreenSize().y;
    return Mat3(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, height, 1));
}

void Canvas::OnLateUpdate() {
    if (IsRoot() && _mode == CanvasMode::Overlay) {
        Vec2 screen = UiContext::Of(GetWorld()).screenSize;
        // Compared with the last context size, not with _screen: Draw may have stored a view of
        // another size, and comparing with that would switch the layout back and forth each frame.
        if (screen.x > 0 && screen.y > 0 && screen != _contextScreen) {
            _contextScreen = screen;
            if (screen != _screen) {
                _screen = screen;
                MarkDirty();
            }
        }
    }
    LayoutIfDirty();
}

// Lays out at once, so rectangles can be used before the first update or draw.
void Canvas::OnEnable() {
    MarkDirty();
    LayoutIfDirty();
}

RectTransform& Canvas::EnsureRect() {
    if (auto* rect = GetComponent<RectTransform>())
        return *rect;
    return *GetObject().AddComponent<RectTransform>();
}

void Canvas::LayoutIfDirty() {
    Canvas* root = RootCanvas();
    if (root != this) {
        root->LayoutIfDirty();
        return;
    }
    // The _layingOut test stops a layout that is asked for from within the pass from recursing.
    if (!_dirty || _layingOut)
        return;
    _layingOut = true;
    // Cleared before the pass; since MarkDirty does nothing while _layingOut is set, changes made
    // by the layout do not trigger another one.
    _dirty = false;
    Guarded("canvas layout", [&] { LayoutRoot(); });
    _layingOut = false;
}

void Canvas::LayoutRoot() {
    RectTransform& rect = EnsureRect();
    rect.ApplyPendingOffsets();
    Vec2 pivot = rect.Pivot();
    if (_mode == CanvasMode::Overlay) {
        Vec2 screen = ScreenSize();
        float scale = ScaleFactor();
        // The rectangle is in canvas units: a 1920x1200 screen at scale 1.5 gives 1280x800.
        Vec2 size = screen / scale;
        Pose pose = GetObject().LocalPose();
        Pose wanted = pose;
        // The object sits at its pivot. With pivot (0.5, 0.5) in the example above it is at (960,
        // 600) and the rectangle starts at (-640, -400); scaled by 1.5, its lower-left corner
        // lands on world (0, 0). Depth is kept.
        wanted.position = Vec3(pivot * screen, pose.position.z);
        wanted.rotation = 0;
        wanted.scale = Vec2(scale);
        wanted.mirrored = false;
        // The pose is written only when it differs, so a repeated layout does not touch an
        // unchanged object.
        if (wanted.position != pose.position || wanted.rotation != pose.rotation ||
            wanted.scale != pose.scale || wanted.mirrored != pose.mirrored) {
            GetObject().SetLocalPose(wanted);
        }
        rect.SetRootRect({-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
    } else {
        // A root has no parent rectangle to stretch against, so the size delta is the whole size.
        // The pose is left alone.
        Vec2 size = rect.SizeDelta();
        rect.SetRootRect({-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
    }
    LayoutChildren(rect);
}

Rect Canvas::WorldBounds() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return {};
    // Starting from inverted infinities lets the first corner set both ends; going over the
    // corners keeps the box right for a rotated canvas.
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 corner : rect->WorldCorners()) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    return Rect::FromMinMax(lo, hi);
}

// Drawing -----------------------------------------------------------------

namespace {

// A disabled overriding canvas does not count, so the walk of the canvas above goes on into its
// subtree.
bool DrawsSeparately(const Object& object) {
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsEnabled() && canvas->OverridesSorting();
}

// With a parent alpha of 0.5 and a group alpha of 0.5 the result is 0.25, or 0.5 when the group
// ignores its parents.
float GroupAlpha(const Object& object, float parentAlpha) {
    auto* group = object.GetComponent<CanvasGroup>();
    if (!group || !group->IsEnabled())
        return parentAlpha;
    return group->ignoreParentGroups ? group->alpha : parentAlpha * group->alpha;
}

Mask* EnabledMask(const Object& object) {
    auto* mask = object.GetComponent<Mask>();
    return mask && mask->IsEnabled() ? mask : nullptr;
}

// Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 spans 10 to
// 16, a width of 6. Negative sizes become 0.
ClipRect PixelClip(const Rect& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct DrawPass {
    DrawBuilder& builder;
    const RenderView& view;
    Mat3 worldToPixels;
    UiContext& ui;

    /// The outline's four shifted copies of `graphic`, drawn before the graphic itself.
    void OutlineCopies(Graphic& graphic, const Outline& outline, const Mat3& localToPixels, float alpha) {
        const Vec2 d = outline.effectDistance;
        for (Vec2 offset : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
            Mat3 shift(1);
            shift[2] = Vec3(offset, 1);
            // The shift is multiplied on the right, so the distance is in the widget's own units
            // and scales and turns with it.
            UiDrawContext context{builder, view, localToPixels * shift, alpha, ui, outline.effectColor};
            Guarded("widget outline", [&] { graphic.DrawGraphic(context); });
        }
    }

    void Node(Object& object, float parentAlpha, bool start) {
        if (!object.IsActive())
            return;
        // `start` exempts the canvas being drawn; otherwise an overriding canvas would skip
        // itself.
        if (!start && DrawsSeparately(object))
            return;
        float alpha = GroupAlpha(object, parentAlpha);
        // Nothing below this object is visited once its alpha is 0.
        if (alpha <= 0)
            return;
        Mask* mask = EnabledMask(object);
        Mat3 localToPixels = worldToPixels * object.WorldMatrix();
        auto* outline = object.GetComponent<Outline>();
        if (outline && !outline->IsEnabled())
            outline = nullptr;
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            // A mask with showGraphic off hides its own graphics but still clips its children.
            if (!graphic->IsEnabled() || (mask && !mask->showGraphic))
                continue;
            if (outline)
                OutlineCopies(*graphic, *outline, localToPixels, alpha);
            UiDrawContext context{builder, view, localToPixels, alpha, ui};
            Guarded("widget draw", [&] { graphic->DrawGraphic(context); });
        }
        auto* rect = object.GetComponent<RectTransform>();
        bool clipped = mask && rect;
        // Pushed after the object's own graphics, so the mask cuts only its children. The pop
        // after the loop must use the same condition to keep the clip stack balanced.
        if (clipped)
            builder.PushClip(PixelClip(rect->ScreenRect()));
        for (size_t i = 0; i < object.ChildCount(); ++i)
            Node(*object.Child(i), alpha, false);
        if (clipped)
            builder.PopClip();
    }
};

}  // namespace

void Canvas::Draw(DrawBuilder& builder, const RenderView& view) {
    if (!DrawsItself())
        return;
    Canvas* root = RootCanvas();
    if (root->_mode == CanvasMode::Overlay) {
        Vec2 screen{float(view.width), float(view.height)};
        // The real framebuffer size replaces the stored one before layout, so the picture fits the
        // view it is drawn into.
        if (screen.x > 0 && screen.y > 0 && screen != root->_screen) {
            root->_screen = screen;
            root->MarkDirty();
        }
    } else {
        // Must come before WorldToPixels is read below. It stays stored, so later hit tests use
        // the view last drawn.
        root->_viewWorldToPixels = view.worldToPixels;
    }
    root->LayoutIfDirty();
    Object* parent = GetObject().Parent();
    // Taken from the parent because Node applies this object's own group; starting at the object
    // itself would count that group twice. For a root it is 1.
    float alpha = parent ? CanvasGroup::AlphaAt(*parent) : 1.f;
    DrawPass pass{builder, view, root->WorldToPixels(), UiContext::Of(GetWorld())};
    pass.Node(GetObject(), alpha, true);
}

// Hit tests ---------------------------------------------------------------

namespace {

// Goes through children from last to first and tests the object after them, the reverse of
// drawing, so the first hit is the topmost.
std::optional<UiHit> RaycastNode(Object& object, Vec2 pixel, bool start) {
    if (!object.IsActive())
        return std::nullopt;
    if (!start && DrawsSeparately(object))
        return std::nullopt;
    if (auto* group = object.GetComponent<CanvasGroup>();
        group && group->IsEnabled() && !group->blocksRaycasts) {
        return std::nullopt;
    }
    auto* rect = object.GetComponent<RectTransform>();
    // A point outside a mask rules out the whole subtree, matching the clipped drawing.
    if (EnabledMask(object) && rect && !rect->ContainsPixel(pixel))
        return std::nullopt;
    // `i-- > 0` tests before decrementing, so the unsigned index runs from the last child to 0 and
    // an empty list is skipped.
    for (size_t i = object.ChildCount(); i-- > 0;) {
        if (auto hit = RaycastNode(*object.Child(i), pixel, false))
            return hit;
    }
    // Tested only after the children, which may reach outside their parent's rectangle.
    if (!rect || !rect->ContainsPixel(pixel))
        return std::nullopt;
    // A blocker comes before the object's own graphics, so an object with both reports a blocker
    // hit.
    if (auto* blocker = object.GetComponent<Blocker>(); blocker && blocker->IsEnabled()) {
        return UiHit{Ref<Object>(object), true};
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled() && graphic->IsRaycastTarget())
            return UiHit{Ref<Object>(object), false};
    }
    return std::nullopt;
}

}  // namespace

std::optional<UiHit> Canvas::Raycast(Vec2 pixel) {
    if (!DrawsItself())
        return std::nullopt;
    // Pending changes are laid out first, so the test uses the rectangles as they now stand.
    RootCanvas()->LayoutIfDirty();
    return RaycastNode(GetObject(), pixel, true);
}

std::vector<Canvas*> Canvas::TopmostFirst(const World& world) {
    UiContext& ui = UiContext::Of(world);
    std::vector<std::tuple<int, int, int, int, Canvas*>> keyed;
    int index = 0;
    for (Canvas* canvas : world.FindAll<Canvas>()) {
        // Counted before the filter, so the index is the canvas's place among all those found.
        ++index;
        if (!canvas->IsActiveAndEnabled() || !canvas->DrawsItself())
            continue;
        int overlay = canvas->RootCanvas()->Mode() == CanvasMode::Overlay ? 1 : 0;
        keyed.emplace_back(overlay, ui.SortingLayerIndex(canvas->SortingLayer()), canvas->SortingOrder(),
                           index, canvas);
    }
    // Descending on all four keys: an overlay beats any camera canvas whatever their layers, and
    // on a full tie the canvas found later comes first. The pointer takes no part in the
    // comparison.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) >
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
    });
    std::vector<Canvas*> canvases;
    for (auto& entry : keyed)
        canvases.push_back(std::get<4>(entry));
    return canvases;
}

// CanvasScaler --------------------------------------------------------------

void CanvasScaler::Describe(Schema<CanvasScaler>& schema) {
    schema.Field("mode", &CanvasScaler::_mode)
        .Field("scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("match", &CanvasScaler::_match);
}

// Each setter ends here, since a new scale changes the canvas's rectangle and so needs a layout.
void CanvasScaler::Changed() {
    if (auto* canvas = GetComponent<Canvas>())
        canvas->MarkDirty();
}

void CanvasScaler::SetMode(ScaleMode mode) {
    _mode = mode;
    Changed();
}
void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    _referenceResolution = resolution;
    Changed();
}
void CanvasScaler::SetMatch(float match) {
    _match = match;
    Changed();
}
void CanvasScaler::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    Changed();
}

float CanvasScaler::ScaleWithScreen(Vec2 screen, Vec2 reference, float match) {
    // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.f, 1.f);
    // Blending logarithms makes doubling and halving cancel out: 2560x400 against 1280x800 gives 1
    // and -1, which at match 0.5 blend to 0, a scale of 1. A plain average of 2 and 0.5 would give
    // 1.25.
    return GuardScaleFactor(std::exp2(logWidth + (logHeight - logWidth) * t));
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (_mode == ScaleMode::ConstantFactor)
        return GuardScaleFactor(_scaleFactor);
    return ScaleWithScreen(screen, _referenceResolution, _match);
}

// CanvasGroup ---------------------------------------------------------------

void CanvasGroup::Describe(Schema<CanvasGroup>& schema) {
    schema.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

/// Visits the enabled groups from `object` upwards until one ignores its parents.
template <typename Visit>
void ForGroups(const Object& object, Visit&& visit) {
    for (const Object* at = &object; at; at = at->Parent()) {
        auto* group = at->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, including its wish to ignore its parents.
        if (!group || !group->IsEnabled())
            continue;
        // The group that ignores its parents is itself visited before the walk ends. A visitor
        // ends it early by returning false.
        if (!visit(*group) || group->ignoreParentGroups)
            return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const Object& object) {
    float alpha = 1;
    ForGroups(object, [&](CanvasGroup& group) {
        alpha *= group.alpha;
        // Every group up to the stopping point contributes to the product, so the walk is never
        // cut short here.
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Object& object) {
    bool interactable = true;
    ForGroups(object, [&](CanvasGroup& group) {
        interactable = interactable && group.interactable;
        // One group that is not interactable settles the answer, so returning false ends the walk.
        // With no groups the result is true.
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Object& object) {
    bool blocks = true;
    ForGroups(object, [&](CanvasGroup& group) {
        blocks = blocks && group.blocksRaycasts;
        // As with interactability, the first group that lets the pointer through decides.
        return blocks;
    });
    return blocks;
}

}  // namespace nk
