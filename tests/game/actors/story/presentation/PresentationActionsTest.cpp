/*
 * Creates presentation actions by type name through the action manager and checks both their
 * effect and the moment it arrives. Start completes a copy of the row with the type and id and
 * returns a reference that turns empty once the action is removed, so a test can follow an action
 * to its end. A counter fed by the shared fire event tells actions that fire from those that
 * finish silently. The last test leaves the actions out and drives the camera scaler directly.
 * Tests with several rows share one world and clear their objects after each row.
 */
#include "actors/characters/Character.h"
#include "actors/characters/Companions.h"
#include "actors/story/presentation/PresentationActions.h"
#include "actors/story/presentation/RegisterPresentation.h"
#include "game/actors/actions/ActionsFixture.h"
#include "ui/camera/CameraScaller.h"

#include "engine/input/Collider2D.h"
#include "engine/motion/ParticleSystem.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

class PresentationTest : public ActionsFixture {
protected:
    PresentationTest() {
        // Start names actions by text, such as "ActionToggle", so their types must be registered
        // before the first one is created.
        RegisterPresentation();
        // The event belongs to the Action class and not to one instance, so the count covers
        // whatever fires in the world. A test that compares it must reset it for each row.
        Action::OnActionFireEv.Subscribe(&balance->GetObject(),
                                         [this](Component*, const EventTable&) { ++fires; });
    }

    Ref<Action> Start(Object& actor, const std::string& type, const std::string& id,
                      const ActionData& extra = {}) {
        // Type and id replace whatever the caller's row held, so the same row can be used again
        // for several actions.
        ActionData data = extra;
        data.type = type;
        data.id = id;
        return Ref<Action>(Manager().CreateAction(data, &actor, nullptr));
    }

    int CountNamed(const std::string& name) {
        int count = 0;
        world.Walk([&](Object& object) {
            // Effects that were destroyed but not yet removed are left out, so a removal shows in
            // the count without waiting for a frame.
            count += object.Name() == name && !object.IsDoomed();
            return true;
        });
        return count;
    }

    int fires = 0;
};

TEST_F(PresentationTest, ActionsThatEndAtOnceSkipOrKeepTheFireAsTheirRowsSay) {
    struct Case {
        const char* type;
        int fireEvents;
    };
    // The two animation actions finish without a fire event, while the prefix action fires exactly
    // once.
    for (const Case& c : {Case{"ActionPlayAnimation", 0}, Case{"ActionAnimatorState", 0},
                          Case{"ActionAddAnimationPrefix", 1}}) {
        SCOPED_TRACE(c.type);
        fires = 0;
        Object& actor = world.CreateObject("Prop");
        ActionData data;
        data.duration = "30";  // would hold the action for half a minute if it waited for its timer
        data.emot = "wave";
        Ref<Action> action = Start(actor, c.type, "beat", data);
        ASSERT_TRUE(action);
        // The action has finished by the time Start returns, but the reference empties only after
        // the next frame, when the action is really removed.
        EXPECT_TRUE(action->IsFinished());
        EXPECT_EQ(fires, c.fireEvents);
        Frame();
        EXPECT_FALSE(action);
        world.DestroyNow(actor);
    }
}

TEST_F(PresentationTest, ThePrefixGetsOneFinalUnderscore) {
    struct Case {
        const char* item;
        const char* prefix;
    };
    // Only the end of the text matters: "sad_" stays as it is, while "a_b" still gets an
    // underscore although it has one inside.
    for (const Case& c : {Case{"happy", "happy_"}, Case{"sad_", "sad_"}, Case{"a_b", "a_b_"}}) {
        SCOPED_TRACE(c.item);
        Object& actor = world.CreateObject("Nelka");
        Character* character = actor.AddComponent<Character>();
        ActionData data;
        data.item = c.item;
        Start(actor, "ActionAddAnimationPrefix", "prefix", data);
        EXPECT_EQ(character->animPrefix, c.prefix);
        world.DestroyNow(actor);
    }
}

TEST_F(PresentationTest, AClipIsLookedUpUnderTheNameWithoutClone) {
    EXPECT_EQ(ActionPlayAnimation::CharacterName("Bob(Clone)"), "Bob");
    // Repeated markers all go, not just the last one.
    EXPECT_EQ(ActionPlayAnimation::CharacterName("Bob(Clone)(Clone)"), "Bob");
    EXPECT_EQ(ActionPlayAnimation::CharacterName("Director_Play"), "Director_Play");
}

