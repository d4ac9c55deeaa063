/*
 * Checks the actions that tie characters to a running side objective: poster looks, spoken lines,
 * the stop call, leaves, forced services and timed waits. Some tests queue rows on a character's
 * Controllable and let the chain run, reading it back with ChainIds; others add an action and call
 * Init directly. The actions read and write the objective's shared state (isActive, item, param
 * and the completed flag), so tests that loop over cases set what they need again on each pass.
 */
#include "ObjectiveActionsFixture.h"

#include <map>

namespace nk::testing {
namespace {

TEST(ObjectiveTexts, PosterRemarksFallBackToLowerCountsThenTheObjective) {
    struct Case {
        std::map<std::string, std::string> texts;
        std::string shown;
    };
    // With a count of 2 the search starts at "reels3" and goes down through the numbers, then
    // tries the bare "reels", and at last shows the objective's name itself. A text that is just
    // "!" and its own key, as in the third case, counts as missing.
    const std::vector<Case> cases = {
        {{{"reels3", "three"}, {"reels1", "one"}}, "three"},
        {{{"reels1", "one"}}, "one"},
        {{{"reels3", "!reels3"}, {"reels1", "one"}}, "one"},
        {{{"reels", "any"}}, "any"},
        {{}, "reels"},
    };
    for (const Case& c : cases) {
        auto lookup = [&](std::string_view key) -> std::optional<std::string> {
            auto found = c.texts.find(std::string(key));
            return found == c.texts.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(ActionPoster::PosterComment("reels", 2, lookup), c.shown) << c.shown;
    }
    EXPECT_EQ(ActionTextBubble::Key("1_8", true, 2), "TextBubble1_8");
    // The number added is one more than the count, so 2 gives the ending 3. A count of -1 adds
    // none, and neither does a true flag, whatever the count.
    EXPECT_EQ(ActionTextBubble::Key("1_8", false, 2), "TextBubble1_83");
    EXPECT_EQ(ActionTextBubble::Key("1_5", false, -1), "TextBubble1_5");
}

class ObjectiveActionsTest : public ObjectiveActionsWorld {};

TEST_F(ObjectiveActionsTest, TheHelpersPosterLookBlocksThePosterAndQueuesHisLookAndRemark) {
    Usable& poster = Spot("Poster");
    Object& otto = world.CreateObject("Otto");
    otto.SetTag("Helper");
    otto.AddComponent<Character>()->characterType = Character::CharacterType::npc;
    otto.AddComponent<Controllable>();
    // Standing on the station's place already, he spends no time walking, and the timings below
    // depend on the durations of the rows alone.
    otto.SetWorldPosition(poster.playerNode->GetObject().WorldPosition());
    auto* chain = otto.GetComponent<Controllable>();
    chain->AddtoChain(&poster, Row("actionZeradPoster"));  // busy when the player clicks twice
    chain->AddtoChain(&poster, Row("actionPosterOtto"));
    chain->AddtoChain(&poster, Row("actionPosterOtto"));
    // The first look takes 1 s, so at 1.2 s the poster action of 0.5 s is under way. It has
    // blocked the poster and removed its own repeat, and it stays at the head of the chain while
    // it runs.
    Run(1.2);
    EXPECT_TRUE(poster.isBlocked);
    EXPECT_EQ(ChainIds(otto), (std::vector<std::string>{"actionPosterOtto"})) << "the repeat is dropped";
    Run(0.6);
    // The look and the remark are queued when the poster action ends; at 1.2 s neither was in the
    // chain.
    EXPECT_EQ(ChainIds(otto), (std::vector<std::string>{"actionLookAtPoster", "actionZeradPoster"}));
    Run(2.5);
    EXPECT_TRUE(chain->IsEmpty());
}

TEST_F(ObjectiveActionsTest, TheHeroinesObjectiveLineBlocksHerStationAndQueuesHerListening) {
    Usable& desk = Spot("Desk");
    Object& nelka = HeroineAt(desk);
    auto* chain = nelka.GetComponent<Controllable>();
    chain->AddtoChain(&desk, Row("actionObjectiveQuestionListen"));  // busy when the player clicks twice
    chain->AddtoChain(&desk, Row("actionObjectiveQuestion"));
    chain->AddtoChain(&desk, Row("actionObjectiveQuestion"));
    Run(1.2);
    EXPECT_TRUE(desk.isBlocked);
    // Unlike the poster action, the line queues its follow-up while it is still running, so both
    // ids are in the chain at 1.2 s.
    EXPECT_EQ(ChainIds(nelka),
              (std::vector<std::string>{"actionObjectiveQuestion", "actionObjectiveQuestionListen"}));
    Run(2.5);
    EXPECT_TRUE(chain->IsEmpty());

    // Someone without a chain takes the pose the objective keeps.
    objective->sideObjectiveInfo.item = "cheer";
    Character& gus = AddCustomer("Gus");
    auto* line = gus.GetObject().AddComponent<ActionTextBubble>();
    line->Init(Data("actionObjectiveLine", "1"));
    EXPECT_EQ(line->aData.emot, "cheer");
}

// Whether or not the call can serve the actor, the heroine's other requests at that station go and
// her request at the other station stays.
TEST_F(ObjectiveActionsTest, TheStopCallServesWhoeverCanBeServedAndDropsHerOtherRequestsThere) {
    struct Case {
        bool waitsForProducts;  // an order still owed cannot be served by a call
        bool served;
    };
    for (const Case& c : std::vector<Case>{{false, true}, {true, false}}) {
        const std::string tag = c.waitsForProducts ? "Order" : "Wait";
        Usable& set = Spot("Set" + tag);
        Usable& other = Spot("Other" + tag);
        Character& actor = Seat("Actor" + tag, set);
        // The cast gives both branches a common type, since pointers to two different action
        // classes do not convert to each other. The 300 s keep either action from ending by itself
        // within the 0.4 s of the run.
        Ref<Action> waiting(c.waitsForProducts
                                ? static_cast<Action*>(&Fired<ActionRequireItem>(
                                      actor.GetObject(), Data("actionOrder", "300", "cola", "x")))
                                : &Fired<ActionSimple>(actor.GetObject(), Data("actionWait", "300")));
        Object& nelka = HeroineAt(set);
        auto* chain = nelka.GetComponent<Controllable>();
        chain->AddtoChain(&set, Row("actionStop"));
        chain->AddtoChain(&set, Row("controllableWait"));
        chain->AddtoChain(&set, Row("controllableWait"));
        chain->AddtoChain(&other, Row("controllableWait"));
        Run(0.4);
        EXPECT_EQ(!waiting, c.served) << tag;
        // The call ends after 0.3 s, so the request at the other station may have begun; its 50 s
        // keep it in the chain for this check.
        ASSERT_EQ(chain->ActionChain().size(), 1u) << tag;
        EXPECT_EQ(chain->ActionChain()[0].targetUsable.Get(), &other) << tag;
        // The next pass creates a new heroine, so this one must not remain in the world.
        world.DestroyNow(nelka);
        Frame();
    }
}

TEST_F(ObjectiveActionsTest, LeavesAndForcedServicesFollowTheObjectivesState) {
    for (bool completed : {false, true}) {
        objective->isActive = true;
        objective->sideObjectiveInfo.sideObjectiveCompleted = completed;
        // The open pass leaves "wave" here, which would spoil the completed pass, where the item
        // has to stay empty.
        objective->sideObjectiveInfo.item.clear();
        const std::string tag = completed ? "Done" : "Open";

        // A stay that ends the character's part once the objective is done.
        Usable& booth = Spot("Booth" + tag);
        booth.isBlocked = true;
        Character& fan = Seat("Fan" + tag, booth);
        Ref<Object> fanRef(&fan.GetObject());
        ActionData stay = Data("actionStay", "5", "wave");
        fan.GetObject().AddComponent<ActionSimpleLeave>()->Init(stay);
        Frame();
        // While the objective is open the fan stays, the booth is released and the action's item
        // is handed to the objective, where a text bubble can pick it up as a pose. Once it is
        // completed the fan is gone after one frame, and the booth and the item are left as they
        // were.
        EXPECT_EQ(bool(fanRef), !completed) << tag;
        EXPECT_EQ(booth.isBlocked, completed) << tag;
        EXPECT_EQ(objective->sideObjectiveInfo.item, completed ? "" : "wave") << tag;

        // A forced service tells the named station, unless the objective is done.
        Usable& stage = AddStation("Stage" + tag);
        stage.currentState = stage.GetObject().AddComponent<ServedCountingState>();
        // The counter is static and shared by all such states, so it is set back right before the
        // service under test.
        ServedCountingState::services = 0;
        Character& stagehand = AddCustomer("Hand" + tag);
        stagehand.GetObject().AddComponent<ActionForceService>()->Init(
            Data("actionForce", "", "Stage" + tag));
        // No frame is run in between: the station is told during Init itself.
        EXPECT_EQ(ServedCountingState::services, completed ? 0 : 1) << tag;
    }
}

TEST_F(ObjectiveActionsTest, AFailingLeaveFailsTheObjectiveOnlyForACharacterWhoCameIn) {
    // A guest seated at a table fails the objective at once, within Init. One who never took a
    // place leaves it active and is gone after the next frame.
    for (bool cameIn : {false, true}) {
        objective->isActive = true;
        objective->sideObjectiveInfo.sideObjectiveCompleted = false;
        Usable& table = AddStation(cameIn ? "TableIn" : "TableOut");
        Character& guest = cameIn ? Seat("In", table) : AddCustomer("Out");
        Ref<Object> guestRef(&guest.GetObject());
        guest.GetObject().AddComponent<ActionFailDestroy>()->Init(Data("actionFailLeave", "0"));
        EXPECT_EQ(Failed(), cameIn);
        Frame();
        if (!cameIn) {
            EXPECT_FALSE(guestRef) << "vanished";
        }
    }
}

TEST_F(ObjectiveActionsTest, TimedWaitsDisableTheirObjectsInTurnAndLaterOnesAreServedAtOnce) {
    // The words after "disable" belong to the waits in turn: the first switches off Sofa, the
    // second, "none", nothing, and the third Lamp.
    objective->sideObjectiveInfo.param = "disable Sofa none Lamp";
    objective->sideObjectiveInfo.timesToService = 3;
    Object& sofa = world.CreateObject("Sofa");
    Object& lamp = world.CreateObject("Lamp");
    Usable& lounge = AddStation("Lounge");
    Character& guest = Seat("Guest", lounge);
    // Which of the two objects are still there when each wait has run out.
    const std::vector<std::pair<bool, bool>> standing = {{false, true}, {true, true}, {true, false}};
    for (size_t i = 0; i < standing.size(); ++i) {
        // Both are switched on again before each wait, so that the result shows the effect of that
        // wait alone.
        sofa.SetActive(true);
        lamp.SetActive(true);
        guest.GetObject().AddComponent<ActionDisableItemTimeout>()->Init(Data("actionWait", "1"));
        Run(1.2);
        EXPECT_EQ(sofa.IsActive(), standing[i].first) << "wait " << i + 1;
        EXPECT_EQ(lamp.IsActive(), standing[i].second) << "wait " << i + 1;
    }
    // The count is kept on the guest and not in the wait action, which is how it carries over from
    // one wait to the next.
    EXPECT_EQ(guest.GetComponent<SideObjectiveInfoHolder>()->timesServed, 3);

    // The fourth wait is beyond the target: it is served on its first frame.
    int served = 0;
    auto id = Action::OnActionServiceEv.Subscribe(&guest, [&](Component*, const EventTable&) { ++served; });
    Ref<ActionDisableItemTimeout> fourth(guest.GetObject().AddComponent<ActionDisableItemTimeout>());
    fourth->Init(Data("actionWait", "100"));
    Frame();
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(fourth);
    // The handler refers to the local `served`, so it must be removed before the test body ends.
    Action::OnActionServiceEv.Unsubscribe(id);
}

}  // namespace
}  // namespace nk::testing
