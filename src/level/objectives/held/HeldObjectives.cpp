/*
 * Watches for events that break a promise held over the level and calls Fail when one arrives. The
 * objectives built on HeldEventObjective only name their events and judge each one in Breaks,
 * while the shared code subscribes, drops null senders and fails. Those whose events have another
 * signature or need extra care subscribe handlers of their own in Init and remove them in
 * OnDestroy. Many tests read the completed flag as "still kept", so a cleared flag silences them.
 * Two classes at the end work differently: one answers whether a payment is blocked, the other
 * writes a global game rule.
 */
#include "level/objectives/held/HeldObjectives.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/UsableState.h"
#include "engine/base/Log.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/bonus/ComboInARow.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"

#include <algorithm>
#include <stdexcept>

namespace nk {
namespace {

constexpr std::string_view kAngry = "angry";
constexpr std::string_view kItemKey = "itemID";
constexpr std::string_view kGracePeriodRule = "usegraceperiod";
constexpr size_t kTimeoutClasses = 2;

bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

/// Reads "name<limit" (or the other sign) into the map; a name already there throws.
void AddLimit(std::map<std::string, int>& limits, const std::string& word, char sign) {
    // "Cup<5" gives the name "Cup" and the limit 5. A word with nothing after the sign gets 0, and
    // pieces after a second sign are ignored.
    const std::vector<std::string> pieces = Utils::Split(word, sign);
    const std::string& name = pieces[0];
    const int limit = pieces.size() > 1 ? Utils::ToInt(pieces[1]) : 0;
    // emplace leaves an existing entry alone and reports it, which is how a repeated name is
    // noticed. Each sign has its own map, so "Cup<2 Cup>8" is accepted and keeps the stock from 2
    // to 8.
    if (!limits.emplace(name, limit).second)
        throw std::runtime_error("SideObjectiveStockerCondition: stocker " + name + " is limited twice by '" +
                                 std::string(1, sign) + "'");
}

}  // namespace

// --- HeldEventObjective ------------------------------------------------------------------

void HeldEventObjective::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // The list is stored so that OnDestroy works from what was really subscribed and does not ask
    // Events again.
    _subscribed = Events();
    for (ActionEvHandler* event : _subscribed)
        event->Subscribe(this, &SideObjective::CheckAction);
}

void HeldEventObjective::OnDestroy() {
    SideObjective::OnDestroy();
    for (ActionEvHandler* event : _subscribed)
        event->Unsubscribe(this, &SideObjective::CheckAction);
    // Leaves nothing to take back should the tear-down run a second time.
    _subscribed.clear();
}

void HeldEventObjective::CheckAction(Component* sender, const EventTable& args) {
    // The null test belongs here: the Breaks overrides receive a sender that is not null, and at
    // least one dereferences it directly.
    if (sender && Breaks(sender, args))
        Fail();
}

bool HeldEventObjective::Kept(const Component* sender, const EventTable& args) const {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // The completed flag means "not broken so far". Once it is false, no later event passes this
    // test.
    return info.sideObjectiveCompleted && args.Has(info.sheetParam) && IsClass(sender, info.action);
}

std::string HeldEventObjective::Value(const EventTable& args) const {
    return args.Text(sideObjectiveInfo.sheetParam);
}

// --- SideObjectiveStockerCondition -------------------------------------------------------

void SideObjectiveStockerCondition::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // The base Init has already run at this point, so an error in the list has to be undone by
    // hand below.
    try {
        for (const std::string& word : Words(sideObjectiveInfo.param)) {
            // The "<" is looked for first, so a word holding both signs is read as a lower limit
            // only.
            if (word.find('<') != std::string::npos)
                AddLimit(lessThan, word, '<');
            else if (word.find('>') != std::string::npos)
                AddLimit(moreThan, word, '>');
        }
    } catch (...) {
        // The objective never becomes active, so it must not count as kept either.
        sideObjectiveInfo.sideObjectiveCompleted = false;
        // Passes the same exception on to the caller. The subscription below is then never made,
        // and stock changes do not reach this objective.
        throw;
    }
    Stocker::OnStockerEv.Subscribe(this, &SideObjectiveStockerCondition::OnStockerEventHandler);
}

void SideObjectiveStockerCondition::OnDestroy() {
    SideObjective::OnDestroy();
    Stocker::OnStockerEv.Unsubscribe(this, &SideObjectiveStockerCondition::OnStockerEventHandler);
}

