/*
 * Runs a customer's patience as a countdown in seconds and derives the visible level from it. The
 * Init calls set the countdown's length and starting level, and Step then takes time off each
 * frame that ShouldDrain allows, using up any grace period first. Each new level is raised through
 * OnValueChanged, and an exhausted countdown goes to TimeOut, which ends the action. The counter,
 * the level and the starting level depend on one another, so code that sets one must keep the
 * others in step.
 */
#include "level/patience/Satisfaction.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/DifficultyManager.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/hud/HUD.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

constexpr int kFullLevel = 100;
constexpr int kPointsPerHeart = 20;
constexpr const char* kLeavingAction = "ActionDestroy";

}  // namespace

void Satisfaction::ReadCharacter() {
    _character = Ref<Character>(GetComponent<Character>());
    Character* character = _character.Get();
    _basePoints = character ? Utils::ToInt(character->characterData.cfg["#actionPay"]) : 0;
    // Grace is granted once per component, however many waits follow, because both Init calls come
    // through here. A base of 10 seconds with a modifier of 1.5 gives 15.
    if (TMGameConsts::useGracePeriod && !_isGracePeriodUsed) {
        _isGracePeriodUsed = true;
        _graceModifier = DifficultyManager::Instance()->GracePeriodMod();
        int grace = character ? Utils::ToInt(character->characterData.cfg["#gracePeriod"]) : 0;
        _gracePeriod = _graceModifier * float(grace);
    }
}

void Satisfaction::Init() {
    ReadCharacter();
    _counter = _maxTime;
    _oneOverMaxTime = _maxTime > 0 ? 1 / _maxTime : 0;
    // Three starting hearts give a level of 60.
    _satisfactionLevel = _startingLevel = DifficultyManager::Instance()->StartingHearts() * kPointsPerHeart;
}

void Satisfaction::Init(int time, bool resetSatisfactionLevel) {
    int previous = _satisfactionLevel;
    ReadCharacter();
    // A wait shorter than a second has no countdown to speak of: it ends on the first
    // draining frame rather than dividing by zero.
    _maxTime = float(std::max(time, 0));
    _counter = _maxTime;
    _oneOverMaxTime = _maxTime > 0 ? 1 / _maxTime : 0;
    // This comes before the level is restored, because SetSatisfactionLevel only ever raises the
    // starting level: from 60, a kept level of 80 lifts it to 80.
    _startingLevel = DifficultyManager::Instance()->StartingHearts() * kPointsPerHeart;
    if (resetSatisfactionLevel) {
        _satisfactionLevel = _startingLevel;
        OnValueChanged.Raise(_satisfactionLevel);
    } else {
        SetSatisfactionLevel(previous);
    }
}

void Satisfaction::OnStart() {
    Init();
    DifficultyManager* difficulty = DifficultyManager::Instance();
    // The drop speed is read only here, so a difficulty changed later reaches the starting hearts
    // of the next wait but not this component's speed.
    _difficultyModifier = difficulty->SatisfactionDropSpeed();
    _graceModifier = difficulty->GracePeriodMod();
}

void Satisfaction::SetSatisfactionLevel(int value) {
    if (value >= kFullLevel) {
        _satisfactionLevel = kFullLevel;
        _startingLevel = kFullLevel;
    } else {
        _satisfactionLevel = value;
        _startingLevel = std::max(_startingLevel, value);
    }
    _counter = float(_satisfactionLevel) / float(kFullLevel) * _maxTime;
    OnValueChanged.Raise(_satisfactionLevel);
}

void Satisfaction::SetSatisfaction(int value) {
    SetSatisfactionLevel(value);
    // With the full scale as its base, the countdown gives back the value that was set: 60 in a
    // wait of 50 seconds puts the counter at 30, and 30 / 50 x 100 is 60 again.
    _startingLevel = kFullLevel;
}

int Satisfaction::PointsFor(int payRate, int level) {
    // The half level is rounded up before multiplying and the tenth is cut off after: a rate of 7
    // at level 75 gives 7 x 38 = 266, which pays 26.
    int points = payRate * int(std::ceil(float(level) * 0.5f));
    return points > 9 ? points / 10 : payRate;
}

int Satisfaction::GetPoints() const {
    return PointsFor(_basePoints, _satisfactionLevel);
}

bool Satisfaction::UsesPatience() const {
    Action* action = currentAction.Get();
    return action && !action->aData.usessatisfaction.empty();
}

