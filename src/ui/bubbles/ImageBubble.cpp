/*
 * Drives a station's order bubble through its forms, its show and hide animations and its push
 * against a neighbour. An order call stops a running drain, places the bubble, resets its parts,
 * shows it if needed and then fills in the meter and icons. Showing and hiding are timed by the
 * clip lengths, and a few flags settle what happens when a close and a call overlap. Each frame
 * the late update keeps the bubble on its spot, while the update shifts only the body inside it,
 * relative to a recorded rest position.
 */
#include "ui/bubbles/ImageBubble.h"

#include "actors/actions/EventTable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Waits.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/icons/IconManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace nk {

namespace {

constexpr const char* kFillSound = "SpawnSpecialBubble";
constexpr const char* kHeartState = "ShowHeart";
constexpr std::string_view kKidPrefix = "kid";

// A reference with no live target is skipped, so a bubble may lack some of its parts.
void SetShown(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* live = rect.Get())
        live->GetObject().SetActive(shown);
}

// Ignores case: "Kid_2" and "KIDS" match, while "ki" is too short.
bool BeginsWithKid(std::string_view name) {
    if (name.size() < kKidPrefix.size())
        return false;
    for (size_t i = 0; i < kKidPrefix.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(name[i])) != kKidPrefix[i])
            return false;
    }
    return true;
}

}  // namespace

void ImageBubble::Describe(Schema<ImageBubble>& schema) {
    schema.Field("neighbour", &ImageBubble::neighbour)
        .Field("background", &ImageBubble::background)
        .Field("tip", &ImageBubble::tip)
        .Field("leftTip", &ImageBubble::leftTip)
        .Field("rightTip", &ImageBubble::rightTip)
        .Field("thinking", &ImageBubble::thinking)
        .Field("fill", &ImageBubble::fill)
        .Field("bubbleAnimator", &ImageBubble::bubbleAnimator)
        .Field("images", &ImageBubble::images)
        .Field("satisfactionMeter", &ImageBubble::satisfactionMeter)
        .Field("brokenHeart", &ImageBubble::brokenHeart)
        .Field("kidPivot", &ImageBubble::kidPivot)
        .Field("spot", &ImageBubble::spot)
        .Field("spotOffset", &ImageBubble::spotOffset)
        .Field("vacantDrop", &ImageBubble::vacantDrop)
        .Field("_tipThreshold", &ImageBubble::_tipThreshold)
        .Handler("OnShowFinish", &ImageBubble::OnShowFinish);
}

void ImageBubble::RegroupOrder(std::vector<std::string>& ids) {
    if (ids.size() <= 2)
        return;
    for (const std::string& id : ids) {
        auto count = std::count(ids.begin(), ids.end(), id);
        if (count < 2)
            continue;
        // A copy is needed, since `id` refers into the list that the erase rearranges. The return
        // below is needed too: the loop's iterators are no longer valid after the change. Only the
        // first repeated id is grouped, so a b c b a becomes a a b c b.
        std::string repeated = id;
        std::erase(ids, repeated);
        ids.insert(ids.begin(), size_t(count), repeated);
        return;
    }
}

// Widths are in canvas units and are scaled by `s`; the overlap is in world units and is divided
// by `s` for the anchored position. With n 3, center 1.5, both widths 4 and s 0.5, the facing
// edges are at 2 and 2.5, so gap is -0.5 and the body moves 1 canvas unit left. That exceeds the
// threshold of 0.25 for a tip count of 1, but not the 0.5 for 2.
ImageBubble::Push ImageBubble::ComputePush(float n, float wn, float wb, float center, float anchor, float s,
                                           int tipCount) {
    Push push;
    push.anchoredX = anchor;
    // A zero scale would divide by zero below, so it reports no push.
    if (s == 0)
        return push;
    float threshold = kTipThreshold * float(tipCount);
    // A neighbour at exactly the same x falls in the other branch and pushes this body to the
    // right.
    if (n > center) {
        float gap = (n - s * wn / 2) - (center + s * wb / 2);
        if (gap < 0) {
            push.pushed = true;
            push.anchoredX = anchor + gap / s;
            push.side = 1;
            push.useSideTip = std::abs(gap) > threshold;
        }
    } else {
        float overlap = (n + s * wn / 2) - (center - s * wb / 2);
        if (overlap > 0) {
            push.pushed = true;
            push.anchoredX = anchor + overlap / s;
            push.side = -1;
            push.useSideTip = overlap > threshold;
        }
    }
    return push;
}