void SideObjectiveStockerCondition::OnStockerEventHandler(Stocker* sender, int /*id*/, int current,
                                                          int /*max*/) {
    if (!sender)
        return;
    // Limits are looked up by the object's exact name; a stocker that is in neither map changes
    // nothing.
    const std::string& name = sender->GetObject().Name();
    // The limit itself is still allowed: with "Cup<3" a stock of 3 is kept and 2 fails. The upper
    // limit below is strict in the same way.
    if (auto low = lessThan.find(name); low != lessThan.end() && current < low->second)
        Fail();
    if (auto high = moreThan.find(name); high != moreThan.end() && current > high->second)
        Fail();
}

// --- The members that compare one value --------------------------------------------------

std::vector<ActionEvHandler*> SideObjectiveNegative::Events() const {
    return {&UsableState::OnStateStartEv};
}

bool SideObjectiveNegative::Breaks(const Component* sender, const EventTable& args) const {
    // The reverse of the classes below: param is the one value allowed. With param "Oven1", a
    // start at "Oven2" breaks the objective.
    return Kept(sender, args) && Value(args) != sideObjectiveInfo.param;
}

std::vector<ActionEvHandler*> SideObjectiveStartNegative::Events() const {
    return {&UsableState::OnStateStartEv};
}

bool SideObjectiveStartNegative::Breaks(const Component* sender, const EventTable& args) const {
    // An empty param forbids every value, but the event must still carry the key, because Kept
    // asks for it.
    return Kept(sender, args) && (sideObjectiveInfo.param.empty() || Value(args) == sideObjectiveInfo.param);
}

std::vector<ActionEvHandler*> SideObjectiveCompleteNegative::Events() const {
    // Actions and station states report completion through separate events, so both are needed to
    // cover either kind of class.
    return {&Action::OnActionCompleteEv, &UsableState::OnStateCompleteEv};
}

bool SideObjectiveCompleteNegative::Breaks(const Component* sender, const EventTable& args) const {
    // An empty param is no wildcard here, unlike in SideObjectiveStartNegative; the value has to
    // equal it.
    return Kept(sender, args) && Value(args) == sideObjectiveInfo.param;
}

std::vector<ActionEvHandler*> SideObjectiveChangeMoodNegative::Events() const {
    return {&Character::OnChangeMoodEv};
}

bool SideObjectiveChangeMoodNegative::Breaks(const Component* sender, const EventTable& args) const {
    return Kept(sender, args) && Value(args) == sideObjectiveInfo.param;
}

std::vector<ActionEvHandler*> SideObjectiveTimeout::Events() const {
    return {&Action::OnActionTimeoutEv};
}

bool SideObjectiveTimeout::Breaks(const Component* sender, const EventTable& args) const {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // Kept cannot be used, since it takes the action text as one class name and this one may list
    // two. Its other two tests are repeated here.
    if (!info.sideObjectiveCompleted || !args.Has(info.sheetParam))
        return false;
    std::vector<std::string> classes = Words(info.action);
    // Names after the second are ignored: "A B C" watches A and B. With no names at all, any_of
    // below is false and nothing breaks the objective.
    if (classes.size() > kTimeoutClasses)
        classes.resize(kTimeoutClasses);
    const bool watched = std::any_of(classes.begin(), classes.end(),
                                     [&](const std::string& name) { return IsClass(sender, name); });
    return watched && Value(args) == info.param;
}

std::vector<ActionEvHandler*> SideObjectiveServiceItemNegative::Events() const {
    return {&Action::OnActionServiceEv, &UsableState::OnStateServiceEv};
}

bool SideObjectiveServiceItemNegative::Breaks(const Component* sender, const EventTable& args) const {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // This member asks for an active objective in place of the completed flag, and works only when
    // its key is the item key.
    if (!isActive || info.sheetParam != kItemKey || !args.Has(info.sheetParam) || !args.Has("actor"))
        return false;
    if (!Utils::StartsWith(args.Text("actor"), kChildPrefix))
        return false;
    const std::vector<std::string> listed = Words(info.param);
    const std::vector<std::string> served = args.List(kItemKey);
    // One service can hand over several items, and a single listed one is enough: with param "Cola
    // Cake", serving Cola and Tea breaks the objective.
    const bool listedServed = std::any_of(served.begin(), served.end(),
                                          [&](const std::string& item) { return Contains(listed, item); });
    return listedServed && IsClass(sender, info.action);
}

