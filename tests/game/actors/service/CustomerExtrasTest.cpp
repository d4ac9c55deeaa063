/*
 * Covers what surrounds serving a customer: cleaning tables, changing clothes, placing a group at
 * its spawn spot, and an interruption that drops patience and hides bubbles. The tests seat
 * characters at stations from the shared fixture, fire an action, run slightly past its duration
 * and read the station, character or renderer. Two fixtures extend that world: one writes rig
 * templates to disk so that a renamed customer can take another look, the other sets up bubbles
 * and waiting customers. Several tests loop over cases in a single world, so a running number
 * keeps their station names apart.
 */
#include "ServiceFixture.h"

#include "actors/rig/RegisterRig.h"
#include "actors/rig/RigView.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/app/RegisterEngine.h"
#include "engine/app/SceneLoader.h"
#include "engine/render/AssetSource.h"
#include "engine/render/Image.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Canvas.h"

#include <fmt/format.h>

namespace nk::testing {
namespace {

class CustomerExtrasTest : public ServiceWorld {};

TEST_F(CustomerExtrasTest, CleaningFreesTheStationAndDropsTheRepeatedRequest) {
    Usable& table = AddStation("Table1", "table");
    Usable& other = AddStation("Table2", "table");
    // Both flags start set, so the checks below can see the cleaning clear them.
    table.isBusy = table.forceBubble = true;
    table.initState = "dirty";
    auto* state = table.GetObject().AddComponent<ServedCountingState>();
    Object& nelka = Heroine();
    ActionData clean = Data("controllableClean", "0.1");
    // The type is set by hand on the data, and the same data goes into the chain and into the
    // fired action, so the queued requests repeat the one being carried out.
    clean.type = "ActionCleanTable";
    auto& chain = nelka.GetComponent<Controllable>()->EditActionChain();
    // Two queued cleanings of the first table, one flagged true and one false, and one request for
    // the second table. After the cleaning no entry may still point at the first table.
    chain.push_back({Ref<Usable>(&table), clean, "", true, 1});
    chain.push_back({Ref<Usable>(&table), clean, "", false, 2});
    chain.push_back({Ref<Usable>(&other), Data("controllableNothing"), "", false, 3});
    Fired<ActionCleanTable>(nelka, clean, &table);
    ASSERT_NE(state, nullptr);

    Run(0.3);
    EXPECT_FALSE(table.isBusy);
    EXPECT_FALSE(table.forceBubble);
    // One cleaning counts as one service, although two more cleanings of that table were queued.
    EXPECT_EQ(ServedCountingState::services, 1);
    for (const auto& element : nelka.GetComponent<Controllable>()->ActionChain())
        EXPECT_NE(element.targetUsable.Get(), &table);
}

TEST_F(CustomerExtrasTest, ADirtyTableSeatsNobodyUntilCleanedOrTheDayEnds) {
    struct Case {
        const char* how;
        bool byCleaning;
        const char* timeline;  // the timeline starting instead of a cleaning
        bool cleaned;
    };
    // A dirty table becomes clean through the cleaning action or when the Outro timeline starts.
    // The Gameplay timeline is the counterexample: it starts too, but the dirt must stay.
    const std::vector<Case> cases = {
        {"cleaned", true, "", true}, {"outro", false, "Outro", true}, {"gameplay", false, "Gameplay", false}};
    int n = 0;
    for (const Case& c : cases) {
        // Set again for each case, so that each table gets its dirt under the same timeline type.
        level->currentTimelineType = TimelineType::Intro;
        // The dirt is an inactive child with the name the state looks for. It exists before the
        // state component is added, and its being switched on is what shows that the state took
        // hold.
        Usable& table = AddStation("Table" + std::to_string(n++), "TableQueue", [&](Object& root) {
            world.CreateObject(std::string(StateTableRequireCleaning::kStatesChild), &root).SetActive(false);
        });
        Object& dirt = *table.GetObject().FindChild(StateTableRequireCleaning::kStatesChild);
        std::vector<std::pair<int, bool>> announced;
        // Collects the table id and cleanliness of each announcement, so that both the order and
        // the number of changes can be compared.
        const auto listening = StateTableRequireCleaning::OnDirtStateChange.Subscribe(
            &table, [&](int id, bool isClean) { announced.emplace_back(id, isClean); });
        // Adding the state makes the table dirty within one frame: it announces (id, false),
        // blocks the station and its node, and shows the dirt child.
        table.GetObject().AddComponent<StateTableRequireCleaning>();
        Frame();
        const int id = table.GetObject().InstanceId();
        EXPECT_EQ(announced, (std::vector<std::pair<int, bool>>{{id, false}})) << c.how;
        EXPECT_TRUE(table.isBusy) << c.how;
        EXPECT_FALSE(table.nodeNPC->Free()) << c.how;
        EXPECT_TRUE(dirt.IsActive()) << c.how;
        // Set by hand so that the check after cleaning can see it being released.
        table.blockMouseMoveEvents = true;

        if (c.byCleaning) {
            ActionData clean = Data("controllableClean", "0.1");
            clean.type = "ActionCleanTable";
            Fired<ActionCleanTable>(Heroine(), clean, &table);
        } else {
            // The timeline's type travels as text in the event table, and the event is raised in
            // the level's name. No cleaning action takes part in these cases.
            EventTable start;
            start.Set("timelineType", std::string(c.timeline));
            TMLevel::OnTimelineStart.Raise(level, start);
        }
        Run(0.3);
        if (c.cleaned) {
            EXPECT_FALSE(table.isBusy) << c.how;
            EXPECT_TRUE(table.nodeNPC->Free()) << c.how;
            EXPECT_FALSE(dirt.IsActive()) << c.how;
            EXPECT_FALSE(table.blockMouseMoveEvents) << c.how << ": hovering shows the clean table again";
            EXPECT_EQ(announced, (std::vector<std::pair<int, bool>>{{id, false}, {id, true}}))
                << c.how << ": clean once";
        } else {
            EXPECT_TRUE(table.isBusy) << c.how;
            EXPECT_TRUE(dirt.IsActive()) << c.how;
            EXPECT_EQ(announced, (std::vector<std::pair<int, bool>>{{id, false}})) << c.how;
        }
        // The handler refers to the vector of this pass, which ends with the pass, so it has to be
        // removed before the next table announces anything.
        StateTableRequireCleaning::OnDirtStateChange.Unsubscribe(listening);
    }
}

TEST_F(CustomerExtrasTest, AStationUpgradeShortensCleaningUnlessItWouldTakeEverything) {
    // Pairs of bonus and expected duration for a cleaning of 10 seconds. A bonus of 0.3 leaves 10
    // * (1 - 0.3) = 7. A bonus of 1 would leave 0 and 1.5 would leave -5, so in both cases the
    // full 10 is kept.
    const std::vector<std::pair<float, float>> cases = {{0, 10}, {0.3f, 7}, {1, 10}, {1.5f, 10}};
    int n = 0;
    for (const auto& [bonus, duration] : cases) {
        // The bonus is copied into the lambda under its own name, since bonus is a structured
        // binding and not an ordinary variable.
        Usable& table = AddStation("Table" + std::to_string(n++), "table", [&, b = bonus](Object& root) {
            auto* upgrade = root.AddComponent<UpgradeBonus>();
            upgrade->_bonus = b;
            upgrade->_isUpgraded = true;
        });
        auto& clean = Fired<ActionCleanTable>(Heroine(), Data("controllableClean", "10"), &table);
        EXPECT_NEAR(clean.Duration(), duration, 1e-4) << "bonus " << bonus;
    }
}

TEST_F(CustomerExtrasTest, ChangingClothesRenamesByTheFirstOrderedGroupOrKeepsTheName) {
    // The group "outfits" holds one item, so the outcome is fixed: the part of "cowboy_hat" before
    // the underscore is appended, and "Gus" becomes "Guscowboy".
    level->SetPossibilities({{"outfits", {"cowboy_hat"}}});
    struct Case {
        std::vector<std::string> ordered;
        bool hasInventory;
        std::string name;
    };
    // In the first case "cola" is not a group and adds nothing to the name. The other two tell an
    // empty inventory from a customer without the component; both keep the name.
    const std::vector<Case> cases = {
        {{"outfits", "cola"}, true, "Guscowboy"}, {{}, true, "Gus"}, {{}, false, "Gus"}};
    int n = 0;
    for (const Case& c : cases) {
        Usable& room = AddStation("Room" + std::to_string(n++), "ChangingRoom");
        Character& gus = Seat("Gus", room);
        if (c.hasInventory)
            gus.GetObject().AddComponent<Inventory>()->items = c.ordered;
        // The action is destroyed when it completes, so it is held by a Ref, which turns false
        // then, and not by a plain reference.
        Ref<Action> change(&Fired<ActionChangeClothes>(gus.GetObject(), Data("actionChange", "0.1")));
        EXPECT_TRUE(room.isBusy);
        Run(0.3);
        EXPECT_FALSE(change) << "completed";
        EXPECT_EQ(gus.GetObject().Name(), c.name);
    }
}

/// Any file decodes as a one-texel picture, so rigs load without real pictures.
class AnyPictureCodec : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view) const override { return Image(1, 1); }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// Customers drawn as one-arm rigs made from templates, with a look for "Guscowboy"
/// whose pictures, joints and layers all differ from Gus's own.
class ChangingLookTest : public ServiceWorld {
protected:
    ChangingLookTest() {
        RegisterEngineClasses();
        RegisterRig();
        // Registered with the world so that game code can find a loader when a customer needs
        // another rig. The loader is a member and therefore already built when this body runs.
        world.SetService<SceneLoader>(&loader);
        WriteRig("Gus", "Sprites/Actors/Gus", "0.2 1.5", 8, 1);
        WriteRig("Guscowboy", "Sprites/Actors/GusCowboy", "0.3 1.7", 9, 2);
        // These are picture folders, not rig names: the rig "Guscowboy" draws from "GusCowboy".
        // The folder therefore has to come from the template and cannot be derived from the
        // customer's name.
        for (const char* look : {"Gus", "GusCowboy"}) {
            pictures.Put(fmt::format("Sprites/Actors/{}/shadow.png", look), "picture");
            for (const char* view : {"front", "back", "side"})
                pictures.Put(fmt::format("Sprites/Actors/{}/arm_{}.png", look, view), "picture");
        }
    }

