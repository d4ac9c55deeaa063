/*
 * Plays story beats and checks when they hold the level's timeline, when they let it go on and
 * what they leave in the scene. A test fills a row, starts the beat on a named object and then
 * taps or lets time pass. The number of live beats together with the timeline flag tells a waiting
 * beat from a finished one. Rows marked "waits" are used for beats that need a tap or another
 * signal to end. Tests with several rows share one world, so names are varied or objects removed
 * between rows.
 */
#include "game/actors/story/StoryFixture.h"

#include "actors/characters/Character.h"

#include "ui/effects/MaterialManager.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

TEST(StoryLines, SplitsAtEveryBarKeepingEmptyPieces) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Pieces number one more than the bars, so "a||b" gives three and "a|" ends with an empty one.
    // Empty text is the exception: it gives no line at all, not one empty line.
    const std::vector<Case> cases{
        {"", {}},          {"Hello", {"Hello"}}, {"a|b|c", {"a", "b", "c"}}, {"a||b", {"a", "", "b"}},
        {"a|", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionStory::SplitLines(c.text), c.lines) << c.text;
}

class StoryTest : public StoryWorld {};

TEST_F(StoryTest, TapsWalkThroughTheLinesAndTheLastServesTheBeat) {
    auto& beat = Start<ActionStory>(Row("actionStory", "one|two|three", "", "waits"));
    EXPECT_FALSE(level->IsTimelineOn());
    // The first line is already on show, so three lines leave 2 to come.
    EXPECT_EQ(beat.LinesLeft(), 2u);

    Tap();  // inside the first 0.2 s: not taken
    Run(0.3);
    EXPECT_EQ(beat.LinesLeft(), 2u);

    Tap();
    Run(0.3);
    EXPECT_TRUE(beat.IsLinePending());
    Tap();  // while the next line is on its way: ignored, so no line is asked for twice
    Run(0.5);
    EXPECT_FALSE(beat.IsLinePending());
    // Two taps were made since the count was 2, but it fell only to 1, which shows that the second
    // tap was dropped and not saved up.
    EXPECT_EQ(beat.LinesLeft(), 1u);

    Tap();
    Run(0.8);
    EXPECT_EQ(beat.LinesLeft(), 0u);
    // Showing the last line does not end the beat. It takes one more tap, made below, to release
    // the timeline.
    EXPECT_FALSE(level->IsTimelineOn());

    Tap();
    Run(0.3);
    EXPECT_EQ(Live<ActionStory>(), 0);
    EXPECT_TRUE(level->IsTimelineOn());
}

TEST_F(StoryTest, TapsWhilePausedAreIgnored) {
    auto& beat = Start<ActionStory>(Row("actionStory", "one|two", "", "waits"));
    // Gets past the opening 0.2 s in which taps are not taken, so that only the pause can explain
    // an ignored tap.
    Run(0.5);
    world.SetTimeScale(0);
    Tap();
    Run(0.3);
    world.SetTimeScale(1);
    // Gives a tap that was wrongly accepted time to bring the next line. Without this wait the
    // count could be 1 just because the line was still pending.
    Run(0.7);
    EXPECT_EQ(beat.LinesLeft(), 1u);
}

TEST_F(StoryTest, BeatsThatEndInsideTheirStartLeaveTheTimelineRunning) {
    // No character, so each fires inside Init: a leave beat completes there, and a beat of
    // no duration times out in its first frame.
    Start<ActionLeaveStory>(Row("actionLeaveStory", "never said"));
    EXPECT_TRUE(level->IsTimelineOn());
    Frame();
    EXPECT_EQ(Live<ActionLeaveStory>(), 0);

    // Started on an object of its own, apart from the leave beat's "Stage". This beat does stop
    // the timeline at first, unlike the one above.
    Start<ActionStory>(Row("actionStory", "", "0"), "Other");
    EXPECT_FALSE(level->IsTimelineOn());
    Frame();
    Frame();
    EXPECT_TRUE(level->IsTimelineOn());
}

TEST_F(StoryTest, CameraPanEndsOnAnyObjectAndCannotBeTapped) {
    struct Case {
        std::string duration;
        double servedBy;
    };
    for (const Case& c : std::vector<Case>{{"1", 1.2}, {"0", 0.1}}) {
        camera->SetWorldPosition(Vec3(3, 1, -10));
        world.CreateObject("Mark").SetWorldPosition(Vec3(-5, 4, 0));
        ActionData data = Row("actionCamera", "", c.duration);
        data.target = "Mark";
        Start<ActionCamera>(data, "Director" + c.duration);
        EXPECT_FALSE(level->IsTimelineOn());
        Tap();
        // Tap itself takes two frames, or 0.1 s, so the beat of no duration may be over by now.
        // Only the one-second pan must still be live, which proves that the tap did not end it.
        if (c.duration != "0") {
            EXPECT_EQ(Live<ActionCamera>(), 1) << c.duration;
        }
        Run(c.servedBy);
        EXPECT_EQ(Live<ActionCamera>(), 0) << c.duration;
        EXPECT_TRUE(level->IsTimelineOn()) << c.duration;
        // The pan takes x and y from the mark but keeps the camera's own z: a mark at (-5, 4, 0)
        // gives (-5, 4, -10).
        EXPECT_EQ(camera->WorldPosition(), Vec3(-5, 4, -10)) << c.duration;
        // Removed, with a frame to carry it out, so the next row's target is found as its own new
        // mark.
        world.Destroy(*world.FindByName("Mark"));
        Frame();
    }
}

