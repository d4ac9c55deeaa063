#include "actors/service/CustomerExtras.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/nodes/Node.h"
#include "actors/rig/RigView.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/sound/SoundManager.h"
#include "level/bonus/ComboInARow.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/base/Log.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"

#include <exception>
#include <string>
#include <vector>

namespace nk {
namespace {

constexpr float kHidden = 0;
constexpr float kShown = 1;

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

/// 1 minus the upgrade bonus of the action's station.
float WorkFactor(const Action& action) {
    const Usable* station = action.GetActionUsable();
    return 1 - (station ? station->GetUpgradeBonusValue() : 0.f);
}

void SetBubbleAlpha(ImageBubble& bubble, float alpha) {
    if (auto* group = bubble.GetComponent<CanvasGroup>())
        group->alpha = alpha;
}

/// Every action of the world that waits on patience drops to two hearts.
void DropEveryPatience(const World& world) {
    for (Action* action : world.FindAll<Action>()) {
        if (!action->aData.usessatisfaction.empty())
            action->DropSatisfaction();
    }
}

}  // namespace

// --- ActionCleanTable --------------------------------------------------------------------

void ActionCleanTable::Describe(Schema<ActionCleanTable>& /*schema*/) {}

float ActionCleanTable::CalculateBonusDuration() {
    return WorkFactor(*this);
}

void ActionCleanTable::Fire() {
    Action::Fire();
    const Usable* station = GetActionUsable();
    PlaySound(station && station->GetObject().Tag() == kChangingRoomTag ? "ActionCleanWardrobe"
                                                                        : "ActionCleanTable");
}

void ActionCleanTable::OnComplete() {
    if (IsDoomed())
        return;
    Usable* station = GetActionUsable();
    Ref<UsableState> state(station ? station->GetCurrentState() : nullptr);
    if (station) {
        station->isBusy = false;
        station->forceBubble = false;
    }
    ComboInARow::Count(*this);
    if (UsableState* served = state.Get())
        served->OnActionService(this);
    if (station) {
        if (NodeUsable* line = station->nodeNPC.Get())
            line->MoveQueue();
        auto* chain = GetComponent<Controllable>();
        if (chain) {
            std::vector<Controllable::ActionChainElement>& elements = chain->EditActionChain();
            bool first = true;
            for (auto it = elements.begin(); it != elements.end();) {
                if (it->targetUsable.Get() != station) {
                    ++it;
                } else if (first) {
                    first = false;
                    ++it;
                } else {
                    it = elements.erase(it);
                }
            }
        }
        if (GetObject().Tag() == kHelperTag && (!chain || chain->ActionChain().size() <= 1)) {
            Object* home = GetWorld().FindWithTag(kHelperHomeTag);
            const Usable* homeStation = home ? home->GetComponent<Usable>() : nullptr;
            if (Character* helper = GetCharacter(); helper && homeStation && homeStation->nodeNPC)
                helper->MoveToNode(homeStation->nodeNPC.Get());
        }
        station->Blink(false);
    }
    Action::OnComplete();
}

// --- StateTableRequireCleaning ----------------------------------------------------------

void StateTableRequireCleaning::OnStart() {
    UsableStateBlocker::OnStart();
    if (Object* states = GetObject().FindChild(kStatesChild)) {
        _states = Ref<Object>(states);
        states->SetActive(true);
    }
    MakeBusy();
    if (Usable* station = GetUsable())
        station->forceBubble = true;
    OnDirtStateChange.Raise(GetObject().InstanceId(), false);
    TMLevel::OnTimelineStart.Subscribe(this, &StateTableRequireCleaning::OnTimelineStartHandler);
}

void StateTableRequireCleaning::OnDestroy() {
    TMLevel::OnTimelineStart.Unsubscribe(this, &StateTableRequireCleaning::OnTimelineStartHandler);
    UsableStateBlocker::OnDestroy();
}

void StateTableRequireCleaning::OnTimelineStartHandler(Component* /*sender*/, const EventTable& args) {
    try {
        if (args.Text("timelineType") != "Outro")
            return;
        if (Usable* station = GetUsable()) {
            station->isBusy = false;
            station->forceBubble = false;
        }
        Clean(false);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void StateTableRequireCleaning::MakeBusy() {
    if (Usable* station = GetUsable())
        station->isBusy = true;
}

void StateTableRequireCleaning::ResetBubble() {
    _isBubble = false;
    forceNoBubble = false;
}

void StateTableRequireCleaning::KillBubble() {
    if (Usable* station = GetUsable(); station && station->imageBubble)
        station->imageBubble->CloseBubble(true);
    if (auto* speech = GetComponent<Bubble>()) {
        speech->TryDestroyCurrentBubble(true);
        // A speech bubble the scene gave the table may serve its other states.
        if (speech == _addedSpeech.Get())
            GetWorld().Destroy(*speech);
    }
}

void StateTableRequireCleaning::ShowInSpeechBubble() {
    auto* speech = GetComponent<Bubble>();
    if (!speech) {
        speech = GetObject().AddComponent<Bubble>();
        _addedSpeech = Ref<Bubble>(speech);
    }
    speech->AddImageBubble(ImageBubble::kExclamation);
}

void StateTableRequireCleaning::OnUpdate() {
    if (_cleaned || _isBubble || forceNoBubble)
        return;
    Usable* station = GetUsable();
    ImageBubble* bubble = station ? station->imageBubble.Get() : nullptr;
    // The guest's own bubble closes as it leaves; the exclamation waits for the seat to empty.
    NodeUsable* seat = station ? station->nodeNPC.Get() : nullptr;
    if (seat && seat->GetCharacter())
        return;
    if (bubble)
        bubble->CallBubble(*this, std::string(ImageBubble::kExclamation), true);
    else
        ShowInSpeechBubble();
    _isBubble = true;
}

void StateTableRequireCleaning::OnActionFire(Action* action) {
    if (dynamic_cast<ActionCleanTable*>(action))
        KillBubble();
}

void StateTableRequireCleaning::OnActionService(Action* action) {
    if (dynamic_cast<ActionCleanTable*>(action))
        Clean(true);
}

void StateTableRequireCleaning::Clean(bool sparkle) {
    if (_cleaned)
        return;
    _cleaned = true;
    if (Object* states = _states.Get())
        states->SetActive(false);
    KillBubble();
    OnDirtStateChange.Raise(GetObject().InstanceId(), true);
    if (auto* particles = sparkle ? GetObject().GetComponentInChildren<ParticleSystem>() : nullptr)
        particles->Play();
    if (Usable* station = GetUsable())
        station->blockMouseMoveEvents = false;
    Send("OnService");
}

// --- ActionChangeClothes -----------------------------------------------------------------

void ActionChangeClothes::Describe(Schema<ActionChangeClothes>& /*schema*/) {}

float ActionChangeClothes::CalculateBonusDuration() {
    return WorkFactor(*this);
}

void ActionChangeClothes::Fire() {
    ActionSimple::Fire();
    Character* character = GetCharacter();
    if (Usable* room = character ? character->GetTargetUsable() : nullptr)
        room->isBusy = true;
}

void ActionChangeClothes::OnComplete() {
    if (IsDoomed())
        return;
    const auto* ordered = GetComponent<Inventory>();
    TMLevel* level = TMLevel::InstanceIfAny();
    // A customer that ordered nothing has no group to dress from and keeps its name.
    if (ordered && !ordered->items.empty() && level) {
        const std::string outfit = level->RandomGroupItem(ordered->items.front(), nullptr);
        GetObject().SetName(GetObject().Name() + outfit.substr(0, outfit.find('_')));
        if (RigView* rig = GetComponent<RigView>())
            rig->Wear(GetObject().Name());
    }
    ActionSimple::OnComplete();
}

// --- ActionSpawn -------------------------------------------------------------------------

void ActionSpawn::Describe(Schema<ActionSpawn>& /*schema*/) {}

void ActionSpawn::Init(const ActionData& data) {
    if (Object* spot = GetWorld().FindByName(data.item)) {
        GetObject().SetWorldPosition(spot->WorldPosition());
        if (const auto* leader = GetComponent<CharacterLeader>()) {
            for (size_t i = 0; i < leader->followers.size(); ++i) {
                Character* follower = leader->followers[i].Get();
                if (!follower)
                    continue;
                const Object* place = i < spot->ChildCount() ? spot->Child(i) : spot;
                follower->GetObject().SetWorldPosition(place->WorldPosition());
            }
        }
    }
    Action::Init(data);
}

// --- ActionDropSatisfactionGlobal --------------------------------------------------------

void ActionDropSatisfactionGlobal::Describe(Schema<ActionDropSatisfactionGlobal>& /*schema*/) {}

void ActionDropSatisfactionGlobal::Fire() {
    if (const BubbleCanvas* canvas = GetWorld().FindFirst<BubbleCanvas>()) {
        for (ImageBubble* shown : canvas->GetObject().GetComponentsInChildren<ImageBubble>(true)) {
            activeBubbles.emplace_back(shown);
            SetBubbleAlpha(*shown, kHidden);
        }
    }
    DropEveryPatience(GetWorld());
    const Usable* station = GetActionUsable();
    if (ImageBubble* own = station ? station->imageBubble.Get() : nullptr) {
        std::vector<std::string> marks{ImageBubble::kExclamation, ImageBubble::kExclamation};
        own->CallBubble(*this, marks, true);
        SetBubbleAlpha(*own, kShown);
    }
    Action::Fire();
}

void ActionDropSatisfactionGlobal::RestoreBubbles() {
    for (const Ref<ImageBubble>& hidden : activeBubbles) {
        if (ImageBubble* bubble = hidden.Get())
            SetBubbleAlpha(*bubble, kShown);
    }
    activeBubbles.clear();
}

void ActionDropSatisfactionGlobal::OnComplete() {
    if (IsDoomed())
        return;
    RestoreBubbles();
    DropEveryPatience(GetWorld());
    const Usable* station = GetActionUsable();
    if (ImageBubble* own = station ? station->imageBubble.Get() : nullptr)
        own->CloseBubble(true);
    Action::OnComplete();
}

void ActionDropSatisfactionGlobal::OnDestroy() {
    RestoreBubbles();
    Action::OnDestroy();
}

}  // namespace nk
