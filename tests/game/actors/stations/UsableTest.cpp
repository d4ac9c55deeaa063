/*
 * Checks a station from the machine behind it to the looks in front of it. An event sent to a
 * station goes through its state machine, and the state reached decides which state component sits
 * on the station's object, so the tests read both the machine's state name and the component.
 * Clicks are followed from the station into the action chains of two heroines. The remaining tests
 * compare sprite materials, customer registration and the screen position of an element that
 * follows a station.
 */
#include "game/actors/stations/StationFixture.h"

#include "actors/characters/nodes/Node.h"
#include "engine/render/Camera.h"
#include "engine/widgets/RectTransform.h"

namespace nk::testing {
namespace {

using StationTest = StationWorld;

// Counts the state components on the station's object. A result of one after an event proves that
// the old state was removed and not merely dropped from currentState.
size_t StateCount(const Usable& usable) {
    return usable.GetObject().GetComponents<UsableState>().size();
}

TEST_F(StationTest, ServiceMovesTheMachineAndTheNextStateHearsTheCompletion) {
    Usable& usable = MachineStation("Counter");
    ASSERT_NE(usable.currentState.Get(), nullptr);
    EXPECT_EQ(usable.currentState->id, "Idle");
    // The id is the machine's state name, while the class is a separate matter: Idle runs as a
    // StateSimple and Busy as a StateWorking.
    EXPECT_NE(dynamic_cast<StateSimple*>(usable.currentState.Get()), nullptr);

    std::string stateWhenAnnounced, station;
    UsableState::OnStateServiceEv.Subscribe(&usable, [&](Component*, const EventTable& table) {
        // The state name has to be read inside the handler; after OnActionService returns, the
        // machine already stands in Busy.
        stateWhenAnnounced = usable.ActiveStateName();
        station = table.Text("usable");
    });
    usable.OnActionService(nullptr);
    EXPECT_EQ(stateWhenAnnounced, "Idle");  // announced before the machine moves
    EXPECT_EQ(station, "Counter");
    ASSERT_NE(dynamic_cast<StateWorking*>(usable.currentState.Get()), nullptr);
    EXPECT_EQ(usable.currentState->id, "Busy");
    EXPECT_EQ(StateCount(usable), 1u);

    usable.OnActionComplete(nullptr);  // a working state counts a completion as service
    EXPECT_EQ(usable.ActiveStateName(), "Idle");
}

TEST_F(StationTest, EveryEventReplacesTheStateEvenWithoutATransition) {
    Usable& usable = MachineStation("Counter");
    // The Ref turns false once its component is destroyed, which shows that the machine staying in
    // Idle does not spare the old component. A plain pointer to a state must therefore not be kept
    // across SendFSMEvent.
    Ref<UsableState> before = usable.currentState;
    usable.SendFSMEvent("nothing");
    EXPECT_FALSE(before);
    ASSERT_TRUE(usable.currentState);
    EXPECT_EQ(usable.currentState->id, "Idle");
    EXPECT_EQ(usable.GetCurrentState(), usable.currentState.Get());
    EXPECT_EQ(StateCount(usable), 1u);
}

TEST_F(StationTest, AStateWhoseClassIsUnknownLeavesTheStationWithoutState) {
    Usable& usable = MachineStation("Counter", "break");
    // The machine moves even though no component can be made for the new state, so the state name
    // and currentState can disagree. Code that uses currentState has to allow for null.
    EXPECT_EQ(usable.ActiveStateName(), "Broken");
    EXPECT_FALSE(usable.currentState);
    EXPECT_EQ(StateCount(usable), 0u);
    EXPECT_TRUE(log.Has({"Could not create UsableState of type 'Broken' (class not found)"}));
    usable.OnActionService(nullptr);  // routing without a state does nothing
}

TEST_F(StationTest, StationsWithoutMachineKeepTheirOnlyState) {
    Usable& shelf = PlainStation("Shelf", "Shelf");
    ASSERT_TRUE(shelf.currentState);
    EXPECT_EQ(shelf.currentState->id, "Shelf");
    EXPECT_EQ(shelf.currentState->onClickAction, "controllableHold");
    // Without a machine the event has no effect, unlike on a machine station, where it would
    // replace the component.
    shelf.SendFSMEvent("OnService");
    EXPECT_EQ(StateCount(shelf), 1u);

    Usable& bare = PlainStation("Bare", "");
    EXPECT_FALSE(bare.currentState);
    EXPECT_EQ(StateCount(bare), 0u);
}

TEST_F(StationTest, ASharedMachineIsCopiedForEachStation) {
    Object& shared = world.CreateObject("SharedFSM");
    auto* machine = shared.AddComponent<StateMachine>();
    machine->SetGraphPath("fsm/station.xml");
    std::vector<Usable*> stations;
    for (const char* name : {"Left", "Right"}) {
        Object& root = world.CreateObject(name);
        // The root stays inactive until usableStateFSM is set, so the station finds the shared
        // machine in place when it is activated.
        root.SetActive(false);
        auto* usable = root.AddComponent<Usable>();
        usable->usableStateFSM = machine;
        root.SetActive(true);
        stations.push_back(usable);
    }
    Frame();
    stations[0]->OnActionService(nullptr);
    EXPECT_EQ(stations[0]->ActiveStateName(), "Busy");
    EXPECT_EQ(stations[1]->ActiveStateName(), "Idle");
    // The shared machine stays in Idle as well: each station drives its own copy, and Left going
    // to Busy moves neither Right nor the source.
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
}

TEST_F(StationTest, TimedStateEndsAfterItsDurationOfGameTime) {
    Usable& usable = MachineStation("Oven", "open");
    EXPECT_EQ(usable.ActiveStateName(), "Counting");
    Frame(0.1);  // the state starts
    Run(2.8, 0.1);
    EXPECT_EQ(usable.ActiveStateName(), "Counting");
    // By now 0.1 + 2.8 = 2.9 s of game time have passed. Five seconds at scale 0 add nothing, and
    // the last 0.2 s bring the total to 3.1 s, which ends the state.
    world.SetTimeScale(0);
    Run(5, 0.1);
    EXPECT_EQ(usable.ActiveStateName(), "Counting");
    world.SetTimeScale(1);
    Frame(0.2);
    EXPECT_EQ(usable.ActiveStateName(), "Idle");
}

// Provides two heroines with separate chains, so a test can see not only that a click was queued
// but also for whom.
class StationClickTest : public StationWorld {
protected:
    StationClickTest() {
        nelka = &Heroine("Nelka");
        helper = &Heroine("Sam");
        // The tag differs from the object's name, so an actor text of "Helper" can reach Sam by
        // tag alone. "%playable" leads to Nelka through the level's playableCharacter.
        helper->SetTag("Helper");
        level->playableCharacter = "Nelka";
    }

