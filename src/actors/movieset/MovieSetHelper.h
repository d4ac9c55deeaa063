#pragma once

#include "actors/actions/Action.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"
#include "engine/widgets/SceneCall.h"

#include <string>

namespace nk {

class SpriteRenderer;

template <typename T>
class Schema;

/// A set prop the heroine works for the director's order: a cart to push, lights to
/// rig, water to fetch. Its object's name is the prop's item id. The movie-set
/// controller opens it (collider on, unblocked) when an order names it; one click closes
/// its collider again.
class MovieSetHelperUsable : public Usable {
public:
    static void Describe(Schema<MovieSetHelperUsable>& schema);

    /// The set station whose customer node holds the director.
    Ref<Usable> directorsChairUsable;
    /// While set, clicks queue nothing.
    bool blockActions = false;
    /// The value `onObjectUsedTrigger` is called with.
    int triggerParam = 0;
    /// Called when the heroine has finished using the prop.
    CallList onObjectUsedTrigger;
    /// What the heroine says while she uses it; a text starting with '#' is a text key.
    std::string textToSay;

    /// Raises `onObjectUsedTrigger` with `triggerParam`.
    void OnActionPerformed();

    /// Shrinks the prop while pressed (Gameplay or Edit, not paused, not blocked).
    void MouseDownHandler() override;
    /// Scales it back, plays "OnMouseUp" and closes its collider.
    void MouseUpHandler() override;

private:
    bool PointerAllowedHere() const;
    void ScaleObjects(float scale);
};

/// The one state of a set prop: a click queues the row's helper action unless the prop
/// is blocked; a completed action raises the prop's trigger and keeps the state.
class StateMovieSetHelper : public UsableState {
public:
    static void Describe(Schema<StateMovieSetHelper>& schema);

    void OnActionComplete(Action* action) override;
    void MouseUpHandler() override;

protected:
    void OnStart() override;

private:
    Ref<MovieSetHelperUsable> _usable;
};

/// The heroine's work at a station that only needs her there: she walks there, plays the
/// row's emot for its duration and completes at the station. At a set prop the prop counts
/// as one delivered item of the director's order.
class ActionUseSceneObject : public ActionEmpty {
public:
    static void Describe(Schema<ActionUseSceneObject>& schema);

    void OnComplete() override;
};

/// The same work, while the heroine says the prop's `textToSay` for the row's
/// "#duration" seconds.
class ActionUseSceneObjectAndTalk : public ActionUseSceneObject {
public:
    static void Describe(Schema<ActionUseSceneObjectAndTalk>& schema);

    void Fire() override;
};

}  // namespace nk
