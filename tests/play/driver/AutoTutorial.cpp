/*
 * Answers the tutorial offer and, if it was accepted, presses the stations its arrows point at
 * until the tutorial is gone. Step is called every frame and gives a waiting offer precedence over
 * the arrows; true means the tutorial holds the turn, even when nothing was pressed. Along the way
 * it records presses, lines shown and the longest stretch without a usable arrow, from which
 * Problem gives its verdict once play is over.
 */
#include "AutoTutorial.h"

#include "Driver.h"

#include "actors/stations/Usable.h"
#include "actors/story/tutorial/TutorialActions.h"
#include "engine/scene/World.h"
#include "engine/widgets/Selectable.h"
#include "level/hints/HintArrow.h"
#include "level/tutorial/Tutorial.h"
#include "ui/bubbles/Bubble.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace nk::drive {
namespace {

/// The answer buttons of the offer's own bubble, when it shows them.
Dialogbox* OfferPanel(ActionTutorialStart& offer) {
    BubbleSpeechPrefab* bubble = offer.bubble.Get();
    return bubble ? bubble->GetObject().GetComponentInChildren<Dialogbox>(true) : nullptr;
}

// Null both when the button no longer exists and when it is hidden.
Object* ShownButton(const Ref<Button>& button) {
    Button* live = button.Get();
    return live && live->GetObject().IsActive() ? &live->GetObject() : nullptr;
}

}  // namespace

ActionTutorialStart* WaitingOffer(World& world) {
    for (ActionTutorialStart* offer : world.FindAll<ActionTutorialStart>()) {
        if (offer->IsDoomed() || !offer->IsActionFired() || offer->IsAnswered())
            continue;
        // An offer counts as waiting only once its confirm button shows; until then there is
        // nothing to answer.
        if (Dialogbox* panel = OfferPanel(*offer); panel && ShownButton(panel->confirmButton))
            return offer;
    }
    return nullptr;
}

// Prefers a station that can be used now. If every arrow points at a blocked one, the first of
// those is returned, so callers must check isBlocked before pressing.
Usable* ArrowStation(World& world) {
    Usable* blocked = nullptr;
    for (HintArrow* arrow : world.FindAll<HintArrow>()) {
        if (arrow->IsDoomed() || arrow->GetObject().IsDoomed() || !arrow->GetObject().IsActive())
            continue;
        Usable* station = Tutorial::UsableAbove(arrow->GetObject().Parent());
        if (!station || !station->IsActiveAndEnabled())
            continue;
        if (!station->isBlocked)
            return station;
        blocked = blocked ? blocked : station;
    }
    return blocked;
}

AutoTutorial::AutoTutorial(Driver& driver, bool accept, bool trace)
    : _driver(driver), _accept(accept), _trace(trace) {}

bool AutoTutorial::Step(World& world, double now) {
    if (ActionTutorialStart* offer = WaitingOffer(world))
        return AnswerOffer(*offer, now);
    // Clearing this gives the next offer its own full reading time.
    _offerSeen = -1;
    // A script may have said Yes itself; the arrows are followed all the same.
    if (!_accept || _ended)
        return false;
    return Follow(world, now);
}

bool AutoTutorial::AnswerOffer(ActionTutorialStart& offer, double now) {
    if (_offerSeen < 0)
        _offerSeen = now;
    // Waiting still takes the turn, so the player does nothing else while an offer stands open.
    if (now - _offerSeen < kReadSeconds || now - _lastPress < kRetrySeconds)
        return true;
    Dialogbox* panel = OfferPanel(offer);
    Object* button = panel ? ShownButton(_accept ? panel->confirmButton : panel->discardButton) : nullptr;
    // Set before the outcome is known, so a missing or unreachable button is also retried only
    // after kRetrySeconds.
    _lastPress = now;
    // The press runs frames, in which an answered offer may go away.
    Ref<ActionTutorialStart> asked(&offer);
    if (!button || !_driver.PressIfReachable(*button))
        return true;
    ActionTutorialStart* left = asked.Get();
    // An offer that vanished during the press counts as answered.
    _answered = !left || left->IsAnswered();
    // The wait for the first arrow is counted from the answer, not from the time spent reading the
    // offer.
    _lastArrow = now;
    if (_trace)
        std::fprintf(stderr, "autoplay tutorial %7.2f s: answered %s\n", now, _accept ? "yes" : "no");
    return true;
}

bool AutoTutorial::Follow(World& world, double now) {
    if (_lastArrow < 0)
        _lastArrow = now;
    Tutorial* tutorial = Tutorial::Instance.Get();
    if (!tutorial) {
        // Yes makes the tutorial at once and it starts a frame later; once it has gone
        // the player is on his own again.
        bool made = !world.FindAll<Tutorial>().empty();
        // Without a running instance there are three cases: made but not started takes the turn
        // and waits, started and now gone has ended, and neither leaves the player free.
        _ended = _started && !made;
        if (_ended && _trace)
            std::fprintf(stderr, "autoplay tutorial %7.2f s: ended\n", now);
        return made && !_ended;
    }
    _started = true;
    // Copied on every frame because the tutorial no longer exists when Problem needs the numbers.
    _messages = int(tutorial->Messages().size());
    _messagesShown = tutorial->NextMessage();
    Usable* station = ArrowStation(world);
    if (!station || station->isBlocked) {
        // A blocked station counts as no arrow. With the last usable arrow at 50 s and none by 58
        // s, the longest gap becomes at least 8 s.
        _longestWithoutArrow = std::max(_longestWithoutArrow, now - _lastArrow);
        return true;
    }
    _lastArrow = now;
    if (now - _lastPress < kPressInterval)
        return true;
    // Refused presses are spaced by the interval too, but only those that took are counted below.
    _lastPress = now;
    bool took = _driver.PressIfReachable(station->GetObject());
    _presses += took ? 1 : 0;
    if (_trace) {
        std::fprintf(stderr, "autoplay tutorial %7.2f s: arrow at %s%s\n", now,
                     station->GetObject().Name().c_str(), took ? "" : " (out of reach)");
    }
    return true;
}

// The checks follow the tutorial's course, so the earliest stage that failed is the one named. A
// declined tutorial has no problem to report.
std::optional<std::string> AutoTutorial::Problem() const {
    if (!_accept)
        return std::nullopt;
    // A script may have accepted the offer itself, so a tutorial that started passes even without
    // an answer from here.
    if (!_answered && !_started)
        return "the tutorial was never offered";
    if (!_started)
        return "the tutorial never started";
    if (!_ended)
        return "the tutorial never ended";
    if (_presses == 0)
        return "the tutorial pointed at nothing";
    // With 3 of 5 lines shown this reports "said 3 of its 5 lines".
    if (_messagesShown < _messages)
        return fmt::format("the tutorial said {} of its {} lines", _messagesShown, _messages);
    if (_longestWithoutArrow > kLostSeconds)
        return fmt::format("the tutorial left the player without an arrow for {:.0f} s",
                           _longestWithoutArrow);
    return std::nullopt;
}

}  // namespace nk::drive
