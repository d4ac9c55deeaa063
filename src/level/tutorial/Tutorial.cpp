/*
 * Guides the player by keeping stations blocked and opening them step by step as actions fire.
 * Init creates the object, blocks the stations and reads the lines; OnStart, which comes later,
 * takes over the shared pointers and begins to hear actions. OnActionFire makes a resolver for a
 * fired action and keeps it in _resolvers until its events are dropped. The order and payment
 * resolvers wait for work queued at their _currentUsable, block that station again and move on,
 * calling End when no step is left. Messages advance separately through _id.
 */
#include "level/tutorial/Tutorial.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/service/CustomerExtras.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "actors/stations/timers/CookingTimer.h"
#include "actors/story/tutorial/TutorialActions.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/hints/HintArrow.h"
#include "level/hints/TMHintManager.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <string>

namespace nk {

namespace {

TMLevel* Level() {
    return TMLevel::InstanceIfAny();
}

void StopTimeline() {
    if (TMLevel* level = Level())
        level->TimelineStop();
}

void PlayTimeline() {
    if (TMLevel* level = Level())
        level->TimelinePlay();
}

/// The first station whose product slot offers `itemId`.
Usable* StationOffering(World& world, const std::string& itemId) {
    // The first match wins, so with two stations offering the same product only one is opened. No
    // match gives null, which Open and Block ignore.
    for (Usable* usable : world.FindAll<Usable>()) {
        if (SlotItem* slot = usable->GetUsableSlotItem(); slot && slot->itemId == itemId)
            return usable;
    }
    return nullptr;
}

void RemoveArrows() {
    World* world = World::Current();
    if (!world)
        return;
    for (HintArrow* arrow : world->FindAll<HintArrow>())
        world->Destroy(arrow->GetObject());
}

void LogHandlerError(const std::exception& error) {
    Log::Error("Tutorial: {}", error.what());
}

}  // namespace

void Tutorial::Describe(Schema<Tutorial>& /*schema*/) {}

// Shared helpers ------------------------------------------------------------------------

void Tutorial::Open(Usable* usable) {
    if (usable)
        usable->isBlocked = false;
}

void Tutorial::Block(Usable* usable) {
    if (usable)
        usable->isBlocked = true;
}

void Tutorial::PointArrowAt(const std::string& idOrName) {
    // Old arrows go first, even without a hint manager, so that ArrowUsable finds the station of
    // the new arrow and not that of the step before.
    RemoveArrows();
    if (TMHintManager* hints = TMHintManager::InstanceIfAny())
        hints->SpawnHintArrow(idOrName, 0, false);
}

Usable* Tutorial::UsableAbove(Object* object) {
    return object ? object->GetComponentInParent<Usable>() : nullptr;
}

Usable* Tutorial::ArrowUsable() {
    World* world = World::Current();
    if (!world)
        return nullptr;
    for (HintArrow* arrow : world->FindAll<HintArrow>()) {
        // Arrows just removed may still be listed while they wait for destruction; without this
        // test the station of the previous step could be returned.
        if (arrow->IsDoomed() || arrow->GetObject().IsDoomed())
            continue;
        return UsableAbove(arrow->GetObject().Parent());
    }
    return nullptr;
}

// Creation, start and end ---------------------------------------------------------------

Tutorial* Tutorial::Init() {
    World* world = World::Current();
    if (!world)
        return nullptr;
    Tutorial* tutorial = world->CreateObject(kObjectName).AddComponent<Tutorial>();
    if (TMLevel* level = Level())
        level->currentTimelineType = TimelineType::Gameplay;
    // Done here and not in OnStart, so the active stations are shut already before the tutorial
    // starts.
    tutorial->BlockStations();
    tutorial->ReadMessages();
    return tutorial;
}

void Tutorial::BlockStations() {
    for (Usable* usable : GetWorld().FindAll<Usable>()) {
        if (!usable->IsActiveAndEnabled())
            continue;
        // Stations that are blocked already are recorded too. A tutorial that replaces an older
        // one therefore also opens, at its own end, what the older one had blocked.
        _disabledUsables.emplace_back(usable);
        usable->isBlocked = true;
    }
}

void Tutorial::ReadMessages() {
    TMLevel* level = Level();
    if (!level)
        return;
    Sheet sheet;
    try {
        // A table that fails to load ends in a warning and leaves _messages empty; PlayNextMessage
        // then returns at once and the steps work without speech.
        sheet = level->LoadSheet(kTableName);
    } catch (const std::exception& error) {
        Log::Warning("Tutorial: no messages: {}", error.what());
        return;
    }
    if (!sheet.IsValid())
        return;
    LangManager* lang = LangManager::InstanceIfAny();
    for (const std::string& key : sheet.Keys()) {
        // The number parsed from the key is the line's place in the sequence: key "2" reads row
        // "2" into _messages[2], which is shown when _id is 2.
        const int number = Utils::ToInt(key);
        const Sheet::Row row = sheet.Get(std::to_string(number));
        TutorialMessage message;
        message.actor = row["#actor"];
        const std::string text = row["#text"];
        message.text = lang && !text.empty() ? lang->GetText(text) : text;
        message.target = row["#target"];
        message.emot = row["#emot"];
        message.delay = Utils::ToFloat(row["#delay"]);
        _messages[number] = std::move(message);
    }
}

void Tutorial::OnStart() {
    // Instance must name this tutorial before the others are destroyed: their OnDestroy then finds
    // that they are no longer current and leaves the stations, the timeline type and the shared
    // pointers alone.
    Instance = this;
    TMLevel::tutorialInstance = this;
    for (Tutorial* other : GetWorld().FindAll<Tutorial>()) {
        if (other != this)
            GetWorld().Destroy(other->GetObject());
    }
    Action::OnActionFireEv.Subscribe(this, &Tutorial::OnFireEv);
    Action::OnActionServiceEv.Subscribe(this, &Tutorial::OnServiceEv);
    // Tells OnDestroy whether there is anything to unsubscribe, as a tutorial can be destroyed
    // before it starts.
    _listening = true;
    if (TMLevel* level = Level())
        level->AttachSkipButtonIfNull(false);
    OnTutorialStart.Raise();
}

void Tutorial::OnLateUpdate() {
    // Lets the next frame request a line again; further requests within one frame are dropped, not
    // queued.
    _wasMasageThisFrame = false;
    // Resolvers that have let go of their events are dropped here, never inside one of
    // their own handlers; the last one stays.
    std::erase_if(_resolvers, [this](const std::shared_ptr<Resolver>& resolver) {
        return resolver != _resolver && !resolver->IsSubscribed();
    });
}

void Tutorial::OnDestroy() {
    if (_listening) {
        Action::OnActionFireEv.Unsubscribe(this, &Tutorial::OnFireEv);
        Action::OnActionServiceEv.Unsubscribe(this, &Tutorial::OnServiceEv);
    }
    // A resolver left waiting would go on blocking stations of a level that has moved on.
    for (const std::shared_ptr<Resolver>& resolver : _resolvers)
        resolver->Unsubscribe();
    // Only the current tutorial hands the level back. The second half covers an Instance that
    // already reads null while the level still points here.
    if (Instance.Get() == this || (!Instance && TMLevel::tutorialInstance.Get() == this)) {
        if (TMLevel* level = Level())
            level->currentTimelineType = TimelineType::Intro;
        for (const Ref<Usable>& usable : _disabledUsables)
            Open(usable.Get());
        Instance.Reset();
        TMLevel::tutorialInstance.Reset();
    }
    OnTutorialFinish.Raise();
}

void Tutorial::OnFireEv(Component* sender, const EventTable& /*table*/) {
    if (auto* action = dynamic_cast<Action*>(sender))
        action->OnFireTutorial();
}

void Tutorial::OnServiceEv(Component* sender, const EventTable& /*table*/) {
    if (auto* action = dynamic_cast<Action*>(sender))
        action->OnServiceTutorial();
}

// Hand-overs ----------------------------------------------------------------------------

void Tutorial::OnActionFire(Action& action) {
    // The casts pick the overload, since a plain Action reference would call this method again. An
    // action that matches neither type gets no resolver.
    if (auto* order = dynamic_cast<ActionRequireItem*>(&action))
        OnActionFire(*order);
    else if (auto* simple = dynamic_cast<ActionSimple*>(&action))
        OnActionFire(*simple);
}

void Tutorial::OnActionFire(ActionRequireItem& action) {
    auto resolver = std::make_shared<ActionRequireItemResolver>(*this, action);
    // Kept before Begin runs, so the tutorial owns the resolver from its first subscription and
    // OnDestroy can silence it.
    Adopt(resolver);
    resolver->Begin();
}

void Tutorial::OnActionFire(ActionSimple& action) {
    if (action.aData.id != kPayId)
        return;
    auto resolver = std::make_shared<ActionPayResolver>(*this, action);
    Adopt(resolver);
    resolver->Begin();
}

void Tutorial::OnActionFire(ActionForceStock& action) {
    // This resolver does its whole setup in its constructor, so there is no Begin to call.
    Adopt(std::make_shared<ActionForceStockResolver>(*this, action));
}

void Tutorial::Adopt(std::shared_ptr<Resolver> resolver) {
    // A new resolver does not end the earlier ones: with two orders fired in a row both stay
    // subscribed, and _resolver names the second.
    _resolvers.push_back(resolver);
    _resolver = std::move(resolver);
}

// Messages ------------------------------------------------------------------------------

void Tutorial::PlayNextMessage() {
    if (_wasMasageThisFrame)
        return;
    // Numbers are expected to run from 0 without gaps. With rows 0, 1 and 3 the size is 3, so an
    // _id of 2 passes this test, is not found, gets logged and stays at 2.
    if (_id >= int(_messages.size()))
        return;
    auto found = _messages.find(_id);
    if (found == _messages.end()) {
        Log::Error("Tutorial: no message numbered {}", _id);
        return;
    }
    // _id moves only in RunMessageStep. A request made in a later frame, before this delay is
    // over, reads the same row's delay again, and the two steps then take two successive lines.
    After(found->second.delay, [this] { RunMessageStep(); });
    _wasMasageThisFrame = true;
}

void Tutorial::RunMessageStep() {
    // Two requests may be waiting at once; the second must not read past the table.
    if (_id >= int(_messages.size()))
        return;
    auto found = _messages.find(_id);
    if (found == _messages.end()) {
        Log::Error("Tutorial: no message numbered {}", _id);
        return;
    }
    const TutorialMessage message = found->second;
    // The count moves before the tests below, so a row without an actor, or whose actor is not in
    // the scene, still uses up its number.
    ++_id;
    if (message.actor.empty())
        return;
    ActionData data;
    data.id = kSpeechId;
    data.type = kSpeechType;
    data.actor = message.actor;
    data.target = message.target;
    data.emot = message.emot;
    data.text = message.text;
    data.duration = kSpeechDuration;
    Object* speaker = GetWorld().FindByName(message.actor);
    if (!speaker) {
        Log::Warning("Could not create Action of type '{}' (class not found)", data.type);
        return;
    }
    if (ActionManager* actions = ActionManager::Instance())
        actions->CreateAction(data, speaker, nullptr);
}

// Resolvers -----------------------------------------------------------------------------

void Tutorial::Resolver::Drop(uint64_t& token) {
    if (token == 0)
        return;
    auto found = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                              [token](const auto& entry) { return entry.first == token; });
    token = 0;
    if (found == _subscriptions.end())
        return;
    // The remover is moved out and its entry erased before it runs, as erasing would destroy the
    // function still to be called.
    auto remove = std::move(found->second);
    _subscriptions.erase(found);
    remove();
}

