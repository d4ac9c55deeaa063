/*
 * Carries a product that is built part by part from its first part to hand-over or abandonment.
 * Init opens the bubble and subscribes to action and timeline events; the adding methods then
 * record parts and take the next product id ready-made from the caller. AddFinalItem ends the run
 * on one of two paths, carried items or restock, and stock units are taken on those paths alone.
 * In between, a new action on the same object leads to a check one frame later that compares the
 * extended id with the sheet's keys.
 */
#include "level/products/Compound.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/stations/ActionCompound.h"
#include "actors/stations/PickActions.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "ui/bubbles/Bubble.h"
#include "ui/effects/ImageMover.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

constexpr std::string_view kTimelineKey = "timelineType";
constexpr std::string_view kOutro = "Outro";

/// Whether the action is one of the heroine's combining steps, which keep a compound.
bool Combines(const Component* action) {
    return dynamic_cast<const ActionCompound*>(action) || dynamic_cast<const ActionPickOrCompound*>(action);
}

std::string ErrorText(const std::exception_ptr& error) {
    // An exception_ptr can't be inspected directly, so it is rethrown and caught again; the text
    // is copied into the returned string before the exception goes away.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void Compound::Describe(Schema<Compound>& /*schema*/) {}

// Keys ------------------------------------------------------------------------------

const std::vector<std::string>& Compound::Keys() {
    // Static, because callers receive a reference that has to outlive this call.
    static const std::vector<std::string> none;
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    if (!balance || !balance->compoundSheet.IsValid())
        return none;
    return balance->compoundSheet.Keys();
}

bool Compound::KeyEquals(std::string_view text) {
    const auto& keys = Keys();
    return std::find(keys.begin(), keys.end(), text) != keys.end();
}

bool Compound::KeyStartsWith(std::string_view prefix) {
    const auto& keys = Keys();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return Utils::StartsWith(key, prefix); });
}

Compound* Compound::Of(const Object& object) {
    for (Compound* compound : object.GetComponents<Compound>()) {
        // A compound marked for removal can still be listed on the object, so the search goes on
        // past it to a live one.
        if (!compound->IsDoomed())
            return compound;
    }
    return nullptr;
}

std::optional<std::string> Compound::CurrentItemOf(const Object& object) {
    if (const Compound* compound = Of(object))
        return compound->currentItem;
    return std::nullopt;
}

std::vector<Stocker*> Compound::Stockers() const {
    std::vector<Stocker*> live;
    for (const Ref<Stocker>& stocker : _stockers) {
        // Stocks that are gone are left out. Duplicates stay: a stock that supplied two parts is
        // listed twice and so gives up two units at the end.
        if (Stocker* s = stocker.Get())
            live.push_back(s);
    }
    return live;
}

Stocker* Compound::TargetStocker() const {
    return _targetStocker.Get();
}

// Building ----------------------------------------------------------------------------

void Compound::Init(const std::string& item, const std::string& group) {
    if (!_subscribed) {
        // Once per compound: the component lets go of both when it is destroyed.
        _subscribed = true;
        Action::OnActionInitEv.Subscribe(this, &Compound::OnActionInit);
        TMLevel::OnTimelineStart.Subscribe(
            this, [this](Component*, const EventTable& table) { OnTimelineStart(table); });
    }
    compounds.clear();
    _stockers.clear();
    compounds.push_back(item);
    _group = group;
    if (BubbleCompound* old = _bubble.Get())
        old->DestroyBubble();
    _bubble.Reset();
    // Without a Character the reference stays empty and the compound runs on without a bubble,
    // which is why later uses test it first.
    if (Character* carrier = GetComponent<Character>())
        _bubble = Ref<BubbleCompound>(BubbleCompound::CallBubble(*carrier, item, group));
    // The trailing separator marks the product as unfinished: "bread" gives "bread_", a further
    // part may make it "bread_ham_", and the finished id "bread_ham_mustard" has none.
    currentItem = item + "_";
}

void Compound::AddItem(const std::string& item, const std::string& newItem) {
    ++whichItem;
    compounds.push_back(item);
    if (BubbleCompound* bubble = _bubble.Get())
        bubble->AddItem(item, newItem);
    currentItem = newItem;
    PlayPickupSound();
}

void Compound::AddStocker(Stocker* stocker) {
    if (stocker)
        _stockers.emplace_back(stocker);
}

void Compound::AddFinalItem(const std::string& item, const std::string& newItem, Stocker* stockerToRestock) {
    // Only a restocker has a stock to restock; the last part from a plain stock is a
    // part like the others and goes into the tray.
    bool restock = stockerToRestock && stockerToRestock->IsRestocker();
    ++whichItem;
    compounds.push_back(item);
    if (BubbleCompound* bubble = _bubble.Get())
        bubble->AddFinalItem(item, newItem, !restock);
    // With the reference dropped, a later Destroy on this compound finds no bubble to close.
    _bubble.Reset();  // the bubble's final step closes it
    currentItem = newItem;
    PlayPickupSound();
    if (restock) {
        // The restocker itself is not added to the stock list, so units come from the stocks
        // remembered earlier.
        FinishRestock(*stockerToRestock);
        return;
    }
    // Has to come before FinishPickItem, which walks the list to take the units; a null stock is
    // ignored.
    AddStocker(stockerToRestock);
    FinishPickItem();
}