TEST_F(StoryTest, FlashbackCutShortAppliesItsEnd) {
    MaterialManager* materials = MaterialManager::Instance();
    ASSERT_NE(materials, nullptr);
    Object& hero = world.CreateObject("Hero");
    Object& sprite = world.CreateObject("Sprite", &hero);
    auto* renderer = sprite.AddComponent<SpriteRenderer>();
    // Gives the sprite a known layer, the one it must return to when the second beat ends the
    // flashback.
    renderer->SetSortingLayer("Default");
    struct Case {
        std::string layer;
        float fill;
    };
    // The first beat starts the flashback, the second ends it; each is tapped away early.
    for (const Case& c : std::vector<Case>{{"TransparentFX", 1}, {"Default", -0.1f}}) {
        ActionData data = Row("actionRetrospect", "", "5");
        data.actor = "Hero";
        auto& beat = Start<ActionRetrospect>(data, "Memory");
        Run(0.5);
        // Only 0.5 s of 5 have passed, so the layer and the fill checked below come from the beat
        // being destroyed and not from its time running out.
        world.Destroy(beat);
        Frame();
        EXPECT_EQ(renderer->SortingLayer(), c.layer);
        EXPECT_FLOAT_EQ((*materials)[MaterialManager::Mat::SEPIA]->fill, c.fill) << c.layer;
    }
}

TEST_F(StoryTest, FadeClearsTheStageAndJumpsTheCamera) {
    struct Case {
        std::string id;
        Vec3 camera;
    };
    // Each camera starts at (3, 1, -10). The upward fade adds 8.9 to y and gives 9.9, the left one
    // takes 20.2 from x and gives -17.2, and the plain fade leaves it in place.
    const std::vector<Case> cases{
        {"actionFadeUp", {3, 9.9f, -10}},
        {"actionFadeLeft", {-17.2f, 1, -10}},
        {"actionFade", {3, 1, -10}},
    };
    for (const Case& c : cases) {
        camera->SetWorldPosition(Vec3(3, 1, -10));
        world.CreateObject("Customer").AddComponent<Character>();
        Start<ActionFade>(Row(c.id, "", "0.5"), "Stage" + c.id);
        EXPECT_FALSE(level->IsTimelineOn());
        // Checked in two steps: after 1.7 s the character is gone and the timeline runs, and after
        // 0.6 s more the overlay and the beat itself must be gone too.
        Run(1.7);
        EXPECT_EQ(world.FindByName("Customer"), nullptr) << c.id;
        EXPECT_TRUE(level->IsTimelineOn()) << c.id;
        Run(0.6);
        EXPECT_EQ(camera->WorldPosition(), c.camera) << c.id;
        EXPECT_EQ(Live<ActionFade>(), 0) << c.id;
        EXPECT_TRUE(world.FindAllWithTag("StoryOverlay").empty()) << c.id;
    }
}

TEST_F(StoryTest, LastingFadeIsRemovedByTheFadeThatRevealsIt) {
    // The text "Black" makes this fade last. It releases the timeline but stays live together with
    // an object of that name, whereas the fades without text in the test above clean up after
    // themselves.
    Start<ActionFade>(Row("actionFade", "Black", "0.5"), "First");
    Run(0.7);
    EXPECT_TRUE(level->IsTimelineOn());
    EXPECT_EQ(Live<ActionFade>(), 1);
    ASSERT_NE(world.FindByName("Black"), nullptr);

    // The same text lets the second fade take over from the first, and both the beat and the
    // object are gone once it has run.
    Start<ActionFade>(Row("actionFade", "Black", "0.5"), "Second");
    Frame();
    EXPECT_EQ(Live<ActionFade>(), 1);  // only the revealing one is left
    Run(2);
    EXPECT_EQ(Live<ActionFade>(), 0);
    EXPECT_EQ(world.FindByName("Black"), nullptr);
}

