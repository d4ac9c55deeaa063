/*
 * Checks the fireplace's burning stages and the place where a dog is fed, with the real actions
 * and state machines driven by events and simulated time. Stations and actors are built anew for
 * each pass and destroyed at its end. Time limits are tested by running to just before and just
 * after the expected moment. States are compared by id right after an event or action where the
 * change is immediate, and after a frame where the new state has to start first.
 */
#include "actors/venues/fireplace/Fireplace.h"

#include "game/actors/venues/theater/StageFixture.h"

#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/ImageBubble.h"

#include "game/profile/ProfileTestSupport.h"

#include "engine/input/Collider2D.h"
#include "engine/storage/Preferences.h"

#include <algorithm>

namespace nk::testing {
namespace {

class FireplaceTest : public StageWorld {
protected:
    Usable& Fireplace() { return Station("Fireplace", "fireplace"); }

    Usable& DogPlace() {
        // The collider is added because a click on the place is part of the feeding, and one test
        // reads whether it is enabled.
        return Station("DogPlace", "dog", "DogPlace",
                       [](Object& root) { root.AddComponent<BoxCollider2D>(); });
    }

    /// The fireplace moved on by the events, its new state started.
    void Move(Usable& station, std::initializer_list<const char*> events) {
        // The events go out back to back with no frame between them; the single frame afterwards
        // starts the state that was reached last.
        for (const char* event : events)
            station.SendFSMEvent(event);
        Frame();
    }

