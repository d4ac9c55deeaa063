/*
 * Runs an entertainer's visit through three actions that share one Entertainer record on his own
 * object. ActionEntertainer creates the record and writes the chosen seat into it,
 * ActionEntertaining reads that seat to walk there and perform, and ActionEntertainerRequireItem
 * reads the items and the table for his order. The waiting action therefore has to run before the
 * other two. Each action polls the table in its update, taking the character on the head node as
 * the sign that a group is there. Each also removes his Satisfaction.
 */
#include "actors/venues/entertainer/EntertainerActions.h"

#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/Companions.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "level/tutorial/TMInGameTutorialManager.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <string>

namespace nk {
namespace {

/// Followers of the group `leader` leads that are still there; 0 without a group.
int FollowerCount(const Character& leader) {
    const auto* group = leader.GetComponent<CharacterLeader>();
    if (!group)
        return 0;
    // Entries are tested one by one because a follower who is gone can still have an entry in the
    // list. With entries present, gone, present the result is 2.
    return int(std::count_if(group->followers.begin(), group->followers.end(),
                             [](const Ref<Character>& follower) { return bool(follower); }));
}

// Without a level the answer is false, so a missing level is never taken for the end of the day.
bool DayHasEnded() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    return level && level->hasDayEnded;
}

}  // namespace

NodeUsable* EntertainerLinks::TableHead(const Entertainer& entertainer) {
    const Usable* table = entertainer.myTable.Get();
    return table ? table->nodeNPC.Get() : nullptr;
}

bool EntertainerLinks::TableTaken(const Entertainer& entertainer) {
    // Only the head node counts. Followers still sitting beside an empty head do not make the
    // table taken.
    const NodeUsable* head = TableHead(entertainer);
    return head && head->GetCharacter();
}

// --- ActionEntertainer --------------------------------------------------------------------

void ActionEntertainer::Describe(Schema<ActionEntertainer>& /*schema*/) {}

void ActionEntertainer::OnStart() {
    Action::OnStart();
    // An existing record is kept as it is: a later ActionEntertainer on the same object goes on
    // with the first table, items and home, whatever its own row says.
    auto* record = GetComponent<Entertainer>();
    if (!record) {
        record = GetObject().AddComponent<Entertainer>();
        // If no object has this name, myTable stays empty, TableHead gives null, and the update
        // below can then only end the wait through the day's end.
        if (Object* table = GetWorld().FindByName(aData.text))
            record->myTable = Ref<Usable>(table->GetComponent<Usable>());
        // Empty pieces are dropped, so he never asks for an item without a name.
        for (std::string& item : ActionRequireItem::SplitOrder(aData.item)) {
            if (!item.empty())
                record->requiredItems.push_back(std::move(item));
        }
        record->homeTag = aData.target;
    }
    _entertainer = Ref<Entertainer>(record);
}

void ActionEntertainer::Fire() {
    Action::Fire();
    Satisfaction::RemoveFrom(*this);
}

void ActionEntertainer::OnUpdate() {
    Action::OnUpdate();
    Entertainer* record = _entertainer.Get();
    if (IsFinished() || IsDoomed() || !record)
        return;
    NodeUsable* head = EntertainerLinks::TableHead(*record);
    if (Character* guest = head ? head->GetCharacter() : nullptr) {
        const int seated = FollowerCount(*guest);
        // The follower count doubles as the index of the first free seat. With 2 followers and 4
        // follower nodes he gets index 2, the third node; with 4 followers none is left. A full
        // table returns before the day-end check, so he waits on as long as that group stays.
        if (seated >= int(head->followerNodes.size()))
            return;  // the table is full
        // Stored before Service ends the wait, because the performing action reads the seat in its
        // Init.
        record->currentSeat = head->followerNodes[size_t(seated)];
        Service();
        return;
    }
    if (DayHasEnded())
        Timeout();
}

// --- ActionEntertaining -------------------------------------------------------------------

void ActionEntertaining::Describe(Schema<ActionEntertaining>& /*schema*/) {}

