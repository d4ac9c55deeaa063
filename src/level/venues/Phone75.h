#pragma once

#include "actors/actions/ActionData.h"
#include "actors/actions/EventTable.h"

#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

template <typename T>
class Schema;

/// The telephone of one tavern day. The child waits at her spot; when the phone rings she
/// hurries over to it, with a face that depends on how often it has rung; picked up, she
/// turns sad, left ringing, angry, and either way she walks back at her usual pace. A
/// pick-up also makes the owner wave. In any other level the component removes itself.
class Phone75 : public Component {
public:
    static constexpr std::string_view kLevel = "7_5";
    static constexpr std::string_view kPhone = "phone";
    static constexpr std::string_view kChild = "NelkaKid";
    static constexpr std::string_view kOwner = "BillCE";
    static constexpr std::string_view kSpot = "gameplay_5_1";
    static constexpr std::string_view kBesidePhone = "gameplay_5_2";
    static constexpr std::string_view kRinging = "phoneRinging";
    static constexpr std::string_view kPicked = "phonePicked";

    static constexpr double kSorrowDelay = 1;       // seconds from the pick-up to her sad face
    static constexpr double kWaveDelay = 0.7;       // seconds from the pick-up to the owner's wave
    static constexpr double kMinReturnDelay = 1.2;  // seconds before she walks back, drawn
    static constexpr double kMaxReturnDelay = 2;    // uniformly between these two

    static void Describe(Schema<Phone75>& schema);

    /// The face for each ringing: entry n for the n-th, entry 0 unused.
    std::vector<std::string> _emotions;

    int Counter() const { return _counter; }

    /// The child's reactions, as the action rows they are created from.
    static ActionData Stand();
    static ActionData Hurry();
    static ActionData Wait(const std::string& emot);
    static ActionData Sorrow();
    static ActionData Anger();
    static ActionData Calm();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnTimelineStart(const EventTable& table);
    void OnStateStart(Component* sender);
    void OnStateTimeout(Component* sender);
    /// After a drawn pause she walks back at her usual pace, and then to her spot.
    void ReturnLater();
    static void Create(const ActionData& data);

    int _counter = 0;
};

}  // namespace nk