void ImageBubble::OnStart() {
    if (!bubbleAnimator)
        bubbleAnimator = Ref<Animator>(GetComponent<Animator>());
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable& args) {
        try {
            OnTimelineStart(args.Text("timelineType"));
        } catch (const std::exception& error) {
            // An exception from the handler ends here as a log entry and does not reach whoever
            // raised the event.
            Log::Error("{}", error.what());
        }
    });
    RecordRest();
    if (Object* heart = brokenHeart.Get())
        heart->SetActive(false);
    RecordPlacement();
    _started = true;
    // A station whose first state shows a wish starts before its bubble does.
    if (!_calledBeforeStart)
        GetObject().SetActive(false);
}

// Must run before anything moves the bubble, or a spot's or kid's place would be stored as the
// authored one. Without a rectangle the flag stays false and a later call tries again.
void ImageBubble::RecordPlacement() {
    if (_placementRecorded)
        return;
    if (auto* rect = GetComponent<RectTransform>()) {
        _anchoredPos = rect->AnchoredPosition();
        _anchorMin = rect->AnchorMin();
        _anchorMax = rect->AnchorMax();
        _placementRecorded = true;
    }
}

void ImageBubble::OnDestroy() {
    // The subscribed lambda holds `this`, so it must not outlive the component.
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
}

void ImageBubble::OnDisable() {
    // Waits end with the deactivation, so no clip end will clear these.
    _isShowing = false;
    _closeAfterShow = false;
    _isDissappearing = false;
    // Zero means no drain, so StopDrain will not try to stop a routine that has already ended.
    _fillCoroutine = 0;
}

// Both values describe the same moment and belong together: ComputePush measures the overlap from
// `_center` and applies it to `_anchor`.
void ImageBubble::RecordRest() {
    if (RectTransform* body = background.Get()) {
        _center = body->GetObject().WorldPosition().x;
        _anchor = body->AnchoredPosition().x;
    }
}

void ImageBubble::OnTimelineStart(const std::string& timelineType) {
    if (timelineType == "Gameplay")
        RecordRest();
    else if (timelineType == "Outro")
        GetObject().SetActive(false);
}

double ImageBubble::ClipLength(const char* state) const {
    return Utils::GetAnimationClipDuration(bubbleAnimator.Get(), state);
}

bool ImageBubble::FollowSpot() {
    Object* at = spot.Get();
    auto* rect = GetComponent<RectTransform>();
    if (!at || !rect)
        return false;
    Vec2 offset = spotOffset;
    // The drop needs a spot with a NodeQueue that has no character. With an offset y of 2 and a
    // drop of 0.5, the tip stands 1.5 above an empty node and 2 above a taken one.
    if (vacantDrop != 0) {
        const auto* node = at->GetComponent<NodeQueue>();
        if (node && !node->GetCharacter())
            offset.y -= vacantDrop;
    }
    Vec2 anchor = BubbleCanvas::WorldToCanvasAnchor(GetWorld(), Vec2(at->WorldPosition()) + offset);
    // The comparison avoids writing to the rectangle in frames where nothing moved.
    if (rect->AnchorMin() != anchor || rect->AnchorMax() != anchor)
        rect->SetAnchors(anchor, anchor);
    if (rect->AnchoredPosition() != _anchoredPos)
        rect->SetAnchoredPosition(_anchoredPos);
    return true;
}

void ImageBubble::OnLateUpdate() {
    // Repeated each frame because the anchor is a fraction of the screen, which changes when the
    // camera or the spot moves.
    FollowSpot();
}

// A spot takes precedence over the kid pivot. Without one, both branches write the full placement,
// because the previous customer may have left the other one behind.
void ImageBubble::Place(Component& o) {
    RecordPlacement();
    if (FollowSpot())
        return;
    auto* rect = GetComponent<RectTransform>();
    RectTransform* kid = kidPivot.Get();
    if (!rect || !kid)
        return;
    if (BeginsWithKid(o.GetObject().Name())) {
        rect->SetAnchors(kid->AnchorMin(), kid->AnchorMax());
        rect->SetAnchoredPosition(kid->AnchoredPosition());
    } else {
        rect->SetAnchors(_anchorMin, _anchorMax);
        rect->SetAnchoredPosition(_anchoredPos);
    }
}

