/*
 * Drives the objects a player taps during a level: hiding objects that a manager shows in turn,
 * hidden objects taken from a pool, and the mouse with its fake twin. The tests call Tap, Collect
 * and Show directly and let time pass through Frame and Run. A manager needs one frame after its
 * objects exist before it is started and can be used. Picks are counted through an event the
 * fixture subscribes to, so tests that loop over cases and count picks reset the number
 * themselves.
 */
#include "../LevelFixture.h"

#include "actors/actions/Action.h"
#include "actors/characters/nodes/Node.h"
#include "engine/input/Collider2D.h"
#include "level/collectibles/Collectible.h"
#include "level/collectibles/HiddenObject.h"
#include "level/objectives/SideObjective.h"

#include <set>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

class CollectiblesTest : public LevelFixture {
protected:
    CollectiblesTest() {
        // Other hidden picks may raise the same event, so only those carrying "yes" under the
        // hidden object's key are counted.
        Action::OnActionHiddenPicked.Subscribe(level, [this](Component*, const EventTable& table) {
            if (table.Text(HiddenObject::kEventKey) == "yes")
                ++picked;
        });
    }

    template <typename T>
    T* Tappable(const std::string& name, Object* parent = nullptr) {
        // The collider is added before the tappable component, so it is already there when that
        // one is attached.
        Object& object = world.CreateObject(name, parent);
        object.AddComponent<BoxCollider2D>();
        return object.AddComponent<T>();
    }

    /// A hide-and-seek manager over `count` hiding places, started.
    HideNSeekManager* HideAndSeek(int count, bool destroy = false) {
        Object& root = world.CreateObject("Sheep");
        for (int i = 0; i < count; ++i) {
            Object& place = world.CreateObject("Place_" + std::to_string(i), &root);
            place.AddComponent<Node>();
            Tappable<HidingObject>("Sheep_" + std::to_string(i), &place)->destroy = destroy;
        }
        // The manager comes after its hiding places, and the frame then runs its start, after
        // which Objects() is filled.
        auto* manager = root.AddComponent<HideNSeekManager>();
        Frame();
        return manager;
    }

    // Gives the indexes of the objects in view. A destroyed object leaves an empty reference in
    // its slot, so the indexes of the others do not shift. A caught one can still be active while
    // it leaves, which is why isHiding is checked as well.
    static std::vector<int> Shown(const HideNSeekManager& manager) {
        std::vector<int> shown;
        for (size_t i = 0; i < manager.Objects().size(); ++i) {
            const HidingObject* hiding = manager.Objects()[i].Get();
            if (hiding && hiding->GetObject().IsActive() && !hiding->isHiding)
                shown.push_back(int(i));
        }
        return shown;
    }

    int picked = 0;
};

