/*
 * Shows one spoken line in a bubble while the timeline keeps going. Init clears the way by closing
 * the actor's current bubble, Fire leads to ShowLine at once or a frame later, and OnDestroy lets
 * go of what the action still holds in the world.
 */
#include "actors/story/ActionStoryBackground.h"

#include "actors/characters/Character.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/scene/World.h"

namespace nk {

void ActionStoryBackground::Describe(Schema<ActionStoryBackground>& /*schema*/) {}

void ActionStoryBackground::Init(const ActionData& data) {
    if (Bubble* owner = GetComponent<Bubble>())
        owner->TryDestroyCurrentBubble(false);
    Action::Init(data);
}

void ActionStoryBackground::Fire() {
    // The tutorial's own pop-ups settle in the frame of the fire; the line follows them.
    if (TMLevel::IsTutorialRunning())
        Utils::WaitFrame(this, [this] { ShowLine(); });
    else
        ShowLine();
    Action::Fire();
}

void ActionStoryBackground::ShowLine() {
    // A delayed call can arrive after the action has finished or been doomed, and must then show
    // nothing.
    if (_isFinished || IsDoomed())
        return;
    Character* character = GetCharacter();
    // The meter is hidden before the text check, so an empty line still hides it.
    if (character && character->_satisfactionMetter)
        character->_satisfactionMetter->SetIsEnabled(false);
    Bubble* owner = GetComponent<Bubble>();
    if (aData.text.empty() || !owner)
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("SpeechBubbleStory");
    bubble = owner->AddTextBubble(aData.text);
}

void ActionStoryBackground::OnDestroy() {
    if (Object* waypoint = _tempNode.Get())
        GetWorld().Destroy(*waypoint);
    _tempNode.Reset();
    // Another action may have become the current one since, and its entry must stay.
    if (auto* patience = GetComponent<Satisfaction>(); patience && patience->currentAction == this)
        patience->currentAction.Reset();
}

}  // namespace nk
