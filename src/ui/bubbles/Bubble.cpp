/*
 * Shows text, choice and group bubbles over a speaker, and the compound bubble that gathers items.
 * Bubble instantiates a template on the effects canvas, fills it and passes it to
 * BubbleSpeechPrefab::Init, which anchors it and, a frame later, fits the text and clamps the body
 * to the screen. After that OnLateUpdate repeats only what a moved speaker, a new screen size or a
 * changed neighbour calls for. Fitted bubbles share a list and a change counter, through which
 * they make room for one another. BubbleCompound stands apart: it is anchored once and timed by
 * its animation clips.
 */
#include "ui/bubbles/Bubble.h"

#include "actors/actions/EventTable.h"
#include "actors/characters/Character.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"
#include "framework/language/TextFitter.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/effects/ImageMover.h"
#include "ui/hud/HUD.h"
#include "ui/icons/IconManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace nk {

namespace {

// Only fills in the warning below; the lookup itself goes through HUD::EffectsCanvas.
constexpr const char* kCanvasName = "Canvas";
constexpr const char* kSpeechSound = "speechBubble";
/// The share of the half screen a body may reach sideways and upwards.
constexpr float kEdgeShare = 0.995f;
// A share of the full screen width, unlike kEdgeShare: a width of 1920 leaves 9.6 units at the
// left.
constexpr float kLeftMarginShare = 0.005f;
/// Aspects strictly between these keep an extra band clear under the top edge.
constexpr float kTopBandLow = 1.4f;
constexpr float kTopBandHigh = 1.64f;
// Canvas units taken off the half height before kEdgeShare applies: at 1500 by 1000 and scale
// factor 1 the top limit is (500 - 100) * 0.995 = 398 instead of 497.5.
constexpr float kTopBand = 100;
/// Canvas units kept between the bodies of two bubbles shown at once.
constexpr float kNeighbourGap = 6;
/// Anchors this close, as a share of the screen's height, count as one height.
constexpr float kSameHeight = 1e-4f;

Object* FindCanvas(World& world) {
    Object* canvas = HUD::EffectsCanvas(world);
    if (!canvas)
        Log::Warning("No HUD and no scene object '{}' to hold bubbles", kCanvasName);
    return canvas;
}

Vec2 ScreenSize(const World& world) {
    return UiContext::Of(world).screenSize;
}

void PlaySound(const char* id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

Vec2 ViewportOf(const World& world, Vec2 point) {
    return BubbleCanvas::WorldToCanvasAnchor(world, point);
}

}  // namespace

// BubbleSpeechPrefab -------------------------------------------------------

void BubbleSpeechPrefab::Describe(Schema<BubbleSpeechPrefab>& schema) {
    schema.Field("type", &BubbleSpeechPrefab::type)
        .Field("background", &BubbleSpeechPrefab::background)
        .Field("textFitter", &BubbleSpeechPrefab::textFitter)
        .Field("group", &BubbleSpeechPrefab::group)
        .Field("image", &BubbleSpeechPrefab::image)
        .Field("text", &BubbleSpeechPrefab::text)
        .Field("character", &BubbleSpeechPrefab::character)
        .Field("bubble", &BubbleSpeechPrefab::bubble);
}

// The tip's height counts upwards from the anchor. On a screen 1000 high, an anchor at 0.95 with a
// tip of 80 reaches 1030, so the anchor drops to kTopAnchorMargin below the top edge. A screen
// height of zero leaves the anchor alone and avoids the division.
Vec2 BubbleSpeechPrefab::KeepTipOnScreen(Vec2 viewport, float tipHeight, float screenHeight) {
    if (screenHeight > 0 && tipHeight + viewport.y * screenHeight > screenHeight)
        viewport.y = (screenHeight - kTopAnchorMargin) / screenHeight;
    return viewport;
}

std::optional<float> BubbleSpeechPrefab::PictureTop(const Object& root) {
    std::optional<float> top;
    for (SpriteRenderer* renderer : root.GetComponentsInChildren<SpriteRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetSprite())
            continue;
        const Rect bounds = renderer->WorldBounds();
        // The first picture is compared with its own top rather than with zero, so a figure that
        // stands wholly below the world's origin is still measured right.
        top = std::max(top.value_or(bounds.y + bounds.height), bounds.y + bounds.height);
    }
    return top;
}

