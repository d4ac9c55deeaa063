#pragma once

#include "actors/actions/EventTable.h"
#include "engine/scene/Component.h"

#include <string>

namespace nk {

class Action;

/// The heroine's streak of the same work: consecutive table cleanings, or consecutive
/// deliveries that complete orders. Each further action of the streak's class within
/// the balance workbook's "XInARow" "#time" pays "#offset" + "#value" x (length - 1)
/// points and shows a pop-up. The streak ends when that time runs out or her current
/// action is of another class; the component then removes itself.
class ComboInARow : public Component {
public:
    /// At every length from 2 on; the table holds "count".
    static inline ActionEvHandler ComboInArowEv;
    /// When the streak ends; an empty table.
    static inline ActionEvHandler ComboInArowEndEv;

    /// Seconds of game time left for the next action of the streak.
    float duration = 0;
    int comboCount = 1;
    /// The class name of the action the streak counts.
    std::string currentType;

    /// Starts a streak of one with the action's class.
    void Init(Action& action);
    /// Extends the streak with an action of its class, restarts it with another class,
    /// and ignores an `ActionEmpty`.
    void AddToCombo(Action& action);
    /// The points of a streak of length `count` from the "XInARow" values.
    static int PointsFor(int offset, int value, int count);
    /// Adds a streak to the character's object or extends the one it has.
    static void Count(Action& action);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Restart(const std::string& typeName);
    static float StreakTime();

    EventTable _args;
};

}  // namespace nk