void Tutorial::Resolver::Unsubscribe() {
    // The list is emptied before the removers run, so IsSubscribed is false from here on and a
    // second call finds nothing to remove.
    auto subscriptions = std::move(_subscriptions);
    _subscriptions.clear();
    for (auto& entry : subscriptions)
        entry.second();
}

void Tutorial::Resolver::End() {
    if (_ended)
        return;
    // The subscriptions go before the next line and the timeline are asked for, so nothing those
    // calls raise reaches this resolver. The line is requested from the current Instance, which
    // may be a newer tutorial than the owner.
    _ended = true;
    Unsubscribe();
    if (Tutorial* live = Instance.Get())
        live->PlayNextMessage();
    PlayTimeline();
}

// The order ---------------------------------------------------------------------------

Tutorial::ActionRequireItemResolver::ActionRequireItemResolver(Tutorial& tutorial, ActionRequireItem& order)
    : Resolver(tutorial), actionToResolve(&order) {
    // Each part becomes a step of its own. An order of one plain and one two-part product gives
    // three entries, so Step runs for three products and its fourth call goes to EndStep.
    for (const std::string& entry : order.RecentRequireItemList()) {
        for (std::string& part : TMHintManager::Parts(entry))
            requiredItems.push_back(std::move(part));
    }
}

