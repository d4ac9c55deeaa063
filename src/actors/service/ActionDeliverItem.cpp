/*
 * Moves products from the heroine's inventory to the order fired at her station and pays out what
 * follows from it. Fire chooses the pose from what she can hand over; OnComplete does the handing
 * over unit by unit, then bonuses, bubble and service. Each unit passes through
 * ReduceDeliveringItem, which also feeds the profile's serve counts and product unlocks. The
 * result flags set along the way are copied into the event tables by AddFlags. The holding variant
 * wraps the same steps, edits the action chain, and services the customer's next action after a
 * delay.
 */
#include "actors/service/ActionDeliverItem.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"
#include "profile/AchievementManager.h"
#include "profile/TMPlayerData.h"
#include "ui/popups/PopupFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>
#include <vector>

namespace nk {
namespace {

constexpr const char* kRefusedEmot = "no_no";
constexpr const char* kHot = "Hot";
constexpr std::string_view kQueueSuffix = "queue";

// The tag is taken by value because it is lowercased in place, so "CashQueue" and "cashqueue" both
// match. The size test comes first because the subtraction after it would wrap round for a shorter
// tag.
bool EndsWithQueue(std::string tag) {
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tag.size() >= kQueueSuffix.size() &&
           tag.compare(tag.size() - kQueueSuffix.size(), kQueueSuffix.size(), kQueueSuffix) == 0;
}

void Progress(const char* achievement) {
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateAchievementProgress(achievement, 1, false);
}

void AddScore(int points) {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetScore(level->Score() + points);
}

// Without a balance sheet the bonus is worth 0 points, yet callers still show it and set their
// flags.
int ScoreBonusValue(std::string_view row) {
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    return balance ? Utils::ToInt(balance->scoreBonusSheet.Get(row)["#value"]) : 0;
}

/// The order's owed ids, each once in the order of its first appearance, with its count.
std::vector<std::pair<std::string, int>> CountOwed(const std::vector<std::string>& owed) {
    // For the owed list a, b, a this gives (a, 2), (b, 1). A linear search over a vector keeps the
    // order of first appearance, which a map would lose.
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& item : owed) {
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [&](const auto& entry) { return entry.first == item; });
        if (found == counts.end())
            counts.emplace_back(item, 1);
        else
            ++found->second;
    }
    return counts;
}

/// Shows an order bonus at the customer when it waits at a "queue" station, else 2 units
/// above the station.
void ShowOrderBonus(Character& customer, BonusManagerV2::BonusType type, int points) {
    BonusManagerV2* bonuses = BonusManagerV2::Instance();
    if (!bonuses)
        return;
    Usable* station = customer.GetTargetUsable();
    // A customer without a target station also gets the bonus shown at the character itself.
    if (!station || EndsWithQueue(station->GetObject().Tag()))
        bonuses->VisualizeBonus(customer, type, points, 0);
    else
        bonuses->VisualizeBonus(station->GetObject(), type, points, 0,
                                Vec3(0, ActionDeliverItem::kBonusRaise, 0));
}

/// The category of one product part in the location's item table.
std::string CategoryOf(const Sheet& items, const std::string& part) {
    // The part is first tried as a row id, then as the "#items" text of a row. When neither yields
    // a category the result is empty.
    std::string category = items.Get(part)["#category"];
    if (!category.empty())
        return category;
    for (Sheet::Row row : items) {
        if (row["#items"] == part)
            return items.Get(row.Id())["#category"];
    }
    return {};
}

/// Counts a serve of the part's category in the profile's record of the location and
/// unlocks the products whose requirement the new count meets.
void CountServe(const std::string& part) {
    std::shared_ptr<TMPlayerData> profile = TMPlayerData::Current();
    ItemSheet* itemBook = ItemSheet::InstanceIfAny();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!profile || !itemBook || !level)
        return;
    const Sheet& items = itemBook->itemSheet;
    const std::string category = CategoryOf(items, part);
    PlayerProfileNS::Location& location = (*profile)[level->sceneNo];
    const int count = location.GetServeCount(category) + 1;
    location.SetServeCount(category, count);
    for (Sheet::Row row : items) {
        // The test is for equality, not "at least", so a product is announced once: with a
        // requirement of 5 the fifth serve unlocks it and the sixth does not repeat it. This
        // relies on the count rising by one per serve.
        if (row["#category"] != category || Utils::ToInt(row["#requirement"]) != count)
            continue;
        const std::string unlocked = ActionDeliverItem::UnlockedId(row["#displayicon"], row["#items"]);
        location.UnlockedProducts.push_back(unlocked);
        level->unlockedItems.push_back(unlocked);
        PopupFrame::Pop(unlocked);
        // A failing achievement update is caught here so that the remaining rows are still checked
        // for unlocks.
        try {
            Progress(ActionDeliverItem::kUnlockAchievement);
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    }
}

}  // namespace

