/*
 * Carries a tavern guest's order from the wait in the queue, through the deliveries, to the brawl
 * that starts when satisfaction falls too low. What is owed lives in a TMOrder component on the
 * guest, apart from the action, so that it is still there after StartBrawl has destroyed the first
 * order. The order after the brawl works on copies of its own and, if they came from that
 * component, passes accepted deliveries back to it. Both orders share the steps that announce and
 * show them.
 */
#include "actors/venues/tavern/TavernOrder.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/Companions.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "level/patience/SatisfactionMeterTavern.h"
#include "level/products/Inventory.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace nk {

// Shared steps of both orders ---------------------------------------------------------

namespace tavern {

void Announce(Action& action) {
    Character* character = action.GetCharacter();
    if (SatisfactionMetter* meter = character ? character->_satisfactionMetter.Get() : nullptr)
        meter->SetIsEnabled(true);
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("actionRequireItem");
}

// Prefers the bubble of the station the guest is heading for and remembers it in the caller's Ref.
// Otherwise the guest's own speech bubble is used and kept in action.bubble; with neither, the
// order runs without a picture.
void ShowOrder(ActionRequireItem& action, std::vector<std::string>& items, Ref<ImageBubble>& bubble) {
    if (items.empty())
        return;
    Character* character = action.GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    if (ImageBubble* stationBubble = station ? station->imageBubble.Get() : nullptr) {
        bubble = stationBubble;
        stationBubble->CallBubble(action, items, false);
    } else if (auto* speech = action.GetComponent<Bubble>()) {
        action.bubble = speech->AddGroupBubble(items);
    }
}

// A missing profile or record is thrown only to reach the one warning below. Standard exceptions
// from the check end there too, so the order goes on regardless.
void TryMindReader(ActionRequireItem& action) {
    try {
        std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
        if (!profile)
            throw std::runtime_error("No profile.");
        auto record = std::find_if(profile->Achievements.begin(), profile->Achievements.end(),
                                   [](const auto& a) { return a.id == ActionRequireItem::kMindReader; });
        if (record == profile->Achievements.end())
            throw std::runtime_error(std::string("No record of ") + ActionRequireItem::kMindReader + ".");
        if (!record->completed)
            action.CheckMindReaderAchievement();
    } catch (const std::exception& error) {
        Log::Warning("{} Something wrong happened with Achievement mind reader", error.what());
    }
}

// Without a profile, or with its tutorial flag off, nothing counts as pending: callers then
// neither play the hint nor hold the queue's anger back for it.
bool HintPending(const char* hint) {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    if (!profile || !profile->tutorial)
        return false;
    return std::find(profile->Hints.begin(), profile->Hints.end(), hint) == profile->Hints.end();
}

}  // namespace tavern

// ActionRequireItemBrawl ---------------------------------------------------------------

void ActionRequireItemBrawl::Describe(Schema<ActionRequireItemBrawl>& schema) {
    schema.Handler("StartBrawl", &ActionRequireItemBrawl::StartBrawl);
}

// Integer division finds the bottom of the current heart, and the maximum keeps a delivery from
// lowering the level. If a heart were 20 points and the refill 15, level 47 would become 40 + 15 =
// 55, while 58 would stay 58.
int ActionRequireItemBrawl::RefilledLevel(int level) {
    return std::max(level, level / kPointsPerHeart * kPointsPerHeart + kRefill);
}

// Keeps a guest who arrives at or below the limit from brawling at once: the level is rounded down
// to whole hearts and the limit goes one heart below it. If a heart were 20 points, 2 hearts and
// level 35 would give threshold 0 and level 20, while level 50 would change nothing. Below one
// full heart the threshold becomes -1, which no level from zero up can reach.
ActionRequireItemBrawl::Arrival ActionRequireItemBrawl::OnArrival(int hearts, int level) {
    if (level > hearts * kPointsPerHeart)
        return {hearts, level, false};
    return {level / kPointsPerHeart - 1, level / kPointsPerHeart * kPointsPerHeart, true};
}

std::vector<std::string>& ActionRequireItemBrawl::RecentRequireItemList() {
    if (TMOrder* order = _order.Get())
        return order->Items();
    return recentRequireItemList;
}

std::vector<std::string>& ActionRequireItemBrawl::OriginalRequireItemList() {
    return originalRequireItemList;
}

bool ActionRequireItemBrawl::CanService() {
    TMOrder* order = _order.Get();
    return order ? order->IsEmpty() : recentRequireItemList.empty();
}

void ActionRequireItemBrawl::MakeOrder() {
    _order = GetComponent<TMOrder>();
    tavern::Announce(*this);
    // A guest that already has an order component keeps it as it stands; items are picked only
    // when there is none.
    if (!_order) {
        std::vector<std::string> picked;
        TMLevel* level = TMLevel::InstanceIfAny();
        for (const std::string& entry : SplitOrder(aData.item))
            picked.push_back(level ? level->RandomGroupItem(entry, &picked) : entry);
        _order = &GetObject().AddComponent<TMOrder>()->Init(std::move(picked));
    }
    // Copied because OnServiceEvent reports these items at a time when the owed list has run
    // empty.
    originalRequireItemList = _order->Original();
    tavern::ShowOrder(*this, _order->Items(), _imageBubble);
    tavern::TryMindReader(*this);
    BaseFire();
    OnActionFire();
}

