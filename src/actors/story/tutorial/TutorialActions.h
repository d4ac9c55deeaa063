#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/Usable.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace nk {

class EventTable;

template <typename T>
class Schema;

/// The offer of the scripted tutorial, a timeline entry of a first level's Intro. It
/// holds the timeline from its start; on arrival its actor asks the question of "#text"
/// in a choice bubble whose dialog box carries Yes and No. Yes starts the tutorial; No
/// jumps the timeline to the entry named by "#item" (past the tutorial's entries) and
/// raises OnTutorialSkip. Either answer lets the timeline run again.
///
/// Only the first answer counts: the buttons stay pressable while the bubble closes,
/// after the action is gone, and a later press (or one after the offer timed out) does
/// nothing.
class ActionTutorialStart : public Action {
public:
    static constexpr const char* kSound = "SpeechBubbleStory";

    static void Describe(Schema<ActionTutorialStart>& schema);

    static inline Event<> OnTutorialSkip;

    /// The base start, then the timeline stops.
    void Init(const ActionData& data) override;
    /// Hides the skip button and the actor's patience meter, then shows the question.
    /// Without "#text" or without a Bubble on the actor nothing is shown.
    void Fire() override;
    /// Resumes the timeline, then the base ending.
    void OnComplete() override;

    /// The answers, bound to the dialog box's confirm and discard buttons.
    void OnYes();
    void OnNo();
    bool IsAnswered() const { return _answered; }

private:
    Ref<Dialogbox> _dialogBox;
    bool _answered = false;
};

/// A timeline entry that makes the player use one station: it unblocks the stations
/// whose object name or tag is "#item", points a hint arrow at their product once an
/// order is out, and holds the timeline until a pick, a delivery, a table cleaning or a
/// payment that served someone completes (at any station). One frame later it blocks
/// every station of the scene, lets the timeline run and completes. Its own events carry
/// empty tables.
class ActionTutorialForceClick : public Action {
public:
    static void Describe(Schema<ActionTutorialForceClick>& schema);

    void Fire() override;
    void OnFireEvent() override {}
    void OnServiceEvent() override {}
    void OnCompleteEvent() override {}
    /// Schedules AfterComplete for the next frame; the first call only.
    void OnComplete() override;

    /// Listener of every action's completion: serves this action once for a qualifying one.
    void CheckAction(Component* sender, const EventTable& table);
    /// Listener of every action's fire: an order shows the arrow for the open station's product.
    void ShowHint(Component* sender, const EventTable& table);
    void AfterComplete();

    Usable* EnabledUsable() const { return _enabledUsable.Get(); }
    bool IsServed() const { return _served; }

protected:
    void OnDestroy() override;

private:
    /// Appends the station's product to the profile's hints and points an arrow at it.
    void HintStation(Usable& usable);

    std::vector<Ref<Usable>> _disabledUsables;
    Ref<Usable> _enabledUsable;
    bool _served = false;
    bool _completing = false;
};

/// Ends the scripted tutorial: destroys the tutorial's object when one runs, then serves
/// itself at once.
class ActionTutorialEnd : public Action {
public:
    static void Describe(Schema<ActionTutorialEnd>& schema);

    void Fire() override;
};

/// A tutorial step that makes the player restock at the station whose object name is
/// "#item": while a tutorial runs its fire hands it over, and the tutorial opens that
/// station until the heroine's next queued work.
class ActionForceStock : public Action {
public:
    static void Describe(Schema<ActionForceStock>& schema);

    void Fire() override;
};

}  // namespace nk