void Tutorial::ActionRequireItemResolver::Begin() {
    _chainToken = Listen(Controllable::OnActionChainAddEv, [this](Usable* usable, const ActionData& data) {
        OnActionInitHandler(usable, data);
    });
    // For an order with nothing to fetch, Step goes straight to EndStep, whose own message request
    // falls in the same frame and is dropped, so only one line is used.
    Owner().PlayNextMessage();
    StopTimeline();
    Step();
}

void Tutorial::ActionRequireItemResolver::Step() {
    if (requiredItems.empty()) {
        EndStep();
        return;
    }
    const std::string itemId = requiredItems.front();
    requiredItems.erase(requiredItems.begin());
    _currentUsable = StationOffering(Owner().GetWorld(), itemId);
    Open(_currentUsable.Get());
    PointArrowAt(itemId);
    _hintUsable = ArrowUsable();
    // The arrow may land on another station than the one that offers the product. The player
    // follows the arrow, so that station is opened and awaited instead, and the first is blocked
    // again.
    if (Usable* hint = _hintUsable.Get(); hint && hint != _currentUsable.Get()) {
        Open(hint);
        Block(_currentUsable.Get());
        _currentUsable = hint;
    }
}

void Tutorial::ActionRequireItemResolver::EndStep() {
    Owner().PlayNextMessage();
    ActionRequireItem* order = actionToResolve.Get();
    _currentUsable = order ? order->GetActionUsable() : nullptr;
    Open(_currentUsable.Get());
    if (Usable* place = _currentUsable.Get())
        PointArrowAt(place->GetObject().Name());
    else
        RemoveArrows();
    _lastStep = true;
}

