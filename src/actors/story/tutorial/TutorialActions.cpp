/*
 * Runs the tutorial's steps in the timeline: an offer with two answers, a wait for one piece of
 * work, an end and a restocking step. The offer and the forced click each stop the level's
 * timeline and start it again when they complete, so a change must keep their completion
 * reachable. The forced click follows events shared by all actions, while the last two steps deal
 * with the running Tutorial object.
 */
#include "actors/story/tutorial/TutorialActions.h"

#include "actors/characters/Character.h"
#include "actors/service/ActionDeliverItem.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/service/CustomerExtras.h"
#include "actors/stations/PickActions.h"
#include "actors/stations/Usable.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "level/core/TMLevel.h"
#include "level/hints/TMHintManager.h"
#include "level/products/SlotItem.h"
#include "level/tutorial/Tutorial.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {

namespace {

// Without a level both timeline helpers do nothing, so their callers need no check.
void StopTimeline() {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->TimelineStop();
}

void PlayTimeline() {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->TimelinePlay();
}

/// The missing-key marker of the language manager.
constexpr char kMissingText = '!';

}  // namespace

// The offer -----------------------------------------------------------------------------

void ActionTutorialStart::Describe(Schema<ActionTutorialStart>& /*schema*/) {}

void ActionTutorialStart::Init(const ActionData& data) {
    Action::Init(data);
    StopTimeline();
}

void ActionTutorialStart::Fire() {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->AttachSkipButtonIfNull(false);
    Action::Fire();
    if (Character* character = GetCharacter()) {
        if (SatisfactionMetter* meter = character->_satisfactionMetter.Get())
            meter->SetIsEnabled(false);
    }
    Bubble* owner = GetComponent<Bubble>();
    // Nothing is asked in this case, so no answer can come, and the timeline held since Init runs
    // again only when the action completes.
    if (aData.text.empty() || !owner)
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(kSound);
    // The text itself is the fallback: it is kept when there is no language manager, or when the
    // result is empty or starts with '!'.
    std::string question = aData.text;
    if (LangManager* lang = LangManager::InstanceIfAny()) {
        std::string translated = lang->GetText(aData.text);
        if (!translated.empty() && translated.front() != kMissingText)
            question = std::move(translated);
    }
    bubble = owner->AddChoiceBubble(question);
    // A choice bubble that carries its own answers is asked first; the level's question
    // panel (the first one of the scene) only without one, so another panel of the scene,
    // such as the shop's new-product window, never takes the question.
    BubbleSpeechPrefab* shown = bubble.Get();
    Dialogbox* own = shown ? shown->GetObject().GetComponentInChildren<Dialogbox>(true) : nullptr;
    _dialogBox = own ? own : Dialogbox::Instance();
    if (Dialogbox* box = _dialogBox.Get()) {
        // The buttons outlive the action while the bubble closes; they hold it weakly.
        Ref<ActionTutorialStart> self(this);
        box->Choice(
            "",
            [self] {
                if (ActionTutorialStart* offer = self.Get())
                    offer->OnYes();
            },
            [self] {
                if (ActionTutorialStart* offer = self.Get())
                    offer->OnNo();
            },
            nullptr, false);
        box->overrideClose = true;
    }
}

void ActionTutorialStart::OnYes() {
    if (_answered)
        return;
    // Set before Service, so a press that comes in during the calls below is already turned away.
    _answered = true;
    Service();
    Tutorial::Init();
}

void ActionTutorialStart::OnNo() {
    if (_answered)
        return;
    _answered = true;
    Service();
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->JumpTo(aData.item);
    OnTutorialSkip.Raise();
}

void ActionTutorialStart::OnComplete() {
    // An offer that ran out takes no answer afterwards.
    _answered = true;
    // Undoes the stop from Init, whether an answer or the timer brought the action here.
    PlayTimeline();
    Action::OnComplete();
}

// The forced click ----------------------------------------------------------------------

void ActionTutorialForceClick::Describe(Schema<ActionTutorialForceClick>& /*schema*/) {}

