/*
 * Follows the tables' brawls through three static events and turns the number running into a
 * patience drain and a camera shake. A failed brawl leads to End, which closes the bubbles, gives
 * the customers their last orders, stops the timeline and starts ShowOff; that routine reveals the
 * effects over time and then finishes the level as lost. The drain factor and the lost flag are
 * static and outlive the level, so OnDestroy resets them.
 */
#include "level/venues/BrawlManager.h"

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/Usable.h"
#include "actors/venues/tavern/TavernBrawl.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/camera/CameraScaller.h"
#include "ui/counters/Counters.h"
#include "ui/menus/results/LevelComplete.h"

#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace nk {
namespace {

constexpr const char* kTableTag = "TableGroup";

}  // namespace

void BrawlManager::Describe(Schema<BrawlManager>& schema) {
    schema.Field("objectsToAnimate", &BrawlManager::objectsToAnimate)
        .Field("brawlStartPercentage", &BrawlManager::brawlStartPercentage)
        .Field("_satisfactionDropSpeedModifier", &BrawlManager::_satisfactionDropSpeedModifier)
        .Field("_animationsInterval", &BrawlManager::_animationsInterval)
        .Field("_timeToLevelEnd", &BrawlManager::_timeToLevelEnd)
        .Field("brawlCalmMaxIncrement", &BrawlManager::brawlCalmMaxIncrement)
        .Field("brawlCalmIncrementSpeed", &BrawlManager::brawlCalmIncrementSpeed)
        .Handler("End", &BrawlManager::End);
}

void BrawlManager::OnCreate() {
    Instance = this;
    // A first try only: SetBrawlCount searches again if no camera or shaker was there yet.
    FindShaker();
    // The events are static and outlive this component, so each subscription needs its match in
    // OnDestroy.
    StateTableBrawl::OnBrawlStart.Subscribe(this, &BrawlManager::OnBrawlStart);
    StateTableBrawl::OnBrawlSucces.Subscribe(this, &BrawlManager::OnBrawlSucces);
    StateTableBrawl::OnBrawlFail.Subscribe(this, &BrawlManager::OnBrawlFail);
}

void BrawlManager::OnDestroy() {
    // If another manager has taken over `Instance` by now, its registration must stay.
    if (Instance.Get() == this)
        Instance.Reset();
    StateTableBrawl::OnBrawlStart.UnsubscribeAll(this);
    StateTableBrawl::OnBrawlSucces.UnsubscribeAll(this);
    StateTableBrawl::OnBrawlFail.UnsubscribeAll(this);
    // The drain factor and the lost flag are shared by every level: leave them as a level
    // without brawls expects them, whether this level was lost, won or left half-way.
    Satisfaction::globalSatisfactionSpeedModifier = 1;
    LevelComplete::isLevelLost = false;
}

void BrawlManager::FindShaker() {
    if (Camera* camera = Camera::Main())
        _effect = camera->GetComponent<CameraShaker>();
}

void BrawlManager::SetBrawlCount(int value) {
    // The drain depends on whether a brawl runs, not on how many: at the default 0.1 it is 0.9 for
    // one brawl and for three. The shake does grow with the count, from 2 for one brawl to 6 for
    // three.
    Satisfaction::globalSatisfactionSpeedModifier = value > 0 ? 1 - _satisfactionDropSpeedModifier : 1;
    _brawlCount = value;
    if (!_effect)
        FindShaker();
    if (CameraShaker* shake = _effect.Get())
        shake->zoom = kShakePerBrawl * value;
}

void BrawlManager::OnBrawlStart(StateTableBrawl* /*state*/) {
    SetBrawlCount(_brawlCount + 1);
}

void BrawlManager::OnBrawlSucces(StateTableBrawl* /*state*/) {
    SetBrawlCount(_brawlCount - 1);
}

void BrawlManager::OnBrawlFail(StateTableBrawl* /*state*/) {
    // The lost brawl is taken off before the ending starts, because ShowOff raises the same count
    // again for each effect.
    SetBrawlCount(_brawlCount - 1);
    End();
}

void BrawlManager::End() {
    // Several tables can fail during the ending; without this guard each would start another
    // ShowOff and finish the level again.
    if (_ended)
        return;
    _ended = true;
    World& world = GetWorld();
    for (ImageBubble* bubble : AllBubbles()) {
        // Blocked before the active check, so hidden bubbles are blocked as well; only those
        // showing need closing.
        bubble->Block();
        if (bubble->GetObject().IsActiveSelf())
            bubble->CloseBubble(true);
    }
    for (RotatingCounter* counter : world.FindAll<RotatingCounter>())
        world.Destroy(counter->GetObject());
    BrawlFailCharacterHandler();
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->TimelineStop();
    StartRoutine(ShowOff());
    // Only the Controllable components are destroyed and their objects stay in the scene, unlike
    // the counters above, which go with their objects.
    for (Controllable* control : world.FindAll<Controllable>())
        world.Destroy(*control);
}

