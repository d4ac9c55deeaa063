#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <string>
#include <vector>

namespace nk {

class CutoutCounter;
class ImageBubble;
class Character;
class SpriteRenderer;

template <typename T>
class Schema;

// The theater runs one show after another on its door station: the line waits at the
// closed door, the heroine checks tickets and lets the audience in, the film runs on the
// door's dial, and the audience is let out again. The seats are the line of a second
// station tagged "TheaterInside". Each state moves the door's machine on by itself; the
// edges between them belong to the machine's graph.

/// The door is closed and the line waits. A ticket check fired while somebody stands at
/// the head of the line records the cinema hint and serves the door, which opens it.
class StateTheaterEmpty : public UsableState {
public:
    static void Describe(Schema<StateTheaterEmpty>& schema);

    /// Only a ticket check with somebody at the door counts; anything else is ignored
    /// without a fire notification.
    void OnActionFire(Action* action) override;
    /// Shows the dial's object; its value stays as it is.
    void InitMeter();
    void CloseTheDoor();
    /// Offers the cinema tutorial pop-up; failures are logged and ignored.
    void ShowTutorialHint();

protected:
    void OnStart() override;
};

/// The door is open: every completed ticket check lets the customer at the head in, for
/// points that grow with the audience. The door closes, and the show starts, once
/// `kCloseDelay` seconds have passed without an admission.
class StateTheaterEntering : public UsableState {
public:
    static constexpr float kCloseDelay = 3;  // seconds after the opening or the last admission

    void OnActionComplete(Action* /*action*/) override {}
    void OnActionTimeout(Action* /*action*/) override {}
    void OnActionService(Action* /*action*/) override {}
    void OnActionFire(Action* /*action*/) override {}

    /// Admits the customer waiting in the theater line on the door's head node, if any:
    /// shows and adds ScoreBonus "Theater" "#value" + audience × "#offset" points and
    /// serves the customer's line action. Nothing happens without such a customer.
    void LetIn();
    void Timeout();
    void OpenTheDoor();
    void CloseTheDoor();
    void HoldTheDoor() {}

    int AudienceCount() const { return _audienceCount; }
    float TimeLeft() const { return _internalCounter; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int _audienceCount = 0;
    float _internalCounter = kCloseDelay;
    Ref<Usable> _usable;
};

/// The film runs for the level's movie duration (8 s when the day has already ended),
/// shown on the door's dial. When the day ends during the film, what is left of it runs
/// at duration / 8 times the speed.
class StateTheaterWait : public UsableState {
public:
    static constexpr float kLateFilm = 8;  // seconds: a film after the day's end, and the most left at it
    static constexpr const char* kAchievement = "achi_movie_screenings";

    void InitMeter();
    void UpdateMeter();
    void Timeout();
    void OnDayEnd();

    float Duration() const { return _duration; }
    float TimeLeft() const { return _internalCounter; }
    float Multiplier() const { return _multiplier; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float _duration = 5;
    float _internalCounter = 0;
    float _multiplier = 1;
    Ref<CutoutCounter> _counter;
};

/// The film is over: the door opens, the exit room shows, the dial runs back to 0 and the
/// audience on the seats gets full patience and is sent out, the customer on the seats'
/// head at once and the others one frame later. The door closes `kCloseDelay` seconds
/// after the last release.
class StateTheaterLeaving : public UsableState {
public:
    static constexpr float kCloseDelay = 3;
    static constexpr float kMeterResetSeconds = 3;  // a full dial empties in this time

    Routine ResetMeter();
    void Timeout();
    void OpenTheDoor();
    void CloseTheDoor();
    void HoldTheDoor() {}

    float TimeLeft() const { return _internalCounter; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// One frame later: full patience and a timeout for each customer of `audience`.
    Routine ReleaseSeats(std::vector<Ref<Character>> audience);

    Ref<Usable> _theaterInside;
    float _internalCounter = kCloseDelay;
    Ref<Object> _exitRoom;
};

/// The seats' state: a fire there is announced through the leaving door, when there is one.
class StateTheaterInside : public UsableState {
public:
    void OnActionFire(Action* action) override;
};

/// The heroine's click action at the door: she checks the ticket of the customer at the
/// head of the line. Repeated clicks on the door are dropped, and while the door lets
/// people in and more come, she queues the next check by herself.
class ActionCheckTicket : public Action {
public:
    void OnComplete() override;
    void Fire() override;

private:
    SpriteRenderer* TicketControl();

    Ref<SpriteRenderer> _ticketControl;
};

/// A customer waiting in the theater line. Its timer runs only while a door is empty;
/// during a show the customer's patience is kept full. Its wish ("#img") shows in the
/// station's bubble, or in the bubble of the theater place it stands on.
class ActionTheaterLine : public Action {
public:
    void Fire() override;
    void OnNodeReach(Node* node) override;
    void OnMove() override;
    void CallBubble();
    /// Any station state that starts: refills the patience; an empty door calls the
    /// bubble (and ends the subscription), an entering one closes it.
    void OnStateStartEvHanlder(Component* sender, const EventTable& table);

    bool SatisfactionSet() const { return _satisfactionSet; }
    ImageBubble* KeptBubble() const;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FillPatience();
    void Subscribe();

    Ref<ImageBubble> _imageBubble;
    bool _satisfactionSet = false;
};

/// A timeline action on the door: runs its "Timer" dial to "#item" (1 fills it from 0,
/// anything else empties it from 1) over "#duration" seconds.
class ActionStartTheaterTimer : public Action {
public:
    void Fire() override;
    Routine FireMeter(float endValue, float time);
};

/// A timeline action on the door: "#item" "open" (any letter case) opens it, anything
/// else closes it.
class ActionToggleTheaterDoor : public Action {
public:
    void Fire() override;
};

}  // namespace nk
