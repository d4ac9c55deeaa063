/*
 * Plays one level by pressing what is on screen and reports how it went. Run takes the game from
 * its start-up into the level, then PlayLevel steps it frame by frame until gameplay ends, a limit
 * is reached, the level goes away or the engine quits. During gameplay, Observe turns the world
 * into a PlayView, ChoosePress picks a target, and Press sends it through the driver and checks
 * that it took. Targets that refused are remembered with a time and kept out of later views. A
 * pop-up has the first turn on a frame, then the tutorial, then play or story.
 */
#include "AutoPlayer.h"

#include "AutoMovieSet.h"
#include "AutoTutorial.h"
#include "AutoVenues.h"
#include "Driver.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "actors/story/ActionStory.h"
#include "engine/app/Engine.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Selectable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Compound.h"
#include "level/products/Inventory.h"
#include "level/products/InventorySlot.h"
#include "level/products/SlotItem.h"
#include "level/tutorial/TMInGameTutorialPopUp.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/TMUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace nk::drive {
namespace {

constexpr const char* kProfileName = "Autoplay";
constexpr const char* kStartupScene = "Init";
constexpr double kStartupSeconds = 30;  // game seconds the way from the start to the map may take
constexpr const char* kMapState = "LevelMenu";
constexpr const char* kResultState = "LevelComplete";
constexpr const char* kPlayEvent = "OnNewProfile";  // the map's way into a level on a first start
// Helpers have queues of their own; this tag keeps them apart from the heroine's queue, and their
// stations out of the plan.
constexpr const char* kHelperTag = "Helper";

/// The location a level belongs to: the number before its "_".
int LocationOf(const std::string& level) {
    // "12_3" gives 12. Without a "_" the whole text is read, and text that does not start with a
    // number gives 0.
    return std::atoi(level.substr(0, level.find('_')).c_str());
}

/// The game's menu manager, when the start-up has made it.
TMUIManager* Menus() {
    // Null both when there is no manager yet and when the one present is of another class, so
    // callers check it until the start-up wait has passed.
    return dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
}

/// Whether the station's stock feeds another station's.
bool FeedsAStock(const Usable& usable) {
    // A station with no Stocker, or with one that is not a restocker, gives false and keeps the
    // source or starter role its click action suggests.
    const Stocker* stocker = usable.GetComponent<Stocker>();
    return stocker && stocker->IsRestocker();
}

/// The role a click action's class gives a station.
StationRole RoleOfType(std::string_view type, const Usable& usable) {
    // The same pick classes serve stations that hand the heroine a product and stations that fill
    // another's stock, so the Stocker decides between the two.
    if (type == "ActionPickItem" || type == "ActionPickStocker" || type == "ActionPickOrCompound" ||
        type == "ActionCompound" || type == "ActionPlaceCompound" || type == "ActionTimedRestock")
        return FeedsAStock(usable) ? StationRole::Restocker : StationRole::Source;
    if (type == "ActionRestockMany")
        return StationRole::Restocker;
    // A timer that feeds a stock is reported as a restocker, so the plan uses it to refill the
    // other station and not as a cooker for an order.
    if (type == "ActionStartTimer")
        return FeedsAStock(usable) ? StationRole::Restocker : StationRole::Starter;
    if (type == "ActionPlaceItem")
        return StationRole::Starter;
    if (type == "ActionMakeProgress")
        return StationRole::Chore;
    if (type == "ActionDeliverItem" || type == "ActionDeliverItemAndHold")
        return StationRole::Delivery;
    if (type == "ActionCashRegister")
        return StationRole::Register;
    if (type == "ActionCleanTable")
        return StationRole::Cleaning;
    if (type == "ActionTakePhoto")
        return StationRole::Photo;
    if (type == "ActionCalmDown")
        return StationRole::CalmHold;
    if (type == "ActionCalmDownBurst")
        return StationRole::CalmBurst;
    // Unlisted click actions come out as Other. A new action class needs a line above before its
    // stations get a role from here.
    return StationRole::Other;
}

/// The click action's row of the station's current state: the one the state chose, else its table's.
std::optional<ActionData> ClickAction(const UsableState& state) {
    // A row set on the state wins over the sheet, so the sheet is not read at all in that case.
    if (state.reActionData)
        return state.reActionData;
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    ActionManager* actions = ActionManager::InstanceIfAny();
    if (!balance || !actions)
        return std::nullopt;
    // The sheet gives an action id, and the ActionManager turns it into a row. An empty id means
    // that a press on this state does nothing, hence no row.
    std::string id = balance->usableStateSheet.Get(state.id)["#onClickAction"];
    return id.empty() ? std::nullopt : actions->Get(id);
}

/// Whether the station's product is on show, so that a pick yields it. A slot without a
/// picture of its own (the station's look shows the product) always has it.
bool ProductShown(const SlotItem& slot) {
    // The slot's own renderer reference comes first, then one on the same object. When either
    // exists, it must be enabled for the product to count as shown.
    const SpriteRenderer* renderer = slot.spriteRenderer.Get();
    if (!renderer)
        renderer = slot.GetComponent<SpriteRenderer>();
    return (!renderer || renderer->IsEnabled()) && !slot.itemId.empty() &&
           slot.itemId != SlotItem::kDisabledItem;
}

/// What a pick at the station yields and how many are left (-1: no end); "" when nothing.
std::pair<std::string, int> SourceItem(const Usable& usable) {
    // A stock that has run out still returns its item with a count of 0, so the plan can tell
    // "restock this first" from "nothing to pick here". A restocker's Stocker is passed over, and
    // the slot is read instead.
    if (const Stocker* stocker = usable.GetComponent<Stocker>(); stocker && !stocker->IsRestocker())
        return {stocker->ItemId(), stocker->stockerCount()};
    const SlotItem* slot = usable.GetUsableSlotItem();
    if (!slot || !ProductShown(*slot))
        return {"", -1};
    return {slot->itemId, -1};
}

// Compares the exact class name, so a state derived from a listed class does not match unless its
// own name is listed. A station without a current state matches nothing.
bool StateIs(const Usable& usable, std::initializer_list<std::string_view> classes) {
    const UsableState* state = usable.GetCurrentState();
    return state && std::find(classes.begin(), classes.end(), state->ClassName()) != classes.end();
}

/// The station a source places its item into, when it is a timer waiting for one.
const Usable* IdleTimerFedBy(const Usable& source) {
    // Follows the source's TargetObject to the station it points at. A missing link, or a timer in
    // any state other than waiting for its item, gives null.
    const TargetObject* target = source.GetComponent<TargetObject>();
    const Usable* timer = target && target->target ? target->target->GetComponent<Usable>() : nullptr;
    return timer && StateIs(*timer, {"StatePlaceTimerRequireActivate"}) ? timer : nullptr;
}

// Reads the product id without asking whether it is on show, unlike SourceItem, because a cooker's
// product has to be known before it appears.
std::string SlotItemOf(const Usable& usable) {
    const SlotItem* slot = usable.GetUsableSlotItem();
    return slot ? slot->itemId : "";
}

// Starts from the role of the click action, then corrects it by the station's state and fills in
// the item, stock or fed station which that role needs. A role whose item cannot be found falls
// back to Other, so the plan does not press for nothing.
StationView ViewOf(const Usable& usable) {
    StationView view{usable.GetObject().Name(), RoleOf(usable), "", -1, ""};
    // The state outranks the click action here: a counting timer is Cooking even when RoleOf gave
    // Other. This tells the plan that the product is already on its way and needs no second start.
    // Timers that feed a stock are left out.
    if (StateIs(usable, {"StateTimerCounting", "StatePlaceTimerCounting"}) && !FeedsAStock(usable))
        view.role = StationRole::Cooking;
    if (view.role == StationRole::Source) {
        // An empty item means that no product is on show at the moment. The station then becomes
        // Other until a later view finds one.
        std::tie(view.item, view.stock) = SourceItem(usable);
        if (view.item.empty())
            view.role = StationRole::Other;
        else if (StateIs(usable, {"StateTimerOfferItem", "StatePlaceTimerOfferItem"}))
            view.stock = 1;  // a cooked product is one unit
    } else if (view.role == StationRole::Restocker) {
        const Stocker* target = usable.GetComponent<Stocker>()->targetStocker.Get();
        // An unset target leaves the name empty, so the restocker is listed without a station that
        // it fills.
        view.feeds = target ? target->GetObject().Name() : "";
    } else if (view.role == StationRole::Starter) {
        const Usable* timer = IdleTimerFedBy(usable);
        // Three cases: a source with an idle timer takes the timer's product; a source whose timer
        // is busy or missing gets "" and so becomes Other just below; a station with no
        // TargetObject is itself the cooker and gives its own slot's product.
        view.item = timer                                 ? SlotItemOf(*timer)
                    : usable.GetComponent<TargetObject>() ? ""
                                                          : SlotItemOf(usable);
        if (view.item.empty())
            view.role = StationRole::Other;
    } else if (view.role == StationRole::Cooking) {
        view.item = SlotItemOf(usable);
    }
    return view;
}

/// The heroine's queue: the playable character's (a helper is playable too, but is not
/// her), else the first one's.
Controllable* HeroineQueue(const World& world) {
    // The first match in the world's order is taken. If no queue passes the test, the first queue
    // found is used, even an inactive one, and null is returned when there is none at all.
    std::vector<Controllable*> queues = world.FindAll<Controllable>();
    for (Controllable* queue : queues) {
        Character* character = queue->GetCharacter();
        if (queue->IsActiveAndEnabled() && character && queue->GetObject().Tag() != kHelperTag &&
            character->characterType == Character::CharacterType::playable)
            return queue;
    }
    return queues.empty() ? nullptr : queues.front();
}

// The role comes from the action stored with the request and not from the station's present state,
// which may have moved on since the press. An element whose station is gone still yields an entry,
// so the queue's length stays right for the plan's limit.
QueuedView QueuedOf(const Controllable::ActionChainElement& element) {
    const Usable* usable = element.targetUsable.Get();
    if (!usable)
        return {"", StationRole::Other, ""};
    StationRole role = RoleOfType(element.actionData.type, *usable);
    std::string item;
    if (role == StationRole::Source) {
        item = SourceItem(*usable).first;
    } else if (role == StationRole::Starter) {
        // Unlike ViewOf, this does not ask whether the timer is idle: the request was made
        // already, and the plan needs to know which product it will start.
        const TargetObject* fed = usable->GetComponent<TargetObject>();
        const Usable* timer = fed && fed->target ? fed->target->GetComponent<Usable>() : nullptr;
        item = SlotItemOf(timer ? *timer : *usable);
    }
    return {usable->GetObject().Name(), role, item};
}

std::vector<OrderView> Orders(const World& world) {
    std::vector<OrderView> orders;
    for (ActionRequireItem* order : world.FindAll<ActionRequireItem>()) {
        // An order counts from the moment its action fires until it finishes, and drops out when
        // it is inactive or withdrawn.
        if (!order->IsActiveAndEnabled() || !order->IsActionFired() || order->IsFinished() ||
            IsWithdrawnOrder(*order))
            continue;
        Usable* station = order->GetActionUsable();
        // An order with no station cannot be pressed, and one with nothing left to bring asks
        // nothing of the heroine.
        if (!station || order->RecentRequireItemList().empty())
            continue;
        // An order without a Satisfaction component gets 100, the least urgent value, so it does
        // not push ahead of customers who can lose patience.
        const Satisfaction* patience = order->GetComponent<Satisfaction>();
        orders.push_back({station->GetObject().Name(), order->RecentRequireItemList(),
                          patience ? patience->SatisfactionLevel() : 100});
    }
    return orders;
}

/// The serial of the newest request in the queue; a press that queues one changes it.
uint64_t LastSerial(const Controllable* queue) {
    // One is added so that an empty queue's 0 differs from a queue whose newest request has serial
    // 0. With a newest serial of 4 this returns 5.
    return queue && !queue->IsEmpty() ? queue->ActionChain().back().serial + 1 : 0;
}

/// The newest request of each helper's queue; a press a helper takes changes one.
std::vector<uint64_t> HelperSerials(const World& world) {
    // Press compares two of these lists, one taken before and one after. They hold one entry per
    // helper, in the order the world returns the queues, so a change in any entry shows up as a
    // difference.
    std::vector<uint64_t> serials;
    for (Controllable* queue : world.FindAll<Controllable>()) {
        if (queue->GetObject().Tag() == kHelperTag)
            serials.push_back(LastSerial(queue));
    }
    return serials;
}

/// The stations a helper was asked to work at already.
std::vector<std::string> HelperStations(const World& world) {
    std::vector<std::string> names;
    for (Controllable* queue : world.FindAll<Controllable>()) {
        if (queue->GetObject().Tag() != kHelperTag)
            continue;
        // Counts the whole chain and not just the running request. A station may appear more than
        // once, which does no harm, as Observe just tests for membership.
        for (const auto& element : queue->ActionChain()) {
            if (const Usable* usable = element.targetUsable.Get())
                names.push_back(usable->GetObject().Name());
        }
    }
    return names;
}

/// The character who has arrived at the station and takes presses for it, or null.
Object* CharacterStandingAt(const World& world, Object& station) {
    const Usable* usable = station.GetComponent<Usable>();
    if (!usable)
        return nullptr;
    for (Character* character : world.FindAll<Character>()) {
        // A character still walking towards the station is not a match: he is not yet standing on
        // the spot where the press lands.
        if (character->IsActiveAndEnabled() && character->GetTargetUsable() == usable &&
            !character->IsMoving())
            return &character->GetObject();
    }
    return nullptr;
}

/// The classes of things shown for a moment and tapped where they stand, the most
/// fleeting first: the mouse hides within seconds, a hiding animal soon after, a found
/// object waits.
constexpr std::string_view kTappables[] = {"FakeCollectible", "Collectible", "HidingObject", "HiddenObject"};

/// The objects of the tappable classes that take a tap now (active, their collider on),
/// the most fleeting first.
std::vector<std::string> Tappables(const World& world) {
    // Pairs the class's place in kTappables with the object's name, so that sorting on the number
    // gives the order of urgency. A Collectible (1) therefore comes before a HiddenObject (3).
    std::vector<std::pair<size_t, std::string>> found;
    for (Component* component : world.FindAll<Component>()) {
        auto kind = std::find(std::begin(kTappables), std::end(kTappables), component->ClassName());
        if (kind == std::end(kTappables) || !component->IsActiveAndEnabled())
            continue;
        // The collider may sit on a child object, so the children are searched too. One active
        // collider is enough.
        std::vector<Collider2D*> colliders = component->GetObject().GetComponentsInChildren<Collider2D>();
        if (std::any_of(colliders.begin(), colliders.end(),
                        [](const Collider2D* collider) { return collider->IsActiveAndEnabled(); }))
            found.emplace_back(size_t(kind - std::begin(kTappables)), component->GetObject().Name());
    }
    // A stable sort keeps objects of the same class in the order the world gave them, so the
    // choice does not jump about between equals.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    // A press finds its object by name, so a second object of the same name would add nothing to
    // the list.
    for (auto& [kind, name] : found) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

/// The stations where a courier has arrived and waits with a package.
std::vector<std::string> CourierStations(const World& world) {
    std::vector<std::string> stations;
    for (Action* action : world.FindAll<Action>()) {
        // A fired but unfinished action is what marks the courier as arrived and waiting. Before
        // firing he is still on his way, and after finishing the package is gone.
        if (action->ClassName() != "ActionDeliverPackage" || !action->IsActiveAndEnabled() ||
            !action->IsActionFired() || action->IsFinished())
            continue;
        if (Usable* station = action->GetActionUsable(); station && station->IsActiveAndEnabled())
            stations.push_back(station->GetObject().Name());
    }
    return stations;
}

/// The running level's side objective as the planner reads it.
ObjectiveData CurrentObjective() {
    // With no side objective running, the default data is returned and ObjectiveGoals works from
    // that.
    ObjectiveData data;
    const SideObjective* objective = SideObjective::Current();
    if (!objective)
        return data;
    const SideObjectiveInfo& info = objective->sideObjectiveInfo;
    data.className = std::string(objective->ClassName());
    data.param = info.param;
    data.sheetParam = info.sheetParam;
    data.target = info.timesToService;
    data.completed = info.sideObjectiveCompleted;
    return data;
}

// Puts a backslash before quotes and backslashes, so a"b is written as "a\"b". The surrounding
// quotes are included, so callers must not add their own.
std::string JsonText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// A pop-up marked for removal may still exist for a while, so it is skipped; otherwise the player
// would go on trying to close a window that is already going.
TMInGameTutorialPopUp* ShownTutorialPopUp(const World& world) {
    for (TMInGameTutorialPopUp* popup : world.FindAll<TMInGameTutorialPopUp>()) {
        if (popup->IsShown() && !popup->IsDoomed() && popup->GetObject().IsActive())
            return popup;
    }
    return nullptr;
}

// Recognises the close button by its wiring and not by its name: it is the active button whose
// click calls "Hide" on this very window. Null means that no such button is active yet, and
// ReadPopUp then tries again on a later frame.
Object* TutorialPopUpClose(TMInGameTutorialPopUp& popup) {
    Object& window = popup.GetObject();
    for (Button* button : window.GetComponentsInChildren<Button>()) {
        for (const SceneCall& call : button->onClick.calls) {
            if (call.target.Get() == &window && call.handler == "Hide" && button->GetObject().IsActive())
                return &button->GetObject();
        }
    }
    return nullptr;
}

// Both the station and its state can be blocked, and either makes the role Other, as does an
// inactive station or one without a state. The planner thus sees the station but has no reason to
// press it.
StationRole RoleOf(const Usable& usable) {
    const UsableState* state = usable.GetCurrentState();
    if (!usable.IsActiveAndEnabled() || usable.isBlocked || !state || state->isBlocked)
        return StationRole::Other;
    std::optional<ActionData> click = ClickAction(*state);
    return click ? RoleOfType(click->type, usable) : StationRole::Other;
}

// The doubled braces are how fmt writes a literal brace. Text fields go through JsonText, which
// supplies their quotes, so the format string has none around them. The arguments must stay in the
// order of the keys.
std::string AutoPlayResult::Json() const {
    return fmt::format(
        "{{\"level\": {}, \"ended\": {}, \"score\": {}, \"stars\": {}, \"objective\": {}, \"errors\": {}, "
        "\"scenes\": {}, \"popups\": {}, \"side\": {}, \"mouse\": {}, \"skipped_intro\": {}, "
        "\"skipped_outro\": {}, \"start\": {}, "
        "\"outro_done\": {}, "
        "\"game_seconds\": {:.2f}, \"wall_seconds\": {:.3f}}}",
        JsonText(level), ended ? "true" : "false", score, stars, JsonText(objective), errors, scenes, popups,
        side ? "true" : "false", mouse ? "true" : "false", story.skippedIntro, story.skippedOutro,
        JsonText(story.start), story.outroDone, gameSeconds, wallSeconds);
}

AutoPlayer::AutoPlayer(Engine& engine, Driver& driver, AutoPlayOptions options)
    : _engine(engine), _driver(driver), _options(std::move(options)) {}

double AutoPlayer::GameTime() const {
    return _engine.GetWorld().GetTime().time;
}

AutoPlayResult AutoPlayer::Run() {
    // What the level logs while it loads counts too.
    _errorsAtStart = _driver.ErrorCount();
    StartLevel();
    return PlayLevel();
}

// Can also be called on its own when a level is already running or about to start: errors are then
// counted from this call. Limits, the end event and the steps of a frame are all handled here, and
// the result is put together after the loop.
AutoPlayResult AutoPlayer::PlayLevel() {
    auto wallStart = std::chrono::steady_clock::now();
    AutoPlayResult result;
    result.level = _options.level;
    // Run stores the count before loading begins. A negative value means that no such count was
    // stored, and counting starts now.
    int errorsBefore = _errorsAtStart >= 0 ? _errorsAtStart : _driver.ErrorCount();

    bool ended = false;
    // Called on each frame with a level and once more from the end event, so the result keeps the
    // last known values even if the level disappears without ending.
    auto capture = [&] {
        if (TMLevel* level = TMLevel::InstanceIfAny()) {
            result.level = level->LevelName();
            result.score = level->Score();
            result.stars = level->StarsAcquired();
            result.scenes = ScenesPlayed();
            if (Component* objective = level->sideObjective.Get())
                result.objective = std::string(objective->ClassName());
            if (const SideObjective* objective = SideObjective::Current()) {
                result.side = objective->sideObjectiveInfo.sideObjectiveCompleted;
                const SideObjectiveInfo& info = objective->sideObjectiveInfo;
                // Kept as text because the objective may no longer exist when the trace line is
                // printed after the loop.
                _objectiveState =
                    fmt::format("{} ({}: {} '{}' of {} '{}') {}/{}{}{}", objective->ClassName(),
                                info.objective, info.action, info.param, info.sheetParam, info.eventName,
                                info.counter, info.timesToService, objective->isActive ? " active" : "",
                                result.side ? " completed" : "");
            }
            result.mouse = level->isMouseCollected;
        }
    };
    // The handler refers to local variables of this call, so it must be unsubscribed before the
    // method returns; the code after the loop does this before the outro is played.
    SubscriptionId ending = TMLevel::OnGameplayEnd.Subscribe(nullptr, [&] {
        ended = true;
        capture();
    });

    _startTime = GameTime();
    _nextShot = _startTime;
    // A paused game stops its clock; the frame count bounds the run then.
    long frameLimit = long(_options.gameSecondsLimit * _engine.FrameRate() * 2);
    // Separates "not loaded yet" from "gone again": a missing level ends the loop only after one
    // has been seen.
    bool levelSeen = false;
    AutoTutorial tutorial(_driver, _options.tutorial, _options.trace);
    StoryProbe probe(_engine.GetWorld(), _driver, _options.story);
    // The frame limit is twice the frames that the time limit needs. With a limit of 600 seconds
    // at 60 frames a second, the loop stops after 72000 frames at the latest.
    for (long frame = 0; !ended && frame < frameLimit && !_engine.IsQuitting(); ++frame) {
        if (GameTime() - _startTime >= _options.gameSecondsLimit || (_options.until && _options.until()))
            break;
        TMLevel* level = TMLevel::InstanceIfAny();
        if (levelSeen && !level)
            break;  // the level went away without ending
        levelSeen = levelSeen || level;
        if (!_options.shots.empty() && GameTime() >= _nextShot)
            TakeShot();
        if (level)
            capture();
        // A pop-up that is up is read and closed before anything else.
        if (level && ReadPopUp()) {
            // The frame must still run before the loop continues, or the pop-up's reading time
            // would pass without the game moving on.
            _driver.RunFrames(1);
            continue;
        }
        // The tutorial's offer and, once it is taken, its arrows come before the plan.
        bool tutorialTurn = level && tutorial.Step(_engine.GetWorld(), GameTime());
        // Runs whether or not the tutorial took this turn and even when the player is idle, so the
        // probe follows the whole of gameplay.
        if (level && level->currentTimelineType == TimelineType::Gameplay)
            probe.StepGameplay(*level, GameTime());
        // In the story timelines the order of the tests matters: a tappable object comes first,
        // then the probe, and ReadStory taps only when neither has taken the turn. This keeps two
        // of them from pressing on the same frame.
        if (!tutorialTurn && !_options.idle && level && level->currentTimelineType == TimelineType::Gameplay)
            Act();
        else if (!tutorialTurn && level &&
                 (level->currentTimelineType == TimelineType::Intro ||
                  level->currentTimelineType == TimelineType::Outro) &&
                 !TapStoryMouse() && !probe.StepStory(*level, GameTime()))
            ReadStory();
        _driver.RunFrames(1);
    }
    TMLevel::OnGameplayEnd.Unsubscribe(ending);
    if (_options.trace && !_objectiveState.empty())
        std::fprintf(stderr, "autoplay: side objective %s\n", _objectiveState.c_str());
    // The outro is followed only when gameplay really ended. After a time limit, a quit or a
    // vanished level there is no results window to wait for.
    if (probe.Active() && ended)
        PlayOutro(probe, frameLimit);
    // Read after PlayOutro, so that the probe's result includes whether the outro was finished.
    result.story = probe.Result();

    result.ended = ended;
    // Set before the problems below are added, since each of them raises this number by one.
    result.errors = _driver.ErrorCount() - errorsBefore;
    // A player who said Yes and could not follow the tutorial through counts as an error.
    if (std::optional<std::string> problem = tutorial.Problem()) {
        std::fprintf(stderr, "autoplay: %s\n", problem->c_str());
        ++result.errors;
    }
    if (_popUpProblem) {
        std::fprintf(stderr, "autoplay: %s\n", _popUpProblem->c_str());
        ++result.errors;
    }
    result.popups = _popUpsClosed;
    result.gameSeconds = GameTime() - _startTime;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

// Has a frame budget of its own that starts again from 0, separate from the frames gameplay used.
// Running out or quitting returns without calling OutroDone, which is how an outro that never
// reached the results shows in the result.
void AutoPlayer::PlayOutro(StoryProbe& probe, long frameLimit) {
    for (long frame = 0; frame < frameLimit && !_engine.IsQuitting(); ++frame) {
        StateMachine* menus = Menus() ? Menus()->fsm.Get() : nullptr;
        // The results window never ends its input block, so its state alone tells.
        if (menus && menus->ActiveStateName() == kResultState) {
            probe.OutroDone();
            return;
        }
        TMLevel* level = TMLevel::InstanceIfAny();
        if (level && level->currentTimelineType == TimelineType::Outro &&
            !probe.StepStory(*level, GameTime()))
            ReadStory();
        _driver.RunFrames(1);
    }
}

// Goes through two waits with the profile made between them. Throws Failure when a wait runs too
// long or the engine quits, so a return means that the request to enter the level was sent, not
// that the level is loaded.
void AutoPlayer::StartLevel() {
    World& world = _engine.GetWorld();
    // One deadline covers both waits: if the start-up takes 20 game seconds, the map has 10 left.
    double deadline = GameTime() + kStartupSeconds;
    auto waitFor = [&](const char* what, auto ready) {
        while (!ready()) {
            if (GameTime() > deadline || _engine.IsQuitting())
                throw Failure(std::string("the game never came to ") + what);
            _driver.RunFrames(1);
        }
    };
    // The menu state machine is part of the condition because the next wait uses Menus() without
    // checking it again.
    waitFor("its start-up", [&] {
        return world.FindScene(kStartupScene) && TMInitManager::InstanceIfAny() &&
               PlayerProfile::InstanceIfAny() && Menus() && Menus()->fsm;
    });
    // A player who has seen the story: the splash leads to the map.
    MakeProfile();
    // The map's state may already be active while the menus are still changing over, so the wait
    // also asks for the change to be finished before an event is sent.
    waitFor("the map", [&] {
        StateMachine* menus = Menus()->fsm.Get();
        return menus && menus->ActiveStateName() == kMapState && !BaseMenu::_changingState;
    });
    // The way a first start goes into a level from the map: play mode, the level's story first
    // (a challenge has none).
    TMInitManager::currentLevel = _options.level;
    TMInitManager::choosenTimeline =
        maprules::IsChallenge(_options.level) ? TimelineType::Gameplay : TimelineType::Intro;
    // The level and its timeline are static values, filled in above before play mode is switched
    // on and the event sends the menus into the level.
    TMInitManager::ActivatePlayMode();
    Menus()->ChangeFSMState(kPlayEvent);
}

// Needs the PlayerProfile instance that StartLevel has waited for. Reuses the autoplay profile
// when it exists, then sets the difficulty and upgrades from the options and saves it.
void AutoPlayer::MakeProfile() {
    PlayerProfile& profiles = *PlayerProfile::InstanceIfAny();
    std::vector<std::string> names = profiles.ProfileArray();
    if (std::find(names.begin(), names.end(), kProfileName) == names.end())
        profiles.CreateProfile(kProfileName);
    profiles.SelectProfile(kProfileName);
    // The data is fetched after the selection, so it belongs to the autoplay profile and not to
    // the one selected before.
    std::shared_ptr<PlayerProfileData> data = PlayerProfile::Data();
    if (!data)
        throw Failure("the profile could not be made");
    data->difficulty = _options.difficulty;
    if (auto* game = dynamic_cast<TMPlayerData*>(data.get())) {
        game->introWatched = true;
        // Upgrades are kept per location, so level "3_2" puts them in location 3. Those already in
        // the profile stay there; the options add to them and take none away.
        std::vector<std::string>& bought = (*game)[LocationOf(_options.level)].Upgrades;
        for (const std::string& upgrade : _options.upgrades) {
            if (std::find(bought.begin(), bought.end(), upgrade) == bought.end())
                bought.push_back(upgrade);
        }
    }
    // Saved after the changes above, so that the stored profile holds the difficulty and upgrades
    // this run plays with.
    profiles.SaveProfile();
    // As the profile menu does for a new profile: the achievements follow it.
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateProfileAchievementData(data);
}

// Makes at most one press per interval. It works out the view, leaves out what refused lately,
// asks the planner and records the outcome; nothing is recorded as a press when the planner has
// none to make.
void AutoPlayer::Act() {
    double now = GameTime();
    if (now - _lastPress < _options.pressInterval)
        return;
    PlayView view = WithoutRefused(Observe());
    // Whether the tray is being emptied depends on the previous answer as well as on the number of
    // products carried, so it is kept from one call to the next and written into the view before
    // the planner reads it.
    _unloading = Unloading(view.objective, _unloading, view.carried.size());
    view.objective.unloading = _unloading;
    std::optional<PlayPress> press = ChoosePress(view);
    if (!press) {
        // Reports a quiet spell once it has lasted longer than kQuietSeconds, and then at most
        // once per such period, so a long wait does not flood the trace.
        if (_options.trace && now - _lastPress > kQuietSeconds && now - _lastQuietTrace > kQuietSeconds) {
            _lastQuietTrace = now;
            TraceQuiet(view, now);
        }
        return;
    }
    // Set before the outcome is known, so a refused press also uses up the interval and the player
    // does not hammer a target on successive frames.
    _lastPress = now;
    bool took = Press(*press);
    // The target is left out of the plan until this time, which lets the planner choose something
    // else instead of repeating the same refused press.
    if (!took)
        _refused[press->target] = now + kRetryDelay;
    if (_options.trace) {
        std::fprintf(stderr, "autoplay %7.2f s: %s %s%s\n", now - _startTime,
                     press->kind == PlayPress::Kind::Station ? "station"
                     : press->kind == PlayPress::Kind::Tap   ? "tap"
                                                             : "tray",
                     press->target.c_str(), took ? "" : " (refused)");
    }
}

void AutoPlayer::TraceQuiet(const PlayView& view, double now) const {
    std::string text;
    for (const OrderView& order : view.orders) {
        text += " order " + order.station + " (" + std::to_string(order.patience) + "):";
        for (const std::string& unit : order.owed)
            text += " " + unit;
    }
    text += "; queued:";
    for (const QueuedView& request : view.queued)
        text += " " + request.station;
    text += "; carried:";
    for (const std::string& item : view.carried)
        text += " " + item;
    text += "; stations:";
    // The role is printed as its number in StationRole, followed by the item if there is one: a
    // starter making "tea" at "stove" reads "stove=6:tea".
    for (const StationView& station : view.stations)
        text += fmt::format(" {}={}{}{}", station.name, int(station.role), station.item.empty() ? "" : ":",
                            station.item);
    std::fprintf(stderr, "autoplay %7.2f s: nothing to press;%s\n", now - _startTime, text.c_str());
}

// True means that something tappable is on show and the turn is taken, even when no tap was made
// because the interval has not passed. The caller then does not tap through a story line while the
// object is there.
bool AutoPlayer::TapStoryMouse() {
    World& world = _engine.GetWorld();
    std::vector<std::string> taps = Tappables(world);
    if (taps.empty())
        return false;
    double now = GameTime();
    if (now - _lastStoryTap < _options.pressInterval)
        return true;
    // ReadStory uses the same time, so a tap on an object also puts off the next tap that moves
    // the story on.
    _lastStoryTap = now;
    Object* shown = world.FindByName(taps.front());
    bool took = shown && _driver.PressIfReachable(*shown);
    if (_options.trace)
        std::fprintf(stderr, "autoplay %7.2f s: story tap on %s%s\n", now - _startTime, taps.front().c_str(),
                     took ? "" : " (refused)");
    return true;
}

// Taps the screen once a line has waited for the reading time. Called on each story frame that
// nothing else has taken, so the time is measured between calls and not waited for here.
void AutoPlayer::ReadStory() {
    World& world = _engine.GetWorld();
    double now = GameTime();
    // A camera pan ends by itself; a beat still walking to its place has said nothing yet.
    auto waitsForTap = [](ActionStory* beat) {
        // The cast gives null for actions that are not story beats, which is why the test starts
        // with the pointer itself.
        return beat && !dynamic_cast<ActionCamera*>(beat) && !beat->IsDoomed() && beat->IsActionFired() &&
               !beat->IsLinePending();
    };
    bool waiting = false;
    for (Action* action : world.FindAll<Action>())
        waiting = waiting || waitsForTap(dynamic_cast<ActionStory*>(action));
    // The reading time counts from the moment a line waits.
    if (!waiting || world.GetTime().timeScale == 0) {
        // While no line waits or the game is paused, the start time moves along with the clock. A
        // line that appears after a long camera pan thus still gets its full reading time.
        _lastStoryTap = now;
        return;
    }
    // The longer of the two times applies: a short press interval does not cut the reading time,
    // and a long one slows the story down as well.
    if (now - _lastStoryTap < std::max(kReadSeconds, _options.pressInterval))
        return;
    _lastStoryTap = now;
    _driver.TapScreenCentre();
    if (_options.trace)
        std::fprintf(stderr, "autoplay %7.2f s: story tap\n", now - _startTime);
}

// True means that the pop-up holds the turn and the caller must do nothing else on this frame.
// Time is counted in frames, since the game clock may stand still while a pop-up is up. At 60
// frames a second, frame 90 counts as 1.5 seconds.
bool AutoPlayer::ReadPopUp() {
    TMInGameTutorialPopUp* popup = ShownTutorialPopUp(_engine.GetWorld());
    if (!popup) {
        // Forgetting the name makes the same pop-up start from zero if it is shown again later.
        _popUp.clear();
        return false;
    }
    const std::string& name = popup->GetObject().Name();
    if (name != _popUp) {
        _popUp = name;
        _popUpFrames = 0;
        // A value of -1 stands for "not pressed yet"; the tests below check for it before they use
        // the time since the press.
        _popUpPressedAt = -1;
        _popUpShot = false;
    }
    ++_popUpFrames;
    const double seconds = double(_popUpFrames) / _engine.FrameRate();
    // Returning false lets play go on around the stuck window. The first such problem is kept and
    // counted by PlayLevel as one error, however many frames it lasts.
    if (seconds > kPopUpGiveUpSeconds) {
        if (!_popUpProblem)
            _popUpProblem = fmt::format("the tutorial pop-up {} could not be closed", name);
        return false;
    }
    const double sincePress = double(_popUpFrames - _popUpPressedAt) / _engine.FrameRate();
    // After a press the window gets kPopUpCloseSeconds to go away. If it is still up after that,
    // the button is pressed again.
    if (seconds < kPopUpReadSeconds || (_popUpPressedAt >= 0 && sincePress < kPopUpCloseSeconds))
        return true;
    // Photographed once, as it was read; a button that cannot be reached is tried each frame.
    if (!_popUpShot && !_options.shots.empty())
        _driver.Screenshot(_options.shots / fmt::format("{}_{}.png", _options.level, name));
    _popUpShot = true;
    Object* close = TutorialPopUpClose(*popup);
    if (!close || !_driver.PressIfReachable(*close))
        return true;
    // Counted on the first press that lands, so pressing the same pop-up again does not count it
    // twice.
    if (_popUpPressedAt < 0)
        ++_popUpsClosed;
    _popUpPressedAt = _popUpFrames;
    if (_options.trace)
        std::fprintf(stderr, "autoplay %7.2f s: close pop-up %s\n", GameTime() - _startTime, name.c_str());
    return true;
}

// Gathers a fresh view for each decision and changes nothing in the player. Refused targets are
// still included; WithoutRefused takes them out afterwards.
PlayView AutoPlayer::Observe() const {
    World& world = _engine.GetWorld();
    PlayView view;
    // What a helper is on his way to do is not asked again.
    const std::vector<std::string> helped = HelperStations(world);
    for (Usable* usable : world.FindAll<Usable>()) {
        if (usable->IsActiveAndEnabled() &&
            std::find(helped.begin(), helped.end(), usable->GetObject().Name()) == helped.end())
            view.stations.push_back(ViewOf(*usable));
    }
    view.orders = Orders(world);
    view.payers = int(ActionCashRegister::FindPayers(world).size());
    if (TMLevel* level = TMLevel::InstanceIfAny())
        view.traySize = level->traySize;
    // Without a queue to read, the requests, the carried products and the product being assembled
    // stay empty.
    if (Controllable* queue = HeroineQueue(world)) {
        for (const auto& element : queue->ActionChain())
            view.queued.push_back(QueuedOf(element));
        if (const Inventory* inventory = queue->GetComponent<Inventory>())
            view.carried = inventory->GetItems();
        view.assembling = Compound::CurrentItemOf(queue->GetObject()).value_or("");
    }
    view.compounds = Compound::Keys();
    ObserveMovieSet(world, view);
    ObserveVenues(world, view);
    view.taps = Tappables(world);
    view.couriers = CourierStations(world);
    view.objective = ObjectiveGoals(CurrentObjective());
    // The line above replaces the whole objective, so the remembered flag has to be put back after
    // it.
    view.objective.unloading = _unloading;
    return view;
}

// Works on its own copy of the view. An entry counts until its time has passed; with a refusal at
// 10 s and a delay of 2 s, for example, the station would be back after 12 s. Old entries stay in
// the map and are simply ignored.
PlayView AutoPlayer::WithoutRefused(PlayView view) const {
    double now = GameTime();
    auto refused = [&](const std::string& name) {
        auto found = _refused.find(name);
        return found != _refused.end() && found->second > now;
    };
    std::erase_if(view.stations, [&](const StationView& station) { return refused(station.name); });
    // Orders are matched by their station, so a refused station takes its waiting orders out of
    // the plan along with it.
    std::erase_if(view.orders, [&](const OrderView& order) { return refused(order.station); });
    std::erase_if(view.taps, refused);
    std::erase_if(view.couriers, refused);
    return view;
}

// Stations and tapped objects are found by name, tray slots by the product they show. With two
// slots of the same product the first active one is taken, which is as good as the other.
Object* AutoPlayer::TargetOf(const PlayPress& press) const {
    World& world = _engine.GetWorld();
    if (press.kind != PlayPress::Kind::TraySlot)
        return world.FindByName(press.target);
    for (InventorySlot* slot : world.FindAll<InventorySlot>()) {
        if (slot->IsActiveAndEnabled() && slot->itemId == press.target)
            return &slot->GetObject();
    }
    return nullptr;
}

// True means that the game reacted, not merely that the click was delivered. The state is noted
// first, then the press is made, and what changed is judged by the kind of press: a new request, a
// dropped product or an object that no longer takes taps.
bool AutoPlayer::Press(const PlayPress& press) {
    Object* target = TargetOf(press);
    if (!target)
        return false;
    World& world = _engine.GetWorld();
    Controllable* queue = HeroineQueue(world);
    // These values must be read before the press, since they are what the state afterwards is
    // compared with.
    uint64_t lastSerial = LastSerial(queue);
    std::vector<uint64_t> helperSerials = HelperSerials(world);
    size_t carriedBefore =
        queue && queue->GetComponent<Inventory>() ? queue->GetComponent<Inventory>()->Count() : 0;
    if (!_driver.PressIfReachable(*target)) {
        // A customer standing in front of his station passes a press on to it, as a player
        // who clicks the actor on his mark expects.
        Object* standing =
            press.kind == PlayPress::Kind::Station ? CharacterStandingAt(world, *target) : nullptr;
        if (!standing || !_driver.PressIfReachable(*standing))
            return false;
    }
    // A tap takes when the thing no longer takes taps: caught, found or gone.
    if (press.kind == PlayPress::Kind::Tap) {
        std::vector<std::string> shown = Tappables(world);
        return std::find(shown.begin(), shown.end(), press.target) == shown.end();
    }
    // Looked up again because the press runs game code, and the queue found earlier may no longer
    // be the right one.
    queue = HeroineQueue(world);
    if (!queue)
        return false;
    // A station press queues a request; a tray press drops a product.
    if (press.kind == PlayPress::Kind::Station)
        return LastSerial(queue) != lastSerial || helperSerials != HelperSerials(world);
    const Inventory* inventory = queue->GetComponent<Inventory>();
    // The count must fall: a slot that was pressed but kept its product counts as refused.
    return inventory && size_t(inventory->Count()) < carriedBefore;
}

void AutoPlayer::TakeShot() {
    double second = GameTime() - _startTime;
    // Adding 0.5 before the cut rounds to the nearest second, so a shot at 12.6 s is named with
    // 0013.
    _driver.Screenshot(_options.shots / fmt::format("{}_{:04d}.png", _options.level, int(second + 0.5)));
    // The next time is counted from the planned one and not from now, so a shot taken a little
    // late does not shift those after it.
    _nextShot += _options.shotInterval;
    ++_shots;
}

}  // namespace nk::drive