// The height comes from the drawn pictures, so the bubble rises with a taller sprite. A speaker
// with no enabled sprite gets the bare position, without kHeadGap.
Vec2 BubbleSpeechPrefab::OverHead(const Character& speaker) {
    const Object& body = speaker.GetObject();
    const Vec2 feet(body.WorldPosition());
    const std::optional<float> top = PictureTop(body);
    return Vec2(feet.x, top ? *top + kHeadGap : feet.y);
}

std::optional<Vec2> BubbleSpeechPrefab::SpeakerPoint() const {
    if (const Character* speaker = character.Get())
        return OverHead(*speaker);
    // Without a character the owner's own object is the speaker: the point lies half its box's
    // height plus kHeadRoom above its position, or at the position itself when it has no box.
    Bubble* owner = bubble.Get();
    if (!owner)
        return std::nullopt;
    Vec2 at(owner->GetObject().WorldPosition());
    if (auto* box = owner->GetObject().GetComponent<BoxCollider2D>())
        return Vec2(at.x, at.y + box->Bounds().height / 2 + kHeadRoom);
    return at;
}

// The result has three states: empty when there is no speaker to follow, false when the anchors
// already stand right or there is no RectTransform, true when they were moved. Init needs the
// first to decide whether to follow at all, OnLateUpdate the last to decide whether to clamp
// again.
std::optional<bool> BubbleSpeechPrefab::Anchor() {
    auto* rect = GetComponent<RectTransform>();
    const World& world = GetWorld();
    Bubble* owner = bubble.Get();
    Object* pivot = owner ? owner->GetObject().FindChild("BubblePivot") : nullptr;
    Vec2 v;
    // A BubblePivot child on the owner takes precedence over the computed point and is used as it
    // stands, without the check that keeps the tip on the screen.
    if (pivot) {
        v = ViewportOf(world, Vec2(pivot->WorldPosition()));
    } else {
        std::optional<Vec2> point = SpeakerPoint();
        if (!point)
            return std::nullopt;
        v = ViewportOf(world, *point);
        float tipHeight = 0;
        if (Object* tip = GetObject().FindChild("Tip")) {
            if (auto* tipRect = tip->GetComponent<RectTransform>())
                tipHeight = tipRect->Size().y;
        }
        v = KeepTipOnScreen(v, tipHeight, ScreenSize(world).y);
    }
    if (!rect || (rect->AnchorMin() == v && rect->AnchorMax() == v))
        return false;
    rect->SetAnchors(v, v);
    return true;
}

void BubbleSpeechPrefab::Init() {
    _follows = Anchor().has_value();
    if (!_follows)
        return;
    _fittedScreen = ScreenSize(GetWorld());
    // The bubble may be destroyed during the wait, for instance when another one replaces it, so
    // the callback holds a Ref and looks it up again.
    Utils::WaitFrame(this, [self = Ref<BubbleSpeechPrefab>(this)] {
        if (BubbleSpeechPrefab* live = self.Get())
            live->FitAndClamp();
    });
}

void BubbleSpeechPrefab::OnLateUpdate() {
    if (!_follows)
        return;
    std::optional<bool> moved = Anchor();
    // The anchor follows the speaker even before the text is fitted; clamping has to wait, since
    // the body has no fitted size yet.
    if (!moved || !_fitted)
        return;
    const Vec2 screen = ScreenSize(GetWorld());
    if (screen != _fittedScreen) {
        // A new screen shape: fit the text again, then clamp from the template's places.
        _fittedScreen = screen;
        FitAndClamp();
    } else if (*moved || _boxesSeen != _boxesChanged) {
        // The speaker, the camera or a neighbour moved: an edge that was near may be far
        // now, or the other way round.
        Clamp();
    }
}

