/*
 * Follows a child who reacts to a ringing phone on one level of the tavern. The phone is a small
 * state machine driven by events, and the script answers its changes by giving the child actions:
 * hurry over, show a face, then walk back at normal speed. The tests record each action as it is
 * initialised and compare the exact sequence after every step.
 */
#include "level/venues/Phone75.h"

#include "actors/actions/ActionManager.h"
#include "actors/story/RegisterStory.h"
#include "actors/story/presentation/RegisterPresentation.h"

#include "game/actors/venues/VenueFixture.h"

#include <utility>

namespace nk::testing {
namespace {

/// A tavern day with the phone, the child at her spot and the owner.
class Phone75Test : public VenueWorld {
protected:
    Phone75Test() {
        RegisterStory();
        RegisterPresentation();
        for (std::string_view name : {Phone75::kSpot, Phone75::kBesidePhone})
            world.CreateObject(std::string(name)).AddComponent<Node>();
        AddCustomer(std::string(Phone75::kChild)).characterType = Character::CharacterType::npc;
        ActionManager::Instance();
        SetStates({{"phoneIdle", "StateSimple", "", ""},
                   {"phoneRinging", "StateSimple", "", ""},
                   {"phonePicked", "StateSimple", "", ""}});
        // The phone goes from idle to ringing on "ring" and to picked up on "OnComplete". A "ring"
        // leads back from there, so one test can ring it twice.
        phone = &MachineStation(std::string(Phone75::kPhone), "phoneIdle",
                                {{"phoneIdle", "ring", "phoneRinging"},
                                 {"phoneRinging", "OnComplete", "phonePicked"},
                                 {"phonePicked", "ring", "phoneRinging"}},
                                false);
    }

    /// The script after its first frame; in another level it is gone by then.
    Ref<Phone75> Script(const std::string& levelId) {
        level->SetLevelName(levelId);
        level->currentTimelineType = TimelineType::Gameplay;
        auto* script = world.CreateObject("Phone").AddComponent<Phone75>();
        // The faces are read by the number of the ringing, counted from 1: the first shows
        // "surprised", the second "worried", and the entry at 0 is not used.
        script->_emotions = {"unused", "surprised", "worried"};
        // The handle is taken before the frame, since the script may destroy itself in it and a
        // plain pointer would then dangle.
        Ref<Phone75> held(script);
        Frame();
        return held;
    }

    /// Every action the child was given, as "type target item emot duration".
    std::vector<std::string> given;

    // Has to be called before Script(), or the child's first action is given before anyone records
    // it.
    void Listen() {
        Action::OnActionInitEv.Subscribe(phone, [this](Component* sender, const EventTable&) {
            auto* action = dynamic_cast<Action*>(sender);
            if (!action || action->GetObject().Name() != Phone75::kChild)
                return;
            const ActionData& d = action->aData;
            // Empty fields still leave their spaces, which is why the expected texts contain
            // double and trailing blanks.
            given.push_back(d.type + " " + d.target + " " + d.item + " " + d.emot + " " + d.duration);
        });
    }

    /// The reactions given since the last call.
    std::vector<std::string> Taken() { return std::exchange(given, {}); }

    Usable* phone = nullptr;
};

TEST_F(Phone75Test, InAnyOtherLevelItGoesAway) {
    Listen();
    Ref<Phone75> script = Script("7_4");
    Frame();
    EXPECT_FALSE(script);
    phone->SendFSMEvent("ring");
    Run(0.5);
    EXPECT_TRUE(Taken().empty()) << "the child is left alone";
}

TEST_F(Phone75Test, EachRingingHasItsFaceAndEitherEndBringsHerBackAtHerPace) {
    // She stands until the next ringing, never without an action.
    const std::string stand = "ActionStoryBackground gameplay_5_1   1000";
    // The item field carries the speed: 2 on the way to the phone, 1 for the way back.
    const std::string calm = "ActionSetSpeed gameplay_5_2 1  ";
    const std::string hurry = "ActionSetSpeed gameplay_5_1 2  ";
    Listen();
    Ref<Phone75> held = Script(std::string(Phone75::kLevel));
    ASSERT_TRUE(held);
    Phone75& script = *held;
    EXPECT_EQ(Taken(), std::vector<std::string>{stand});

    phone->SendFSMEvent("ring");
    Run(0.1);
    EXPECT_EQ(Taken(),
              (std::vector<std::string>{hurry, "ActionStoryBackground gameplay_5_2  surprised 1000"}));
    phone->SendFSMEvent("OnComplete");
    // Long enough for the 2 seconds of the sad face to pass, after which the pace and the standing
    // action follow.
    Run(3.2);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ActionStoryBackground gameplay_5_2  sad 2", calm, stand}))
        << "picked up";

    phone->SendFSMEvent("ring");
    Run(0.1);
    EXPECT_EQ(Taken(), (std::vector<std::string>{hurry, "ActionStoryBackground gameplay_5_2  worried 1000"}));
    // Ends the ringing by its timeout instead of by "OnComplete", and so brings the angry face in
    // place of the sad one.
    phone->GetCurrentState()->OnTimeoutEvent();
    Run(2.2);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ActionStoryBackground gameplay_5_2  angry 2", calm, stand}))
        << "left ringing";
    // Counts the ringings, however each of them ended.
    EXPECT_EQ(script.Counter(), 2);
}

}  // namespace
}  // namespace nk::testing