std::vector<ActionEvHandler*> SideObjectiveDirectorAngry::Events() const {
    return {&Action::OnActionCompleteEv};
}

bool SideObjectiveDirectorAngry::Breaks(const Component* sender, const EventTable& /*args*/) const {
    // Neither the completed flag nor the key is tested here; the class of the sender and its
    // patience alone decide.
    if (!IsClass(sender, sideObjectiveInfo.action))
        return false;
    const auto* patience = sender->GetComponent<Satisfaction>();
    // Strictly above: with param "3", a level of 3 is kept and 4 breaks it. A sender without
    // patience never does.
    return patience && patience->SatisfactionLevel() > Utils::ToInt(sideObjectiveInfo.param);
}

// --- SideObjectiveDirectorsMoodNegative --------------------------------------------------

void SideObjectiveDirectorsMoodNegative::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Character::OnChangeMoodEv.Subscribe(this, &SideObjectiveDirectorsMoodNegative::MoodChanged);
}

void SideObjectiveDirectorsMoodNegative::OnDestroy() {
    SideObjective::OnDestroy();
    Character::OnChangeMoodEv.Unsubscribe(this, &SideObjectiveDirectorsMoodNegative::MoodChanged);
}

void SideObjectiveDirectorsMoodNegative::MoodChanged(Component* sender, const EventTable& args) {
    // A standard exception ends here as a warning, so it does not travel back into the code that
    // raised the mood event. That event then leaves the objective as it was.
    try {
        if (!sideObjectiveInfo.sideObjectiveCompleted || !args.Has("mood") || args.Text("mood") != kAngry)
            return;
        const auto* character = dynamic_cast<const Character*>(sender);
        if (!character)
            return;
        const bool director = character->GetObject().Name() == sideObjectiveInfo.param;
        // Any other character matters only while it has the item-request component, so the same
        // actor may get angry before or after that without harm.
        if (director || character->GetComponent<ActionActorRequireItem>())
            Fail();
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
}

// --- SideObjectiveBonusNegative ----------------------------------------------------------

void SideObjectiveBonusNegative::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    BonusManagerV2::OnBonus.Subscribe(this, &SideObjectiveBonusNegative::BonusManagerV2_OnBonus);
}

void SideObjectiveBonusNegative::OnDestroy() {
    SideObjective::OnDestroy();
    BonusManagerV2::OnBonus.Unsubscribe(this, &SideObjectiveBonusNegative::BonusManagerV2_OnBonus);
}

void SideObjectiveBonusNegative::BonusManagerV2_OnBonus(BonusManagerV2::BonusType type, int /*count*/,
                                                        const std::string& /*text*/) {
    // The bonus type is turned into its name and must equal param exactly; how many were earned
    // plays no part.
    if (BonusManagerV2::TypeName(type) == sideObjectiveInfo.param)
        Fail();
}

// --- SideObjectiveOnlyComboNegative ------------------------------------------------------

void SideObjectiveOnlyComboNegative::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // The end of a streak is awaited because only then is its length final; a streak of three also
    // passes through length one.
    ComboInARow::ComboInArowEndEv.Subscribe(this,
                                            &SideObjectiveOnlyComboNegative::ComboInARow_ComboInArowEndEv);
}

void SideObjectiveOnlyComboNegative::OnDestroy() {
    SideObjective::OnDestroy();
    ComboInARow::ComboInArowEndEv.Unsubscribe(this,
                                              &SideObjectiveOnlyComboNegative::ComboInARow_ComboInArowEndEv);
}

void SideObjectiveOnlyComboNegative::ComboInARow_ComboInArowEndEv(Component* sender,
                                                                  const EventTable& /*args*/) {
    const auto* combo = dynamic_cast<const ComboInARow*>(sender);
    // Longer streaks are fine whatever their type, so only a length of exactly one goes on to the
    // type test.
    if (!combo || combo->comboCount != 1)
        return;
    if (combo->currentType == "ActionCleanTable" || combo->currentType == "ActionDeliverItem")
        Fail();
}

// --- The tray objectives -----------------------------------------------------------------

void SideObjectiveDontWasteItemsNegative::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Inventory::OnItemRemove.Subscribe(this, &SideObjectiveDontWasteItemsNegative::CustomCheck);
}

