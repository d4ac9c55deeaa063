/*
 * Turns a tap on a photo into a new choice: the old choice is undone, the new one recorded on the
 * carousel, its card scheduled and the row set moving. The carousel holds the shared choice and
 * wait, while an element holds just its own centring id. Unchoose must run before the choice is
 * overwritten and before the new card is scheduled, because it may set the wait which that card
 * uses. Delayed steps check the choice again when they fire, so quick taps do not bring up a stale
 * card.
 */
#include "ui/galleries/scrolling/ScrollingMenuInfiniteElement.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/galleries/scrolling/ScrollingMenuInfinite.h"

#include <exception>

namespace nk {

void ScrollingMenuInfiniteElement::Describe(Schema<ScrollingMenuInfiniteElement>& schema) {
    schema.Field("linkedObject", &ScrollingMenuInfiniteElement::linkedObject)
        .Field("disablable", &ScrollingMenuInfiniteElement::disablable);
    schema.Handler("OnClick", &ScrollingMenuInfiniteElement::OnClick);
}

void ScrollingMenuInfiniteElement::OnStart() {
    FindCarousel();
}

// Looks the carousel up on first need and caches it, starting from the row's parent. A failed
// search is repeated on the next call.
ScrollingMenuInfinite* ScrollingMenuInfiniteElement::FindCarousel() {
    if (!_smi) {
        Object* row = GetObject().Parent();
        Object* holder = row ? row->Parent() : nullptr;
        if (holder)
            _smi = Ref<ScrollingMenuInfinite>(holder->GetComponentInParent<ScrollingMenuInfinite>());
    }
    return _smi.Get();
}

void ScrollingMenuInfiniteElement::StopMovement() {
    if (ScrollingMenuInfinite* carousel = FindCarousel())
        carousel->StopCentring(movementCoroutine);
    // Cleared even without a carousel; a second stop then passes 0, which StopCentring ignores.
    movementCoroutine = 0;
}

void ScrollingMenuInfiniteElement::OnClick() {
    ScrollingMenuInfinite* carousel = FindCarousel();
    if (!carousel)
        return;
    Object* chosen = carousel->currentlyChosenOption.Get();
    if (chosen == &GetObject())
        return;
    if (ScrollingMenuInfiniteElement* previous = carousel->ChosenElement())
        Unchoose(*previous, *carousel);

    carousel->currentlyChosenOption = Ref<Object>(&GetObject());
    if (UiImage* highlight = disablable.Get())
        highlight->SetEnabled(true);

    // The delay holds a handle, since the photo may be gone when it fires. If Unchoose set no new
    // wait, whatever is left of the last countdown applies, possibly 0.
    Ref<ScrollingMenuInfiniteElement> self(this);
    After(carousel->animationWait, [self] {
        ScrollingMenuInfiniteElement* element = self.Get();
        ScrollingMenuInfinite* owner = element ? element->_smi.Get() : nullptr;
        if (!owner || owner->currentlyChosenOption.Get() != &element->GetObject())
            return;
        if (Object* card = element->linkedObject.Get()) {
            card->SetActive(true);
            if (Animator* animator = card->GetComponent<Animator>())
                animator->Play(owner->showAnimation);
        }
    });
    if (RectTransform* rect = GetComponent<RectTransform>())
        movementCoroutine = carousel->StartCentring(*rect);
}

void ScrollingMenuInfiniteElement::Unchoose(ScrollingMenuInfiniteElement& previous,
                                            ScrollingMenuInfinite& carousel) {
    // Stops the old centring first, or two routines would set the row's velocity against each
    // other.
    previous.StopMovement();
    Object* card = previous.linkedObject.Get();
    Animator* animator = card ? card->GetComponent<Animator>() : nullptr;
    if (animator && !animator->IsInState(0, carousel.hiddenAnimation)) {
        animator->Play(carousel.hideAnimation);
        // The show clip's length times both sides: at 0.5 seconds the old card goes off after 0.5
        // real seconds and the new one appears after 0.5 scaled seconds.
        carousel.animationWait = float(animator->ClipLength(carousel.showAnimation));
        Ref<Object> hidden(card);
        Ref<ScrollingMenuInfiniteElement> owner(&previous);
        Ref<ScrollingMenuInfinite> gallery(&carousel);
        carousel.After(
            carousel.animationWait,
            [hidden, owner, gallery] {
                // Chosen again meanwhile: its own show is under way, so the card stays.
                if (gallery && owner && gallery->currentlyChosenOption.Get() == &owner->GetObject())
                    return;
                if (Object* object = hidden.Get())
                    object->SetActive(false);
            },
            TimeKind::Real);
    }
    if (UiImage* highlight = previous.disablable.Get())
        highlight->SetEnabled(false);
}

// The drag ----------------------------------------------------------------------------

void ScrollingMenuInfiniteDrag::Describe(Schema<ScrollingMenuInfiniteDrag>& schema) {
    schema.Handler("OnBeginDrag", &ScrollingMenuInfiniteDrag::OnBeginDrag);
}

void ScrollingMenuInfiniteDrag::OnStart() {
    if (ScrollArea* area = GetComponent<ScrollArea>())
        area->dragBegan.Subscribe(this, [this] { OnBeginDrag(); });
}

void ScrollingMenuInfiniteDrag::OnBeginDrag() {
    // The centring stopped below never reaches its own reset to Elastic, so it is done here.
    if (ScrollArea* area = GetComponent<ScrollArea>())
        area->SetMovement(MovementType::Elastic);
    Object& row = GetObject();
    for (size_t i = 0; i < row.ChildCount(); ++i) {
        // The guard is inside the loop, so a failure on one photo is logged and the others are
        // still stopped.
        try {
            if (auto* element = row.Child(i)->GetComponent<ScrollingMenuInfiniteElement>())
                element->StopMovement();
        } catch (const std::exception& error) {
            Log::Info("drag: {}", error.what());
        }
    }
}

}  // namespace nk