void ActionRequireItemBrawl::Fire() {
    // The queue listener may still be subscribed; with this flag cleared it ignores the
    // SetSatisfaction below.
    _inQueue = false;
    Character* character = GetCharacter();
    _brawlThreshold = character ? Utils::ToInt(character->characterData.cfg["#brawlHearts"]) : 0;
    MakeOrder();
    _satisfaction = GetComponent<Satisfaction>();
    Satisfaction* patience = _satisfaction.Get();
    if (patience) {
        Arrival arrival = OnArrival(_brawlThreshold, patience->SatisfactionLevel());
        // Stored before the level is corrected, and the table listener is subscribed only further
        // down, so that the correction cannot itself start the brawl.
        _brawlThreshold = arrival.threshold;
        if (arrival.changed)
            patience->SetSatisfaction(arrival.level);
    }
    if (_brawlThreshold > 0 && tavern::HintPending(kBrawlTutorial)) {
        After(kTutorialDelay, [] {
            if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
                tutorials->TryPlayTutorial(kBrawlTutorial);
        });
    }
    if (patience)
        patience->OnValueChanged.Subscribe(this, &ActionRequireItemBrawl::OnSatisfactionChange);
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    ImageBubble* stationBubble = station ? station->imageBubble.Get() : nullptr;
    _meter = stationBubble ? dynamic_cast<SatisfactionMeterTavern*>(stationBubble->satisfactionMeter.Get())
                           : nullptr;
    if (SatisfactionMeterTavern* meter = _meter.Get())
        meter->SetAlternateImages(_brawlThreshold);
}

// Reaching the limit is enough: if a heart were 20 points, a threshold of 2 would let 41 pass and
// start the brawl at 40.
void ActionRequireItemBrawl::OnSatisfactionChange(int value) {
    if (_brawlThreshold * kPointsPerHeart >= value)
        StartBrawl();
}

void ActionRequireItemBrawl::StartBrawl() {
    if (_brawlStarted || IsDoomed())
        return;
    StateMachine* machine = FindStateMachine();
    if (!machine)
        return;
    // Set only once a machine is found, so that a call without one leaves a later try open, and
    // before the event, so that nothing it triggers starts the brawl twice.
    _brawlStarted = true;
    machine->SendEvent(kBrawlEvent);
    // Read after the event, because the state it leads to decides which action comes next.
    const std::string state = machine->ActiveStateName();
    std::vector<Action*> matching;
    for (Action* action : GetObject().GetComponents<Action>()) {
        if (action == this || action->IsDoomed())
            continue;
        bool match = action->aData.Prefix() == state;
        action->SetEnabled(match);
        if (match)
            matching.push_back(action);
    }
    // A second pass, so that all the other actions are already switched on or off before the first
    // one sets out.
    for (Action* action : matching)
        action->GotoTarget();
    // When no action on the guest fits, the state's name serves as the key of an action row to
    // create. If that row is missing too, the order still ends below.
    if (matching.empty() && !state.empty()) {
        ActionManager* manager = ActionManager::Instance();
        std::optional<ActionData> next = manager ? manager->Get(state) : std::nullopt;
        if (next)
            manager->CreateAction(*next, &GetObject(), nullptr);
        else
            Log::Warning("Action '{}' on '{}': no action row for the brawl state '{}'", aData.id,
                         GetObject().Name(), state);
    }
    GetWorld().Destroy(*this);
}

void ActionRequireItemBrawl::OnNodeReachBackground(Node* node) {
    if (!node || dynamic_cast<NodeUsable*>(node) || tavern::HintPending(kBrawlTutorial))
        return;
    _inQueue = true;
    _queueLeader.Reset();
    auto* place = dynamic_cast<NodeQueue*>(node);
    Usable* station = place ? place->OwningUsable() : nullptr;
    NodeUsable* head = station ? station->nodeNPC.Get() : nullptr;
    // The group at the table is reached through its first follower seat. If nobody sits there,
    // _queueLeader stays empty and the queue listener does nothing.
    if (head && !head->followerNodes.empty()) {
        NodeFollower* seat = head->followerNodes.front().Get();
        Character* seated = seat ? seat->GetCharacter() : nullptr;
        if (seated)
            _queueLeader = seated->leader.Get() ? seated->leader.Get() : seated;
    }
    Character* character = GetCharacter();
    auto* patience = GetComponent<Satisfaction>();
    if (!patience && character) {
        patience = GetObject().AddComponent<Satisfaction>();
        SatisfactionMetter* meter = patience->AddMetter(*character);
        character->_satisfactionMetter = meter;
        // Stays disabled while the guest queues; Announce enables it when the order is made.
        if (meter)
            meter->SetIsEnabled(false);
    }
    if (!patience)
        return;
    _satisfaction = patience;
    patience->currentAction = this;
    patience->ShowMeter();
    patience->OnValueChanged.Subscribe(this, &ActionRequireItemBrawl::OnSatisfactionChangeQueue);
    if (!aData.usessatisfaction.empty())
        patience->Init(int(CalculateActionDuration()), false);
}