    size_t Queued(Object& who) { return who.GetComponent<Controllable>()->ActionChain().size(); }

    Object* nelka = nullptr;
    Object* helper = nullptr;
};

TEST_F(StationClickTest, TheActorTextNamesWhoseChainGetsTheClick) {
    // One click goes to one chain at most. The names are tried from left to right: "Nobody Helper"
    // skips the unknown name and reaches Sam, while "Helper %playable" stops at Sam and leaves
    // Nelka's chain alone.
    struct Case {
        const char* actor;
        size_t toNelka, toHelper;
    } cases[] = {
        {"%playable Helper", 1, 0}, {"Helper %playable", 0, 1},  // a tag match wins when its name comes first
        {"Nobody Helper", 0, 1},    {"Nobody", 0, 0},           {"", 0, 0},
    };
    for (const Case& c : cases) {
        Usable& usable = PlainStation(std::string("Shelf_") + c.actor, "Shelf");
        ActionData data;
        data.id = "controllableHold";
        data.type = "HoldAction";
        data.actor = c.actor;
        // The heroines and their chains live through the whole loop, so each row measures growth
        // and not the length itself.
        size_t nelkaBefore = Queued(*nelka), helperBefore = Queued(*helper);
        usable.AddToChain(&data);
        EXPECT_EQ(Queued(*nelka) - nelkaBefore, c.toNelka) << c.actor;
        EXPECT_EQ(Queued(*helper) - helperBefore, c.toHelper) << c.actor;
    }
}

TEST_F(StationClickTest, AReleaseIsAnnouncedAlwaysButQueuesOnlyInPlay) {
    Usable& usable = PlainStation("Shelf", "Shelf");
    int announced = 0;
    UsableState::OnUsableClick.Subscribe(&usable, [&](UsableState*) { ++announced; });
    struct Case {
        TimelineType timeline;
        bool blocked;
        size_t queued;
    } cases[] = {
        {TimelineType::Intro, false, 0},
        {TimelineType::Edit, false, 0},
        {TimelineType::Gameplay, true, 0},
        {TimelineType::Gameplay, false, 1},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        // Both conditions must hold for a click to be queued: the timeline is Gameplay and the
        // state is not blocked.
        level->currentTimelineType = c.timeline;
        usable.currentState->isBlocked = c.blocked;
        size_t before = Queued(*nelka);
        usable.currentState->MouseUpHandler();
        // The expected total grows by one with each row, so a release that is announced twice or
        // not at all fails in its own row.
        EXPECT_EQ(announced, ++clicks);
        EXPECT_EQ(Queued(*nelka) - before, c.queued) << int(c.timeline) << c.blocked;
    }
    // The queued row is the state's "#onClickAction".
    EXPECT_EQ(nelka->GetComponent<Controllable>()->ActionChain().front().actionData.id, "controllableHold");
}

class StationLookTest : public StationWorld {
protected:
    const MaterialRef& Look(MaterialManager::Mat kind) { return (*MaterialManager::Instance())[kind]; }