    void WriteRig(const std::string& name, const std::string& folder, const std::string& joint, int order,
                  int sideOrder) {
        // The parameter hides the fixture's own folder, hence the this-> for the place on disk. In
        // the template {1} is the picture folder, {2} serves as the joint of all three views, {3}
        // is the front and back order and {4} the side order.
        WriteFile(this->folder / ("templates/Prefabs/Actors/Rigs/" + name + ".xml"),
                  fmt::format(R"(<template><object name="{0}">
  <RigView folder="{1}" view="front" base="#shadow"><parts>
    <item name="arm" renderer="#arm" front="{2}" back="{2}" side="{2}" frontOrder="{3}" backOrder="{3}" sideOrder="{4}"/>
  </parts></RigView>
  <object name="Shadow" id="shadow"><SpriteRenderer sprite="{1}/shadow"/></object>
  <object name="Body"><object name="arm" id="arm"><SpriteRenderer sprite="{1}/arm_front"/></object></object>
</object></template>)",
                              name, folder, joint, order, sideOrder));
    }

    /// Gus in his own look, standing in the changing room.
    Character& Customer(Usable& room) {
        Object& gus = *loader.Instantiate("Prefabs/Actors/Rigs/Gus");
        gus.SetName("Gus");
        auto* character = gus.AddComponent<Character>();
        character->characterType = Character::CharacterType::generic;
        character->characterData.walkSpeed = character->characterData.storySpeed = "1";
        // Put on the node's position before being sent there, so the customer has no distance to
        // walk.
        gus.SetWorldPosition(room.nodeNPC->GetObject().WorldPosition());
        character->MoveToNode(room.nodeNPC.Get());
        return *character;
    }