void ActionEntertaining::Init(const ActionData& data) {
    Action::Init(data);
    _entertainer = Ref<Entertainer>(GetComponent<Entertainer>());
    Satisfaction::RemoveFrom(*this);
    _character = Ref<Character>(GetCharacter());
    Entertainer* record = _entertainer.Get();
    // Without a seat no walk starts, so the first update finds him standing still and he performs
    // on the spot.
    if (Character* self = _character.Get(); self && record && record->currentSeat)
        self->MoveToNode(record->currentSeat.Get());
}

void ActionEntertaining::OnUpdate() {
    ActionSimple::OnUpdate();
    if (IsFinished() || IsDoomed())
        return;
    Entertainer* record = _entertainer.Get();
    // The flag keeps the points to one award. While he walks, the early return also holds back the
    // table check, so a group that leaves meanwhile still gets the performance, and the timeout
    // follows in the same update.
    if (!_isEntertaining) {
        if (Character* self = _character.Get(); self && self->IsMoving())
            return;
        Perform();
        _isEntertaining = true;
    }
    if (!record || !EntertainerLinks::TableTaken(*record))
        Timeout();
}

void ActionEntertaining::Perform() {
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    // Without a balance sheet this is 0: the pop-up is still asked for and the score stays the
    // same. With a score of 120 and a row value of 50 the level ends up at 170.
    const int points =
        balance ? Utils::ToInt(balance->scoreBonusSheet.Get(EntertainerLinks::kBonusRow)["#value"]) : 0;
    if (BonusManagerV2* bonuses = BonusManagerV2::InstanceIfAny(); bonuses && _character)
        bonuses->VisualizeBonus(*_character.Get(), BonusManagerV2::BonusType::Message, points,
                                std::string(EntertainerLinks::kBonusRow));
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetScore(level->Score() + points);
}

void ActionEntertaining::Timeout() {
    Entertainer* record = _entertainer.Get();
    // The home is found in two steps, the tagged object and then the node below it. If either is
    // missing he is sent nowhere, but the base timeout still runs.
    Object* home = record && !record->homeTag.empty() ? GetWorld().FindWithTag(record->homeTag) : nullptr;
    Object* homeNode = home ? home->FindChild(EntertainerLinks::kHomeNode) : nullptr;
    if (Character* self = _character.Get(); self && homeNode)
        self->MoveToNode(homeNode->GetComponent<Node>());
    ActionSimple::Timeout();
}

// --- ActionEntertainerRequireItem ---------------------------------------------------------

void ActionEntertainerRequireItem::Describe(Schema<ActionEntertainerRequireItem>& /*schema*/) {}

void ActionEntertainerRequireItem::Fire() {
    _entertainer = Ref<Entertainer>(GetComponent<Entertainer>());
    Satisfaction::RemoveFrom(*this);
    Entertainer* record = _entertainer.Get();
    _table = record ? record->myTable : Ref<Usable>();
    // Whatever he carried before is dropped, so nothing from an earlier order counts towards this
    // one.
    if (auto* carried = GetComponent<Inventory>())
        carried->items.clear();
    // A copy: the record keeps his list for the next order.
    if (record)
        OriginalRequireItemList() = record->requiredItems;
    if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
        tutorials->TryPlayTutorial(std::string(EntertainerLinks::kTutorial));
    // Runs after the item list has been replaced, so the base fire finds the record's items in
    // place and not those of the row.
    ActionRequireItem::Fire();
    Satisfaction::RemoveFrom(*this);  // the base fire gives every customer a patience
}

void ActionEntertainerRequireItem::OnUpdate() {
    ActionRequireItem::OnUpdate();
    Entertainer* record = _entertainer.Get();
    if (IsFinished() || IsDoomed() || !record || !_table)
        return;
    NodeUsable* head = EntertainerLinks::TableHead(*record);
    // Someone on the head node means the group is still here. The test for an empty seat list also
    // protects the front() call below, which needs at least one element.
    if (!head || head->GetCharacter() || head->followerNodes.empty())
        return;
    const NodeFollower* firstSeat = head->followerNodes.front().Get();
    if (firstSeat && firstSeat->GetCharacter())
        Timeout();  // the group left him alone at the table
}

}  // namespace nk