void Tutorial::ActionRequireItemResolver::OnActionInitHandler(Usable* usable, const ActionData& /*data*/) {
    // Caught here so that an error in a step does not spread to whoever raised the event.
    try {
        if (!usable || usable != _currentUsable.Get())
            return;
        if (_lastStep) {
            Block(_currentUsable.Get());
            Block(_hintUsable.Get());
            _currentUsable.Reset();
            _hintUsable.Reset();
            End();
            return;
        }
        Block(_currentUsable.Get());
        Block(_hintUsable.Get());
        // A product made from what another station offers waits for that station's
        // device: the player is led there and on to the device once it is working.
        if (SlotItem* slot = usable->GetUsableSlotItem()) {
            for (RequireSlotItem* require : Owner().GetWorld().FindAll<RequireSlotItem>()) {
                if (require->targetSlotItem.Get() != slot)
                    continue;
                // Step is not called on this path: the order goes on only after a
                // StateTimerOfferItem has started and been clicked.
                _stateStartToken =
                    Listen(UsableState::OnStateStartEv, [this](Component* sender, const EventTable& table) {
                        UsableState_OnStateStartEv(sender, table);
                    });
                Usable* device = UsableAbove(&require->GetObject());
                Open(device);
                if (device)
                    PointArrowAt(device->GetObject().Name());
                return;
            }
        }
        Step();
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void Tutorial::ActionRequireItemResolver::UsableState_OnStateStartEv(Component* sender,
                                                                     const EventTable& /*table*/) {
    auto* timer = dynamic_cast<StateTimerOfferItem*>(sender);
    if (!timer)
        return;
    _timer = timer;
    // Only the first such timer to start counts; otherwise a later one would move the arrow and
    // add a second click subscription.
    Drop(_stateStartToken);
    Usable* station = timer->GetUsable();
    Open(station);
    if (station)
        PointArrowAt(station->GetObject().Name());
    _clickToken =
        Listen(UsableState::OnUsableClick, [this](UsableState* state) { UsableState_OnUsableClick(state); });
}

void Tutorial::ActionRequireItemResolver::UsableState_OnUsableClick(UsableState* state) {
    if (_timer && state != _timer.Get())
        return;
    // The click itself still has to reach the device, so it is blocked a frame later.
    Ref<StateTimerOfferItem> timer = _timer;
    // The delayed call touches this resolver's members, and the tutorial may have released the
    // resolver by then; the weak pointer expires with it.
    std::weak_ptr<bool> alive = _alive;
    Owner().After(0, [this, timer, alive] {
        if (alive.expired())
            return;
        if (StateTimerOfferItem* device = timer.Get())
            Block(device->GetUsable());
        _timer.Reset();
    });
    Step();
    Drop(_clickToken);
}

// The payment --------------------------------------------------------------------------

Tutorial::ActionPayResolver::ActionPayResolver(Tutorial& tutorial, ActionSimple& payment)
    : Resolver(tutorial), actionToResolve(&payment) {}

void Tutorial::ActionPayResolver::Begin() {
    for (Object* tagged : Owner().GetWorld().FindAllWithTag(kCashRegisterTag)) {
        if (Usable* usable = tagged->GetComponent<Usable>()) {
            _currentUsable = usable;
            break;
        }
    }
    // A register whose tag routes its payers (their queue's tag) is found as the station
    // the payment waits at.
    if (!_currentUsable) {
        if (ActionSimple* payment = actionToResolve.Get())
            _currentUsable = payment->GetActionUsable();
    }
    Open(_currentUsable.Get());
    Owner().PlayNextMessage();
    if (Usable* cash = _currentUsable.Get())
        PointArrowAt(cash->GetObject().Name());
    _chainToken = Listen(Controllable::OnActionChainAddEv, [this](Usable* usable, const ActionData& data) {
        OnActionInitHandler(usable, data);
    });
    StopTimeline();
}

void Tutorial::ActionPayResolver::OnActionInitHandler(Usable* usable, const ActionData& /*data*/) {
    try {
        if (!usable || usable != _currentUsable.Get())
            return;
        Block(usable);
        Step();
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void Tutorial::ActionPayResolver::Step() {
    // The table just used is skipped, as it may still be dirty at this moment. With one dirty
    // table the path is register, table, End; with none, End follows the register directly.
    for (StateTableRequireCleaning* dirty : Owner().GetWorld().FindAll<StateTableRequireCleaning>()) {
        Usable* table = dirty->GetUsable();
        if (!table || table == _currentUsable.Get())
            continue;
        _currentUsable = table;
        Open(table);
        Owner().PlayNextMessage();
        RemoveArrows();
        // Copied, because the table may be gone when the arrow's 1.5 seconds are over.
        const std::string name = table->GetObject().Name();
        std::weak_ptr<bool> alive = _alive;
        Owner().After(kTableArrowDelay, [name, alive] {
            if (!alive.expired())
                PointArrowAt(name);
        });
        return;
    }
    End();
}

// The forced restocking ----------------------------------------------------------------

Tutorial::ActionForceStockResolver::ActionForceStockResolver(Tutorial& tutorial, ActionForceStock& action)
    : Resolver(tutorial) {
    for (Usable* usable : Owner().GetWorld().FindAll<Usable>()) {
        // The station is matched by its object's name. With no match nothing opens and the old
        // arrows stay, yet the next queued work still ends the resolver.
        if (usable->GetObject().Name() == action.aData.item) {
            _currentUsable = usable;
            break;
        }
    }
    Open(_currentUsable.Get());
    if (Usable* target = _currentUsable.Get())
        PointArrowAt(target->GetObject().Name());
    _chainToken = Listen(Controllable::OnActionChainAddEv, [this](Usable* usable, const ActionData& data) {
        Controllable_OnActionChainAddEv(usable, data);
    });
    Owner().PlayNextMessage();
}

void Tutorial::ActionForceStockResolver::Controllable_OnActionChainAddEv(Usable* /*usable*/,
                                                                         const ActionData& /*data*/) {
    Block(_currentUsable.Get());
    // Runs the timeline again although this resolver did not stop it, so a hold set by an order or
    // payment still in progress is lifted too.
    End();
}

}  // namespace nk