// --- ActionDeliverItem -------------------------------------------------------------------

void ActionDeliverItem::Describe(Schema<ActionDeliverItem>& /*schema*/) {}

// An empty icon with the items text "red cake" gives "red_cake"; a non-empty icon is returned
// unchanged.
std::string ActionDeliverItem::UnlockedId(std::string_view displayIcon, std::string_view items) {
    if (!displayIcon.empty())
        return std::string(displayIcon);
    std::string id(items);
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

// Null covers three cases: no station, no fired action there, or a fired action that is not an
// item order.
ActionRequireItem* ActionDeliverItem::ServedOrder() const {
    Usable* station = GetActionUsable();
    return station ? dynamic_cast<ActionRequireItem*>(station->GetCurrentFiredAction()) : nullptr;
}

bool ActionDeliverItem::CanDeliverItem(const std::string& itemId) const {
    const auto* carried = GetComponent<Inventory>();
    return carried && carried->IsItemExists(itemId);
}

void ActionDeliverItem::Fire() {
    // The pose must be chosen before Action::Fire runs with aData. An order that owes nothing
    // counts as refused too, because none_of is true for an empty list.
    if (ActionRequireItem* order = ServedOrder()) {
        const std::vector<std::string>& owed = order->RecentRequireItemList();
        if (std::none_of(owed.begin(), owed.end(),
                         [this](const std::string& item) { return CanDeliverItem(item); }))
            aData.emot = kRefusedEmot;
    }
    Action::Fire();
}

void ActionDeliverItem::OnComplete() {
    if (IsDoomed())
        return;
    if (ActionRequireItem* order = ServedOrder()) {
        deliveredItemsCount = 0;
        // The loop walks a separate list of counts because DeliverRequireItem erases from the
        // order's own list. The inventory is asked again before each unit, since the previous one
        // has left it: if a, a, b are owed and she carries one a and one b, two units go over and
        // one a stays owed.
        for (const auto& [item, owed] : CountOwed(order->RecentRequireItemList())) {
            for (int unit = 0; unit < owed && CanDeliverItem(item); ++unit) {
                ReduceDeliveringItem(item);
                order->DeliverRequireItem(item);
                _isAnything = true;
                ++deliveredItemsCount;
            }
        }
        // This is read after the handover, so it tells whether anything is still owed now.
        const bool complete = order->CanService();
        Character* customer = order->GetCharacter();
        if (complete) {
            ComboInARow::Count(*this);
            const int ordered = int(order->OriginalRequireItemList().size());
            // deliveredItemsCount covers this visit alone, while `ordered` is the whole original
            // order. An order of three finished with two units after an earlier visit brought one
            // therefore earns no full-order bonus.
            if (deliveredItemsCount == ordered && deliveredItemsCount > 1 && customer)
                FullOrderBonus(*customer);
            // This also marks a single-unit order as full, although it pays no full-order bonus,
            // and covers an order without a character.
            if (deliveredItemsCount == ordered)
                _isFull = true;
            if (order->IsQuick() && customer)
                QuickOrderBonus(*customer);
        }
        order->UpdateBubble();
        if (complete)
            order->Service();
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound("ActionDeliverItem");
    }
    // The base completion comes last, when the flags that AddFlags reports have their final
    // values.
    Action::OnComplete();
}

void ActionDeliverItem::FullOrderBonus(Character& customer) {
    _isFull = true;
    const int points = ScoreBonusValue("FullOrder");
    ShowOrderBonus(customer, BonusManagerV2::BonusType::FullOrder, points);
    AddScore(points);
}

// The flag, the pop-up, the achievement step and the score belong together; OnComplete calls this
// only for a completed order that is quick and has a customer.
void ActionDeliverItem::QuickOrderBonus(Character& customer) {
    _isQuick = true;
    const int points = ScoreBonusValue("Quick");
    ShowOrderBonus(customer, BonusManagerV2::BonusType::Quick, points);
    Progress(kQuickAchievement);
    AddScore(points);
}

void ActionDeliverItem::ReduceDeliveringItem(const std::string& itemId) {
    if (auto* carried = GetComponent<Inventory>())
        carried->RemoveItem(itemId);
    const SlotItem* slot = nullptr;
    // The first slot in the world whose item id is a prefix of the product id is taken, so a slot
    // for "coffee" also stands for "coffee_milk". If no slot matches, the unit still leaves the
    // inventory but is not counted as a serve.
    for (const SlotItem* candidate : GetWorld().FindAll<SlotItem>()) {
        // A slot without an item offers nothing, so it is no product's slot.
        if (!candidate->itemId.empty() && Utils::StartsWith(itemId, candidate->itemId)) {
            slot = candidate;
            break;
        }
    }
    if (!slot)
        return;
    if (const auto* kind = slot->GetComponent<ProductType>(); kind && kind->param == kHot)
        Progress(kHotAchievement);
    // A combined product counts once per part: "coffee_milk" adds a serve for "coffee" and one for
    // "milk". An exception in one part is logged and the next part is still counted.
    for (const std::string& part : Utils::Split(itemId, '_')) {
        try {
            CountServe(part);
        } catch (const std::exception& error) {
            Log::Warning("Serve count of '{}': {}", part, error.what());
        }
    }
}

void ActionDeliverItem::AddFlags() {
    // When nothing was handed over neither key is set here, so absent flags differ from flags that
    // are false.
    if (!_isAnything)
        return;
    MutableHash().Set("_isQuick", _isQuick);
    MutableHash().Set("_isFull", _isFull);
}

void ActionDeliverItem::OnServiceEvent() {
    Action::OnServiceEvent();
    AddFlags();
}

void ActionDeliverItem::OnCompleteEvent() {
    Action::OnCompleteEvent();
    AddFlags();
}

// --- ActionDeliverItemAndHold ------------------------------------------------------------

void ActionDeliverItemAndHold::Describe(Schema<ActionDeliverItemAndHold>& /*schema*/) {}

void ActionDeliverItemAndHold::Init(const ActionData& data) {
    // ClearChain compares against aData.id, so the base must take in the new data first.
    Action::Init(data);
    ClearChain();
}

void ActionDeliverItemAndHold::ClearChain() {
    auto* chain = GetComponent<Controllable>();
    if (!chain)
        return;
    std::vector<Controllable::ActionChainElement>& elements = chain->EditActionChain();
    // The index runs from the last element down to 1, so element 0 stays; with three elements it
    // visits 2, then 1. Going backwards keeps an erase from shifting elements not yet visited. An
    // empty or one-element chain skips the loop.
    for (size_t i = elements.size(); i-- > 1;) {
        if (elements[i].actionData.id == aData.id)
            elements.erase(elements.begin() + std::ptrdiff_t(i));
    }
}

void ActionDeliverItemAndHold::Fire() {
    ActionDeliverItem::Fire();
    auto* chain = GetComponent<Controllable>();
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    const Sheet::Row hold = balance ? balance->actionSheet.Get(kHoldId) : Sheet::Row();
    if (!chain || !hold)
        return;
    // Position 1 is right behind the chain's first element. The ClearChain call that follows
    // removes rows with this action's own id, so the hold row stays as long as its id differs.
    chain->InsertToChain(1, targetUsable.Get(), ActionData(hold, false));
    ClearChain();
}

void ActionDeliverItemAndHold::OnComplete() {
    if (IsDoomed())
        return;
    // The station is looked up before the base completion, so the code below does not depend on
    // what that leaves behind.
    Usable* station = GetActionUsable();
    ActionDeliverItem::OnComplete();
    if (!_isAnything || !station)
        return;
    NodeUsable* head = station->nodeNPC.Get();
    Character* customer = head ? head->GetCharacter() : nullptr;
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    if (!customer || !balance)
        return;
    const float hold = Utils::ToFloat(balance->actionSheet.Get(kHoldId)["#duration"]);
    // The customer may be gone when the delay ends, so the callback holds a Ref and resolves it
    // then. The action is also looked up at that moment, so it is the one the customer has by
    // then, not the order just served.
    Ref<Character> held(customer);
    Utils::DelayedCall(customer, hold, [held] {
        Character* alive = held.Get();
        Action* next = alive ? alive->GetComponent<Action>() : nullptr;
        if (next && !next->IsDoomed())
            next->Service();
    });
}

}  // namespace nk
