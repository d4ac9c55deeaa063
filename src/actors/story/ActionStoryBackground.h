#pragma once

#include "actors/actions/Action.h"

namespace nk {

/// One line said while play goes on: the timeline keeps running. The actor's earlier
/// bubble goes at once, the line ("#text", shown as written) appears at the fire (one
/// frame later while the scripted tutorial runs) and the base timer ends the action,
/// whose completion closes the bubble. The bubble shown is the action's `bubble`.
class ActionStoryBackground : public Action {
public:
    static void Describe(Schema<ActionStoryBackground>& schema);

    void Init(const ActionData& data) override;
    void Fire() override;

protected:
    /// Removes the waypoint and lets go of the patience component; keeps the bubble and
    /// raises no event.
    void OnDestroy() override;

private:
    void ShowLine();
};

}  // namespace nk