void SideObjectiveDontWasteItemsNegative::OnDestroy() {
    SideObjective::OnDestroy();
    Inventory::OnItemRemove.Unsubscribe(this, &SideObjectiveDontWasteItemsNegative::CustomCheck);
}

void SideObjectiveDontWasteItemsNegative::CustomCheck(int /*count*/, const std::string& /*item*/) {
    // Removals before the objective is active, or after it was broken, are ignored.
    if (sideObjectiveInfo.sideObjectiveCompleted && isActive)
        Fail();
}

void SideObjectiveHaveXItemsNegative::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // Only an added item can exceed the allowance, so only this event goes to the handler that may
    // fail. Removing and delivering just refresh the count.
    Inventory::OnItemAdd.Subscribe(this, &SideObjectiveHaveXItemsNegative::CustomCheck);
    Inventory::OnItemRemove.Subscribe(this, &SideObjectiveHaveXItemsNegative::ItemsCountChanged);
    Inventory::OnItemDeliver.Subscribe(this, &SideObjectiveHaveXItemsNegative::ItemsCountChanged);
}

void SideObjectiveHaveXItemsNegative::OnDestroy() {
    SideObjective::OnDestroy();
    Inventory::OnItemAdd.Unsubscribe(this, &SideObjectiveHaveXItemsNegative::CustomCheck);
    Inventory::OnItemRemove.Unsubscribe(this, &SideObjectiveHaveXItemsNegative::ItemsCountChanged);
    Inventory::OnItemDeliver.Unsubscribe(this, &SideObjectiveHaveXItemsNegative::ItemsCountChanged);
}

void SideObjectiveHaveXItemsNegative::CustomCheck(int count, const std::string& item) {
    if (!sideObjectiveInfo.sideObjectiveCompleted || !isActive)
        return;
    // The meter is brought up to date before the objective may fail. With an allowance of 3, the
    // third item sets the counter to 3; the fourth leaves it at 3 and fails.
    ItemsCountChanged(count, item);
    if (count > sideObjectiveInfo.timesToService)
        Fail();
}

void SideObjectiveHaveXItemsNegative::ItemsCountChanged(int count, const std::string& /*item*/) {
    // A count above the allowance is not stored, so this method never pushes the counter past
    // timesToService. No activity test is made here, so removals and deliveries update the counter
    // at any time after Init.
    if (count <= sideObjectiveInfo.timesToService)
        sideObjectiveInfo.counter = count;
    UpdateMeter();
}

// --- SideObjectivePointsByMood -----------------------------------------------------------

bool SideObjectivePointsByMood::BlockActioon(const std::string& action, const std::string& param) {
    // Strictly below: with param "3", a patience of 2 is blocked and 3 pays. Both texts are
    // compared as numbers, so "10" is not below "9".
    return action == sideObjectiveInfo.action && Utils::ToInt(param) < Utils::ToInt(sideObjectiveInfo.param);
}

// --- SideObjectiveModifier ---------------------------------------------------------------

void SideObjectiveModifier::Init() {
    if (_isInit)
        return;
    // The rules are read before the base Init, so they already hold when it runs.
    for (const std::string& part : Utils::Split(sideObjectiveInfo.param, ';')) {
        std::string rule = part;
        // Spaces go first, so " useGracePeriod = false" becomes "useGracePeriod=false" and splits
        // cleanly at the sign.
        std::erase(rule, ' ');
        // Covers an empty param and the empty part that a trailing or doubled ";" can leave.
        if (rule.empty())
            continue;
        const std::vector<std::string> pieces = Utils::Split(rule, '=');
        // The name is compared in lower case, so its spelling may vary in case. Unknown names are
        // skipped without an error.
        if (Utils::ToLower(pieces[0]) != kGracePeriodRule)
            continue;
        if (pieces.size() < 2)
            throw std::runtime_error("SideObjectiveModifier: '" + part + "' gives no value");
        // Writes a static value that outlives this object, which is why OnDestroy resets it. If
        // the rule is given twice, the later part wins.
        TMGameConsts::useGracePeriod = Utils::ToBool(pieces[1]);
    }
    SideObjective::Init();
}

void SideObjectiveModifier::OnDestroy() {
    SideObjective::OnDestroy();
    // Runs even when param changed nothing, and is not limited to values this object wrote.
    TMGameConsts::Reset();
}

}  // namespace nk