void BubbleSpeechPrefab::OnDestroy() {
    // A bubble with a box took up room, so its removal counts as a change: neighbours see the new
    // count in their next late update and clamp again, back into the freed space.
    if (_box)
        ++_boxesChanged;
}

// Finds the smaller move that parts two boxes, sideways only while it fits into the slack. With
// mine 0 to 100 across and 0 to 50 up, other 60 to 160 and 0 to 50, and a gap of 6, sideways is
// 100 + 6 - 60 = 46 and upwards 50 + 6 - 0 = 56. A slack of 80 gives right = -46; a slack of 40
// gives up = 56.
BubbleSpeechPrefab::Clearance BubbleSpeechPrefab::ComputeClearance(const Box& mine, const Box& other,
                                                                   float slack, float gap) {
    Clearance clear;
    // Boxes exactly one gap apart count as clear, so a body that already keeps its distance is
    // left where it is.
    const bool apartX = mine.right + gap <= other.left || other.right + gap <= mine.left;
    const bool apartY = mine.top + gap <= other.bottom || other.top + gap <= mine.bottom;
    if (apartX || apartY)
        return clear;
    // Sideways means past the other's edge on the side of mine's middle.
    const bool toRight = mine.left + mine.right >= other.left + other.right;
    const float sideways = toRight ? other.right + gap - mine.left : mine.right + gap - other.left;
    const float upwards = other.top + gap - mine.bottom;
    if (sideways <= slack && sideways <= upwards)
        clear.right = toRight ? sideways : -sideways;
    else
        clear.up = upwards;
    return clear;
}

// Gives a pair of fitted bubbles one direction, so that the two do not push each other in turn:
// the one anchored higher makes way, and at about the same height the one fitted later does.
bool BubbleSpeechPrefab::YieldsTo(const BubbleSpeechPrefab& other) const {
    const auto* mine = GetComponent<RectTransform>();
    const auto* theirs = other.GetComponent<RectTransform>();
    if (!mine || !theirs)
        return false;
    const float myTip = mine->AnchorMin().y;
    const float theirTip = theirs->AnchorMin().y;
    if (std::abs(myTip - theirTip) > kSameHeight)
        return myTip > theirTip;
    return _order > other._order;
}

// Returns the shift in canvas units, while positions and limits are scaled by canvasScale. At
// scale 1 on 1920 by 1080 the right limit is 960 * 0.995 = 955.2; a body at 900 with text 200 wide
// and a right padding of 10 ends at 1010, so bodyX becomes -54.8. A positive bubbleDown lowers the
// bubble. A canvas scale of zero returns no shift, as the limits would be divided by it.
BubbleSpeechPrefab::ClampShift BubbleSpeechPrefab::ComputeClamp(const ClampInput& in) {
    ClampShift shift;
    float s = in.canvasScale;
    if (s == 0)
        return shift;
    float f = in.scaleFactor > 0 ? in.scaleFactor : 1;
    float right = in.bodyPosition.x + s * (in.textWidth / 2 + in.padding.y);
    float left = in.bodyPosition.x - s * (in.textWidth / 2 + in.padding.x);
    float top = in.bodyPosition.y + s * (in.textHeight + in.padding.z + in.padding.w);
    float hw = float(int(in.screen.x) / 2);
    float rightLimit = s * (hw / f) * kEdgeShare;
    if (right > rightLimit)
        shift.bodyX -= (right - rightLimit) / s;
    // The HUD's width moves the left limit inwards: at scale 1 on 1920 pixels a HUD of 200 turns
    // -950.4 into -750.4.
    float leftLimit = s * (in.hudWidth - hw / f) + s * in.screen.x * kLeftMarginShare;
    if (left < leftLimit)
        shift.bodyX += (leftLimit - left) / s;
    float hh = float(int(in.screen.y) / 2);
    float aspect = in.screen.y > 0 ? in.screen.x / in.screen.y : 0;
    float topLimit = aspect > kTopBandLow && aspect < kTopBandHigh ? s * (hh / f - kTopBand) * kEdgeShare
                                                                   : s * (hh / f) * kEdgeShare;
    if (top > topLimit)
        shift.bubbleDown = (top - topLimit) / s;
    return shift;
}

