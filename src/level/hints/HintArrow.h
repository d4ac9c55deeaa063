#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <string>

namespace nk {

struct ActionData;
class Usable;

/// An arrow over a station, placed by the hint manager. Its object is named after the
/// item, compound or object it points for; `currentPart` is the index of the "_" part of
/// that name the arrow points at now. It watches the heroine's queued work: it goes when
/// she sets off for its item, and walks to the next part of a compound as she assembles it.
class HintArrow : public Component {
public:
    static void Describe(Schema<HintArrow>& schema);

    /// The arrow's name that is drawn turned, pointing in from the side.
    static constexpr const char* kChangingRoom = "ChangingRoom";
    static constexpr float kChangingRoomTurn = 315;

    int currentPart = 0;

    /// The arrow's answer to a request queued for the heroine at `usable`.
    void OnActionChainAdd(Usable* usable, const ActionData& data);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Destroys this arrow and, when `respawnPart` is 0 or more, places a new one with
    /// the same name at that part.
    void Replace(int respawnPart);
};

}  // namespace nk