std::vector<ImageBubble*> BrawlManager::AllBubbles() const {
    // A hidden bubble is an inactive object, which the world's searches pass over; it
    // must be blocked too, or a customer could call it up again after the end.
    std::vector<ImageBubble*> bubbles;
    for (Scene* scene : GetWorld().Scenes()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            if (Object* root = scene->Root(i)) {
                // The `true` brings in bubbles on inactive objects.
                for (ImageBubble* bubble : root->GetComponentsInChildren<ImageBubble>(true))
                    bubbles.push_back(bubble);
            }
        }
    }
    return bubbles;
}

void BrawlManager::BrawlFailCharacterHandler() {
    World& world = GetWorld();
    for (Character* character : world.FindAll<Character>()) {
        // Followers are passed over because the walk to a brawling table is ordered through their
        // leader further down. Characters already brawling stay as they are.
        if (character->IsDoomed() || character->characterType == Character::CharacterType::playable ||
            character->leader || character->isFollower || character->GetComponent<ActionBrawl>())
            continue;
        if (Utils::ToInt(character->characterData.cfg["#brawlHearts"]) < 1) {
            character->ForceLeave("Exit");
            continue;
        }
        Usable* station = character->GetTargetUsable();
        if (station && station->GetObject().Tag() == kTableTag) {
            // A table that already has a brawl state keeps it, so a second customer there does not
            // replace it.
            if (!BrawlStateAt(station)) {
                // The old state is removed and `currentState` is pointed at the new one, so the
                // table does not keep referring to a state that is being destroyed.
                if (UsableState* current = station->GetCurrentState())
                    world.Destroy(*current);
                auto* endless = station->GetObject().AddComponent<StateTableBrawl>();
                endless->isFinite = false;
                station->currentState = endless;
            }
            continue;
        }
        std::vector<StateTableBrawl*> brawling;
        // Gathered anew for each character, since earlier turns of the loop may have added brawl
        // states or destroyed others. Doomed states and those without a station are no
        // destination.
        for (StateTableBrawl* state : world.FindAll<StateTableBrawl>()) {
            if (!state->IsDoomed() && state->GetUsable())
                brawling.push_back(state);
        }
        // With no brawling table to join, the character is left as it is.
        if (brawling.empty())
            continue;
        // Range leaves out its upper end: with three tables the index is 0, 1 or 2.
        StateTableBrawl* chosen = brawling[size_t(world.GetRandom().Range(0, int(brawling.size())))];
        NodeUsable* seat = chosen->GetUsable()->nodeNPC.Get();
        // The old actions go before the walk is ordered; the other way round, this loop would also
        // take any action the walk had added.
        for (Action* action : character->GetObject().GetComponents<Action>())
            world.Destroy(*action);
        character->MoveToNode(seat);
        auto* group = character->GetComponent<CharacterLeader>();
        if (!group || !seat)
            continue;
        // Followers and seats are paired by index and the shorter list sets the limit: with three
        // followers and two nodes, the third gets no order.
        for (size_t i = 0; i < group->followers.size() && i < seat->followerNodes.size(); ++i) {
            if (Character* follower = group->followers[i].Get())
                follower->MoveToNode(seat->followerNodes[i].Get());
        }
    }
}

std::vector<int> BrawlManager::ChooseEffects(int count, Random& random) {
    std::vector<int> chosen;
    // With a count of 5 and draws of 2, 1 and 2, the index runs 0, 2, 3, 5 and the result is 0, 2,
    // 3. Two neighbours are never both skipped, and a count of 0 gives an empty list.
    for (int index = 0; index < count; index += random.Range(1, 3))
        chosen.push_back(index);
    return chosen;
}

Routine BrawlManager::ShowOff() {
    const std::vector<int> chosen = ChooseEffects(int(objectsToAnimate.size()), GetWorld().GetRandom());
    for (int index : chosen) {
        if (Object* effect = objectsToAnimate[size_t(index)].Get()) {
            effect->SetActive(true);
            if (auto* particles = effect->GetComponent<ParticleSystem>())
                particles->Play();
            if (auto* clips = effect->GetComponent<Animator>())
                clips->SetTrigger(kShowTrigger);
            // An effect linked to a target takes its place: the target is hidden as the effect
            // appears.
            if (auto* link = effect->GetComponent<TargetObject>()) {
                if (Object* target = link->target.Get())
                    target->SetActive(false);
            }
        }
        // Each step counts as one more brawl, even if its effect object is gone, so the shake
        // builds up: from a count of 0, three steps give 2, 4 and 6.
        SetBrawlCount(_brawlCount + 1);
        const Seconds interval{_animationsInterval};
        co_await interval;
    }
    // The interval also follows the last effect, so three effects at the defaults end the level
    // after 3 × 0.3 + 3 = 3.9 seconds. With no effects only the final 3 seconds pass.
    const Seconds toEnd{_timeToLevelEnd};
    co_await toEnd;
    // Set before FinishLevel, so that whatever finishing triggers already finds the level marked
    // as lost.
    LevelComplete::isLevelLost = true;
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->FinishLevel();
}

}  // namespace nk
