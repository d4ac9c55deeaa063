#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

namespace nk {

class Object;
class ScrollingMenuInfinite;
class UiImage;

/// One photo of the carousel. A tap makes it the chosen one: the card of the photo
/// chosen before plays its hide animation and is switched off once it has had as long
/// as a show takes; this photo's highlight comes on, its card shows after the
/// carousel's `animationWait` (scaled time) unless another photo has been chosen
/// meanwhile, and the row moves until this photo rests at the centre. Tapping the
/// chosen photo again does nothing.
class ScrollingMenuInfiniteElement final : public Component {
public:
    /// The centring that moves the row for this photo, or 0.
    RoutineId movementCoroutine = 0;
    /// The photo's card, with an animator.
    Ref<Object> linkedObject;
    /// Shown only while this photo is the chosen one.
    Ref<UiImage> disablable;

    /// The tap handler, bound in the scene.
    void OnClick();
    /// Stops this photo's centring, if any.
    void StopMovement();

    ScrollingMenuInfinite* Carousel() const { return _smi.Get(); }

    static void Describe(Schema<ScrollingMenuInfiniteElement>& schema);

protected:
    void OnStart() override;

private:
    ScrollingMenuInfinite* FindCarousel();
    /// Hides the card of the photo chosen before this one.
    void Unchoose(ScrollingMenuInfiniteElement& previous, ScrollingMenuInfinite& carousel);

    Ref<ScrollingMenuInfinite> _smi;
};

/// Sits on the carousel's row, beside its scroll area: when the player starts to drag,
/// the row springs again and every photo's centring stops, so the drag takes over.
class ScrollingMenuInfiniteDrag final : public Component {
public:
    /// The row's drag has begun.
    void OnBeginDrag();

    static void Describe(Schema<ScrollingMenuInfiniteDrag>& schema);

protected:
    void OnStart() override;
};

}  // namespace nk
