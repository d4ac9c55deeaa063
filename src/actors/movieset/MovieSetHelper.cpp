/*
 * Lets movie set props be pressed, used and handed to a director who is waiting for them. Pointer
 * input reaches a prop only while the level allows it, and the state component can swallow a
 * release before it goes further. When the heroine's action completes, it follows the prop's link
 * to the chair and the character standing there, settles the order and then reports to the
 * station. The state component turns a completion report into the prop's trigger. A talking
 * variant of the action also shows a speech bubble for a limited time.
 */
#include "actors/movieset/MovieSetHelper.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "ui/bubbles/Bubble.h"

#include "engine/input/Collider2D.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

#include <algorithm>

namespace nk {

namespace {

constexpr const char* kDeliverSound = "ActionDeliverItem";

void ScaleObject(Object* object, float scale) {
    if (!object)
        return;
    // A release can come before the press animation has ended, so running tweens are stopped first
    // and cannot pull against the new scale.
    Tween::StopAll(*object);
    Tween::ScaleTo(*object, Vec2(scale), {.duration = Usable::kPressSeconds});
}

// Yields null when the action has no station or its station is of another kind, so callers must
// check the result.
MovieSetHelperUsable* HelperOf(const Action& action) {
    return dynamic_cast<MovieSetHelperUsable*>(action.GetActionUsable());
}

}  // namespace

// MovieSetHelperUsable -------------------------------------------------------

void MovieSetHelperUsable::Describe(Schema<MovieSetHelperUsable>& schema) {
    schema.Field("directorsChairUsable", &MovieSetHelperUsable::directorsChairUsable)
        .Field("blockActions", &MovieSetHelperUsable::blockActions)
        .Field("triggerParam", &MovieSetHelperUsable::triggerParam)
        .Field("onObjectUsedTrigger", &MovieSetHelperUsable::onObjectUsedTrigger)
        .Field("textToSay", &MovieSetHelperUsable::textToSay);
}

void MovieSetHelperUsable::OnActionPerformed() {
    onObjectUsedTrigger.Invoke(std::to_string(triggerParam));
}

// Without a level the prop ignores the pointer, just as it does while paused, blocked or in a
// timeline other than the two listed.
bool MovieSetHelperUsable::PointerAllowedHere() const {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->isPaused || isBlocked)
        return false;
    return level->currentTimelineType == TimelineType::Gameplay ||
           level->currentTimelineType == TimelineType::Edit;
}

void MovieSetHelperUsable::ScaleObjects(float scale) {
    if (auto* sprite = GetObject().GetComponentInChildren<SpriteRenderer>())
        ScaleObject(&sprite->GetObject(), scale);
}

void MovieSetHelperUsable::MouseDownHandler() {
    if (!PointerAllowedHere())
        return;
    Usable::MouseDownHandler();
    ScaleObjects(kPressedScale);
}

void MovieSetHelperUsable::MouseUpHandler() {
    if (!PointerAllowedHere())
        return;
    Usable::MouseUpHandler();
    ScaleObjects(1);
    // Disabling the collider comes last, after the base class has handled the release, and only
    // for a release that passed the check above.
    if (auto* collider = GetComponent<Collider2D>())
        collider->SetEnabled(false);
}

// StateMovieSetHelper --------------------------------------------------------

void StateMovieSetHelper::Describe(Schema<StateMovieSetHelper>& /*schema*/) {}

void StateMovieSetHelper::OnStart() {
    _usable = GetComponent<MovieSetHelperUsable>();
    UsableState::OnStart();
}

// Completion goes to the prop's trigger and deliberately skips the base handler.
void StateMovieSetHelper::OnActionComplete(Action* /*action*/) {
    // The prop keeps its one state: no "OnComplete" goes to its machine. A use may end
    // before this state's start hook has run.
    if (!_usable)
        _usable = GetComponent<MovieSetHelperUsable>();
    if (MovieSetHelperUsable* helper = _usable.Get())
        helper->OnActionPerformed();
}

void StateMovieSetHelper::MouseUpHandler() {
    if (!_usable)
        _usable = GetComponent<MovieSetHelperUsable>();
    MovieSetHelperUsable* helper = _usable.Get();
    // Returning before the base call keeps the release from UsableState, so a blocked prop does
    // nothing further with it here.
    if (helper && helper->blockActions)
        return;
    UsableState::MouseUpHandler();
}

// The heroine's prop actions ---------------------------------------------------

void ActionUseSceneObject::Describe(Schema<ActionUseSceneObject>& /*schema*/) {}

// Settles the director's order first, then tells the station, and runs the base completion last.
// Each link from prop to chair, node, character and order may be missing; delivery is then
// skipped, but the station is still told.
void ActionUseSceneObject::OnComplete() {
    MovieSetHelperUsable* helper = HelperOf(*this);
    if (auto* chain = GetComponent<Controllable>(); chain && helper)
        chain->KeepFirstForUsable(helper);
    Usable* chair = helper ? helper->directorsChairUsable.Get() : nullptr;
    NodeUsable* node = chair ? chair->nodeNPC.Get() : nullptr;
    Character* director = node ? node->GetCharacter() : nullptr;
    if (auto* order = director ? director->GetComponent<ActionDirector>() : nullptr) {
        std::vector<std::string>& owed = order->RecentRequireItemList();
        // A non-null order implies a non-null helper, since the lookup started from it. Items are
        // matched by the object's name, so renaming a prop in the scene breaks its delivery unless
        // the required item is renamed too.
        const std::string& prop = helper->GetObject().Name();
        if (std::find(owed.begin(), owed.end(), prop) != owed.end()) {
            order->DeliverRequireItem(prop);
            order->UpdateBubble();
            if (SoundManager* sound = SoundManager::InstanceIfAny())
                sound->TryPlaySound(kDeliverSound);
            // The list is asked for again because the delivery may have changed it. Service is
            // tried only once nothing is owed: with two items due, the first delivery updates the
            // bubble and the second also starts the attempt.
            if (order->RecentRequireItemList().empty())
                order->TryService();
        }
    }
    // Any other station hears of the finished work as well: a waiting station serves the
    // customer it was holding for, a phone is picked up.
    if (Usable* station = helper ? helper : GetActionUsable())
        station->OnActionComplete(this);
    ActionEmpty::OnComplete();
}

void ActionUseSceneObjectAndTalk::Describe(Schema<ActionUseSceneObjectAndTalk>& /*schema*/) {}

void ActionUseSceneObjectAndTalk::Fire() {
    ActionUseSceneObject::Fire();
    MovieSetHelperUsable* helper = HelperOf(*this);
    if (!helper || helper->textToSay.empty())
        return;
    std::string text = helper->textToSay;
    // A leading '#' marks a language key. Without a language manager the key itself is shown.
    // Calling front() is valid because empty text has already returned.
    if (text.front() == '#')
        if (LangManager* lang = LangManager::Instance())
            text = lang->GetText(text);
    Bubble* bubble = GetComponent<Bubble>();
    // An existing bubble component is reused, so repeated uses do not pile up components on the
    // character.
    if (!bubble)
        bubble = GetObject().AddComponent<Bubble>();
    bubble->AddTextBubble(text);
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    Ref<Bubble> shown(bubble);
    // The callback holds only a handle to the bubble and nothing of this action, so it can run
    // after either is gone; a vanished bubble is simply skipped.
    Utils::DelayedCall(level, Utils::ToFloat(aData.duration), [shown] {
        if (Bubble* speech = shown.Get())
            speech->TryDestroyCurrentBubble(false);
    });
}

}  // namespace nk
