#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace nk {

class Action;
class Character;
class Object;
class SatisfactionMetter;

/// The patience of one waiting customer: a level from 0 to 100 (20 a heart) that a
/// countdown drains while the customer waits for something that uses patience. The
/// first such wait may begin with a grace period, after which the customer asks for
/// help; when the countdown runs out the current action times out. A served customer
/// pays points that grow with the patience left.
///
/// The actions put it on a customer at its first firing, tell it which action runs
/// (`currentAction`) and start a countdown for each patience wait. It drains only in
/// Gameplay, never while the scripted tutorial exists, and on scaled time.
class Satisfaction : public Component {
public:
    /// Raised with the new level on every change and on every draining frame.
    Event<int> OnValueChanged;
    /// Drain factor shared by all customers (the tavern brawl lowers it).
    static inline float globalSatisfactionSpeedModifier = 1;

    /// The action the customer is doing; the actions set and clear it.
    Ref<Action> currentAction;

    /// Prepares the countdown from its full length and the difficulty's starting hearts
    /// and takes the difficulty's drop speed. Runs when the component starts.
    void Init();
    /// Starts a countdown of `time` seconds for a new patience wait, keeping the level at
    /// its share of the new countdown, or resetting it to the starting level. A time under
    /// one second gives a countdown that runs out on the first draining frame.
    void Init(int time, bool resetSatisfactionLevel);

    int SatisfactionLevel() const { return _satisfactionLevel; }
    /// 100 or more stores 100 and makes 100 the starting level; below, the starting level
    /// rises to the value when lower. Places the countdown at the level's share.
    void SetSatisfactionLevel(int value);
    /// As SetSatisfactionLevel, then the countdown maps onto the full 0 to 100 scale.
    void SetSatisfaction(int value);
    /// Replaces the seconds of grace left.
    void SetGracePeriod(float seconds) { _gracePeriod = seconds; }

    /// The points this customer pays at its level: pay rate x ceil(level / 2) / 10, or the
    /// bare pay rate when that product is below 10.
    int GetPoints() const;
    static int PointsFor(int payRate, int level);

    /// Binds a meter to the customer: the image bubble's meter of its target station when
    /// there is one, else a new meter from "Prefabs/Satisfaction/SatisfactionMetter" under
    /// "Canvas". Null when neither can be had.
    SatisfactionMetter* AddMetter(Character& character);
    /// Shows or hides the meter this component made itself; nothing for a borrowed one.
    void ShowMeter();
    void HideMeter();
    /// Takes the patience off a character that waits on nobody (an entertainer, an endless
    /// eater): its meter hides and the component goes at once. Nothing without one.
    static void RemoveFrom(Component& on);

    /// One frame of draining (the per-frame update calls it with the scaled frame time).
    void Step(float frameTime);

    float Counter() const { return _counter; }
    float MaxTime() const { return _maxTime; }
    int StartingLevel() const { return _startingLevel; }
    float GracePeriodLeft() const { return _gracePeriod; }
    int BasePoints() const { return _basePoints; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ReadCharacter();
    bool ShouldDrain() const;
    bool UsesPatience() const;
    void TimeOut();
    void SetMeterAlpha(float alpha);

    int _satisfactionLevel = 100;
    int _startingLevel = 100;
    float _counter = 0;
    float _maxTime = 50;
    float _oneOverMaxTime = 0;
    float _difficultyModifier = 1;
    float _graceModifier = 1;
    float _gracePeriod = 0;
    bool _isGracePeriodUsed = false;
    int _basePoints = 10;
    Ref<Object> _container;
    Ref<Character> _character;
    Ref<SatisfactionMetter> _satisfactionMeter;
};

}  // namespace nk