// Returns to the centre pointer; OnUpdate swaps in a side pointer if a push calls for it. The ring
// goes off here, so CallFillBubble has to switch it on afterwards.
void ImageBubble::OrderForm() {
    SetShown(thinking, false);
    SetShown(tip, true);
    SetShown(background, true);
    SetShown(leftTip, false);
    SetShown(rightTip, false);
    if (UiImage* ring = fill.Get())
        ring->GetObject().SetActive(false);
}

void ImageBubble::ShowIfHidden() {
    if (!_started)
        _calledBeforeStart = true;
    _closeAfterShow = false;  // the newest call wins
    Object& object = GetObject();
    // A bubble that is already up keeps its animation, while one that is on its way out is shown
    // afresh.
    if (object.IsActiveSelf() && !_isDissappearing)
        return;
    object.SetActive(true);
    _isDissappearing = false;
    _isShowing = true;
    object.SetLocalScale(Vec2(1));
    CancelTimer(_showTimer);
    // The hide callback tests only `_isDissappearing`, so an old timer left running could cut a
    // later close short.
    CancelTimer(_hideTimer);
    if (Animator* clips = bubbleAnimator.Get())
        clips->Play(kShowState);
    _showTimer = After(ClipLength(kShowState), [this] { EndShow(); });
}

// Reached from the show timer and from the OnShowFinish handler; whichever comes second finds no
// waiting close and returns. `_isShowing` is cleared first, as CloseBubble would otherwise put the
// close off again.
void ImageBubble::EndShow() {
    _isShowing = false;
    if (!_closeAfterShow)
        return;
    _closeAfterShow = false;
    CloseBubble(true);
}

void ImageBubble::ShowMeter(Component& o, bool show) {
    SatisfactionMetter* meter = satisfactionMeter.Get();
    if (!meter)
        return;
    // A customer without Satisfaction leaves the meter's references as they were; only its enabled
    // state changes.
    if (auto* patience = o.GetComponent<Satisfaction>()) {
        meter->character = Ref<Character>(o.GetComponent<Character>());
        meter->satisfaction = Ref<Satisfaction>(patience);
    }
    meter->SetIsEnabled(show);
}

// Ids beyond the last slot are not shown, and slots beyond the last id are switched off.
void ImageBubble::ShowIcons(const std::vector<std::string>& ids) {
    for (size_t i = 0; i < images.size(); ++i) {
        UiImage* slot = images[i].Get();
        if (!slot)
            continue;
        bool used = i < ids.size();
        slot->GetObject().SetActive(used);
        if (!used)
            continue;
        if (IconManager* icons = IconManager::Instance())
            icons->LoadSprite(slot, ids[i]);
    }
}

void ImageBubble::StopDrain() {
    if (_fillCoroutine != 0)
        StopRoutine(_fillCoroutine);
    _fillCoroutine = 0;
}

void ImageBubble::CallBubble(Component& o, const std::string& img, bool hideSatisfaction) {
    if (_isBlocked)
        return;
    // Comes first so that the drain of an earlier request cannot close the new order.
    StopDrain();
    Place(o);
    _tipCount = 1;
    OrderForm();
    ShowIfHidden();
    ShowMeter(o, !hideSatisfaction);
    ShowIcons({img});
}

void ImageBubble::CallBubble(Component& o, std::vector<std::string>& img, bool hideSatisfaction) {
    if (_isBlocked)
        return;
    StopDrain();
    RegroupOrder(img);
    Place(o);
    // Two or more items double the push allowed before the side pointer appears, from 0.25 to 0.5
    // world units.
    _tipCount = img.size() < 2 ? 1 : 2;
    OrderForm();
    ShowIfHidden();
    ShowMeter(o, !hideSatisfaction);
    ShowIcons(img);
}

void ImageBubble::CallThinkBubble(Component& o) {
    StopDrain();
    Place(o);
    SetShown(thinking, true);
    SetShown(tip, false);
    SetShown(leftTip, false);
    SetShown(rightTip, false);
    // With its body hidden the cloud also stops pushing a neighbour, since OnUpdate requires both
    // bodies to be active.
    SetShown(background, false);
    if (UiImage* ring = fill.Get())
        ring->GetObject().SetActive(false);
    ShowIfHidden();
    _isDissappearing = false;
}