TEST_F(CollectiblesTest, HideAndSeekDrawsAmongLivingObjectsAndNeverTheLastOneWhileOthersAreLeft) {
    struct Case {
        std::string name;
        int count;
        std::vector<int> removed;  // destroyed before the draw
        std::vector<int> caught;   // caught with destroy set, removal pending
        std::set<int> allowed;     // what the draw may show; empty: nothing
    };
    // The manager begins with 0 as the last one shown, so out of three the first draw may give
    // only 1 or 2. When 0 is the only one left, it has to be allowed again.
    const std::vector<Case> cases{
        {"three, last shown 0", 3, {}, {}, {1, 2}},   {"one only", 1, {}, {}, {0}},
        {"the other one destroyed", 2, {1}, {}, {0}}, {"the other one caught", 2, {}, {1}, {0}},
        {"all destroyed", 2, {0, 1}, {}, {}},         {"none at all", 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        HideNSeekManager* manager = HideAndSeek(c.count, true);
        for (int i : c.caught) {
            HidingObject* hiding = manager->Objects()[size_t(i)].Get();
            // An object has to be out before it can be caught. No frame runs after the tap, so its
            // removal is still pending when the draw comes.
            hiding->Show();
            hiding->Tap();
        }
        for (int i : c.removed)
            world.DestroyNow(manager->Objects()[size_t(i)]->GetObject());
        // Where one object is allowed, it must come back in all eight draws even though it was the
        // last one shown.
        for (int draw = 0; draw < 8; ++draw) {
            for (const Ref<HidingObject>& ref : manager->Objects()) {
                // Everything goes back into hiding before a draw, so that Shown reports that draw
                // alone. Objects already on their way out are left as they are.
                if (HidingObject* hiding = ref.Get(); hiding && !hiding->IsGone())
                    hiding->Hide(false);
            }
            manager->ShowRandom();
            std::vector<int> shown = Shown(*manager);
            if (c.allowed.empty()) {
                EXPECT_TRUE(shown.empty()) << c.name;
                continue;
            }
            ASSERT_EQ(shown.size(), 1u) << c.name;
            EXPECT_TRUE(c.allowed.count(shown[0])) << c.name << ": showed " << shown[0];
            EXPECT_EQ(manager->rand, shown[0]) << c.name;
            if (c.allowed.size() > 1)
                break;  // once a second draw would be allowed the last one again
        }
        // Destroying the root takes its places along, so the next case starts from a world without
        // them.
        world.DestroyNow(manager->GetObject());
    }
}

TEST_F(CollectiblesTest, HideAndSeekShowsInTurnAndTheTimerSparesACaughtObject) {
    HideNSeekManager* manager = HideAndSeek(3);
    manager->minInterval = manager->maxInterval = 2;
    manager->showTime = 1;
    // Counted from here, the first show comes at 0.5 and ends at 1.5, the second starts at 2.5 and
    // would end at 3.5. The runs below stop at 0.7, 2.2, 2.8 and 4.0, between those moments and
    // before a third show at 4.5.
    manager->nextShow = world.GetTime().time + 0.5;
    Run(0.7);
    std::vector<int> shown = Shown(*manager);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], 0);
    HidingObject* first = manager->Objects()[size_t(shown[0])].Get();
    Run(1.5);  // past showTime and the hide clip
    EXPECT_FALSE(first->GetObject().IsActive());

    Run(0.6);  // the second show
    shown = Shown(*manager);
    ASSERT_EQ(shown.size(), 1u);
    HidingObject* second = manager->Objects()[size_t(shown[0])].Get();
    EXPECT_NE(second, first);
    second->Tap();
    EXPECT_TRUE(second->isHiding);
    EXPECT_EQ(picked, 1);
    Run(1.2);  // the show's end passes: the caught one is not hidden a second time
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(second->GetObject().IsActive());
    // Without the destroy flag a caught object is only switched off, so it can be shown again.
    EXPECT_FALSE(second->GetObject().IsDoomed());

    EventTable outro;
    outro.Set("timelineType", std::string("Outro"));
    // The start of the outro is raised by hand, and the manager removes its whole object in
    // answer. The frame after it lets the removal happen.
    TMLevel::OnTimelineStart.Raise(level, outro);
    Frame();
    EXPECT_EQ(world.FindByName("Sheep"), nullptr);
}

TEST_F(CollectiblesTest, AHidingObjectPeeksOutTheWayItsPlaceFaces) {
    struct Case {
        Node::Direction direction;
        std::string state;
    };
    // East and west share one animation, while north and south have their own.
    for (const Case& c : std::vector<Case>{{Node::Direction::n, "PeekN"},
                                           {Node::Direction::s, "PeekS"},
                                           {Node::Direction::e, "PeekEW"},
                                           {Node::Direction::w, "PeekEW"}}) {
        Object& place = world.CreateObject("Place");
        place.AddComponent<Node>()->direction = c.direction;
        auto* hiding = Tappable<HidingObject>("Sheep", &place);
        hiding->animationN = "PeekN";
        hiding->animationS = "PeekS";
        hiding->animationEW = "PeekEW";
        hiding->Hide(false);
        hiding->Show();
        EXPECT_EQ(hiding->animation, c.state);
        EXPECT_TRUE(hiding->IsTappable());
        world.DestroyNow(place);
    }
}

TEST_F(CollectiblesTest, ATapAtAStandstillIsIgnoredWhole) {
    for (bool destroy : {false, true}) {
        HideNSeekManager* manager = HideAndSeek(2, destroy);
        HidingObject* hiding = manager->Objects()[1].Get();
        hiding->Show();
        // With time stopped a tap must change nothing. A half-taken one would leave the object
        // hiding without a pick, or doomed, once time runs again.
        world.SetTimeScale(0);
        hiding->Tap();
        Run(1);
        EXPECT_EQ(picked, 0);
        EXPECT_FALSE(hiding->isHiding);
        EXPECT_FALSE(hiding->IsGone());
        ASSERT_FALSE(hiding->GetObject().IsDoomed());
        EXPECT_TRUE(hiding->IsTappable());

        world.SetTimeScale(1);
        hiding->Tap();
        // The second tap finds the object already caught and must not count again.
        hiding->Tap();
        EXPECT_EQ(picked, 1);
        EXPECT_TRUE(hiding->isHiding);
        // Long enough for the object to leave. Its reference is empty afterwards only if it was
        // set to be destroyed.
        Run(0.6);
        EXPECT_EQ(manager->Objects()[1].Get() == nullptr, destroy);
        world.DestroyNow(manager->GetObject());
        picked = 0;
    }
}

