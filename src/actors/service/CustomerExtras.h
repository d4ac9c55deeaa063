#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionSimple.h"
#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <vector>

namespace nk {

class Bubble;
class ImageBubble;

/// The work of the heroine (or a helper) at a station left dirty, such as a table or a
/// changing room. Its completion frees the station, tells the station's state it was
/// served, moves the station's line up, drops the further cleaning requests for the same
/// station and counts towards the worker's streak. A station upgrade shortens the work.
class ActionCleanTable : public Action {
public:
    static constexpr std::string_view kChangingRoomTag = "ChangingRoom";
    static constexpr std::string_view kHelperTag = "Helper";
    static constexpr std::string_view kHelperHomeTag = "HelperHome";

    static void Describe(Schema<ActionCleanTable>& schema);

    void OnComplete() override;
    void Fire() override;
    /// 1 minus the station's upgrade bonus.
    float CalculateBonusDuration() override;
};

/// A table left dirty by its guest. While in this state the table is busy, so that no
/// customer takes its seat; it shows its child "States" (the dirt) and an exclamation in
/// its bubble, and a click asks for the row's cleaning action. A cleaning action serviced
/// here hides the dirt, plays the table's sparkle and sends "OnService"; the start of the
/// Outro does the same without the sparkle, so that no table dirty at the end of the day
/// stays dirty. A table that gets dirty during the Outro stays so.
///
/// Each change of dirt is announced with the table's object id: false when the state
/// starts, true once when the table is cleaned (by service or at the Outro).
///
/// A table without an image bubble shows the exclamation in a speech bubble of its own.
class StateTableRequireCleaning : public UsableStateBlocker {
public:
    static constexpr std::string_view kStatesChild = "States";

    /// (instance id of the table's object, whether it is clean now).
    static inline Event<int, bool> OnDirtStateChange;

    /// Keeps the exclamation from being shown.
    bool forceNoBubble = false;

    void OnActionFire(Action* action) override;
    void OnActionService(Action* action) override;
    /// The table counts as occupied, so that no arriving customer takes its seat; the
    /// cleaning action frees it again.
    void MakeBusy();
    /// Shows the exclamation again on the next frame, also after forceNoBubble.
    void ResetBubble();
    /// Closes the station's image bubble and the exclamation of the table's speech bubble.
    void KillBubble();

    /// Cleans the table at once when the timeline starting is the Outro.
    void OnTimelineStartHandler(Component* sender, const EventTable& args);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// The dirt off, the bubble closed, the table on to its next state; the sparkle
    /// plays when `sparkle` is set.
    void Clean(bool sparkle);
    /// The exclamation in the table's speech bubble, which is added when missing.
    void ShowInSpeechBubble();

    Ref<Object> _states;
    Ref<Bubble> _addedSpeech;
    bool _isBubble = false;
    bool _cleaned = false;
};

/// A customer's stay in a changing room: it keeps the room busy, and at its end the
/// customer's name gains the first part of a product drawn from the group it ordered
/// first, and its rig puts on the look named for the new name (RigView::Wear; without
/// such a look it keeps the old one). A customer that ordered nothing keeps its name.
class ActionChangeClothes : public ActionSimple {
public:
    static void Describe(Schema<ActionChangeClothes>& schema);

    void OnComplete() override;
    void Fire() override;
    /// 1 minus the station's upgrade bonus.
    float CalculateBonusDuration() override;
};

/// Puts the character, before it starts, at the object that "#item" names, and each
/// follower of its group at that object's child of the same number (at the object
/// itself when there is no such child).
class ActionSpawn : public ActionSimple {
public:
    static void Describe(Schema<ActionSpawn>& schema);

    void Init(const ActionData& data) override;
};

/// An interruption: while it runs every other order bubble is hidden and its own
/// station shows two exclamation marks; every customer waiting on patience is set to
/// two hearts when it starts and again when it ends. The hidden bubbles come back when
/// it completes, or when it is removed before that.
class ActionDropSatisfactionGlobal : public Action {
public:
    static void Describe(Schema<ActionDropSatisfactionGlobal>& schema);

    /// The bubbles it hid and has not shown again yet.
    std::vector<Ref<ImageBubble>> activeBubbles;

    void OnComplete() override;
    void Fire() override;

protected:
    /// Shows the hidden bubbles again, then the base hook.
    void OnDestroy() override;

private:
    void RestoreBubbles();
};

}  // namespace nk