// The two finishing methods bypass this and remove the component through the world, leaving the
// bubble to its final step.
void Compound::Destroy() {
    if (BubbleCompound* bubble = _bubble.Get())
        bubble->DestroyBubble();
    _bubble.Reset();
    GetWorld().Destroy(*this);
}

void Compound::PlayPickupSound() const {
    // The callers raise whichItem first, so the second part plays at 0.6 + 0.2 * 1 = 0.8 and the
    // third at 1.0. The value is captured by copy because the compound may be gone when the sound
    // plays.
    float pitch = kPickupPitchBase + kPickupPitchStep * float(whichItem);
    // Hosted by the sound manager, so the sound plays after the compound is gone too.
    if (SoundManager* sound = SoundManager::InstanceIfAny()) {
        Ref<SoundManager> host(sound);
        Utils::DelayedCall(sound, kPickupSoundDelay, [host, pitch] {
            if (SoundManager* later = host.Get())
                later->TryPlaySound(kPickupSound, pitch);
        });
    }
}

void Compound::FinishPickItem() {
    // Listeners run before the product is in the carried list, so a count read there does not
    // include it yet.
    OnFinish.Raise(currentItem);
    if (Inventory* inventory = GetComponent<Inventory>())
        inventory->AddItem(currentItem);
    for (Stocker* stocker : Stockers())
        stocker->DecrementVal(1);
    GetWorld().Destroy(*this);
}

void Compound::FinishRestock(Stocker& restocker) {
    _targetStocker = restocker.targetStocker;
    Stocker* target = _targetStocker.Get();
    // With a maximum of 3, a target holding 2 accepts the product, while one holding 3 gets no
    // flight and the remembered stocks keep their units.
    if (target && target->stockerCount() < target->maxItemsAmount) {
        // The landing callback holds a Ref and not a pointer, so a target removed in the meantime
        // is simply skipped.
        Ref<Stocker> into(target);
        auto land = [into] {
            if (Stocker* landed = into.Get())
                landed->IncrementVal(true);
        };
        ImageMover::Fly(restocker.GetObject(), target->GetObject(), currentItem, land);
        for (Stocker* stocker : Stockers())
            stocker->DecrementVal(1);
    }
    GetWorld().Destroy(*this);
}

// Giving up -------------------------------------------------------------------------

void Compound::OnActionInit(Component* sender, const EventTable& /*table*/) {
    try {
        // Actions on other objects are ignored, as is an event without a sender.
        if (!sender || &sender->GetObject() != &GetObject())
            return;
        Ref<Component> action(sender);
        // Any other kind of action ends the compound without looking at the keys.
        if (!Combines(sender)) {
            Utils::WaitFrame(this, [this] { Destroy(); });
            return;
        }
        // The action is passed as a Ref because it may no longer exist a frame later.
        Utils::WaitFrame(this, [this, action] { CheckAction(action); });
    } catch (...) {
        Log::Error("Compound on '{}': {}", GetObject().Name(), ErrorText(std::current_exception()));
        // After a failure the compound stops reacting to actions; the timeline subscription
        // remains, so the Outro still removes it.
        Action::OnActionInitEv.Unsubscribe(this, &Compound::OnActionInit);
    }
}

void Compound::CheckAction(const Ref<Component>& action) {
    // A missing action, station or slot leaves the item empty, and the test below then asks
    // whether currentItem alone still begins a key.
    auto* step = dynamic_cast<Action*>(action.Get());
    Usable* station = step ? step->GetActionUsable() : nullptr;
    SlotItem* slot = station ? station->GetUsableSlotItem() : nullptr;
    std::string item = slot ? slot->itemId : std::string();
    std::string group = slot ? slot->group : std::string();
    // "bread_" plus "ham" gives "bread_ham", which begins the key "bread_ham_mustard". The second
    // form inserts the separator for a currentItem that lacks it.
    bool continues = KeyStartsWith(currentItem + item) || KeyStartsWith(currentItem + "_" + item);
    // Both tests must fail: a slot from the group that supplied the first part keeps the compound
    // even when no key matches.
    if (!continues && group != _group)
        Destroy();
}

void Compound::OnTimelineStart(const EventTable& table) {
    if (table.Text(kTimelineKey) == kOutro)
        Destroy();
}

void Compound::OnDestroy() {
    // Removal goes by owner, which also covers the timeline handler, a lambda that has no name to
    // pass to Unsubscribe.
    Action::OnActionInitEv.UnsubscribeAll(this);
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    _subscribed = false;
}

}  // namespace nk
