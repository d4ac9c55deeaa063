/*
 * Turns action rows and movie lines into running action components, and moves the level on once
 * they have run out. A movie line becomes a record and joins the timeline path, which resolves the
 * actor text, finds or makes the actor, clears its old actions and ends in the overload that
 * builds the class by its registered name. Separately, a repeating timer polls for live actions;
 * the check that finds none stops the polling and schedules the switch to the next timeline. Both
 * timers can be cancelled from outside.
 */
#include "actors/actions/ActionManager.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"

#include <filesystem>
#include <system_error>

namespace nk {
namespace {

constexpr const char* kPlayable = "%playable";
constexpr const char* kDefaultPlayable = "Nelka";
constexpr const char* kFsmFolder = "Prefabs/ActionFSM/";
constexpr const char* kDirector = "director";
// Actions that do not keep the Gameplay timeline open: customers on their way out and
// the make-up artist, who works on until the level ends.
constexpr const char* kIgnoredAtGameplayEnd[] = {"ActionDestroy", "ActionMakeUpArtist"};

// Asks the running level first and the balance sheet only when there is no level. With neither,
// the group text itself stands in for the member.
std::string PickGroupMember(std::string_view group) {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        return level->RandomGroupItem(group);
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny())
        return balance->RandomGroupItem(group);
    return std::string(group);
}

/// "name%group" as the name followed by a random member's part before its first "_".
std::string CompleteFromGroup(std::string_view actor) {
    // With "guest%kids" and a drawn member "tom_2" the result is "guesttom". Text after a second
    // "%" is ignored, and an empty group, as in "guest%", leaves just the name.
    size_t cut = actor.find('%');
    std::string name(actor.substr(0, cut));
    if (cut == std::string_view::npos)
        return name;
    std::string_view rest = actor.substr(cut + 1);
    std::string_view group = rest.substr(0, rest.find('%'));
    if (group.empty())
        return name;
    std::string member = PickGroupMember(group);
    return name + member.substr(0, member.find('_'));
}

bool IsGenericCharacter(const Object& actor) {
    const auto* character = actor.GetComponent<Character>();
    return character && character->characterType == Character::CharacterType::generic;
}

bool IsPlayableCharacter(const Object& actor) {
    const auto* character = actor.GetComponent<Character>();
    return character && character->characterType == Character::CharacterType::playable;
}

bool IsIgnoredAtGameplayEnd(const Action& action) {
    // Looks up the object's dynamic class, so IsA also matches classes derived from the listed
    // ones. An unregistered class counts as not ignored and keeps the timeline open.
    const ClassInfo* info = Registry::Find(typeid(action));
    if (!info)
        return false;
    for (const char* name : kIgnoredAtGameplayEnd) {
        if (const ClassInfo* ignored = Registry::Find(name); ignored && info->IsA(*ignored))
            return true;
    }
    return false;
}

bool TemplateExists(const World& world, const std::string& path) {
    const auto* assets = world.GetService<const AssetFolder>();
    if (!assets)
        return false;
    auto file = assets->Resolve("templates/" + path + ".xml");
    // The error_code overload reports a failed file query as false instead of throwing.
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

}  // namespace

void ActionManager::Describe(Schema<ActionManager>& /*schema*/) {}

void ActionManager::Init() {
    BaseManager<ActionManager>::Init();
    if (TMInitManager* init = GetWorld().FindFirst<TMInitManager>())
        GetObject().SetParent(&init->GetObject());
}

std::optional<ActionData> ActionManager::Get(std::string_view id) const {
    if (id.empty())
        return std::nullopt;
    BalanceSheet* balance = BalanceSheet::Instance();
    if (!balance)
        return std::nullopt;
    Sheet::Row row = balance->actionSheet.Get(id);
    if (!row.Exists())
        return std::nullopt;
    // Reads the cells by position, so actionSheet has to hold its columns in the order of
    // ActionData::filter.
    return ActionData(row, true);
}

std::string ActionManager::ResolveActorText(std::string_view actor) {
    // Must come before the group rule, which would read "%playable" as an empty name followed by a
    // group called "playable".
    if (actor == kPlayable) {
        TMLevel* level = TMLevel::InstanceIfAny();
        return level ? level->playableCharacter : kDefaultPlayable;
    }
    return CompleteFromGroup(actor);
}

Action* ActionManager::CreateAction(ActionData aData) {
    aData.actor = ResolveActorText(aData.actor);
    Object* actor = GetWorld().FindByName(aData.actor);
    TMLevel* level = TMLevel::InstanceIfAny();
    // During Gameplay a generic character found by name is not simply reused: the level is asked
    // for the actor even though one exists. Outside Gameplay, or for other character types, the
    // found object is kept.
    bool newCustomer =
        actor && level && level->currentTimelineType == TimelineType::Gameplay && IsGenericCharacter(*actor);
    if ((!actor || newCustomer) && level)
        actor = level->CreateActorIfNull(aData);
    if (!actor) {
        Log::Warning("No actor {}for action, returning", aData.actor);
        return nullptr;
    }
    if (actor->GetComponent<Action>())
        RemoveActions(*actor);
    return CreateAction(aData, actor, nullptr);
}

void ActionManager::RemoveActions(Object& actor) {
    // The machine's whole object is destroyed, so one that sits on the actor itself is excluded;
    // otherwise the actor would go with it.
    if (auto* machine = actor.GetComponentInChildren<StateMachine>(true);
        machine && &machine->GetObject() != &actor)
        actor.GetWorld().DestroyNow(machine->GetObject());
    // Walks from the last component down to index 1 and stops as soon as no Action remains. With
    // five components and the only action at index 2, it destroys 4, 3 and 2 and leaves 1 and 0.
    // Going backwards keeps the lower indices valid while components disappear.
    for (size_t i = actor.ComponentCount(); i-- > 1;) {
        if (!actor.GetComponent<Action>())
            break;
        if (Component* component = actor.ComponentAt(i))
            actor.GetWorld().DestroyNow(*component);
    }
}

Action* ActionManager::CreateAction(const ActionData& aData, Object* actor, Usable* targetUsable) {
    if (!actor)
        return nullptr;
    const ClassInfo* info = Registry::Find(aData.type);
    const ClassInfo* base = Registry::Find(typeid(Action));
    // The class is checked before anything is built, so a row naming a registered class that is
    // not an Action creates no object.
    if (!info || !info->create || !base || !info->IsA(*base)) {
        Log::Warning("Could not create Action of type '{}' (class not found)", aData.type);
        return nullptr;
    }
    std::unique_ptr<Component> made = info->create();
    auto* action = dynamic_cast<Action*>(made.get());
    if (!action) {
        Log::Warning("Could not create Action of type '{}' (class not found)", aData.type);
        return nullptr;
    }
    actor->AddComponent(std::move(made), true);
    // Set before Init, because Init can start the walk or fire at once and the action may ask for
    // its station there. Ownership has already passed to the actor; the raw pointer only refers to
    // the component.
    action->targetUsable = targetUsable;
    action->Init(aData);
    return action;
}

Action* ActionManager::CreateAction(const SceneLine& line) {
    if (line.character.empty() || line.action.empty() || line.character == kDirector || line.timeStamp != 0)
        return nullptr;
    std::optional<ActionData> record = Get(line.action);
    if (!record) {
        Log::Warning("Movie line of '{}': no action row '{}'", line.character, line.action);
        return nullptr;
    }
    // Empty pieces of the character text are dropped before the name is completed.
    std::vector<std::string> pieces;
    for (std::string_view rest = line.character; !rest.empty();) {
        size_t cut = rest.find('%');
        if (std::string_view piece = rest.substr(0, cut); !piece.empty())
            pieces.emplace_back(piece);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    if (pieces.empty())
        return nullptr;
    // Pieces past the second are dropped: "guest%%kids%x" splits into "guest", "kids" and "x", and
    // is completed as "guest%kids". The group member is drawn here, before the record enters the
    // timeline path.
    record->actor = pieces.size() > 1 ? CompleteFromGroup(pieces[0] + "%" + pieces[1]) : pieces[0];
    record->item = line.items;
    return CreateAction(*record);
}

StateMachine* ActionManager::TryCreateActionFSM(const std::string& fsmFilename, Object* actor) {
    if (!actor)
        return nullptr;
    auto* loader = GetWorld().GetService<SceneLoader>();
    const std::string path = kFsmFolder + fsmFilename;
    auto cached = _actionFSMDictionary.find(fsmFilename);
    if (cached == _actionFSMDictionary.end()) {
        // Most actions have no state machine: look for the file first, so a miss is silent.
        std::shared_ptr<const SceneDocument> document;
        if (loader && TemplateExists(GetWorld(), path))
            document = loader->FindTemplate(path);
        // A miss is stored too, as a null document, so later calls for that name skip the file
        // check and return null straight away.
        cached = _actionFSMDictionary.emplace(fsmFilename, std::move(document)).first;
    }
    if (!cached->second || !loader)
        return nullptr;
    Object* copy = loader->Instantiate(path, actor);
    if (!copy)
        return nullptr;
    copy->SetLocalPosition(Vec3(0));
    return copy->GetComponentInChildren<StateMachine>(true);
}

void ActionManager::CheckLastTLActionIsCompleted() {
    // Replaces a watch that is already running, so repeated calls never leave two polls going.
    if (_watchTimer)
        CancelTimer(_watchTimer);
    _watchTimer = Every(kWatchInterval, kWatchInterval, [this] { OnWatch(); });
}

bool ActionManager::FindAnyCurrentAction() const {
    TMLevel* level = TMLevel::InstanceIfAny();
    bool gameplay = level && level->currentTimelineType == TimelineType::Gameplay;
    for (Action* action : GetWorld().FindAll<Action>()) {
        // An action already marked for removal no longer holds the timeline, even if its component
        // still exists this frame.
        if (action->IsDoomed())
            continue;
        // In Gameplay the playable character's own actions do not count, so the level can end
        // while she is still busy. In other timelines every action that is not doomed counts.
        if (gameplay && (IsPlayableCharacter(action->GetObject()) || IsIgnoredAtGameplayEnd(*action)))
            continue;
        return true;
    }
    return false;
}

void ActionManager::OnWatch() {
    if (FindAnyCurrentAction())
        return;
    // Polling stops before the switch is scheduled; otherwise the next check, one second later,
    // would schedule another during the 3 or 1.5 second pause.
    CancelTimer(_watchTimer);
    _watchTimer = 0;
    Ref<TMLevel> level = TMLevel::InstanceIfAny();
    bool gameplay = level && level->currentTimelineType == TimelineType::Gameplay;
    // The flag is set before the event is raised, so handlers already see the level as ended, and
    // a later pass through here does not raise it again.
    if (gameplay && !level->hasLevelEnded) {
        level->hasLevelEnded = true;
        OnLevelEnd.Raise();
    }
    // The callback runs seconds later, so it holds a Ref and looks the level up again, doing
    // nothing if it is gone. The timer id is cleared first, so a CancelLastTLActionWatch made
    // during the switch finds nothing pending.
    _switchTimer = After(gameplay ? kGameplayEndDelay : kOtherEndDelay, [this, level] {
        _switchTimer = 0;
        if (TMLevel* live = level.Get())
            live->SetNextTimeline();
    });
}

void ActionManager::CancelLastTLActionWatch() {
    if (_watchTimer)
        CancelTimer(_watchTimer);
    if (_switchTimer)
        CancelTimer(_switchTimer);
    // Zero means no timer is pending, which is what the checks above test, so calling this twice
    // is harmless.
    _watchTimer = 0;
    _switchTimer = 0;
}

void ActionManager::OnDestroy() {
    _actionFSMDictionary.clear();
}

}  // namespace nk
