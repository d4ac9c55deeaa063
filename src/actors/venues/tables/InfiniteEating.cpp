/*
 * Keeps one customer ordering and eating at a table until the day ends.
 * ActionInitiateInfiniteEating tags him and gives his table a different state machine; the tag is
 * how he is found afterwards. ActionOrderInfinite plays two parts: without a character it holds a
 * new order and gets the eater's running action served, and on the eater it takes over the held
 * items and destroys the holder. Orders and eating both time out on the level's day-end event.
 */
#include "actors/venues/tables/InfiniteEating.h"

#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {
namespace {

/// The running (enabled, unfinished) action of a character's object; null when none.
Action* RunningAction(const Object& object) {
    for (Action* action : object.GetComponents<Action>()) {
        // Disabled and finished actions can sit on the same object, so the first one that is
        // neither is taken.
        if (action->IsEnabled() && !action->IsFinished())
            return action;
    }
    return nullptr;
}

void TagInfinite(Object& object) {
    object.SetTag(std::string(InfiniteEating::kTag));
}

}  // namespace

Character* InfiniteEating::FindEater(const World& world) {
    for (Object* tagged : world.FindAllWithTag(kTag)) {
        // The tag is also put on the table's surroundings, so tagged objects without a Character
        // are passed over, as are characters about to be destroyed.
        if (Character* character = tagged->GetComponent<Character>(); character && !tagged->IsDoomed())
            return character;
    }
    return nullptr;
}

// --- ActionInitiateInfiniteEating ---------------------------------------------------------

void ActionInitiateInfiniteEating::Describe(Schema<ActionInitiateInfiniteEating>& /*schema*/) {}

void ActionInitiateInfiniteEating::Init(const ActionData& data) {
    Action::Init(data);
    // Set before the station check, so he can be found as the eater even when he has no table.
    TagInfinite(GetObject());
    Character* character = GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    if (!station)
        return;
    Object& table = station->GetObject();
    // The old machine is removed with DestroyNow before the copy is made, so the table does not
    // hold two machines at once.
    if (StateMachine* old = station->GetStateMachine()) {
        // A machine on the table's own object goes alone; a copy below it goes with its object.
        if (&old->GetObject() == &table)
            GetWorld().DestroyNow(*old);
        else
            GetWorld().DestroyNow(old->GetObject());
    }
    auto* loader = GetWorld().GetService<SceneLoader>();
    Object* copy = loader ? loader->Instantiate(InfiniteEating::kTableMachine, &table) : nullptr;
    // A missing loader, a failed copy and a copy without a machine all leave this null and end in
    // the one error below. The tagging goes on regardless.
    StateMachine* machine = copy ? copy->GetComponentInChildren<StateMachine>(true) : nullptr;
    if (machine)
        station->ReplaceStateMachine(*machine);
    else
        Log::Error("ActionInitiateInfiniteEating: no state machine in '{}'", InfiniteEating::kTableMachine);
    if (Object* parent = table.Parent()) {
        TagInfinite(*parent);
        // Reaches the table itself and its siblings, but nothing deeper.
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            TagInfinite(*parent->Child(i));
    }
}

// --- ActionOrderInfinite ------------------------------------------------------------------

void ActionOrderInfinite::Describe(Schema<ActionOrderInfinite>& /*schema*/) {}

bool ActionOrderInfinite::IsHolder() const {
    // The object decides the part played: an order with no character on it is a holder.
    return GetCharacter() == nullptr;
}

void ActionOrderInfinite::Init(const ActionData& data) {
    Satisfaction::RemoveFrom(*this);
    // Works on a copy, because the satisfaction setting and possibly the items change before the
    // base Init receives the row.
    ActionData order = data;
    order.usessatisfaction.clear();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!IsHolder()) {
        if (level && &level->GetObject() != &GetObject()) {
            for (ActionOrderInfinite* holder : level->GetObject().GetComponents<ActionOrderInfinite>()) {
                if (holder->IsDoomed())
                    continue;
                // The first holder not yet doomed gives its items in place of the row's and is
                // used up, so a held order is collected once. With no holder the eater orders what
                // his own row says.
                order.item = holder->aData.item;
                GetWorld().Destroy(*holder);
                break;
            }
        }
    } else {
        Character* eater = InfiniteEating::FindEater(GetWorld());
        if (!eater || eater->GetComponent<ActionOrderInfinite>()) {
            // Nobody to hand the order to, or the eater is ordering already.
            GetWorld().Destroy(*this);
            return;
        }
        // Served, the eater's machine moves on to its next order, which collects this one.
        Ref<Character> target(eater);
        // Put off until this Init is over. Served at once, the eater could start his next order
        // and look for a holder whose items are not stored yet. The reference covers an eater who
        // disappears in between.
        After(0, [target] {
            if (Character* character = target.Get()) {
                if (Action* running = RunningAction(character->GetObject()))
                    running->Service();
            }
        });
    }
    TMLevel::OnDayEnd.Subscribe(this, &ActionOrderInfinite::OnDayEnd);
    Action::Init(order);
}

void ActionOrderInfinite::Fire() {
    // A holder shows no bubble and asks for nothing; it only waits to be collected.
    if (IsHolder())
        return;
    ActionRequireItem::Fire();
    // Needed a second time, because the base fire gives the customer a patience after Init has
    // removed the earlier one.
    Satisfaction::RemoveFrom(*this);
    if (ImageBubble* shown = OrderBubble()) {
        // Closed before it is called again, so the bubble is filled afresh from the current item
        // list.
        shown->CloseBubble(false);
        shown->CallBubble(*this, RecentRequireItemList(), true);
    }
}

void ActionOrderInfinite::OnDayEnd() {
    // Both parts subscribe, so a holder nobody has collected ends with the day as well.
    if (!IsFinished() && !IsDoomed())
        Timeout();
}

void ActionOrderInfinite::OnDestroy() {
    ActionRequireItem::OnDestroy();
    TMLevel::OnDayEnd.Unsubscribe(this, &ActionOrderInfinite::OnDayEnd);
}

// --- ActionEatInfinite --------------------------------------------------------------------

void ActionEatInfinite::Describe(Schema<ActionEatInfinite>& /*schema*/) {}

void ActionEatInfinite::OnStart() {
    ActionSimple::OnStart();
    TMLevel::OnDayEnd.Subscribe(this, [this] {
        if (!IsFinished() && !IsDoomed())
            Timeout();
    });
}

void ActionEatInfinite::OnDestroy() {
    ActionSimple::OnDestroy();
    // The handler is a lambda with no name to unsubscribe by, so all entries of this owner are
    // dropped. Left in place, it would use a destroyed action at the next day end.
    TMLevel::OnDayEnd.UnsubscribeAll(this);
}

}  // namespace nk
