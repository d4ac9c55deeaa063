#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <string>

namespace nk {

class ImageBubble;

template <typename T>
class Schema;

// The fireplace burns down stage by stage; the heroine lights it when it is out and
// refreshes it while it burns. One fireplace per level scene: the heroine's action finds
// its state by type.

/// The fire is out: the station's bubble asks for the state's "#item" (wood), and the
/// first time ever an arrow points at the wood.
class StateFirePlaceUnLit : public UsableState {
public:
    static constexpr const char* kWoodHint = "Wood";

    Ref<ImageBubble> bubble;

    /// Sends "OnService": the machine moves on to its first burning stage.
    void LightTheFire();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// One burning stage: it lasts its row's "#duration" seconds of Gameplay, then sends
/// "OnTimeout" (to a weaker stage or out). Reached before Gameplay, it waits for it.
class StateFirePlaceReady : public UsableState {
public:
    static constexpr const char* kWeakStage = "fireplaceWeak";

    /// Subscriber of the level's timeline start: Gameplay starts the stage's clock.
    void TMLevel_OnTimelineStart(Component* sender, const EventTable& table);
    /// Sends "OnService": the fire is refreshed.
    void Reset();

    float StageDuration() const { return _duration; }
    float Timelapse() const { return _timelapse; }
    bool IsFired() const { return _isFired; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float _duration = 0;
    float _timelapse = 0;
    bool _isFired = false;
};

/// The heroine's click action at the fireplace: lighting a dead fire takes three times
/// the row's duration, refreshing a weak one twice, any other once.
class ActionFireplace : public Action {
public:
    static constexpr float kUnlitFactor = 3;
    static constexpr float kWeakFactor = 2;

    void OnComplete() override;
    float CalculateActionDuration() override;
};

// The dog's place is a station with three states ("dogRequireFeeding",
// "dogFeedingInProgress", "dogFed"). Customers bring the dog food with ActionFeeding; the
// dog itself runs ActionDogFeeding, which shows its mood. One dog place per level scene.

/// The dog waits for food: a feeding customer's fire moves the place on with
/// "OnService", its service with "OnTimeout". The heroine's and the dog's own actions
/// are ignored. A click always asks for "controllableEmpty".
class StateRequireFeeding : public UsableState {
public:
    static constexpr const char* kClickAction = "controllableEmpty";

    void OnActionService(Action* action) override;
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;
};

/// A customer is feeding the dog: the station's bubble drains over the row's
/// "#duration"; a click on the place in that time takes over, otherwise the feeding
/// customer's action times out. The place's collider is on while this state lasts.
class StateFeedingInProgress : public UsableState {
public:
    static constexpr const char* kSound = "actionRequireItem";

    void MouseUpHandler() override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    bool IsOn() const { return _isOn; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void FeedingTimeUp();

    Ref<ImageBubble> _imageBubble;
    bool _isOn = false;
    Ref<Usable> _usable;
};

/// The dog has been fed; its presence in the scene says so.
class StateFed : public UsableState {};

/// A customer who comes to feed the dog; one made after the dog was fed goes away at once.
class ActionFeeding : public Action {
public:
    void Init(const ActionData& data) override;
};

/// The dog's own, endless action: it sniffs while being fed, barks once every 6 s while
/// it waits for food, and shows its belly once fed. A dog made after it was fed only
/// shows its belly. The dog itself can't be clicked.
class ActionDogFeeding : public Action {
public:
    static constexpr float kBarkAfter = 5;  // seconds of waiting before the bark
    static constexpr float kBarkCycle = 6;  // seconds from one bark cycle to the next
    static constexpr const char* kBarkSound = "DogBark";

    /// Nothing: the dog's action is never completed nor removed.
    void OnComplete() override {}
    void Init(const ActionData& data) override;
    void Fire() override;

    Usable* DogPlace() const;

protected:
    void OnUpdate() override;

private:
    Ref<Usable> _dogPlace;
    float timeElapsed = 0;
    bool barked = false;
};

}  // namespace nk