void BubbleSpeechPrefab::FitAndClamp() {
    TextFitter* fitter = textFitter.Get();
    if (!fitter || !background)
        return;
    fitter->Init();
    // Only the first fit joins the shared list and takes a number, so a later refit does not
    // change which bubble yields. Entries whose bubble is gone are dropped on the same occasion.
    if (!_fitted) {
        _fitted = true;
        _order = ++_fittedCount;
        std::erase_if(_shown, [](const Ref<BubbleSpeechPrefab>& shown) { return !shown; });
        _shown.push_back(Ref<BubbleSpeechPrefab>(this));
    }
    Clamp();
}

void BubbleSpeechPrefab::Clamp() {
    TextFitter* fitter = textFitter.Get();
    RectTransform* body = background.Get();
    if (!fitter || !body)
        return;
    auto* own = GetComponent<RectTransform>();
    // The last shift is taken back first, so that the body is measured from the template's place.
    // Without this each call would add its correction to the earlier ones, and a bubble could not
    // return once the edge is far again.
    if (_shift.bodyX != 0)
        body->SetAnchoredPosition(body->AnchoredPosition() - Vec2(_shift.bodyX, 0));
    if (own && _shift.bubbleDown != 0)
        own->SetAnchoredPosition(own->AnchoredPosition() + Vec2(0, _shift.bubbleDown));
    _shift = {};
    ClampInput in;
    in.textWidth = fitter->width;
    if (auto* element = fitter->GetComponent<LayoutElement>())
        in.textHeight = element->preferredHeight;
    if (auto* layout = body->GetComponent<LayoutGroup>())
        in.padding = layout->padding;
    World& world = GetWorld();
    Vec2 canvasCentre(0);
    if (Canvas* canvas = own ? own->RootCanvas() : nullptr) {
        in.canvasScale = canvas->GetObject().LocalScale().x;
        canvasCentre = Vec2(canvas->GetObject().WorldPosition());
    }
    in.scaleFactor = Utils::GetScaleFactor(body);
    // The edges are measured from the middle of the screen, where the canvas stands.
    in.bodyPosition = Vec2(body->GetObject().WorldPosition()) - canvasCentre;
    in.screen = ScreenSize(world);
    // Whole-number division makes this a test for screens at least twice as wide as high: 2400 by
    // 1080 gives 2 and counts the HUD's width, 1920 by 1080 gives 1 and leaves it out.
    if (in.screen.y > 0 && int(in.screen.x) / int(in.screen.y) >= 2) {
        if (HUD* hud = HUD::Instance()) {
            if (Object* root = hud->CurrentHUD().root.Get()) {
                if (auto* rootRect = root->GetComponent<RectTransform>())
                    in.hudWidth = rootRect->Size().x;
            }
        }
    }
    ClampShift shift = ComputeClamp(in);
    const float s = in.canvasScale;
    if (s != 0) {
        // Make way for the neighbours' bodies, then keep the edges again: they win.
        const Clearance clear = ClearNeighbours(in, shift);
        if (clear.right != 0 || clear.up != 0) {
            // The clearance is in world units and is divided by the canvas scale to match the
            // shift. Its upward part is subtracted, because bubbleDown grows downwards.
            shift.bodyX += clear.right / s;
            shift.bubbleDown -= clear.up / s;
            ClampInput moved = in;
            moved.bodyPosition += s * Vec2(shift.bodyX, -shift.bubbleDown);
            // Measured from the body as already shifted, this yields only what is still missing,
            // so it is added to the shift instead of replacing it.
            const ClampShift edges = ComputeClamp(moved);
            shift.bodyX += edges.bodyX;
            shift.bubbleDown += edges.bubbleDown;
        }
    }
    if (shift.bodyX != 0) {
        body->SetAnchoredPosition(body->AnchoredPosition() + Vec2(shift.bodyX, 0));
        _shift.bodyX = shift.bodyX;
    }
    if (own && shift.bubbleDown != 0) {
        own->SetAnchoredPosition(own->AnchoredPosition() - Vec2(0, shift.bubbleDown));
        _shift.bubbleDown = shift.bubbleDown;
    }
    _boxesSeen = _boxesChanged;
    const Box box = BoxOf(in, in.bodyPosition + s * Vec2(shift.bodyX, -shift.bubbleDown));
    // The counter rises only when the box really differs, so a group of bubbles that has settled
    // stops clamping. The bubble's own change is marked as seen at once; otherwise it would clamp
    // again in the next frame on its own account.
    if (!_box || _box->left != box.left || _box->right != box.right || _box->bottom != box.bottom ||
        _box->top != box.top) {
        _box = box;
        _boxesSeen = ++_boxesChanged;
    }
}

