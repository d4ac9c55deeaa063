/*
 * Plays tavern brawls from their effect on a running level to the loss that ends it. StartBrawl()
 * sets a table brawling, and the test then either calms it with Service() or lets time run until
 * it is lost and the reveal of effects begins. The manager turns running brawls into a slower
 * patience factor and a camera shake. That factor and the lost flag are static and would outlive a
 * level, so destroying the manager has to reset them.
 */
#include "game/actors/venues/tavern/TavernFixture.h"

#include "ui/bubbles/ImageBubble.h"

#include "engine/base/Random.h"
#include "engine/scene/SceneFile.h"

#include <set>

namespace nk::testing {
namespace {

TEST(BrawlManagerRules, TheRevealStartsWithTheFirstEffectAndStepsOneOrTwo) {
    std::set<std::vector<int>> seen;
    // Fixed seeds keep the run repeatable, and forty of them are enough to meet each possible
    // outcome. With three effects the choice starts at 0 and steps on by one or two: 0, 1, 2 by
    // single steps, 0, 2 by a double one, and 0, 1 when a double step from 1 passes the end.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        seen.insert(BrawlManager::ChooseEffects(3, random));
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 1, 2}, {0, 1}, {0, 2}}));
    Random random(1);
    EXPECT_TRUE(BrawlManager::ChooseEffects(0, random).empty());
}

class BrawlManagerTest : public TavernWorld {
protected:
    BrawlManagerTest() {
        TMLevel::OnGameplayEnd.Subscribe(manager, [this] { ++finished; });
        Run(0.1);
    }
    // Gameplay ends heard since the fixture was built; two lost brawls must still leave it at 1.
    int finished = 0;
};

TEST_F(BrawlManagerTest, RunningBrawlsSlowPatienceAndShakeTheCamera) {
    // What the camera hands the screen pass after the frame: off while nothing shakes.
    auto expectPass = [this](bool on, float strength, const char* when) {
        Frame();
        const ScreenEffect effect = shaker->GetComponent<Camera>()->Effect();
        EXPECT_EQ(effect.enabled, on) << when;
        EXPECT_FLOAT_EQ(effect.zoom, strength) << when;
    };
    expectPass(false, 0, "before any brawl");
    Table first = AddTable("T1");
    Table second = AddTable("T2", true);
    StartBrawl("A", first);
    expectPass(true, 2, "one brawl");
    StartBrawl("B", second);
    EXPECT_EQ(manager->BrawlCount(), 2);
    // The factor asks only whether a brawl is running, so two brawls give 0.9 just as one does.
    // The shake does add up, by 2 for each brawl: 2, 4, then 2 and 0 as they are calmed.
    EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 0.9f);
    EXPECT_EQ(shaker->zoom, 4);
    expectPass(true, 4, "two brawls");
    first.Brawl()->Service();
    EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 0.9f);
    EXPECT_EQ(shaker->zoom, 2);
    expectPass(true, 2, "one calmed");
    second.Brawl()->Service();
    EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 1);
    EXPECT_EQ(shaker->zoom, 0);
    expectPass(false, 0, "both calmed");
    // Both were calmed in the same way; the table added with true ends as fixed, the other as
    // wrecked.
    EXPECT_EQ(first.State(), "tableWrecked");
    EXPECT_EQ(second.State(), "tableFixed");
}

TEST_F(BrawlManagerTest, LeavingTheLevelDuringABrawlOrAfterALossLeavesNothingForTheNextLevel) {
    for (bool lost : {false, true}) {
        // The first round destroys the fixture's manager, so the second makes its own and gives it
        // a frame to start.
        if (!manager) {
            manager = world.CreateObject("Brawls").AddComponent<BrawlManager>();
            Frame();
        }
        Object& effect = world.CreateObject("Smash");
        effect.SetActive(false);
        manager->objectsToAnimate = {&effect};
        Table table = AddTable(lost ? "Lost" : "Running");
        Character& leader = StartBrawl(lost ? "L" : "R", table, "2");
        if (lost) {
            Run(1.8);  // lost; the reveal has begun and counts its effect as a brawl
            ASSERT_TRUE(manager->HasEnded());
        }
        EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 0.9f) << "lost " << lost;
        // The manager goes first, while the leader and the table still exist, which shows that its
        // own end resets the factor and the flag and not the end of the brawl.
        world.DestroyNow(manager->GetObject());
        manager = nullptr;
        EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 1) << "lost " << lost;
        EXPECT_FALSE(LevelComplete::isLevelLost);
        EXPECT_FALSE(BrawlManager::Instance);
        world.DestroyNow(leader.GetObject());  // the level goes with its manager
        world.DestroyNow(table.usable->GetObject());
    }
}