TEST_F(CollectiblesTest, AHiddenObjectTakesTapsOnceTheObjectiveStartsOrAtOnceInGameplay) {
    struct Case {
        TimelineType timeline;
        bool objectiveStarts;
        bool tappable;
    };
    // In an intro the object waits for the objective to start; in gameplay no such signal is
    // needed.
    for (const Case& c : std::vector<Case>{{TimelineType::Intro, false, false},
                                           {TimelineType::Intro, true, true},
                                           {TimelineType::Gameplay, false, true}}) {
        level->currentTimelineType = c.timeline;
        auto* hidden = Tappable<HiddenObject>("Reel");
        // The object is started after the timeline type is set, since that type decides whether it
        // takes taps from the start.
        Frame();
        if (c.objectiveStarts)
            SideObjective::OnSideObjectiveInit.Raise();
        EXPECT_EQ(hidden->IsTappable(), c.tappable);
        hidden->Tap();
        hidden->Tap();
        EXPECT_EQ(picked, c.tappable ? 1 : 0);
        Run(0.5);  // the swell ends; without a manager it switches the object off
        EXPECT_EQ(hidden->GetObject().IsActive(), !c.tappable);
        // The swell must leave the scale as it found it, for a tapped object and an untapped one
        // alike.
        EXPECT_EQ(hidden->GetObject().LocalScale(), Vec2(1));
        world.DestroyNow(hidden->GetObject());
        picked = 0;
    }
}

TEST_F(CollectiblesTest, TheManagerShowsEachHiddenObjectOnceAfterItsDelay) {
    Object& root = world.CreateObject("Reels");
    for (int i = 0; i < 4; ++i)
        Tappable<HiddenObject>("Reel_" + std::to_string(i), &root);
    auto* manager = root.AddComponent<HiddenObjectsManager>();
    manager->_startDelay = 1;
    manager->_minTime = manager->_maxTime = 0.5f;
    level->currentTimelineType = TimelineType::Gameplay;
    Frame();
    EXPECT_EQ(manager->PoolSize(), 4u);
    // 0.8 seconds is still inside the start delay of 1, so the pool is full and nothing has been
    // shown.
    Run(0.8);
    EXPECT_EQ(manager->ShownCount(), 0u);

    std::set<Object*> seen;
    // Twelve half seconds leave ample room for four shows at intervals of 0.5, so a repeated show
    // would have time to appear.
    for (int step = 0; step < 12; ++step) {
        Run(0.5);
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            Object* reel = root.Child(i);
            if (!reel->IsActive())
                continue;
            // The insert fails for a reel seen before, which is how a second show is caught.
            EXPECT_TRUE(seen.insert(reel).second) << reel->Name() << " showed twice";
            reel->GetComponent<HiddenObject>()->Tap();
        }
    }
    // Gives the last tapped reel time to finish, so that the count of shown ones drops to zero.
    Run(0.5);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(picked, 4);
    EXPECT_EQ(manager->PoolSize(), 0u);
    EXPECT_EQ(manager->ShownCount(), 0u);
}

TEST_F(CollectiblesTest, TheMousePaysOnceWhenTappedInTimeAndTheFakeOneNever) {
    auto* mouse = Tappable<Collectible>("Collectible");
    Frame();
    world.SetTimeScale(0);
    // Taking the mouse while time stands still is ignored, and it can still be taken afterwards.
    mouse->Collect();
    EXPECT_FALSE(mouse->IsCollected());
    world.SetTimeScale(1);
    mouse->Collect();
    mouse->Collect();
    EXPECT_EQ(level->Score(), MouseLook::kPoints);
    EXPECT_TRUE(level->isMouseCollected);
    // The collider goes off at once, while the object itself stays until the next frame, so no tap
    // can land in between.
    EXPECT_FALSE(mouse->GetObject().GetComponent<BoxCollider2D>()->IsEnabled());
    Frame();
    EXPECT_EQ(world.FindByName("Collectible"), nullptr);

    auto* fake = Tappable<FakeCollectible>("FakeCollectible");
    Frame();
    // The fake one starts with its collider off and takes taps only after EnableCollider.
    EXPECT_FALSE(fake->GetObject().GetComponent<BoxCollider2D>()->IsEnabled());
    fake->EnableCollider();
    EXPECT_TRUE(fake->GetObject().GetComponent<BoxCollider2D>()->IsEnabled());
    fake->Collect();
    Frame();
    // The score still holds just the mouse's points: the fake one disappears when taken but pays
    // nothing.
    EXPECT_EQ(level->Score(), MouseLook::kPoints);
    EXPECT_EQ(world.FindByName("FakeCollectible"), nullptr);
}

}  // namespace
}  // namespace nk::testing