// The position is the bottom of the body, at the middle of its text. At scale 1 and position (0,
// 0), text of 200 by 50 with padding 10 on every side spans -110 to 110 across and 0 to 70
// upwards.
BubbleSpeechPrefab::Box BubbleSpeechPrefab::BoxOf(const ClampInput& in, Vec2 bodyPosition) {
    const float s = in.canvasScale;
    return {bodyPosition.x - s * (in.textWidth / 2 + in.padding.x),
            bodyPosition.x + s * (in.textWidth / 2 + in.padding.y), bodyPosition.y,
            bodyPosition.y + s * (in.textHeight + in.padding.z + in.padding.w)};
}

// Starts from the body as the screen edges would have it and adds up the moves, in world units,
// that clear the shown bubbles this one yields to. Text 200 wide over a tip 40 wide leaves 100 -
// 20 = 80 units of sideways slack at scale 1, less what the edge shift has already used.
BubbleSpeechPrefab::Clearance BubbleSpeechPrefab::ClearNeighbours(const ClampInput& in,
                                                                  const ClampShift& edges) const {
    const float s = in.canvasScale;
    float tipHalfWidth = 0;
    if (Object* tip = GetObject().FindChild("Tip")) {
        if (auto* tipRect = tip->GetComponent<RectTransform>())
            tipHalfWidth = tipRect->Size().x / 2;
    }
    // The body may slide until its end stands over the tail.
    float slack = std::abs(s) * (std::max(0.f, in.textWidth / 2 - tipHalfWidth) - std::abs(edges.bodyX));
    Box box = BoxOf(in, in.bodyPosition + s * Vec2(edges.bodyX, -edges.bubbleDown));
    Clearance total;
    for (const Ref<BubbleSpeechPrefab>& shown : _shown) {
        const BubbleSpeechPrefab* other = shown.Get();
        // Bubbles without a box have not been clamped yet, and those in another world or switched
        // off take no room here.
        if (!other || other == this || !other->_box || &other->GetWorld() != &GetWorld() ||
            !other->IsActiveAndEnabled() || !YieldsTo(*other))
            continue;
        const Clearance clear =
            ComputeClearance(box, *other->_box, std::max(0.f, slack), std::abs(s) * kNeighbourGap);
        // The next neighbour is measured against the box where it now stands, and the slack
        // already spent is no longer there for it.
        box.left += clear.right;
        box.right += clear.right;
        box.bottom += clear.up;
        box.top += clear.up;
        slack -= std::abs(clear.right);
        total.right += clear.right;
        total.up += clear.up;
    }
    return total;
}