TEST_F(BrawlManagerTest, TwoLostBrawlsEndTheLevelOnceAndTheResultReadsAsLost) {
    Object& effect = world.CreateObject("Smash");
    effect.SetActive(false);
    manager->objectsToAnimate = {&effect};
    Table first = AddTable("T1");
    Table second = AddTable("T2");
    // Both brawls start together with the same value, so both are lost within the 2.1 seconds
    // below, and the second loss must not end the level again.
    StartBrawl("A", first, "3");
    StartBrawl("B", second, "3");
    Object& heroine = Heroine();
    // Two order bubbles: one up when the brawl is lost, one hidden then.
    auto* open = world.CreateObject("Bubble_Open").AddComponent<ImageBubble>();
    auto* hidden = world.CreateObject("Bubble_Hidden").AddComponent<ImageBubble>();
    Frame();
    open->CallBubble(*first.usable, "cider", false);
    ASSERT_TRUE(open->GetObject().IsActiveSelf());
    Run(2.1);
    EXPECT_TRUE(manager->HasEnded());
    EXPECT_FALSE(open->GetObject().IsActiveSelf());
    hidden->CallBubble(*second.usable, "cider", false);
    EXPECT_FALSE(hidden->GetObject().IsActiveSelf()) << "a bubble hidden at the end stays hidden";
    EXPECT_EQ(heroine.GetComponent<Controllable>(), nullptr);  // she takes no more requests
    EXPECT_TRUE(effect.IsActive());
    // The end has begun but the reveal is still going on. The level reads as lost only after it,
    // which the further 4 seconds allow for.
    EXPECT_FALSE(LevelComplete::isLevelLost);
    Run(4);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(LevelComplete::isLevelLost);
    EXPECT_EQ(first.State(), "tableBrawl");  // the final cloud stays
}

TEST_F(BrawlManagerTest, AtTheEndCustomersLeaveJoinAnEndlessBrawlOrWalkToOne) {
    SetBrawlHearts({{"Meek", ""}, {"Seated", "2"}, {"Walker", "2"}});
    Table lost = AddTable("Lost");
    Table other = AddTable("Other");
    // The one who leaves and the action given up may go at the frame's end: handles.
    Ref<Character> meek(&AddCustomer("Meek"));
    Character& seated = Seat("Seated", *other.usable);
    Character& walker = AddCustomer("Walker");
    Ref<ActionSimple> idle(walker.GetObject().AddComponent<ActionSimple>());
    idle->aData = Data("actionWander", "100");
    StartBrawl("Rowdy", lost, "1");
    manager->BrawlFailCharacterHandler();  // no table brawls yet but the first: the walker goes there
    Frame();
    EXPECT_TRUE(!meek || meek->Destination() == "Exit");
    StateTableBrawl* endless = other.Brawl();
    ASSERT_NE(endless, nullptr);
    // A brawl joined after the loss has no end of its own and shows no meter, so it cannot be
    // calmed or lost a second time.
    EXPECT_FALSE(endless->isFinite);
    EXPECT_EQ(endless->Meter(), nullptr);
    // The tables of Rowdy and Seated make two; the walker heads for a brawl and adds none.
    EXPECT_EQ(manager->BrawlCount(), 2);
    EXPECT_EQ(seated.GetTargetUsable(), other.usable);
    EXPECT_TRUE(!idle || idle->IsDoomed());
    EXPECT_NE(walker.GetTargetNode(), nullptr);
}

TEST_F(BrawlManagerTest, ACustomerWalkingWhileNoTableBrawlsKeepsItsActions) {
    SetBrawlHearts({{"Walker", "2"}});
    Character& walker = AddCustomer("Walker");
    auto* idle = walker.GetObject().AddComponent<ActionSimple>();
    idle->aData = Data("actionWander", "100");
    // No table is brawling, so the walker has no place to be sent to and the action it had must
    // survive.
    manager->BrawlFailCharacterHandler();
    Frame();
    EXPECT_TRUE(idle->IsAlive() && !idle->IsDoomed());
    EXPECT_EQ(walker.GetTargetNode(), nullptr);
}

TEST_F(BrawlManagerTest, ATavernSceneNamesTheManagerByEitherNameWithItsTuning) {
    class NoTemplates : public TemplateSource {
    public:
        // The scene text below uses no template, so having none to offer is enough for the
        // builder.
        std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
    };
    for (const char* name : {"BrawlManager", "TM.Tavern.BrawlManager"}) {
        // Removes the fixture's manager, or that of the round before, so that Instance can only be
        // the one built from the scene.
        world.DestroyNow(manager->GetObject());
        const std::string text = std::string("<scene><object name=\"Brawls\"><") + name +
                                 " brawlStartPercentage=\"0.5\" _satisfactionDropSpeedModifier=\"0.25\"/>"
                                 "</object></scene>";
        NoTemplates templates;
        SceneBuilder(world, templates)
            .BuildScene(*SceneDocument::Parse("Tavern.xml", text), world.CreateScene(name));
        manager = BrawlManager::Instance.Get();
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_FLOAT_EQ(manager->brawlStartPercentage, 0.5f) << name;
        manager->SetBrawlCount(1);
        // One brawl takes the tuned 0.25 off the full speed of 1, which proves that the attribute
        // was read.
        EXPECT_FLOAT_EQ(Satisfaction::globalSatisfactionSpeedModifier, 0.75f) << name;
    }
}

}  // namespace
}  // namespace nk::testing