    ActionDogFeeding& Dog(const std::string& duration) {
        Object& dog = world.CreateObject("Dog");
        dog.AddComponent<Character>()->characterType = Character::CharacterType::npc;
        auto* action = dog.AddComponent<ActionDogFeeding>();
        ActionData data;
        data.id = "dogWaits";
        data.item = "DogPlace";
        data.duration = duration;
        action->Init(data);
        return *action;
    }
};

TEST_F(FireplaceTest, LowerFireTakesLongerAndTheActionLightsOrRefreshesIt) {
    struct Case {
        std::initializer_list<const char*> events;
        const char* before;
        float duration;
    };
    // The action's own duration is 2, and the fire's state multiplies it: three times when out
    // (6), twice when weak (4), once when strong (2).
    for (const Case& c : {Case{{}, "fireplaceOut", 6}, Case{{"OnService", "OnTimeout"}, "fireplaceWeak", 4},
                          Case{{"OnService"}, "fireplaceStrong", 2}}) {
        SCOPED_TRACE(c.before);
        Usable& fireplace = Fireplace();
        Move(fireplace, c.events);
        ASSERT_EQ(StateId(fireplace), c.before);
        Object& heroine = Heroine();
        auto* action = heroine.AddComponent<ActionFireplace>();
        action->aData.duration = "2";
        EXPECT_FLOAT_EQ(action->CalculateActionDuration(), c.duration);
        action->Complete();
        // Completing the action leads to a strong fire from each of the three states, including
        // one that is strong already.
        EXPECT_EQ(StateId(fireplace), "fireplaceStrong");
        world.DestroyNow(fireplace.GetObject());
        world.DestroyNow(heroine);
    }
}

TEST_F(FireplaceTest, BurningStageCountsOnlyDuringGameplay) {
    // The strong stage lasts about ten seconds: it still burns after 9.8 and is weak after 10.2.
    // In the Intro the same time passes without effect.
    for (TimelineType timeline : {TimelineType::Gameplay, TimelineType::Intro}) {
        SCOPED_TRACE(int(timeline));
        level->currentTimelineType = timeline;
        Usable& fireplace = Fireplace();
        Move(fireplace, {"OnService"});
        Run(9.8);
        EXPECT_EQ(StateId(fireplace), "fireplaceStrong");
        Run(0.4);
        if (timeline == TimelineType::Intro) {
            EXPECT_EQ(StateId(fireplace), "fireplaceStrong") << "waits for Gameplay";
            EventTable args;
            args.Set("timelineType", std::string("Gameplay"));
            // Only the event is raised; currentTimelineType stays at Intro. The state has to start
            // its count from the event's argument.
            TMLevel::OnTimelineStart.Raise(level, args);
            // Long enough for a whole stage counted from the event.
            Run(10.3);
        }
        EXPECT_EQ(StateId(fireplace), "fireplaceWeak");
        world.DestroyNow(fireplace.GetObject());
    }
}

TEST_F(FireplaceTest, DogPlaceIsFedOnlyByCustomers) {
    struct Case {
        const char* who;
        const char* state;
    };
    // The dog in the last case is also made by Customer(), so it is its ActionDogFeeding that
    // keeps the place from taking it for a feeder.
    for (Case c : {Case{"customer", "dogFeedingInProgress"}, Case{"heroine", "dogRequireFeeding"},
                   Case{"dog", "dogRequireFeeding"}}) {
        SCOPED_TRACE(c.who);
        Usable& place = DogPlace();
        Action* action = nullptr;
        if (std::string(c.who) == "customer")
            action = Customer("Feeder").GetObject().AddComponent<KeptAction>();
        else if (std::string(c.who) == "heroine")
            action = Heroine().AddComponent<KeptAction>();
        else
            action = Customer("Dog").GetObject().AddComponent<ActionDogFeeding>();
        place.OnActionFire(action);
        EXPECT_EQ(StateId(place), c.state);
        world.DestroyNow(place.GetObject());
        world.DestroyNow(action->GetObject());
    }
}

TEST_F(FireplaceTest, UnclickedFeedingTimesTheFeederOut) {
    // The feeder gives up after about four seconds: it still waits at 3.8 and is finished at 4.2.
    // A click on the place during the feeding cancels that limit, so the clicked feeder is still
    // there.
    for (bool clicked : {false, true}) {
        SCOPED_TRACE(clicked);
        Usable& place = DogPlace();
        // A timed-out feeder may go with its action, so it is held by a handle.
        Ref<KeptAction> feeder(&Waiting<KeptAction>("Feeder", *place.nodeNPC));
        place.OnActionFire(feeder.Get());
        Frame();
        ASSERT_EQ(StateId(place), "dogFeedingInProgress");
        auto* collider = place.GetComponent<BoxCollider2D>();
        EXPECT_TRUE(collider->IsEnabled()) << "the place can be clicked while the dog is fed";
        if (clicked)
            place.GetCurrentState()->MouseUpHandler();
        Run(3.8);
        ASSERT_TRUE(feeder);
        EXPECT_FALSE(feeder->IsFinished());
        Run(0.4);
        EXPECT_EQ(!feeder || feeder->IsFinished(), !clicked);
        world.DestroyNow(place.GetObject());
        if (feeder)
            world.DestroyNow(feeder->GetObject());
    }
}

TEST_F(FireplaceTest, FeedingCustomerMadeAfterTheDogWasFedGoesAway) {
    for (bool fed : {false, true}) {
        SCOPED_TRACE(fed);
        Usable& place = DogPlace();
        // These two events take the place past its feeding, so a customer arriving now has nothing
        // to do.
        if (fed)
            Move(place, {"OnService", "OnComplete"});
        Character& customer = Customer("Feeder");
        ActionData data;
        data.id = "feedDog";
        customer.GetObject().AddComponent<ActionFeeding>()->Init(data);
        // No frame has run since Init, so the customer must be marked for destruction by Init
        // itself.
        EXPECT_EQ(customer.GetObject().IsDoomed(), fed);
        world.DestroyNow(place.GetObject());
        world.DestroyNow(customer.GetObject());
        Frame();
    }
}

TEST_F(FireplaceTest, WaitingDogBarksOnceEverySixSeconds) {
    DogPlace();
    ActionDogFeeding& dog = Dog("1000");
    ASSERT_NE(dog.DogPlace(), nullptr);
    struct Sample {
        double at;
        const char* emot;
    };
    double t = 0;
    // The samples bracket the barks: the first starts between 4.8 and 5.3 seconds and is over by
    // 6.3, and the next ones are seen six seconds apart, at 11.3 and 17.3. Before the first bark
    // the emot is still empty.
    for (Sample s :
         {Sample{4.8, ""}, Sample{5.3, "bark_idle"}, Sample{5.8, "bark_idle"}, Sample{6.3, "idle"},
          Sample{10.8, "idle"}, Sample{11.3, "bark_idle"}, Sample{12.3, "idle"}, Sample{17.3, "bark_idle"}}) {
        // The clock runs on from sample to sample. The small tolerance keeps rounding in the
        // summed frame times from adding an extra frame.
        for (; t < s.at - 1e-9; t += kFrame)
            Frame();
        EXPECT_EQ(dog.aData.emot, s.emot) << s.at;
    }
}

TEST_F(FireplaceTest, DogMadeAfterItWasFedShowsItsBellyForGood) {
    Usable& place = DogPlace();
    Move(place, {"OnService", "OnComplete"});
    ActionDogFeeding& dog = Dog("10");
    EXPECT_EQ(dog.aData.emot, "showbelly");
    // The "10" passed to Dog() is replaced by a duration long enough to keep the pose up.
    EXPECT_EQ(dog.aData.duration, "1000000");
    EXPECT_EQ(dog.aData.item, "DogPlace");
    // The target is the name of the place's first child, so the order of its children matters.
    EXPECT_EQ(dog.aData.target, place.GetObject().Child(0)->Name());
}

TEST_F(FireplaceTest, WoodHintIsRecordedTheFirstTimeAFireWithABubbleGoesOut) {
    Preferences preferences{folder.Path() / "preferences.xml"};
    world.SetService<Preferences>(&preferences);
    InstallGameFactory();
    // A profile made earlier is removed, so that the one used below is created with the
    // preferences and the factory already in place.
    if (PlayerProfile* early = PlayerProfile::InstanceIfAny())
        world.DestroyNow(early->GetObject());
    PlayerProfile::Instance()->CreateProfile("Ann");
    PlayerProfile::Instance()->SelectProfile("Ann");
    // Counts the entries instead of looking for one, so a hint recorded twice would show.
    auto woodHints = [] {
        const std::vector<std::string>& hints = PlayerProfile::Data()->Hints;
        return std::count(hints.begin(), hints.end(), "Wood");
    };

    Usable& bare = Fireplace();
    Frame();
    EXPECT_EQ(woodHints(), 0) << "without a bubble nothing asks for wood";
    world.DestroyNow(bare.GetObject());

    // A new fireplace starts out of fire, so the hint is due within its first frame. The bubble is
    // attached in the setup callback to be there by then.
    Usable& fireplace = Station("Fireplace", "fireplace", "", [this](Object& root) {
        root.GetComponent<Usable>()->imageBubble =
            world.CreateObject("Bubble", &root).AddComponent<ImageBubble>();
    });
    Frame();
    ASSERT_NE(PlayerProfile::Data(), nullptr);
    EXPECT_EQ(woodHints(), 1);
    // Strong, weak, then out again: the second time the fire goes out must leave the count at 1.
    Move(fireplace, {"OnService", "OnTimeout", "OnTimeout"});
    ASSERT_EQ(StateId(fireplace), "fireplaceOut");
    EXPECT_EQ(woodHints(), 1);
    // The preferences object is a local of this test, so the profile is destroyed before it goes
    // out of scope.
    if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
        world.DestroyNow(profiles->GetObject());
}

}  // namespace
}  // namespace nk::testing
