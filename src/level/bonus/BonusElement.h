#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "level/bonus/BonusManagerV2.h"

namespace nk {

class Animator;
class RectTransform;
class Text;

/// One bonus pop-up (and, on a template, the kind it shows): "+" and the points, the
/// count, and a translated text that may hold the count as "{0}". It plays its
/// "BonusFire" clip, then reports its end and goes. While shown it keeps inside the play
/// field horizontally.
class BonusElement : public Component {
public:
    /// Raised when a pop-up has finished its animation, just before it goes.
    static inline Event<BonusElement*> OnDestroyEv;

    /// Right edge, in world units, past which a pop-up is pushed back.
    static constexpr float kRightEdge = 21.48f;

    BonusManagerV2::BonusType bonusType = BonusManagerV2::BonusType::Points;
    Ref<Text> pointsText;
    /// On the template: "#" and a text key.
    Ref<Text> bonusText;
    Ref<Text> countText;
    Ref<Animator> animator;

    /// Fills the texts and schedules the end after the "BonusFire" clip.
    void Init(int points, int count);
    /// Replaces the bonus text with a translated message.
    void SetMessage(const std::string& text);

    /// How far a pop-up of width `width` centred at x must move to stay in [0, kRightEdge].
    static float ClampShift(float x, float width, float canvasScale);

    static void Describe(Schema<BonusElement>& schema);

protected:
    void OnUpdate() override;

private:
    Ref<RectTransform> _rectTransform;
    float _canvasScale = 1;
};

}  // namespace nk