void ImageBubble::CallFillBubble(Component& o, float time) {
    if (_isBlocked)
        return;
    StopDrain();
    Place(o);
    _tipCount = 1;
    OrderForm();
    if (UiImage* ring = fill.Get()) {
        ring->GetObject().SetActive(true);
        ring->SetFillAmount(1);
    }
    ShowIfHidden();
    if (SatisfactionMetter* meter = satisfactionMeter.Get())
        meter->SetIsEnabled(false);
    ShowIcons({kExclamation});
    // Started after ShowIfHidden, because a deactivated bubble's waits end.
    _fillCoroutine = StartRoutine(Drain(time));
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(kFillSound);
}

Routine ImageBubble::Drain(float time) {
    float p = 1;
    while (true) {
        if (p <= 0) {
            _fillCoroutine = 0;
            CloseBubble(true);
            co_return;
        }
        co_await NextFrame{};
        float step = float(GetWorld().GetTime().deltaTime);
        // With a time of 2 and frames of 0.5 seconds, each frame takes 0.25 and the close follows
        // in the fourth. A time of zero or less empties the ring in one frame.
        p -= time > 0 ? step / time : 1.f;
        if (UiImage* ring = fill.Get())
            ring->SetFillAmount(p);
    }
}

void ImageBubble::StopFill() {
    StopDrain();
}

void ImageBubble::CloseBubble(bool animate) {
    if (!animate) {
        _closeAfterShow = false;
        StopDrain();
        GetObject().SetActive(false);
        return;
    }
    // The request is only noted here; EndShow carries it out, and a call that reaches ShowIfHidden
    // first drops it.
    if (_isShowing) {
        _closeAfterShow = true;
        return;
    }
    _isDissappearing = true;
    if (Animator* clips = bubbleAnimator.Get())
        clips->Play(kHideState);
    CancelTimer(_hideTimer);
    _hideTimer = After(ClipLength(kHideState), [this] {
        // A call during the hide animation clears the flag, and the bubble then stays up.
        if (!_isDissappearing)
            return;
        _isDissappearing = false;
        GetObject().SetActive(false);
    });
}

// Neither heart method looks at the block or changes the show flags, so the heart works on a
// blocked bubble too.
void ImageBubble::ShowBrokenHeart() {
    Object* heart = brokenHeart.Get();
    if (!heart) {
        Log::Warning("GameObject for BrokenHeart not found !");
        return;
    }
    heart->SetActive(true);
    if (auto* clips = heart->GetComponent<Animator>())
        clips->Play(kHeartState);
}

void ImageBubble::HideBrokenHeart() {
    Object* heart = brokenHeart.Get();
    if (!heart) {
        Log::Warning("GameObject for BrokenHeart not found !");
        return;
    }
    heart->SetActive(false);
}

void ImageBubble::OnUpdate() {
    RectTransform* body = background.Get();
    ImageBubble* other = neighbour.Get();
    RectTransform* otherBody = other ? other->background.Get() : nullptr;
    if (!body)
        return;
    bool applies = otherBody && other->GetObject().IsActive() && otherBody->GetObject().IsActive() &&
                   body->GetObject().IsActive();
    Vec2 anchored = body->AnchoredPosition();
    // Without an active neighbour the body returns to its rest x; y is left alone throughout.
    if (!applies) {
        if (anchored.x != _anchor)
            body->SetAnchoredPosition({_anchor, anchored.y});
        return;
    }
    const Object* scaleHolder = GetObject().Parent() ? GetObject().Parent()->Parent() : nullptr;
    float s = scaleHolder ? scaleHolder->LocalScale().x : 1;
    // Measured from the recorded rest, not from where the last push left the body, so a lasting
    // overlap does not add up frame after frame.
    Push push = ComputePush(otherBody->GetObject().WorldPosition().x, otherBody->Size().x, body->Size().x,
                            _center, _anchor, s, _tipCount);
    if (push.anchoredX != anchored.x)
        body->SetAnchoredPosition({push.anchoredX, anchored.y});
    if (!push.pushed)
        return;
    // A neighbour on the right pushes the body left, so the pointer moves to the body's right
    // side, and the reverse.
    const Ref<RectTransform>& side = push.side > 0 ? rightTip : leftTip;
    const Ref<RectTransform>& away = push.side > 0 ? leftTip : rightTip;
    // Without the side pointer it needs, the bubble leaves its pointers as they are.
    if (side) {
        SetShown(tip, !push.useSideTip);
        SetShown(side, push.useSideTip);
        SetShown(away, false);
    }
}

}  // namespace nk