TEST_F(PresentationTest, ParticleEffectsStartByAPlayIdAndAnyOtherIdRemovesOneOfTheName) {
    WriteFile(
        folder / "templates/Prefabs/Particles/Sparks.xml",
        "<template><object name=\"Sparks\"><ParticleSystem playOnAwake=\"false\"/></object></template>");
    Object& director = world.CreateObject("Director");
    Object& spot = world.CreateObject("Spot");
    spot.SetLocalPosition(Vec3(3, -2, 0));
    ActionData data;
    data.item = "Sparks";
    data.target = "Spot";
    data.text = "SetSparks";
    data.duration = "5";
    // The id counts as a play id wherever the word stands and whatever its case: here it is in the
    // middle in capitals, and in the next call it is at the front in small letters.
    Start(director, "ActionParticleSystem", "effectPLAYsparks", data);
    Start(director, "ActionParticleSystem", "playSparks", data);
    // Both effects take their name from the row's text and not from the template, and a second
    // start adds another instead of reusing the first.
    ASSERT_EQ(CountNamed("SetSparks"), 2);
    Object* effect = world.FindByName("SetSparks");
    EXPECT_EQ(effect->WorldPosition(), Vec3(3, -2, 0));
    auto* particles = effect->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());

    // This id lacks the word, so it removes an effect, but just one of the two that share the
    // name.
    Start(director, "ActionParticleSystem", "stopSparks", data);
    EXPECT_EQ(CountNamed("SetSparks"), 1);
    // With a text that matches nothing, the remaining effect must be left alone.
    data.text = "NoSuchEffect";
    Start(director, "ActionParticleSystem", "stopOther", data);
    EXPECT_EQ(CountNamed("SetSparks"), 1);
}

TEST_F(PresentationTest, ToggleSwitchesEveryMatchingObjectAtItsCompletionByTheIdsEnding) {
    struct Case {
        const char* id;
        bool startsActive;
        bool endsActive;
    };
    // An id ending in "on" switches on and one ending in "off" switches off, in small letters or
    // capitals for "on". "lampDim" ends in neither, so its lights stay as they were.
    for (const Case& c : {Case{"lampOn", false, true}, Case{"lampON", false, true},
                          Case{"lampoff", true, false}, Case{"lampDim", true, true}}) {
        SCOPED_TRACE(c.id);
        std::vector<Object*> lights;
        std::vector<Object*> switches;
        for (int i = 0; i < 2; ++i) {
            Object& light = world.CreateObject("Light");
            light.SetActive(c.startsActive);
            Object& holder = world.CreateObject("Lamp");
            auto* toggle = holder.AddComponent<Togglable>();
            toggle->skipStart = true;
            toggle->objectToToggle = Ref<Object>(&light);
            lights.push_back(&light);
            switches.push_back(&holder);
        }
        // This light has the same name as the others but hangs on a holder called "Candle". It
        // must not change, which shows that the row's item is matched against the holder and not
        // against the light.
        Object& other = world.CreateObject("Light");
        other.SetActive(c.startsActive);
        Object& otherHolder = world.CreateObject("Candle");
        auto* candle = otherHolder.AddComponent<Togglable>();
        candle->skipStart = true;
        candle->objectToToggle = Ref<Object>(&other);
        Frame();

        Object& stage = world.CreateObject("Stage");
        ActionData data;
        data.item = "Lamp";
        data.duration = "0.5";
        Ref<Action> action = Start(stage, "ActionToggle", c.id, data);
        Frame();
        EXPECT_EQ(lights[0]->IsActiveSelf(), c.startsActive);  // not before it completes
        // Long enough for the 0.5 s action to complete, which the empty reference confirms before
        // the lights are checked.
        Frames(40);
        EXPECT_FALSE(action);
        for (Object* light : lights)
            EXPECT_EQ(light->IsActiveSelf(), c.endsActive);
        EXPECT_EQ(other.IsActiveSelf(), c.startsActive);
        // The next row makes new objects with the same names, and a leftover "Lamp" would be
        // matched again.
        for (Object* object : {&stage, &other, &otherHolder, lights[0], lights[1], switches[0], switches[1]})
            world.DestroyNow(*object);
    }
}

TEST_F(PresentationTest, SpeedIsGivenToBothTimelinesWhenTheActionCompletes) {
    Object& actor = world.CreateObject("Nelka");
    Character* character = actor.AddComponent<Character>();
    // The two speeds start out different, so finding 2.5 in both proves that both were written.
    character->characterData.walkSpeed = "7";
    character->characterData.storySpeed = "4";
    ActionData data;
    data.item = "2.5";
    data.duration = "0.5";
    Start(actor, "ActionSetSpeed", "slow", data);
    Frame();
    // One frame in, the old value still stands: the speed is written at completion and not at the
    // start.
    EXPECT_EQ(character->characterData.storySpeed, "4");
    Frames(40);
    EXPECT_EQ(character->characterData.walkSpeed, "2.5");
    EXPECT_EQ(character->characterData.storySpeed, "2.5");
}