// Bubble -------------------------------------------------------------------

void Bubble::Describe(Schema<Bubble>& schema) {
    schema.Handler("DestroyBubble", &Bubble::DestroyBubble);
}

// Two icons stand in two columns, three or more are spread over two rows. For none or one the
// result is empty and the template's own grid setting stays.
std::optional<Bubble::GridRule> Bubble::GroupGrid(size_t idCount) {
    if (idCount == 2)
        return GridRule{int(GridConstraint::FixedColumnCount), 2};
    if (idCount >= 3)
        return GridRule{int(GridConstraint::FixedRowCount), 2};
    return std::nullopt;
}

void Bubble::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable&) { OnTimelineStart(); });
}

void Bubble::OnDestroy() {
    // The handler captures this, so the subscription has to end with the object.
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
}

void Bubble::OnTimelineStart() {
    // An exception is logged here instead of reaching whoever raised the event, and the reference
    // is dropped so that the next bubble starts afresh.
    try {
        TryDestroyCurrentBubble(true);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        _currentBubble.Reset();
    }
}

// Returns null when the canvas, the loader or the template is missing. The offsets are zeroed so
// that the anchors alone place the bubble, and a template without a BubbleSpeechPrefab gets one
// added.
BubbleSpeechPrefab* Bubble::Create(const char* kind, BubbleType type, const std::string& namePrefix) {
    World& world = GetWorld();
    Object* canvas = FindCanvas(world);
    auto* loader = world.GetService<SceneLoader>();
    if (!canvas || !loader)
        return nullptr;
    Object* made = loader->Instantiate(std::string(kTemplateFolder) + kind, canvas);
    if (!made)
        return nullptr;
    made->SetAsLastSibling();
    if (auto* rect = made->GetComponent<RectTransform>()) {
        rect->SetOffsetMin(Vec2(0));
        rect->SetOffsetMax(Vec2(0));
    }
    made->SetName(namePrefix + GetObject().Name());
    auto* prefab = made->GetComponent<BubbleSpeechPrefab>();
    if (!prefab)
        prefab = made->AddComponent<BubbleSpeechPrefab>();
    prefab->type = type;
    return prefab;
}

// Speaker and owner have to be set before Init, which anchors by them and gives up following when
// both are missing. A bubble that replaces another appears at full size; otherwise it grows from
// zero, so a change of text does not pop in again.
void Bubble::Finish(BubbleSpeechPrefab& prefab, BubbleType type, bool replaced) {
    prefab.type = type;
    prefab.character = Ref<Character>(GetComponent<Character>());
    prefab.bubble = Ref<Bubble>(this);
    Object& object = prefab.GetObject();
    object.SetLocalScale(Vec2(1));
    prefab.Init();
    _currentBubble = Ref<BubbleSpeechPrefab>(&prefab);
    if (!replaced) {
        object.SetLocalScale(Vec2(0));
        Tween::ScaleTo(object, Vec2(1), {.duration = kScaleTime, .ease = Ease::OutBack});
    }
    if (type == BubbleType::Text)
        PlaySound(kSpeechSound);
}

// The old bubble goes at once, before the new one is made, so if Create fails the speaker is left
// with none. The choice and group variants follow the same order.
BubbleSpeechPrefab* Bubble::AddTextBubble(const std::string& text) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kTextTemplate, BubbleType::Text, "TextBubble_");
    if (!prefab)
        return nullptr;
    if (Text* label = prefab->text.Get())
        label->SetText(text);
    Finish(*prefab, BubbleType::Text, replaced);
    return prefab;
}

BubbleSpeechPrefab* Bubble::AddChoiceBubble(const std::string& text) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kChoiceTemplate, BubbleType::Text, "TextBubble_");
    if (!prefab)
        return nullptr;
    // The label is searched for among the template's children instead of being read from the
    // prefab's text field. The bubble still has the Text type, so Finish plays the speech sound
    // for it too.
    if (Text* label = prefab->GetObject().GetComponentInChildren<Text>(true))
        label->SetText(text);
    Finish(*prefab, BubbleType::Text, replaced);
    return prefab;
}

