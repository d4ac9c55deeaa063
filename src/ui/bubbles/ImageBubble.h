#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <vector>

namespace nk {

class Animator;
class RectTransform;
class SatisfactionMetter;
class UiImage;

/// A station's order bubble: a panel in the level's bubble canvas over the station's
/// customer spot, kept there through the level camera at every screen shape. It shows what the waiting
/// customer wants (one or more item icons) with the customer's heart meter, a thinking cloud, or an
/// exclamation mark whose ring drains while a timed request waits; and a broken heart when an actor's request
/// times out. Two neighbouring bubbles push their bodies apart sideways when they would overlap, switching to
/// a side pointer past a threshold.
///
/// It starts hidden; an order call shows it with "BubbleShow", CloseBubble hides it
/// with "BubbleHide". Once blocked it ignores every later order and fill call.
class ImageBubble : public Component {
public:
    static constexpr const char* kShowState = "BubbleShow";
    static constexpr const char* kHideState = "BubbleHide";
    static constexpr const char* kExclamation = "exclamation";
    /// World units of push, per tip count, beyond which the side pointer takes over.
    static constexpr float kTipThreshold = 0.25f;

    Ref<ImageBubble> neighbour;
    Ref<RectTransform> background;
    Ref<RectTransform> tip;
    Ref<RectTransform> leftTip;
    Ref<RectTransform> rightTip;
    Ref<RectTransform> thinking;
    Ref<UiImage> fill;
    Ref<Animator> bubbleAnimator;
    std::vector<Ref<UiImage>> images;
    Ref<SatisfactionMetter> satisfactionMeter;
    Ref<Object> brokenHeart;
    Ref<RectTransform> kidPivot;
    /// The world point the bubble's tip stands on (with `spotOffset`, in world units):
    /// usually the node its customer stands on. Without one the bubble keeps the anchors
    /// it has in the scene (or the kid pivot's).
    Ref<Object> spot;
    Vec2 spotOffset{0};
    /// How far the tip comes down, in world units, while the spot is a node nobody stands
    /// on: the mark over an empty chair sits lower than an order over the man in it.
    float vacantDrop = 0;

    /// An order of one item for the customer `o`; the heart meter shows unless `hideSatisfaction`.
    void CallBubble(Component& o, const std::string& img, bool hideSatisfaction);
    /// An order of several items, one icon per slot. The list is regrouped in place
    /// (see RegroupOrder).
    void CallBubble(Component& o, std::vector<std::string>& img, bool hideSatisfaction);
    /// The thinking cloud without icons; works on a blocked bubble too.
    void CallThinkBubble(Component& o);
    /// The exclamation form whose ring drains over `time` seconds of scaled time; the
    /// bubble closes when it is empty.
    void CallFillBubble(Component& o, float time);
    /// Freezes the ring where it is.
    void StopFill();
    /// Hides at once, or with the hide animation. An animated close asked for while the
    /// show animation runs plays when the show ends, unless an order call comes first.
    void CloseBubble(bool animate);
    void ShowBrokenHeart();
    void HideBrokenHeart();
    /// Every later CallBubble and CallFillBubble is ignored, for good.
    void Block() { _isBlocked = true; }
    /// The show clip's end.
    void OnShowFinish() { EndShow(); }

    bool IsShowing() const { return _isShowing; }
    bool IsDisappearing() const { return _isDissappearing; }
    bool IsBlocked() const { return _isBlocked; }
    bool IsDraining() const { return _fillCoroutine != 0; }

    /// With more than two ids, the first id that occurs more than once has all its
    /// occurrences moved to the front (a b c b becomes b b a c); other lists stay.
    static void RegroupOrder(std::vector<std::string>& ids);

    /// Where a pushed body goes and which pointer shows.
    struct Push {
        bool pushed = false;
        float anchoredX = 0;
        /// Which side pointer the push asks for: -1 left, 1 right, 0 none.
        int side = 0;
        /// The side pointer replaces the centre one.
        bool useSideTip = false;
    };
    /// The push against a neighbour whose body is at world x `n` and `wn` wide, this
    /// body being `wb` wide with its rest at world x `center` and anchored x `anchor`;
    /// `s` is the scale from canvas to world units.
    static Push ComputePush(float n, float wn, float wb, float center, float anchor, float s, int tipCount);

    static void Describe(Schema<ImageBubble>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    /// A deactivated bubble has no animation running any more.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Place(Component& o);
    /// Anchors the bubble on its spot's canvas point; false without a spot.
    bool FollowSpot();
    void OrderForm();
    void ShowIfHidden();
    /// The show animation is over: runs the close that waited for it, if any.
    void EndShow();
    void ShowMeter(Component& o, bool show);
    void ShowIcons(const std::vector<std::string>& ids);
    void StopDrain();
    Routine Drain(float time);
    void RecordRest();
    /// Notes the bubble's authored place on the canvas, once: at its start, or at the
    /// first call when a station asks for it before the bubble has started.
    void RecordPlacement();
    void OnTimelineStart(const std::string& timelineType);
    double ClipLength(const char* state) const;

    RoutineId _fillCoroutine = 0;
    bool _isDissappearing = false;
    bool _isShowing = false;
    bool _closeAfterShow = false;
    float _center = 0;
    float _anchor = 0;
    float _tipThreshold = kTipThreshold;
    int _tipCount = 1;
    Vec2 _anchoredPos{0};
    Vec2 _anchorMin{0};
    Vec2 _anchorMax{0};
    bool _placementRecorded = false;
    /// A call came before the start hook, which then keeps the bubble shown.
    bool _calledBeforeStart = false;
    bool _started = false;
    bool _isBlocked = false;
    TimerId _showTimer = 0;
    TimerId _hideTimer = 0;
};

}  // namespace nk