void ActionRequireItemBrawl::OnSatisfactionChangeQueue(int value) {
    if (value > _brawlThreshold * kPointsPerHeart || !_inQueue || _gotAngry)
        return;
    Character* leader = _queueLeader.Get();
    Action* paying = leader ? Utils::GetActiveComponent<Action>(leader) : nullptr;
    if (!paying || paying->aData.id != kPayId)
        return;
    // Set only after the leader was found paying, so that earlier changes leave later ones free to
    // try again. From here on the leader is sent solo and charged one heart just once.
    _gotAngry = true;
    if (auto* group = leader->GetComponent<CharacterLeader>())
        group->GoSolo();
    if (auto* patience = leader->GetComponent<Satisfaction>())
        patience->SetSatisfactionLevel(patience->SatisfactionLevel() - kPointsPerHeart);
}

int ActionRequireItemBrawl::DeliverRequireItem(const std::string& itemId) {
    TMOrder* order = _order.Get();
    if (!order)
        return ActionRequireItem::DeliverRequireItem(itemId);
    if (order->TryRemoveItem(itemId)) {
        if (Satisfaction* patience = _satisfaction.Get())
            patience->SetSatisfaction(RefilledLevel(patience->SatisfactionLevel()));
    }
    return order->Count();
}

void ActionRequireItemBrawl::UpdateBubble() {
    ImageBubble* stationBubble = OrderBubble();
    if (!stationBubble)
        return;
    std::vector<std::string>& owed = RecentRequireItemList();
    if (owed.empty())
        stationBubble->CloseBubble(true);
    else
        stationBubble->CallBubble(*this, owed, aData.usessatisfaction.empty());
}

void ActionRequireItemBrawl::OnServiceEvent() {
    ActionRequireItem::OnServiceEvent();
    // The list is read, extended and written back, so entries already under the key stay in front.
    // An item ordered twice appears twice.
    std::vector<std::string> items = Hash().List("itemID");
    items.insert(items.end(), originalRequireItemList.begin(), originalRequireItemList.end());
    MutableHash().Set("itemID", std::move(items));
}

void ActionRequireItemBrawl::OnDestroy() {
    if (Satisfaction* patience = _satisfaction.Get()) {
        // Removes the queue listener and the table listener alike; either would otherwise be left
        // pointing at a destroyed action.
        patience->OnValueChanged.UnsubscribeAll(this);
    } else if (auto* own = GetComponent<Satisfaction>()) {
        own->OnValueChanged.UnsubscribeAll(this);
    }
    // The meter and the bubble belong to the station, so both are reset before its next guest.
    if (SatisfactionMeterTavern* meter = _meter.Get())
        meter->SetAlternateImages(0);
    Character* character = GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    if (ImageBubble* stationBubble = station ? station->imageBubble.Get() : nullptr)
        stationBubble->CloseBubble(true);
    ActionRequireItem::OnDestroy();
}

// ActionRequireItemAfterBrawl ----------------------------------------------------------

void ActionRequireItemAfterBrawl::Describe(Schema<ActionRequireItemAfterBrawl>& /*schema*/) {}

void ActionRequireItemAfterBrawl::Fire() {
    tavern::Announce(*this);
    std::vector<std::string> items;
    // Carried items come first. The kept order is read only when there are none, and
    // _fromKeptOrder tells DeliverRequireItem which source was used.
    if (auto* carried = GetComponent<Inventory>())
        items = carried->items;
    _fromKeptOrder = false;
    if (items.empty()) {
        // A tavern order reaches the carried items only once served: after a brawl that
        // broke into the first order, what is still owed is in the kept order.
        if (auto* kept = GetComponent<TMOrder>()) {
            items = kept->Items();
            _fromKeptOrder = true;
        }
    }
    originalRequireItemList = items;
    recentRequireItemList = items;
    tavern::ShowOrder(*this, recentRequireItemList, _imageBubble);
    tavern::TryMindReader(*this);
    BaseFire();
    OnActionFire();
}

// The base call delivers and returns what is left, so a smaller count than before means the item
// was accepted. With 3 owed, a result of 2 also removes the item from the kept order, while a
// result of 3 leaves it alone. Without this the kept order would go on listing items the guest has
// already received.
int ActionRequireItemAfterBrawl::DeliverRequireItem(const std::string& itemId) {
    const int before = int(recentRequireItemList.size());
    const int left = ActionRequireItem::DeliverRequireItem(itemId);
    if (_fromKeptOrder && left < before) {
        if (auto* kept = GetComponent<TMOrder>())
            kept->TryRemoveItem(itemId);
    }
    return left;
}

}  // namespace nk