    SceneLoader loader{world, assets, true};
    // Kept apart from the fixture's own assets, which the loader reads templates from. These hold
    // only pictures and, with the codec and device, must be declared before the renderAssets built
    // from them.
    MemoryAssets pictures;
    AnyPictureCodec codec;
    NullGraphicsDevice device;
    RenderAssets renderAssets{pictures, codec, device};
    RenderAssets::Scope current{renderAssets};
};

TEST_F(ChangingLookTest, ACustomerLeavesTheChangingRoomInTheLookOfItsNewName) {
    // Each group has a single item, so the new names are certain: "cowboy_hat" gives "Guscowboy"
    // and "fez" gives "Gusfez". Only the first has a rig template.
    level->SetPossibilities({{"outfits", {"cowboy_hat"}}, {"hats", {"fez"}}});
    struct Case {
        const char* ordered;
        const char* name;
        const char* look;  // the pictures' folder afterwards
        Vec2 joint;
        int sideOrder;
    };
    const Case cases[] = {
        {"outfits", "Guscowboy", "Sprites/Actors/GusCowboy", {0.3f, 1.7f}, 2},
        {"hats", "Gusfez", "Sprites/Actors/Gus", {0.2f, 1.5f}, 1},  // no look of its own: kept quietly
    };
    int n = 0;
    for (const Case& c : cases) {
        Usable& room = AddStation("Room" + std::to_string(n++), "ChangingRoom");
        Character& gus = Customer(room);
        gus.GetObject().AddComponent<Inventory>()->items = {c.ordered};
        auto* rig = gus.GetComponent<RigView>();
        auto* arm = gus.GetObject().FindChild("Body/arm")->GetComponent<SpriteRenderer>();
        auto* shadow = gus.GetObject().FindChild("Shadow")->GetComponent<SpriteRenderer>();
        rig->SetView(RigView::View::Side);  // as a walk east leaves it
        // A base layer unlike any part order makes the sum visible: the arm ends at 100 + 2 = 102
        // in the new look and at 100 + 1 = 101 when the old one is kept.
        shadow->SetSortingOrder(100);

        LogCapture warnings;
        Fired<ActionChangeClothes>(gus.GetObject(), Data("actionChange", "0.1"));
        Run(0.3);
        // Fatal, because the look checks below only make sense once the name has changed.
        ASSERT_EQ(gus.GetObject().Name(), c.name);
        EXPECT_EQ(arm->SpriteName(), std::string(c.look) + "/arm_side") << c.name << ": the view is kept";
        EXPECT_EQ(Vec2(arm->GetObject().LocalPosition()), c.joint) << c.name;
        EXPECT_EQ(arm->SortingOrder(), 100 + c.sideOrder) << c.name;
        EXPECT_EQ(shadow->SpriteName(), std::string(c.look) + "/shadow") << c.name;
        // Turning again after the change shows that the rig itself uses the new folder, not just
        // the picture shown at that moment.
        rig->SetView("back");
        EXPECT_EQ(arm->SpriteName(), std::string(c.look) + "/arm_back") << c.name << ": later turns too";

        // A name without a template is an ordinary case, so no warning may mention the rigs'
        // folder.
        EXPECT_FALSE(warnings.Has({"Rigs/"})) << c.name;
    }
}