void ActionTutorialForceClick::Fire() {
    // An order that fired before the subscription below never reaches ShowHint, so this scan lets
    // its arrow appear right away.
    bool orderOut = false;
    for (ActionRequireItem* order : GetWorld().FindAll<ActionRequireItem>())
        orderOut = orderOut || order->IsActionFired();
    for (Usable* usable : GetWorld().FindAll<Usable>()) {
        // Every station goes into the list, the matching ones too, because AfterComplete blocks
        // them all. Nothing is blocked at this point.
        _disabledUsables.emplace_back(usable);
        const Object& object = usable->GetObject();
        if (object.Name() != aData.item && object.Tag() != aData.item)
            continue;
        usable->isBlocked = false;
        // With several matches the last one stays here, and ShowHint later points at that one
        // alone.
        _enabledUsable = usable;
        if (orderOut)
            HintStation(*usable);
    }
    Action::OnActionFireEv.Subscribe(this, &ActionTutorialForceClick::ShowHint);
    Action::OnActionCompleteEv.Subscribe(this, &ActionTutorialForceClick::CheckAction);
    StopTimeline();
}

void ActionTutorialForceClick::HintStation(Usable& usable) {
    SlotItem* slot = usable.GetUsableSlotItem();
    TMHintManager* hints = TMHintManager::InstanceIfAny();
    if (!slot || !hints)
        return;
    if (std::vector<std::string>* list = hints->Hints())
        list->push_back(slot->itemId);
    hints->SpawnHintArrow(slot->itemId, 0, false);
}

void ActionTutorialForceClick::ShowHint(Component* sender, const EventTable& /*table*/) {
    if (!dynamic_cast<ActionRequireItem*>(sender))
        return;
    if (Usable* usable = _enabledUsable.Get())
        HintStation(*usable);
}

void ActionTutorialForceClick::CheckAction(Component* sender, const EventTable& table) {
    // Two qualifying completions can arrive in one frame; the first one ends the click.
    if (_served || IsFinished())
        return;
    const bool work = dynamic_cast<ActionPickItem*>(sender) || dynamic_cast<ActionDeliverItem*>(sender) ||
                      dynamic_cast<ActionCleanTable*>(sender);
    // A register completion counts only when it served someone: a count of 0 leaves the click
    // waiting, 1 ends it.
    const bool paid = dynamic_cast<ActionCashRegister*>(sender) && table.Int("customersserved") > 0;
    if (!work && !paid)
        return;
    _served = true;
    Service();
}

void ActionTutorialForceClick::OnComplete() {
    // A second call during the one-frame wait would otherwise schedule AfterComplete twice.
    if (_completing)
        return;
    _completing = true;
    After(0, [this] { AfterComplete(); });
}

void ActionTutorialForceClick::AfterComplete() {
    // The references are weak, so stations destroyed since the fire are passed over. The list
    // dates from the fire and holds no station created later.
    for (const Ref<Usable>& usable : _disabledUsables) {
        if (Usable* station = usable.Get())
            station->isBlocked = true;
    }
    PlayTimeline();
    // The base version has to be named: the override above would return at once, as _completing is
    // already set, and the action would never end.
    Action::OnComplete();
}

void ActionTutorialForceClick::OnDestroy() {
    Action::OnDestroy();
    // Both events are shared by all actions and outlast this one, so its listeners are taken off
    // with it.
    Action::OnActionFireEv.Unsubscribe(this, &ActionTutorialForceClick::ShowHint);
    Action::OnActionCompleteEv.Unsubscribe(this, &ActionTutorialForceClick::CheckAction);
}

// The end -------------------------------------------------------------------------------

void ActionTutorialEnd::Describe(Schema<ActionTutorialEnd>& /*schema*/) {}

void ActionTutorialEnd::Fire() {
    // Without a running tutorial only the service remains. The base fire is not called.
    if (Tutorial* tutorial = Tutorial::Instance.Get())
        GetWorld().Destroy(tutorial->GetObject());
    Service();
}

// The forced restocking -----------------------------------------------------------------

void ActionForceStock::Describe(Schema<ActionForceStock>& /*schema*/) {}

void ActionForceStock::Fire() {
    Action::Fire();
    // Comes after the base fire, so the tutorial receives an action that has already been through
    // it; without a tutorial this stays a plain action.
    if (Tutorial* tutorial = Tutorial::Instance.Get())
        tutorial->OnActionFire(*this);
}

}  // namespace nk
