#pragma once

#include <optional>
#include <string>

namespace nk {
class ActionTutorialStart;
class Usable;
class World;
}  // namespace nk

namespace nk::drive {

class Driver;

/// The automatic player's part in a first level's scripted tutorial. It answers the
/// offer with a press on the bubble's Yes or No button; once it has said Yes it acts only
/// where the tutorial's arrow points, one press at a time, and leaves the player's own
/// plan out until the tutorial has ended. A player who follows only the arrows and the
/// lines must get through it, so a tutorial that stops leading (no arrow for a long time,
/// lines left unsaid) is reported as a problem.
class AutoTutorial {
public:
    /// `accept`: answer Yes and follow; otherwise answer No.
    AutoTutorial(Driver& driver, bool accept, bool trace);

    static constexpr double kReadSeconds = 1.2;    // game seconds the question is read before the answer
    static constexpr double kPressInterval = 0.5;  // game seconds between two presses on arrows
    static constexpr double kRetrySeconds = 1;     // game seconds before a press that missed is tried again
    static constexpr double kLostSeconds = 60;  // game seconds without an arrow that mean the player is lost

    /// One frame's turn; true when the tutorial has it, so the player's plan must not act.
    bool Step(World& world, double now);

    /// What went wrong for a player who said Yes and followed, or nothing: the tutorial
    /// never started, never ended, left lines unsaid or left the player without an arrow.
    std::optional<std::string> Problem() const;

    int Presses() const { return _presses; }
    bool Answered() const { return _answered; }

private:
    bool AnswerOffer(ActionTutorialStart& offer, double now);
    bool Follow(World& world, double now);

    Driver& _driver;
    bool _accept;
    bool _trace;
    bool _answered = false;
    bool _started = false;
    bool _ended = false;
    double _offerSeen = -1;
    double _lastPress = -1e9;
    double _lastArrow = -1;
    double _longestWithoutArrow = 0;
    int _presses = 0;
    int _messagesShown = 0;
    int _messages = 0;
};

/// The offer that waits for an answer: fired, not answered, its buttons on show; or null.
ActionTutorialStart* WaitingOffer(World& world);

/// The station the tutorial's arrow points at: the nearest station above a live arrow,
/// an open one before a blocked one; null without an arrow.
Usable* ArrowStation(World& world);

}  // namespace nk::drive