TEST_F(CustomerExtrasTest, ASpawnPlacesFollowersOnTheSpotsChildrenThenOnTheSpot) {
    Object& spot = world.CreateObject("Door");
    spot.SetWorldPosition(Vec3(5, 1, 0));
    // The children share one name, so only their order tells them apart. Their local offsets of 1
    // and 2 put them at x = 5 + 1 = 6 and 5 + 2 = 7.
    for (int i = 0; i < 2; ++i)
        world.CreateObject("Place", &spot).SetLocalPosition(Vec3(float(i + 1), 0, 0));
    Character& leader = AddCustomer("Gus");
    auto* group = leader.GetObject().AddComponent<CharacterLeader>();
    for (const char* name : {"Dot", "Vera", "Marta"})
        group->followers.emplace_back(&AddCustomer(name));
    ActionData data = Data("actionSpawn", "60", "Door");
    // Init places the group by itself; the positions are read without running a frame. The third
    // follower finds no child left and lands on the spot at (5, 1, 0), together with the leader.
    leader.GetObject().AddComponent<ActionSpawn>()->Init(data);

    EXPECT_EQ(leader.GetObject().WorldPosition(), Vec3(5, 1, 0));
    const std::vector<Vec3> expected = {{6, 1, 0}, {7, 1, 0}, {5, 1, 0}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(group->followers[i]->GetObject().WorldPosition(), expected[i]) << "follower " << i;
}

class GlobalDropTest : public ServiceWorld {
protected:
    GlobalDropTest() {
        Object& canvas = world.CreateObject("BubbleCanvas");
        canvas.AddComponent<BubbleCanvas>();
        for (int i = 0; i < 2; ++i) {
            Object& bubble = world.CreateObject("Bubble" + std::to_string(i), &canvas);
            // The group's alpha is what the interruption changes, so it is kept for Alphas() to
            // read in the order the bubbles were made.
            groups.push_back(bubble.AddComponent<CanvasGroup>());
            bubble.AddComponent<ImageBubble>();
            bubble.SetActive(i == 0);  // hidden bubbles are taken too
        }
        // One customer starts below the level of 40 that the drop sets and one above it.
        for (int patience : {20, 80}) {
            Character& customer =
                Seat("Guest" + std::to_string(patience), AddStation("Seat" + std::to_string(patience)));
            // A request of 60 seconds outlasts the tests, so both customers are still waiting when
            // patience is read.
            Fired<ActionSimple>(customer.GetObject(), Data("actionPay", "60", "", "x"));
            Frame();  // the patience starts, at the difficulty's starting level
            // Has to follow the frame, since the start of patience sets a level of its own and
            // would overwrite this one.
            customer.GetComponent<Satisfaction>()->SetSatisfactionLevel(patience);
            waiting.push_back(&customer);
        }
    }

    // Fires the interruption for 1 second from a customer of its own and returns a Ref, so a test
    // can see it end or remove it early.
    Ref<Action> Interrupt() {
        Character& boss = AddCustomer("Boss");
        return Ref<Action>(&Fired<ActionDropSatisfactionGlobal>(boss.GetObject(), Data("actionDrop", "1")));
    }

    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (CanvasGroup* group : groups)
            alphas.push_back(group->alpha);
        return alphas;
    }

    std::vector<CanvasGroup*> groups;
    std::vector<Character*> waiting;
};

TEST_F(GlobalDropTest, PatienceDropsToTwoHeartsAndBubblesHideUntilTheEnd) {
    Ref<Action> drop = Interrupt();
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0}));
    // Both 20 and 80 become 40 as soon as the action is fired: the level is set, not lowered by an
    // amount, so an impatient customer gains by it.
    for (Character* customer : waiting)
        EXPECT_EQ(Patience(*customer), 40);
    // Raised while the interruption runs, and found at 40 again after it has ended, so the level
    // is not set just once at the start.
    for (Character* customer : waiting)
        customer->GetComponent<Satisfaction>()->SetSatisfactionLevel(90);
    Run(1.2);
    EXPECT_FALSE(drop);
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 1}));
    for (Character* customer : waiting)
        EXPECT_EQ(Patience(*customer), 40);
}

TEST_F(GlobalDropTest, BubblesComeBackWhenTheInterruptionIsRemovedEarly) {
    Ref<Action> drop = Interrupt();
    ASSERT_EQ(Alphas(), (std::vector<float>{0, 0}));
    // Removed long before its second is over. The bubbles must be back right after the call, with
    // no frame run in between.
    world.DestroyNow(*drop);
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 1}));
}

}  // namespace
}  // namespace nk::testing