TEST_F(PresentationTest, DisablingStationsPassesOverEmptyAndUnknownNames) {
    struct Case {
        const char* target;
    };
    // Splitting at spaces gives empty names for a double, leading or trailing space, and "Ghost"
    // names no object. Kettle comes after these gaps, so it stays open if the action stops at the
    // first name it cannot find.
    for (const Case& c : {Case{"Grill Kettle"}, Case{"Grill  Kettle"}, Case{" Grill Ghost Kettle "}}) {
        SCOPED_TRACE(c.target);
        std::vector<Object*> stations;
        std::vector<Usable*> usables;
        for (const char* name : {"Grill", "Kettle", "Urn"}) {
            Object& station = world.CreateObject(name);
            Object& nodes = world.CreateObject("Nodes", &station);
            // The second collider sits on a child, so switching off only the station's own would
            // be noticed.
            Object& front = world.CreateObject("Front", &station);
            station.AddComponent<BoxCollider2D>();
            front.AddComponent<BoxCollider2D>();
            auto* usable = station.AddComponent<Usable>();
            usable->nodeContainer = Ref<Object>(&nodes);
            stations.push_back(&station);
            usables.push_back(usable);
        }
        Object& stage = world.CreateObject("Stage");
        ActionData data;
        data.target = c.target;
        Start(stage, "ActionDisableUsable", "closeStations", data);
        // No frame has run since Start, so the closing must take effect at once. The first two
        // stations are the named ones; the Urn is never named and must stay fully enabled.
        for (size_t i = 0; i < stations.size(); ++i) {
            bool closed = i < 2;
            EXPECT_EQ(usables[i]->IsEnabled(), !closed) << stations[i]->Name();
            EXPECT_EQ(usables[i]->nodeContainer->IsActiveSelf(), !closed) << stations[i]->Name();
            for (Collider2D* collider : stations[i]->GetComponentsInChildren<Collider2D>(true))
                EXPECT_EQ(collider->IsEnabled(), !closed) << stations[i]->Name();
        }
        for (Object* station : stations)
            world.DestroyNow(*station);
        world.DestroyNow(stage);
    }
}

TEST_F(PresentationTest, TheCameraZoomsTowardTheNamedObjectAndBack) {
    Object& camera = world.CreateObject("Main Camera");
    auto* scaler = camera.AddComponent<CameraScaller>();
    Object& star = world.CreateObject("Star");
    ActionData data;
    data.item = "Star";
    // With no duration the zoom must be complete within two frames. A lerp value of 1 means fully
    // zoomed and 0 means back.
    data.duration = "0";
    Start(camera, "ActionCameraZoom", "zoomStar", data);
    Frames(2);
    EXPECT_EQ(scaler->Target(), &star);
    EXPECT_FLOAT_EQ(scaler->LerpValue(), 1);
    // The row still names the star, as only the type and id differ from the zoom.
    Start(camera, "ActionCameraUnzoom", "unzoom", data);
    Frames(2);
    EXPECT_FLOAT_EQ(scaler->LerpValue(), 0);
}

TEST_F(PresentationTest, AZoomTurnedBackBeforeItEndsSettlesWhereTheLastOneGoes) {
    struct Case {
        const char* name;
        bool endZoomed;  // the second move zooms in again after an unzoom
    };
    const Case cases[] = {{"unzoom during the zoom", false}, {"zoom again during the unzoom", true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Object& camera = world.CreateObject("Main Camera");
        auto* scaler = camera.AddComponent<CameraScaller>();
        Object& star = world.CreateObject("Star");
        scaler->Zoom(&star, 1);
        // Stops partway through the one-second move, so the next call has to turn it around.
        Frames(20);
        if (row.endZoomed) {
            // With the 20 frames above this makes 80, enough to finish the first zoom, so that it
            // is the unzoom that gets interrupted.
            Frames(60);
            scaler->UnZoom(1);
            Frames(20);
            scaler->Zoom(&star, 1);
        } else {
            scaler->UnZoom(1);
        }
        // Runs well past the end of both moves, so an earlier one that was still active would have
        // time to pull the value the wrong way.
        Frames(150);
        EXPECT_FLOAT_EQ(scaler->LerpValue(), row.endZoomed ? 1.f : 0.f);
        // A finished unzoom lets go of its target, while a finished zoom keeps it.
        EXPECT_EQ(scaler->Target(), row.endZoomed ? &star : nullptr);
        world.DestroyNow(camera);
        world.DestroyNow(star);
    }
}

}  // namespace
}  // namespace nk::testing
