/*
 * Runs customer orders, from the item text in the action data to the last unit delivered. Fire
 * turns the text into products, keeps the full order and a second list of what is still owed, and
 * shows the latter in a bubble. Deliveries shrink the owed list through DeliverRequireItem, and
 * CanService reports when it is empty. A second pair of actions does the same with stations
 * instead of products: ActionMakeAction reports its station's name to each fired
 * ActionOrderAction, which services itself once its list is used up.
 */
#include "actors/service/ActionRequireItem.h"

#include "actors/characters/Character.h"
#include "actors/service/ServiceUpgrades.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <stdexcept>

namespace nk {
namespace {

constexpr int kOwnPickFromRevision = 2;  // code revisions from here choose orders with the level's own pick

bool LeavesBubbleOpen(std::string_view id) {
    return Utils::StartsWith(id, ActionRequireItem::kOrderCashPrefix) || id == ActionRequireItem::kDirectId;
}

// The tag comes from the station the character is heading for or using as its target; without a
// character or station it is empty and matches no real tag.
std::string StationTag(const Action& action) {
    Character* character = action.GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    return station ? station->GetObject().Tag() : std::string();
}

/// The profile's record of the achievement is missing, or it is not completed yet.
bool MindReaderPending() {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    // A missing profile and a missing record both end in an exception, which Fire catches and
    // logs, so the achievement check is skipped for that order.
    if (!profile)
        throw std::runtime_error("No profile.");
    for (const auto& record : profile->Achievements) {
        if (record.id == ActionRequireItem::kMindReader)
            return !record.completed;
    }
    throw std::runtime_error("No record of " + std::string(ActionRequireItem::kMindReader) + ".");
}

}  // namespace

// --- ActionRequireItem -------------------------------------------------------------------

void ActionRequireItem::Describe(Schema<ActionRequireItem>& /*schema*/) {}

// Runs of whitespace count as one break, so "tea  cake" gives two entries. Blank text gives one
// empty entry, so the result has at least one element.
std::vector<std::string> ActionRequireItem::SplitOrder(std::string_view itemText) {
    std::vector<std::string> order;
    std::string entry;
    for (char c : itemText) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!entry.empty())
                order.push_back(std::move(entry));
            // A moved-from string has an unspecified value, so it is cleared before the next entry
            // is collected.
            entry.clear();
        } else {
            entry += c;
        }
    }
    if (!entry.empty())
        order.push_back(std::move(entry));
    if (order.empty())
        order.emplace_back();
    return order;
}

float ActionRequireItem::PatienceFactor(float d) {
    // A difference of exactly zero means no bonus and is answered before the division.
    return d == 0 ? 0.f : 1 / std::max(d, kLargestPatienceDivisor);
}

bool ActionRequireItem::CanService() {
    return RecentRequireItemList().empty();
}

// Removes at most one unit: from a, a, b the id "a" leaves a, b and returns 2. An id that is not
// owed changes nothing, and the return value is still the number left.
int ActionRequireItem::DeliverRequireItem(const std::string& itemId) {
    std::vector<std::string>& owed = RecentRequireItemList();
    if (auto found = std::find(owed.begin(), owed.end(), itemId); found != owed.end())
        owed.erase(found);
    return int(owed.size());
}

ImageBubble* ActionRequireItem::OrderBubble() const {
    return _imageBubble.Get();
}

void ActionRequireItem::ChooseProducts(std::vector<std::string>& order) {
    TMLevel* level = TMLevel::InstanceIfAny();
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    for (std::string& entry : order) {
        // The level's pick receives the whole order while it is being rewritten, so it sees
        // earlier entries already chosen and later ones still as written. It must not add or
        // remove entries, since that would invalidate this loop. With neither a level nor a
        // balance sheet to ask, the entry stays as written.
        if (TMInitManager::codeRev >= kOwnPickFromRevision && level)
            entry = level->RandomGroupItem(entry, &order);
        else if (balance)
            entry = balance->RandomGroupItem(entry);
    }
}

void ActionRequireItem::Fire() {
    Character* character = GetCharacter();
    if (SatisfactionMetter* meter = character ? character->_satisfactionMetter.Get() : nullptr)
        meter->SetIsEnabled(true);
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("actionRequireItem");

    std::vector<std::string>& order = OriginalRequireItemList();
    // Products are chosen only while the original list is empty, so firing again keeps the earlier
    // choice instead of picking anew.
    if (order.empty()) {
        order = SplitOrder(aData.item);
        ChooseProducts(order);
    }
    // This is a copy: deliveries erase from the recent list, while the original stays whole for
    // the full-order comparison and the mind reader check.
    RecentRequireItemList() = order;

    Usable* station = character ? character->GetTargetUsable() : nullptr;
    // The station's bubble takes precedence and is remembered in _imageBubble for UpdateBubble and
    // DestroyBubble. The speech bubble is used only when there is no station bubble.
    if (ImageBubble* stationBubble = station ? station->imageBubble.Get() : nullptr) {
        _imageBubble = stationBubble;
        stationBubble->CallBubble(*this, RecentRequireItemList(), false);
    } else if (auto* speech = GetComponent<Bubble>()) {
        bubble = speech->AddGroupBubble(RecentRequireItemList());
    }

    // The check needs the chosen products, so it comes after the lists are filled. A failure is
    // only logged, so the order still fires.
    try {
        if (MindReaderPending())
            CheckMindReaderAchievement();
    } catch (const std::exception& error) {
        Log::Warning("{} Something wrong happened with Achievement mind reader", error.what());
    }

    if (auto* carried = GetComponent<Inventory>())
        carried->AddItem(order);
    // The hook runs last, when the lists, the bubble and the base fire are all done.
    BaseFire();
    OnActionFire();
}