BubbleSpeechPrefab* Bubble::AddGroupBubble(const std::vector<std::string>& imageIds) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kGroupTemplate, BubbleType::Group, "GroupBubble_");
    if (!prefab)
        return nullptr;
    if (GridLayoutGroup* grid = prefab->group.Get()) {
        if (std::optional<GridRule> rule = GroupGrid(imageIds.size())) {
            grid->constraint = GridConstraint(rule->constraint);
            grid->constraintCount = rule->count;
        }
        for (const std::string& id : imageIds) {
            Object& icon = GetWorld().CreateObject(id, &grid->GetObject());
            icon.AddComponent<RectTransform>();
            auto* picture = icon.AddComponent<UiImage>();
            picture->SetPreserveAspect(true);
            // The icons are for show only and must not catch pointer input.
            picture->SetRaycastTarget(false);
            if (IconManager* icons = IconManager::Instance())
                icons->LoadSprite(picture, id);
        }
    }
    Finish(*prefab, BubbleType::Group, replaced);
    return prefab;
}

// The reference is cleared before the animation starts, so a shrinking bubble no longer counts as
// current: a second call returns false, and a bubble added meanwhile pops in as a new one.
bool Bubble::TryDestroyCurrentBubble(bool animate) {
    BubbleSpeechPrefab* current = _currentBubble.Get();
    _currentBubble.Reset();
    if (!current)
        return false;
    Object& object = current->GetObject();
    if (!animate) {
        DestroyBubble(&object);
        return true;
    }
    // Ends a growth tween that may still run, which would otherwise work on the same scale as the
    // shrinking.
    Tween::StopAll(object);
    Ref<Bubble> owner(this);
    Ref<Object> target(object);
    Tween::ScaleTo(object, Vec2(0),
                   {.duration = kScaleTime, .ease = Ease::InBack, .onComplete = [owner, target] {
                        // The owner may be gone by the time the tween ends; the bubble is then
                        // destroyed through its own world, so that it does not stay behind on the
                        // canvas.
                        if (Bubble* live = owner.Get())
                            live->DestroyBubble(target.Get());
                        else if (Object* orphan = target.Get())
                            orphan->GetWorld().DestroyNow(*orphan);
                    }});
    return true;
}

bool Bubble::TryDestroyBubbleDelayed(double delay, bool animate) {
    if (!_currentBubble)
        return false;
    // The current bubble is looked up when the delay ends, not now, so the one shown at that
    // moment is removed. The result only tells that a bubble was there when the call was made.
    After(delay, [this, animate] {
        try {
            TryDestroyCurrentBubble(animate);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            _currentBubble.Reset();
        }
    });
    return true;
}

void Bubble::DestroyBubble(Object* bubbleObject) {
    // The tween's callback may pass null or an object already destroyed; both are passed over.
    if (bubbleObject && bubbleObject->IsAlive())
        GetWorld().DestroyNow(*bubbleObject);
}

// BubbleCompound -----------------------------------------------------------

void BubbleCompound::Describe(Schema<BubbleCompound>& schema) {
    schema.Field("mainItem", &BubbleCompound::mainItem)
        .Field("addedItem", &BubbleCompound::addedItem)
        .Field("plus", &BubbleCompound::plus)
        .Field("animator", &BubbleCompound::animator);
}

