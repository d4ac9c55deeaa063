#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionRequireItem.h"

#include <string>
#include <string_view>

namespace nk {

class UsableState;

/// An action that does exactly what every action does: walk to its target, fire, run
/// its duration and time out. Rows use it for plain waits and walks; the bonus streak
/// never counts it.
class ActionEmpty : public Action {
public:
    static void Describe(Schema<ActionEmpty>& schema);
};

/// A wait that never ends by itself: it counts no duration and never times out. Somebody
/// else ends it, either with ForceTimeout (the state machine hears "onTimeout") or with
/// TryService ("onService").
class ActionWait : public Action {
public:
    /// How long after the call a forced timeout lands, whatever delay is asked for.
    static constexpr double kForcedTimeoutDelay = 0.2;

    static void Describe(Schema<ActionWait>& schema);

    /// Ends the wait as timed out kForcedTimeoutDelay seconds later. The delay argument
    /// is accepted for the callers' sake and not used. Nothing happens when the action
    /// is gone before then; a wait that has ended meanwhile is not ended again.
    virtual void ForceTimeout(float delay);

protected:
    /// Counts nothing: the wait lasts until it is ended.
    void OnUpdate() override {}
};

/// The director in his chair between jobs: a wait whose pose breaks every few seconds
/// into a short flourish ("director_idle_e" for 0.9 s) and settles back ("speakersit").
/// One period between flourishes, from 3.5 to 6.5 s, is drawn per wait. The movie set
/// ends the wait when it needs him, and the controller services it once the set is
/// switched off for good.
class ActionDirectorWait : public ActionWait {
public:
    static constexpr float kShortestPeriod = 3.5f;
    static constexpr float kLongestPeriod = 6.5f;
    static constexpr float kFlourishSeconds = 0.9f;
    static constexpr std::string_view kFlourishEmot = "director_idle_e";
    static constexpr std::string_view kSittingEmot = "speakersit";

    static void Describe(Schema<ActionDirectorWait>& schema);

    /// Seconds since the last flourish ended.
    float timeWaiting = 0;
    /// Seconds between two flourishes in this wait.
    float timeToAnimation = kShortestPeriod;

    /// One step of the pose cycle by `seconds`; the per-frame step calls it with the
    /// frame's scaled time.
    void Advance(float seconds);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

/// The director's order for the set-up of a scene: like a customer's order, but the set
/// props it names (ids containing "cart", "lights" or "water") stay as they are and are
/// served by the set helpers, which the order enables; the rest are products picked
/// from their groups and delivered as usual. The current scene's "director" set-up row,
/// when there is one, supplies the order text in place of the action row's. A fully
/// served order scores the director's patience points.
class ActionDirector : public ActionRequireItem {
public:
    static constexpr std::string_view kDirectorCharacter = "director";
    static constexpr const char* kTimeoutSound = "ActionDirectorTimeout";

    static void Describe(Schema<ActionDirector>& schema);

    /// Whether an order entry is a set prop, which no product pick replaces.
    static bool IsSetProp(std::string_view entry);

    void OnTimeout() override;
    void OnComplete() override;
    void Fire() override;
};

/// The director's closing line after a scene: shows the translation of "#item" in his
/// speech bubble for the row's duration, then closes it and refills his patience. Its
/// timeout at the set sends the set back to its break.
class ActionDirectorQuote : public ActionEmpty {
public:
    static void Describe(Schema<ActionDirectorQuote>& schema);

    void OnComplete() override;
    void Fire() override;
};

/// The director pays the actors when it completes (each actor's patience points and
/// tips, see the set-up state's pay-out).
class ActionDirectorCash : public Action {
public:
    static void Describe(Schema<ActionDirectorCash>& schema);

    void OnComplete() override;
};

/// The heroine directing a set that has no director: firing at the set serves the set's
/// state with this action, which moves the set on, and she calls out the line of the
/// state the set is in now ("scene_directorCut", "scene_directorCallActors" or
/// "scene_directorAction"). Its completion drops the other queued clicks on the set,
/// closes her bubble and steps her half a unit aside.
class ActionDirect : public ActionEmpty {
public:
    static constexpr float kStepAside = 0.5f;  // world units to the right after directing

    static void Describe(Schema<ActionDirect>& schema);

    /// The language key of the heroine's line for the set's state; "" for a state with
    /// no line (or none).
    static std::string LineKey(const UsableState* state);
    /// The side-objective hint shown at a timed state: the first of
    /// `objective` + "_" + `levelId` + "_" + n, for n from `counter` + 1 down to 1, that
    /// `translate` knows (a text not beginning with "!"), else `objective` itself.
    template <typename Translate>
    static std::string ObjectiveHint(const std::string& objective, const std::string& levelId, int counter,
                                     Translate&& translate) {
        for (int n = counter + 1; n >= 1; --n) {
            std::string text = translate(objective + "_" + levelId + "_" + std::to_string(n));
            if (text.empty() || text.front() != '!')
                return text;
        }
        return objective;
    }

    void OnComplete() override;
    void Fire() override;

    /// What she called out when she fired; "" when the set's state has no line.
    const std::string& Line() const { return _line; }

private:
    std::string _line;
};

}  // namespace nk