    // Makes the sprite a child of the station, where the blink and hover looks reach it.
    SpriteRenderer& Sprite(Usable& usable, const std::string& name) {
        return *world.CreateObject(name, &usable.GetObject()).AddComponent<SpriteRenderer>();
    }
};

TEST_F(StationLookTest, BlinkSkipsIgnoredSpritesAndSwitchingOffAlwaysClears) {
    Usable& usable = PlainStation("Register", "Shelf");
    SpriteRenderer& body = Sprite(usable, "Body");
    SpriteRenderer& shadow = Sprite(usable, "Body_shadow");
    SpriteRenderer& label = Sprite(usable, "LabelIgnoreHighlight");
    SpriteRenderer& glow = Sprite(usable, "Glow");
    glow.SetSharedMaterial(Look(MaterialManager::Mat::ADDITIVE));

    usable.Blink(true);
    EXPECT_TRUE(usable.IsBlinking());
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::BLINKING));
    // A new sprite has no shared material, so null means that the blink never touched it. DEFAULT
    // would mean that it was changed and set back.
    EXPECT_EQ(shadow.SharedMaterial(), nullptr);
    EXPECT_EQ(label.SharedMaterial(), nullptr);
    // A sprite that already uses the additive material keeps it, so blinking does not replace a
    // special look.
    EXPECT_EQ(glow.SharedMaterial(), Look(MaterialManager::Mat::ADDITIVE));

    usable.Blink(false);
    EXPECT_FALSE(usable.IsBlinking());
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::DEFAULT));
}

TEST_F(StationLookTest, AQueueStationBlinksOnlyWithACustomerButAlwaysStops) {
    Object& root = world.CreateObject("Till");
    // This tag makes the station a queue, whose blink depends on a character being registered at
    // nodeNPC.
    root.SetTag("CashQueue");
    root.SetActive(false);
    Object& head = world.CreateObject("Head", &root);
    auto* node = head.AddComponent<NodeUsable>();
    auto* usable = root.AddComponent<Usable>();
    usable->nodeNPC = node;
    root.SetActive(true);
    SpriteRenderer& body = Sprite(*usable, "Body");
    Frame();

    usable->Blink(true);  // nobody waits: nothing changes
    EXPECT_FALSE(usable->IsBlinking());
    EXPECT_EQ(body.SharedMaterial(), nullptr);

    Object& customerObject = world.CreateObject("Customer");
    auto* customer = customerObject.AddComponent<Character>();
    customer->characterType = Character::CharacterType::generic;
    ASSERT_TRUE(node->Register(*customer));
    usable->Blink(true);
    EXPECT_TRUE(usable->IsBlinking());
    // The blink spreads from the station to the customer at its node.
    EXPECT_TRUE(customer->IsBlinking());

    ASSERT_TRUE(node->Clear(*customer));  // the customer leaves before the heroine comes
    // Switching off must not ask for a customer as switching on does; otherwise a station whose
    // customer has left would blink on for good.
    usable->Blink(false);
    EXPECT_FALSE(usable->IsBlinking());
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::DEFAULT));
}

