#pragma once

#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <string_view>

namespace nk {

class ImageBubble;

/// A station that gives the heroine a limited time to come, shown as a filling bubble. A
/// click stops the clock. When the time runs out, the customer waiting at the station
/// gives up; a station without a customer node (a ringing phone), or one at whose head
/// nobody stands, times out itself with "OnTimeout". A blocked station does not wait: it
/// sends "onTimeout" at once.
///
/// When the heroine's work here completes, the waiting customer is served a moment later.
class StateUsableWaiting : public UsableState {
public:
    static constexpr std::string_view kRingState = "phone_ring";
    static constexpr std::string_view kShownState = "phone_shown";
    static constexpr double kServeDelay = 0.1;  // seconds between her work and the customer's service

    static void Describe(Schema<StateUsableWaiting>& schema);

    void OnActionComplete(Action* action) override;
    void MouseUpHandler() override;

    float Timer() const { return _timer; }
    bool IsStopped() const { return _stopTimer; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// The time is up: the waiting customer gives up, else the station times out.
    void RunOut();
    void PlayStation(std::string_view state) const;
    bool HasHeadNode() const;

    Ref<ImageBubble> _bubble;
    Ref<Usable> _usable;
    float _timer = 0;
    bool _stopTimer = false;
    bool _ranOut = false;
};

}  // namespace nk