TEST_F(StoryTest, StandingGhostFadesInPlaceAndOneThatFadesOutGoes) {
    struct Case {
        std::string id;
        float alpha;
        bool stays;
    };
    const std::vector<Case> cases{
        {"actionGhostStationaryIn", 1, true},
        {"actionGhostStationaryOut", 0, false},
    };
    for (const Case& c : cases) {
        const std::string name = "Figure" + c.id;
        Object& figure = world.CreateObject(name);
        auto* renderer = world.CreateObject("Sprite", &figure).AddComponent<SpriteRenderer>();
        Start<ActionGhost>(Row(c.id, "", "0.5"), name);
        // At 0.4 s of 0.5 the alpha must lie strictly between the two ends, so a ghost that jumps
        // straight to its final value fails in either direction.
        Run(0.4);
        EXPECT_GT(renderer->GetColor().a, 0.0f) << c.id;
        EXPECT_LT(renderer->GetColor().a, 1.0f) << c.id;
        Run(1);
        EXPECT_EQ(Live<ActionGhost>(), 0) << c.id;
        EXPECT_EQ(world.FindByName(name) != nullptr, c.stays) << c.id;
        // The renderer belongs to the figure, so it may be read only while the figure still
        // exists.
        if (c.stays) {
            EXPECT_FLOAT_EQ(renderer->GetColor().a, c.alpha) << c.id;
        }
        EXPECT_TRUE(level->IsTimelineOn()) << c.id;
    }
}

TEST_F(StoryTest, MergedAnimationHidesItsPropAndShowsOrRemovesIt) {
    struct Case {
        std::string id;
        bool shownAgain;
    };
    for (const Case& c : std::vector<Case>{{"actionCarryCakeShow", true}, {"actionEatCake", false}}) {
        const std::string name = "Cake" + c.id;
        Object& cake = world.CreateObject(name);
        auto* renderer = world.CreateObject("Sprite", &cake).AddComponent<SpriteRenderer>();
        // The cake that is shown again relies on the duration to end its beat, while the eaten one
        // waits and is tapped below.
        ActionData data = Row(c.id, "", "0.5", c.shownAgain ? "" : "waits");
        data.item = name;
        Start<ActionMergedAnimation>(data, "Baker" + c.id);
        Frame();
        EXPECT_FALSE(renderer->IsEnabled()) << c.id;
        if (!c.shownAgain) {
            Run(0.3);
            Tap();
        }
        Run(1);
        EXPECT_EQ(Live<ActionMergedAnimation>(), 0) << c.id;
        EXPECT_EQ(world.FindByName(name) != nullptr, c.shownAgain) << c.id;
        // The eaten cake took its renderer with it, so only the returned one can be read.
        if (c.shownAgain) {
            EXPECT_TRUE(renderer->IsEnabled()) << c.id;
        }
        EXPECT_TRUE(level->IsTimelineOn()) << c.id;
    }
}

/// Stands for the scene's fake collectible: counts the enabling and completes the beat
/// when tapped.
class FakeCollectibleProbe : public Component {
public:
    static void Describe(Schema<FakeCollectibleProbe>& schema) {
        // Publishes the method under a name, so it can be called by name on the scene object
        // without the caller knowing this type.
        schema.Handler("EnableCollider", &FakeCollectibleProbe::EnableCollider);
    }
    void EnableCollider() { ++enabled; }
    void Tapped() {
        // Looks the beat up at the moment of the tap and does nothing when none is in the scene.
        if (ActionFakeMouse* beat = ActionFakeMouse::FindInScene(GetWorld()))
            beat->OnComplete();
    }
    int enabled = 0;
};

TEST_F(StoryTest, FakeMouseWaitsForTheCollectibleNotForTaps) {
    // The probe's type is registered before the beat starts and looks for its handler.
    Registry::Add<FakeCollectibleProbe>("FakeCollectibleProbe");
    auto* collectible = world.CreateObject("FakeCollectible").AddComponent<FakeCollectibleProbe>();
    Start<ActionFakeMouse>(Row("actionFakeMouse", "", "", "waits"));
    // Start runs Init, so the collider has already been enabled, and exactly once, before a frame
    // passes.
    EXPECT_EQ(collectible->enabled, 1);
    Run(0.5);
    Tap();
    Run(0.5);
    // The key tap must not count. Only the collectible's own call to OnComplete ends this beat.
    EXPECT_EQ(Live<ActionFakeMouse>(), 1);
    EXPECT_FALSE(level->IsTimelineOn());

    collectible->Tapped();
    Run(0.2);
    EXPECT_EQ(Live<ActionFakeMouse>(), 0);
    EXPECT_TRUE(level->IsTimelineOn());
}

TEST_F(StoryTest, HudFadeWithoutADisplayChangesNothingAndEnds) {
    // This world has no HUD display, so the beats have nothing to fade. They must still end by
    // themselves in all three modes.
    for (const std::string mode : {"hide", "show", "blink"}) {
        Start<ActionFadeHud>(Row("actionFadeHud", mode, "0.5"), "Hud" + mode);
        Run(1);
        EXPECT_EQ(Live<ActionFadeHud>(), 0) << mode;
    }
}

TEST_F(StoryTest, ChangeToTheActiveLocationIsDropped) {
    level->activeLocation = "Canteen";
    ActionData data = Row("actionChangeLocation", "", "0.5");
    data.target = "Canteen";
    Start<ActionChangeLocation>(data);
    // One frame is 0.05 s, far short of the row's 0.5, so a beat that is gone by now was dropped
    // and did not time out.
    Frame();
    EXPECT_TRUE(level->IsTimelineOn());
    EXPECT_EQ(Live<ActionChangeLocation>(), 0);
}

}  // namespace
}  // namespace nk::testing