TEST_F(StationLookTest, HoverHighlightsAndLeavingABlinkingStationKeepsTheBlink) {
    Usable& usable = PlainStation("Shelf", "Shelf");
    SpriteRenderer& body = Sprite(usable, "Body");
    usable.MouseEnterHandler();
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::HIGHLIGHT));
    usable.MouseExitHandler();
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::DEFAULT));

    usable.Blink(true);
    usable.MouseEnterHandler();
    usable.MouseExitHandler();
    // Leaving the station brings back the look that fits its state: BLINKING here, DEFAULT when it
    // does not blink.
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::BLINKING));

    level->currentTimelineType = TimelineType::Edit;  // the shop: no hover looks
    usable.Blink(false);
    usable.MouseEnterHandler();
    EXPECT_EQ(body.SharedMaterial(), Look(MaterialManager::Mat::DEFAULT));
}

TEST_F(StationLookTest, CustomersAtTheStationExcludeThePlayableAndFollowers) {
    Usable& usable = PlainStation("Table", "Shelf");
    auto make = [&](const char* name, Character::CharacterType type, bool follower) -> Character& {
        auto* character = world.CreateObject(name).AddComponent<Character>();
        // Type and follower flag are set before the registration, because they decide whether the
        // character is accepted. A refused character is left out without an error.
        character->characterType = type;
        character->isFollower = follower;
        usable.RegisterCharacter(*character);
        return *character;
    };
    Character& guest = make("Guest", Character::CharacterType::generic, false);
    Character& heroine = make("Nelka", Character::CharacterType::playable, false);
    Character& friendOf = make("Friend", Character::CharacterType::generic, true);
    EXPECT_TRUE(usable.IsRegistered(guest));
    EXPECT_FALSE(usable.IsRegistered(heroine));
    EXPECT_FALSE(usable.IsRegistered(friendOf));
    usable.UnregisterCharacter(guest);
    EXPECT_FALSE(usable.IsRegistered(guest));
}

TEST_F(StationTest, AScreenElementFollowsItsObjectOnceInitialised) {
    Object& eye = world.CreateObject("Main Camera");
    eye.AddComponent<Camera>()->SetSize(5);  // 16 x 10 world units at 1280 x 800, centred on 0
    Object& station = world.CreateObject("Oven");
    station.SetWorldPosition({4, 2.5f, 0});
    Object& element = world.CreateObject("OvenMeter");
    auto* rect = element.AddComponent<RectTransform>();
    auto* follower = element.AddComponent<UsableUI>();
    follower->target = Ref<Object>(&station);

    // Starts from anchors that the camera would not give for this station, so a move before Init
    // would show.
    rect->SetAnchors({0.1f, 0.1f}, {0.1f, 0.1f});
    Frame();
    EXPECT_EQ(rect->AnchorMin(), Vec2(0.1f, 0.1f)) << "nothing before Init";
    follower->Init();
    struct Step {
        Vec2 position;
        Vec2 anchor;
    };
    // An anchor is the position divided by the view size, plus one half: x = 4 gives 4 / 16 + 0.5
    // = 0.75, y = 2.5 gives 2.5 / 10 + 0.5 = 0.75, and the corner (-8, -5) gives (0, 0).
    for (const Step& step :
         {Step{{0, 0}, {0.5f, 0.5f}}, Step{{-8, -5}, {0, 0}}, Step{{4, 2.5f}, {0.75f, 0.75f}}}) {
        // The depth of 3 differs from the first placement at 0 and must not shift the anchor.
        station.SetWorldPosition({step.position.x, step.position.y, 3});
        Frame();
        EXPECT_NEAR(rect->AnchorMin().x, step.anchor.x, 1e-5) << step.position.x;
        EXPECT_NEAR(rect->AnchorMin().y, step.anchor.y, 1e-5) << step.position.y;
        EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
    }
    world.DestroyNow(station);
    Frame();
    EXPECT_NEAR(rect->AnchorMin().x, 0.75f, 1e-5) << "a lost target leaves the element where it was";
}

}  // namespace
}  // namespace nk::testing
