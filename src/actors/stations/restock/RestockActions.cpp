/*
 * Runs the two actions by which a character works a restocker. ActionRestockMany checks the target
 * stock and starts sound and effects in Fire, then spreads the refill over delayed calls from
 * OnComplete. ActionTimedRestock wraps a normal pick and swaps the picture in the station's
 * product slot between its Fire and its OnComplete. In both, the pose in aData.emot doubles as the
 * sign of a refusal, so it must not be overwritten between the two steps.
 */
#include "actors/stations/restock/RestockActions.h"

#include "actors/actions/Controllable.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "actors/stations/restock/Flights.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/products/SlotItem.h"
#include "ui/effects/ImageMover.h"
#include "ui/icons/IconManager.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace nk {

namespace {

constexpr std::string_view kRefused = "no_no";

Stocker* TargetOf(const Usable* usable) {
    // The stock to fill is not the station's own Stocker but the one that Stocker points to. A
    // missing station, Stocker or link gives null.
    Stocker* own = usable ? usable->GetComponent<Stocker>() : nullptr;
    return own ? own->targetStocker.Get() : nullptr;
}

ParticleSystem* ParticlesOf(const Usable& usable) {
    return usable.GetObject().GetComponentInChildren<ParticleSystem>();
}

/// The worked look of a stock item: "stock" in its id becomes "iron".
std::string WorkedLook(std::string id) {
    // Only the first "stock" is replaced: "stock_a" becomes "iron_a". An id without it comes back
    // unchanged.
    if (size_t at = id.find("stock"); at != std::string::npos)
        id.replace(at, 5, "iron");
    return id;
}

void StopLoop(int soundId) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->StopLoopingSound(soundId);
}

}  // namespace

// Restock many ----------------------------------------------------------------

void ActionRestockMany::Fire() {
    Action::Fire();
    Usable* usable = GetActionUsable();
    Stocker* target = TargetOf(usable);
    // A missing target is refused just like a full one. The pose set here is what OnComplete reads
    // to skip the refill.
    if (!usable || !target || target->stockerCount() >= target->maxItemsAmount) {
        aData.emot = std::string(kRefused);
        return;
    }
    // The Stocker needs no null test here, since the target was reached through it.
    _sound = usable->GetComponent<Stocker>()->restockManySound;
    // An id of -1 stands for no loop to stop, be it for want of a sound manager or because the
    // sound did not start.
    if (SoundManager* sound = SoundManager::InstanceIfAny(); sound && !_sound.empty())
        _soundId = sound->TryPlayLoopingSound(_sound).value_or(-1);
    if (ParticleSystem* particles = ParticlesOf(*usable))
        particles->Play();
    else
        flights::RestockOne(usable->GetObject(), *target);
}

void ActionRestockMany::OnComplete() {
    if (IsDoomed())
        return;
    Usable* usable = GetActionUsable();
    if (aData.emot == kRefused) {
        if (auto* chain = GetComponent<Controllable>())
            chain->KeepFirstForUsable(usable);
        Action::OnComplete();
        return;
    }
    Stocker* target = TargetOf(usable);
    if (!usable || !target) {
        Action::OnComplete();
        return;
    }
    Ref<ParticleSystem> particles(ParticlesOf(*usable));
    Ref<Usable> from(usable);
    Ref<Stocker> into(target);
    const int soundId = _sound.empty() ? -1 : _soundId;
    // Captures Refs and a copy of the sound id instead of the action itself, because it runs from
    // the last beat, when the action is already gone.
    auto stopLater = [particles, into, soundId] {
        Stocker* stock = into.Get();
        if (!stock)
            return;
        Utils::DelayedCall(stock, kParticlesStop, [particles] {
            if (ParticleSystem* effect = particles.Get())
                effect->Stop();
        });
        if (soundId >= 0)
            Utils::DelayedCall(stock, kLoopStop, [soundId] { StopLoop(soundId); });
    };
    // The gap is measured now and not in Fire, so units that landed meanwhile count. With room for
    // 10, 4 in stock and a beat of 0.5 s, six calls run at 0, 0.5 and so on up to 2.5 s; the
    // particles then stop at 2.7 s and the loop at 3.3 s.
    const int steps = target->maxItemsAmount - target->stockerCount();
    const double beat = Utils::ToFloat(aData.duration);
    for (int a = 0; a < steps; ++a) {
        bool last = a == steps - 1;
        // Held by the stock: the beats go on after this action is gone.
        Utils::DelayedCall(target, beat * a, [particles, from, into, last, stopLater] {
            Stocker* stock = into.Get();
            if (!stock)
                return;
            // With particles the beat raises the stock directly; without them it sends an icon,
            // and the stock rises when that lands.
            if (particles)
                stock->IncrementVal(false);
            else if (Usable* station = from.Get())
                flights::RestockOne(station->GetObject(), *stock);
            if (last)
                stopLater();
        });
    }
    // A target that filled up in the meantime gets no beats and so no last one, and the effects
    // have to be ended from here.
    if (steps <= 0)
        stopLater();
    Action::OnComplete();
}

// Timed restock ---------------------------------------------------------------

void ActionTimedRestock::Fire() {
    ActionPickStocker::Fire();
    // Read after the base class's Fire, so that a pick refused there leaves the slot's picture
    // alone.
    if (aData.emot == kRefused)
        return;
    Usable* usable = GetActionUsable();
    if (!usable)
        return;
    usable->PlayUseAnimation(float(kUseDelay));
    SlotItem* slot = usable->GetUsableSlotItem();
    SpriteRenderer* renderer = slot ? slot->Renderer() : nullptr;
    Stocker* stocker = usable->GetComponent<Stocker>();
    SlotItem* stockItem =
        stocker && !stocker->stockerItems.empty() ? stocker->stockerItems.front().Get() : nullptr;
    if (stockItem)
        ImageMover::Fly(stockItem->GetObject(), usable->GetObject(), stockItem->itemId);
    if (!slot)
        return;
    if (renderer)
        renderer->SetEnabled(true);
    // The id is kept, not the sprite: OnComplete loads the old picture again from it.
    replaced = slot->itemId;
    if (stockItem && renderer)
        IconManager::Instance()->LoadSprite(renderer, WorkedLook(stockItem->itemId));
}

void ActionTimedRestock::OnComplete() {
    if (IsDoomed())
        return;
    Usable* usable = GetActionUsable();
    SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    if (SpriteRenderer* renderer = slot ? slot->Renderer() : nullptr) {
        renderer->SetEnabled(true);
        // Empty when Fire left before the swap; the slot then keeps the picture it has.
        if (!replaced.empty())
            IconManager::Instance()->LoadSprite(renderer, replaced);
    }
    replaced.clear();
    offset = 1;
    ActionPickStocker::OnComplete();
}

}  // namespace nk