// Instance is set only after Init, and stays as it was when the canvas, loader or template is
// missing.
BubbleCompound* BubbleCompound::CallBubble(Character& c, const std::string& item, const std::string& group) {
    World& world = c.GetWorld();
    Object* canvas = FindCanvas(world);
    auto* loader = world.GetService<SceneLoader>();
    if (!canvas || !loader)
        return nullptr;
    Object* made = loader->Instantiate(kTemplate, canvas);
    if (!made)
        return nullptr;
    made->SetLocalScale(Vec2(1));
    auto* bubble = made->GetComponent<BubbleCompound>();
    if (!bubble)
        bubble = made->AddComponent<BubbleCompound>();
    bubble->Init(c, item, group);
    Instance = Ref<BubbleCompound>(bubble);
    return bubble;
}

void BubbleCompound::Init(Character& c, const std::string& item, const std::string& group) {
    _character = Ref<Character>(&c);
    _rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    Vec2 point;
    // A scene object named after the group takes precedence: group "Table" looks for
    // "Table_Compound". Failing that, the bubble stands kRaise above the character. The anchors
    // are set here once, so it does not follow a character who walks on.
    if (Object* spot = GetWorld().FindByName(group + "_Compound"))
        point = Vec2(spot->WorldPosition());
    else
        point = Vec2(c.GetObject().WorldPosition()) + Vec2(0, kRaise);
    Vec2 v = ViewportOf(GetWorld(), point);
    if (RectTransform* rect = _rectTransform.Get())
        rect->SetAnchors(v, v);
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(mainItem.Get(), item + "_");
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleShow");
}

double BubbleCompound::ClipLength(std::string_view clip) const {
    return Utils::GetAnimationClipDuration(animator.Get(), clip);
}

void BubbleCompound::AddItem(const std::string& item, const std::string& newItem) {
    IconManager* icons = IconManager::Instance();
    if (icons)
        icons->LoadSprite(addedItem.Get(), item);
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleAddItem");
    Ref<UiImage> main = mainItem;
    // The main picture changes only when the clip ends, so the added item is seen joining it
    // first. The image is held by a Ref, which is read at that time.
    After(ClipLength("CompoundBubbleAddItem"), [main, newItem] {
        if (IconManager* later = IconManager::Instance())
            later->LoadSprite(main.Get(), newItem);
    });
}

void BubbleCompound::AddFinalItem(const std::string& item, const std::string& newItem, bool moveItem) {
    if (UiImage* added = addedItem.Get()) {
        added->SetColor(Color::White());
        if (IconManager* icons = IconManager::Instance())
            icons->LoadSprite(added, item);
    }
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleFinalize");
    // Once the clip is over, the starting object and the carrier's capacity are read, the hiding
    // begins, and with moveItem set the finished item is launched from the plus sign, or from the
    // bubble itself without one. With no carrier or inventory, carried stays 0.
    After(ClipLength("CompoundBubbleFinalize"), [this, newItem, moveItem] {
        Object* from = plus ? &plus->GetObject() : &GetObject();
        int carried = 0;
        if (Character* carrier = _character.Get()) {
            if (auto* inventory = carrier->GetComponent<Inventory>())
                carried = inventory->GetCapacity();
        }
        DestroyBubble();
        if (!moveItem)
            return;
        if (ImageMover* mover = ImageMover::Spawn(GetWorld()))
            mover->Launch(from, newItem, carried, false);
    });
}

void BubbleCompound::DestroyBubble() {
    // Both the final item and a timeline start lead here; the flag keeps a second call from
    // replaying the hide clip and scheduling another removal.
    if (_closing)
        return;
    _closing = true;
    if (UiImage* added = addedItem.Get())
        added->SetSprite({});
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleHide");
    After(ClipLength("CompoundBubbleHide"), [this] {
        // Another bubble may have become Instance during the hide clip, so only this bubble's own
        // entry is cleared.
        if (Instance == this)
            Instance.Reset();
        GetWorld().Destroy(GetObject());
    });
}

void BubbleCompound::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable&) { DestroyBubble(); });
}

void BubbleCompound::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    // Covers a removal that did not go through DestroyBubble, which would leave Instance pointing
    // at this object.
    if (Instance == this)
        Instance.Reset();
}

}  // namespace nk