bool Satisfaction::ShouldDrain() const {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->currentTimelineType != TimelineType::Gameplay || TMLevel::IsTutorialRunning())
        return false;
    // A current action alone decides, whether or not the customer is moving. Without one, patience
    // drains only while the character stands still.
    if (currentAction)
        return UsesPatience();
    Character* character = _character.Get();
    return !character || !character->IsMoving();
}

void Satisfaction::Step(float frameTime) {
    if (!ShouldDrain())
        return;
    // UsesPatience holds only with a current action, so the pointer used below isn't null. Grace
    // runs on plain frame time without the drain factors, and the countdown waits until a later
    // frame.
    if (UsesPatience() && _gracePeriod > 0) {
        _gracePeriod -= frameTime;
        if (_gracePeriod < 0)
            currentAction->GetHelp();
        return;
    }
    _counter -= frameTime * _difficultyModifier * globalSatisfactionSpeedModifier;
    // Rounding up keeps the level at 1 or more while time is left: 0.1 of 50 seconds from a
    // starting level of 60 is 0.12, shown as 1.
    _satisfactionLevel = int(std::ceil(_counter * _oneOverMaxTime * float(_startingLevel)));
    OnValueChanged.Raise(_satisfactionLevel);
    if (_counter <= 0)
        TimeOut();
}

void Satisfaction::TimeOut() {
    if (Action* action = currentAction.Get()) {
        // The reference is cleared before the call, so an action that Timeout may set as current
        // isn't wiped afterwards.
        currentAction.Reset();
        action->Timeout();
        return;
    }
    Action* running = Utils::GetActiveComponent<Action>(this);
    if (!running) {
        Log::Error("{}: patience ran out without an enabled action", GetObject().Name());
        return;
    }
    // A customer whose running action is already "ActionDestroy" isn't timed out again, though
    // Step comes back here on each draining frame while the counter is spent.
    if (running->ClassName() != kLeavingAction)
        running->Timeout();
}

void Satisfaction::OnUpdate() {
    Step(float(GetWorld().GetTime().deltaTime));
}

SatisfactionMetter* Satisfaction::AddMetter(Character& character) {
    Usable* station = character.GetTargetUsable();
    ImageBubble* bubble = station ? station->imageBubble.Get() : nullptr;
    // A borrowed meter is bound but not stored in `_satisfactionMeter`, which is why showing and
    // hiding don't touch it.
    if (bubble && bubble->satisfactionMeter) {
        SatisfactionMetter* meter = bubble->satisfactionMeter.Get();
        meter->character = Ref<Character>(&character);
        meter->satisfaction = Ref<Satisfaction>(this);
        return meter;
    }
    World& world = GetWorld();
    // The level's own canvas: a meter belongs with the HUD, under the windows that open over it.
    Object* container = HUD::EffectsCanvas(world);
    SceneLoader* loader = world.GetService<SceneLoader>();
    _container = Ref<Object>(container);
    Object* object =
        container && loader ? loader->Instantiate(SatisfactionMetter::kTemplate, container) : nullptr;
    if (!object)
        return nullptr;
    if (RectTransform* rect = object->GetComponent<RectTransform>()) {
        rect->SetOffsetMin(Vec2(0));
        rect->SetOffsetMax(Vec2(0));
    }
    SatisfactionMetter* meter = object->AddComponent<SatisfactionMetter>();
    _satisfactionMeter = Ref<SatisfactionMetter>(meter);
    meter->character = Ref<Character>(&character);
    object->SetName("Metter_" + character.GetObject().Name());
    meter->satisfaction = Ref<Satisfaction>(this);
    return meter;
}

void Satisfaction::SetMeterAlpha(float alpha) {
    SatisfactionMetter* meter = _satisfactionMeter.Get();
    if (!meter)
        return;
    if (CanvasGroup* group = meter->GetObject().GetComponent<CanvasGroup>())
        group->alpha = alpha;
}

void Satisfaction::ShowMeter() {
    SetMeterAlpha(1);
}
void Satisfaction::HideMeter() {
    SetMeterAlpha(0);
}

void Satisfaction::RemoveFrom(Component& on) {
    if (auto* patience = on.GetComponent<Satisfaction>()) {
        // Hiding comes first because the reference to the meter goes with the component, and only
        // the component is destroyed here.
        patience->HideMeter();
        on.GetWorld().DestroyNow(*patience);
    }
}

}  // namespace nk