void ActionRequireItem::BaseFire() {
    Action::Fire();
}

void ActionRequireItem::CheckMindReaderAchievement() {
    std::map<std::string, int> wanted;
    for (const std::string& item : OriginalRequireItemList())
        ++wanted[item];
    const Inventory* carried = nullptr;
    // Only the first playable character found is looked at; if that one has no inventory, the
    // check ends without progress.
    for (Character* character : GetWorld().FindAll<Character>()) {
        if (character->characterType == Character::CharacterType::playable) {
            carried = character->GetComponent<Inventory>();
            break;
        }
    }
    if (!carried)
        return;
    // Quantities count as well: an order of tea, tea, cake needs two teas and one cake carried at
    // the moment it fires. Extra items do no harm.
    for (const auto& [item, count] : wanted) {
        if (std::count(carried->items.begin(), carried->items.end(), item) < count)
            return;
    }
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateAchievementProgress(kMindReader, 1, false);
}

float ActionRequireItem::CalculateBonusDuration() {
    const Usable* station = GetActionUsable();
    // A missing station contributes 0, which leaves only the global bonus in the difference.
    const float d =
        (station ? station->GetUpgradeBonusValue() : 0.f) - UpgradeBonusPatience::GlobalBonus(GetWorld());
    return PatienceFactor(d);
}

void ActionRequireItem::UpdateBubble() {
    if (!IsActionFired())
        return;
    std::vector<std::string>& owed = RecentRequireItemList();
    if (ImageBubble* stationBubble = OrderBubble()) {
        // At the cash queue an order that owes nothing keeps its bubble, which is called again
        // with the empty list instead of being closed.
        if (owed.empty() && StationTag(*this) != kCashQueueTag)
            stationBubble->CloseBubble(true);
        else
            stationBubble->CallBubble(*this, owed, aData.usessatisfaction.empty());
        return;
    }
    // The speech bubble is replaced only while something is owed; an empty list leaves it alone
    // here.
    if (!owed.empty()) {
        if (auto* speech = GetComponent<Bubble>())
            bubble = speech->AddGroupBubble(owed);
    }
}

void ActionRequireItem::DestroyBubble() {
    const auto* patience = GetComponent<Satisfaction>();
    // The level is read before the base call, so the decision below rests on its value at entry.
    // An object without Satisfaction counts as level 0.
    const int level = patience ? patience->SatisfactionLevel() : 0;
    Action::DestroyBubble();
    try {
        ImageBubble* stationBubble = OrderBubble();
        if (!stationBubble)
            return;
        if (stationBubble->GetObject().IsActive() && stationBubble->IsEnabled() &&
            !LeavesBubbleOpen(aData.id))
            stationBubble->CloseBubble(true);
        // Level 0 closes the bubble even for the ids that otherwise leave it open. For other ids
        // CloseBubble may therefore be called twice in a row.
        if (level == 0)
            stationBubble->CloseBubble(true);
    } catch (const std::exception&) {
        Log::Warning("DestroyBubble exception");
    }
}

// --- ActionOrderAction -------------------------------------------------------------------

void ActionOrderAction::Describe(Schema<ActionOrderAction>& /*schema*/) {}

void ActionOrderAction::Fire() {
    Action::Fire();
    Usable* station = GetActionUsable();
    _imageBubble = station ? station->imageBubble.Get() : nullptr;
    _requiredActions = Utils::Split(aData.item, ' ');
    if (ImageBubble* stationBubble = _imageBubble.Get()) {
        // The bubble gets its own copy, so nothing it does to the list can reach _requiredActions.
        std::vector<std::string> shown = _requiredActions;
        stationBubble->CallBubble(*this, shown, false);
    }
}

// One call strikes off one entry, so a name listed twice needs two calls; a name not on the list
// is ignored. With "Mirror Lamp", a call for "Lamp" redraws the bubble with "Mirror", and a call
// for "Mirror" then services the order.
void ActionOrderAction::DoAction(const std::string& item) {
    auto found = std::find(_requiredActions.begin(), _requiredActions.end(), item);
    if (found == _requiredActions.end())
        return;
    _requiredActions.erase(found);
    if (_requiredActions.empty()) {
        PreService();
        Service();
    } else if (ImageBubble* stationBubble = _imageBubble.Get()) {
        std::vector<std::string> shown = _requiredActions;
        stationBubble->CallBubble(*this, shown, false);
    }
}

void ActionOrderAction::OnDestroy() {
    // The bubble belongs to the station and outlives this action, so it has to be closed here.
    if (ImageBubble* stationBubble = _imageBubble.Get())
        stationBubble->CloseBubble(false);
    Action::OnDestroy();
}

// --- ActionMakeAction --------------------------------------------------------------------

void ActionMakeAction::Describe(Schema<ActionMakeAction>& /*schema*/) {}

void ActionMakeAction::OnComplete() {
    if (IsDoomed())
        return;
    if (Usable* station = GetActionUsable()) {
        // The name is copied because DoAction can service orders while it is still needed for the
        // next ones.
        const std::string name = station->GetObject().Name();
        // The orders are gathered as Refs before any is told, because servicing one may destroy
        // others or change the set being walked. Each is then resolved again and skipped if it is
        // gone or not fired.
        std::vector<Ref<ActionOrderAction>> orders;
        for (ActionOrderAction* order : GetWorld().FindAll<ActionOrderAction>())
            orders.emplace_back(order);
        for (const Ref<ActionOrderAction>& order : orders) {
            if (ActionOrderAction* alive = order.Get(); alive && alive->IsActionFired())
                alive->DoAction(name);
        }
    }
    Action::OnComplete();
}

}  // namespace nk
