/*
 * Checks the heroine's request queue: it keeps requests in order, makes an action for the head
 * alone, and starts the next one when that action ends. The tests insert, cancel and refuse
 * requests, and let some fail, then compare the queued ids with the action now running. Moving on
 * happens within the call that ends the head, so many checks need no frame.
 */
#include "game/actors/actions/ActionsFixture.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

class ControllableTest : public ActionsFixture {
protected:
    // `heroine` is set by its initializer below before this body runs, and the world it needs
    // belongs to the base class, which is built earlier still.
    ControllableTest() { chain = heroine.AddComponent<Controllable>(); }

    /// A request that runs until it is serviced.
    static ActionData Request(std::string id, std::string type = "ProbeAction") {
        // An empty duration alone would time out on the first frame; "yes" makes the request run
        // on patience instead.
        return Data({std::move(id), std::move(type), "", "yes"});
    }

    std::vector<std::string> Queue() const {
        std::vector<std::string> ids;
        for (const auto& element : chain->ActionChain())
            ids.push_back(element.actionData.id);
        return ids;
    }

    // Looks for an enabled action because one that has just ended stays on the object, disabled,
    // until the frame is over.
    Action* Running() const { return heroine.GetEnabledComponent<Action>(); }

    Object& heroine = world.CreateObject("Nelka");
    Controllable* chain = nullptr;
};

TEST_F(ControllableTest, WorksTheQueueInOrderWithFollowUpsFirst) {
    chain->AddtoChain(nullptr, Request("shelf"));
    chain->AddtoChain(nullptr, Request("oven"));
    chain->AddtoChain(nullptr, Request("register"));
    EXPECT_EQ(heroine.GetComponents<Action>().size(), 1u);
    EXPECT_EQ(Running()->aData.id, "shelf");

    // Index 1 is the first place behind the running head. The next insert asks for 0, lands at 1
    // as well and pushes this one back.
    chain->InsertToChain(1, nullptr, Request("shelfAgain"));
    chain->InsertToChain(0, nullptr, Request("early"));  // never in front of the running head
    EXPECT_EQ(Queue(), (std::vector<std::string>{"shelf", "early", "shelfAgain", "oven", "register"}));

    std::vector<std::string> ran;
    // Each service ends the head and starts the next request. The loop stops when no enabled
    // action is left, and the frame clears away the ended ones.
    while (Action* running = Running()) {
        ran.push_back(running->aData.id);
        running->Service();
        Frame();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"shelf", "early", "shelfAgain", "oven", "register"}));
    EXPECT_TRUE(chain->IsEmpty());
}

TEST_F(ControllableTest, ARequestWhoseActionCannotBeMadeIsDropped) {
    chain->AddtoChain(nullptr, Request("broken", "Nope"));
    EXPECT_TRUE(chain->IsEmpty());

    chain->AddtoChain(nullptr, Request("shelf"));
    // The faulty request is accepted while "shelf" runs and fails when its turn comes. The same
    // `Service` call drops it and goes on to "oven".
    chain->AddtoChain(nullptr, Request("broken", "Nope"));
    chain->AddtoChain(nullptr, Request("oven"));
    Running()->Service();
    EXPECT_EQ(Queue(), std::vector<std::string>{"oven"});
    EXPECT_EQ(Running()->aData.id, "oven");
}

TEST_F(ControllableTest, TrayTapsCancelWaitingRequestsOnly) {
    chain->AddtoChain(nullptr, Request("shelf"));
    chain->AddtoChain(nullptr, Request("shelf"));
    chain->AddtoChain(nullptr, Request("fridge"));
    chain->AddtoChain(nullptr, Request("shelf"));
    chain->AddtoChain(nullptr, Request("walk"));
    // Entries 0, 1 and 3 share an id. The first is running and stays, the other two go. "walk" has
    // an empty id, so an empty search text must not remove it.
    const char* ids[] = {"cola:1", "cola:1", "bun:2", "cola:1", ""};
    for (size_t i = 0; i < 5; ++i)
        chain->EditActionChain()[i].actionId = ids[i];

    chain->RemoveAction("");  // a free slot matches nothing
    EXPECT_EQ(chain->ActionChain().size(), 5u);
    chain->RemoveAction("cola:1");
    EXPECT_EQ(Queue(), (std::vector<std::string>{"shelf", "fridge", "walk"}));
    EXPECT_TRUE(chain->ActionChain().front().started);

    // The running head still completes into the next request.
    Running()->Service();
    EXPECT_EQ(Running()->aData.id, "fridge");
}

TEST_F(ControllableTest, ARefusedRequestDropsTheSameStationsRequestsBehindIt) {
    Object& one = world.CreateObject("Shelf");
    Object& two = world.CreateObject("Fridge");
    auto* shelf = one.AddComponent<Usable>();
    auto* fridge = two.AddComponent<Usable>();
    ActionData refused = Request("pick");
    // This emote marks the request as refused, which matters once it completes.
    refused.emot = "no_no";
    chain->AddtoChain(shelf, refused);
    chain->AddtoChain(shelf, Request("b"));
    chain->AddtoChain(fridge, Request("c"));
    chain->AddtoChain(shelf, Request("d"));

    Running()->Service();
    // Dropping stops at the first request for another station: "b" goes, "c" is for the fridge,
    // and "d" behind it stays although it is for the shelf.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(Running()->aData.id, "c");
}

TEST_F(ControllableTest, AnErrorWhileStartingEmptiesTheQueueAndRemovesTheActions) {
    LogCapture errors;
    // The action throws from `Init` after the base part has fired. The error is caught inside this
    // call, so the test carries on.
    chain->AddtoChain(nullptr, Request("explode", "ThrowingAction"));
    EXPECT_TRUE(chain->IsEmpty());
    EXPECT_TRUE(heroine.GetComponents<Action>().empty());
    ASSERT_GE(errors.lines.size(), 5u);
    EXPECT_TRUE(errors.Has({"PANIC START: ", "runtime_error", "boom"}));
    EXPECT_TRUE(errors.Has({"PANIC LOG: Removing actions from player"}));
    // The request came without a station, so the log writes "Null" in its place.
    EXPECT_TRUE(errors.Has({"PANIC LOG: aData.id 'explode' usable: 'Null"}));
    EXPECT_TRUE(errors.Has({"PANIC LOG: Chain state"}));
    EXPECT_TRUE(errors.Has({"PANIC LOG: Chain usable Null, id "}));

    // The next click starts afresh.
    chain->AddtoChain(nullptr, Request("shelf"));
    EXPECT_EQ(Running()->aData.id, "shelf");
}

}  // namespace
}  // namespace nk::testing
