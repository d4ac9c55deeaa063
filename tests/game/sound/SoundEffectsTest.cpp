/*
 * Exercises sound effects, loops and cascade tones through the sound manager, on a silent device
 * with a stepped clock. A case may change the fixture's tables first, then calls Start(), plays by
 * id and inspects the busy sources for volume, pitch, clip and name. Sources are shared and reused
 * once idle, so many cases step time between plays to let a voice end and to know which source the
 * next sound gets. The listener case stands apart and builds a world of its own.
 */
#include "game/sound/SoundFixture.h"

#include "engine/widgets/Text.h"

#include <set>

namespace nk {
namespace {

using testing::SoundManagerFixture;

using SoundEffects = SoundManagerFixture;

TEST_F(SoundEffects, TryPlaySoundAnswersForEachKindOfId) {
    SoundManager& sounds = Start();
    struct Case {
        const char* id;
        bool result;
        int voices;
    };
    // The answer tells whether the id is known, not whether anything is heard: "Silent" has no
    // audio and the file of "ghost" is missing, yet both give true with no voice.
    for (const Case& c : {Case{"", false, 0}, Case{"unknown", false, 0}, Case{"Silent", true, 0},
                          Case{"ghost", true, 0}, Case{"click", true, 1}}) {
        EXPECT_EQ(sounds.TryPlaySound(c.id), c.result) << c.id;
        EXPECT_EQ(sound.LiveVoices(), c.voices) << c.id;
        Step(1);
    }
}

TEST_F(SoundEffects, RowsAreReadStrictlyAndARepeatedIdIsSkipped) {
    // Rows may be shorter than the header. The second "dup" has another volume, so the test can
    // tell which row was kept, and " 0.25 " shows that blanks around a number are allowed while a
    // decimal comma is not.
    tables["Sound"] = {testing::kSoundColumns,
                       {"dup", "click", "0.5", "0", "0", "1"},
                       {"noVolume", "click", "", "0", "0", "1"},
                       {"comma", "click", "0,5", "0", "0", "1"},
                       {"dup", "click", "0.9", "0", "0", "1"},
                       {"plain", "click", " 0.25 ", "0", "0", "1", "random"}};
    SoundManager& sounds = Start();
    EXPECT_TRUE(log.Has({"repeats the id 'dup'"}));
    EXPECT_TRUE(log.Has({"'noVolume'", "#volume"}));
    EXPECT_TRUE(log.Has({"'comma'", "'0,5' is not a number"}));
    EXPECT_FALSE(sounds.TryPlaySound("noVolume"));
    EXPECT_FALSE(sounds.TryPlaySound("comma"));

    ASSERT_TRUE(sounds.TryPlaySound("dup"));
    EXPECT_FLOAT_EQ(BusySources().back()->Volume(), 0.5f) << "the first row holds";
    // Empty optional cells read 1, 1, 0 and 1: a random pitch between 1 and 1.
    ASSERT_TRUE(sounds.TryPlaySound("plain"));
    // "dup" is still busy here, so "plain" took a second source and back() is the new one.
    EXPECT_FLOAT_EQ(BusySources().back()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(BusySources().back()->Pitch(), 1.0f);
}

TEST_F(SoundEffects, NumberedVariantsAreDrawnFromTheCount) {
    SoundManager& sounds = Start();
    struct Case {
        const char* id;
        std::set<std::string> files;
    };
    // The count gives the number of files, starting with the one named in the row. In "twin" both
    // numbers rise together: a000b000 is followed by a001b001, and no mixed name such as a000b001
    // is expected.
    for (const Case& c : {Case{"blip", {"blip000", "blip001", "blip002"}}, Case{"blipOne", {"blip000"}},
                          Case{"twin", {"a000b000", "a001b001"}}}) {
        std::set<std::string> heard;
        // 60 draws make it very unlikely that one of at most three files is missed by chance.
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(sounds.TryPlaySound(c.id));
            heard.insert(BusySources().front()->Clip()->Name());
            // Half a second outlasts the 0.25 s clip, so the source is idle again and front() in
            // the next pass is the new sound.
            Step(0.5);
        }
        EXPECT_EQ(heard, c.files) << c.id;
    }
}

TEST_F(SoundEffects, PitchFollowsOverrideThenEffect) {
    SoundManager& sounds = Start();
    // The second argument takes the place of the row's pitch of 1.
    sounds.TryPlaySound("click", 1.5f);
    EXPECT_FLOAT_EQ(BusySources().back()->Pitch(), 1.5f);
    sounds.TryPlaySound("rise");
    EXPECT_FLOAT_EQ(BusySources().back()->Pitch(), 1.0f) << "a one-shot does not glide";
    Step(1);
    std::set<float> pitches;
    // The row allows 0.9 to 1.1. More than 10 different values in 20 plays show a continuous draw
    // and not a choice between a few fixed pitches.
    for (int i = 0; i < 20; ++i) {
        sounds.TryPlaySound("wobble");
        float pitch = BusySources().back()->Pitch();
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
        pitches.insert(pitch);
        Step(0.5);
    }
    EXPECT_GT(pitches.size(), 10u);
}

TEST_F(SoundEffects, LoopingGlideRisesWithGameTimeAndHoldsItsLastPitch) {
    SoundManager& sounds = Start();
    ASSERT_TRUE(sounds.TryPlayLoopingSound("rise"));
    AudioSource& source = *BusySources().front();
    // The glide runs from 0.8 to 1.2 in 2 s, so it is near 1.0 after 1 s. One frame of 0.125 s
    // moves it by 0.025, which the tolerance of 0.03 covers.
    EXPECT_FLOAT_EQ(source.Pitch(), 0.8f);
    Step(1);
    EXPECT_NEAR(source.Pitch(), 1.0f, 0.03f);
    // The glide follows game time: with a time scale of 0 the pitch must not move, though the
    // clock is stepped on.
    world.SetTimeScale(0);
    const float paused = source.Pitch();
    Step(1);
    EXPECT_FLOAT_EQ(source.Pitch(), paused);
    world.SetTimeScale(1);
    Step(3);
    // The pitch stays at the last value set before the end and doesn't snap to 1.2. One frame
    // before the end it is 0.8 + 0.4 * 1.875 / 2 = 1.175, between the two bounds.
    EXPECT_GT(source.Pitch(), 1.15f);
    EXPECT_LT(source.Pitch(), 1.2f);
    const float last = source.Pitch();
    Step(1);
    EXPECT_FLOAT_EQ(source.Pitch(), last);
}

TEST_F(SoundEffects, VolumeIsTheFourthPowerOfTheSetting) {
    SoundManager& sounds = Start();
    sounds.soundVolume = 0.5f;
    struct Case {
        bool soundMute, masterMute;
        float click, cascade;
    };
    // 0.5 to the fourth power is 0.0625. Times the click row's 0.8 that is 0.05, and times the 0.5
    // of cascade step 4 it is 0.03125. Muted sounds still take a source, at volume 0, so two are
    // busy in each case.
    for (const Case& c :
         {Case{false, false, 0.05f, 0.03125f}, Case{true, false, 0, 0}, Case{false, true, 0, 0}}) {
        sounds.SetSoundMute(c.soundMute);
        sounds.SetMasterMute(c.masterMute);
        sounds.TryPlaySound("click");
        sounds.PlayCascade(4);
        std::vector<AudioSource*> busy = BusySources();
        ASSERT_EQ(busy.size(), 2u);
        EXPECT_FLOAT_EQ(busy[0]->Volume(), c.click);
        EXPECT_FLOAT_EQ(busy[1]->Volume(), c.cascade);
        Step(1);
    }
}

TEST_F(SoundEffects, IdleSourcesAreReusedInCreationOrder) {
    SoundManager& sounds = Start();
    sounds.TryPlaySound("click");
    sounds.TryPlaySound("click");
    EXPECT_EQ(BusySources().size(), 2u) << "a voice waiting for its start is busy";
    Step(1);
    // Both sources are idle by now. The list must not grow: the first one is taken again and
    // renamed after its new sound.
    sounds.TryPlaySound("blip");
    ASSERT_EQ(sounds.SoundSources().size(), 2u);
    EXPECT_EQ(sounds.SoundSources().front()->GetObject().Name(), "blip");
    EXPECT_FALSE(sounds.SoundSources().back()->IsPlaying());
}

TEST_F(SoundEffects, LoopingSoundsStopByInstanceIdOrByName) {
    SoundManager& sounds = Start();
    // An unknown id gives no value, while a known one without audio gives 0; both differ from the
    // id of a running loop.
    EXPECT_EQ(sounds.TryPlayLoopingSound("unknown"), std::nullopt);
    EXPECT_EQ(sounds.TryPlayLoopingSound("Silent"), 0);

    std::optional<int> first = sounds.TryPlayLoopingSound("hum");
    ASSERT_TRUE(first);
    // The handle is the instance id of the object that carries the source.
    EXPECT_EQ(*first, sounds.SoundSources().front()->GetObject().InstanceId());
    Step(1);
    EXPECT_TRUE(sounds.IsLoopingSoundPlaying("hum")) << "a loop outlasts its clip";
    sounds.StopLoopingSound(*first);
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("hum"));

    // Two loops of one name run at once, so stopping by name can be seen to end one and leave the
    // other.
    sounds.TryPlayLoopingSound("hum");
    sounds.TryPlayLoopingSound("hum");
    sounds.TryPlayLoopingSound("rise");
    sounds.StopLoopingSound("hum");
    EXPECT_TRUE(sounds.IsLoopingSoundPlaying("hum")) << "only the first of the name stops";
    sounds.StopAllLoopingSounds();
    Step(1);
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("hum"));
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("rise"));
    EXPECT_EQ(sound.LiveVoices(), 0);
}

TEST_F(SoundEffects, StopCancelsALoopStillWaitingForItsDelay) {
    SoundManager& sounds = Start();
    std::optional<int> loop = sounds.TryPlayLoopingSound("slowloop");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(sounds.IsLoopingSoundPlaying("slowloop"));
    sounds.TryPlaySound("click");
    EXPECT_EQ(BusySources().size(), 2u) << "the waiting loop keeps its source";
    // The delay in the row is 0.5 s, so the stop at 0.25 s comes before the loop is heard, and the
    // second that follows passes the time at which it would have started.
    Step(0.25);
    sounds.StopLoopingSound(*loop);
    Step(1);
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("slowloop"));
    EXPECT_EQ(sound.LiveVoices(), 0) << "the loop never starts";
}

TEST_F(SoundEffects, LoopOfAMissingFileHoldsNoSource) {
    SoundManager& sounds = Start();
    // A loop answers differently from a one-shot here: TryPlaySound("ghost") gives true, but a
    // loop without a clip gives no handle that could be stopped.
    EXPECT_EQ(sounds.TryPlayLoopingSound("ghost"), std::nullopt);
    EXPECT_TRUE(log.Has({"Clip: missing null"}));
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("ghost"));
    sounds.TryPlaySound("click");
    // One source in all: the failed loop left none occupied, so the click needed no second one.
    EXPECT_EQ(sounds.SoundSources().size(), 1u);
}

TEST_F(SoundEffects, CascadeRepeatsItsLastStepAndStopsAnOldGlide) {
    SoundManager& sounds = Start();
    // The table ends at step 4, so 7 falls back to that step and its pitch of 1.5. A negative step
    // plays nothing, and the count stays at 1.
    sounds.PlayCascade(7);
    ASSERT_EQ(BusySources().size(), 1u);
    EXPECT_EQ(BusySources()[0]->GetObject().Name(), "Cascade_4");
    EXPECT_FLOAT_EQ(BusySources()[0]->Pitch(), 1.5f);
    sounds.PlayCascade(-1);
    EXPECT_EQ(BusySources().size(), 1u);
    Step(1);

    // A glide left running on a stopped loop's source must not bend the tone.
    std::optional<int> loop = sounds.TryPlayLoopingSound("rise");
    Step(0.25);
    sounds.StopLoopingSound(*loop);
    sounds.PlayCascade(1);
    AudioSource& tone = *BusySources().at(0);
    // This makes sure the tone really got the loop's old source; on another source the pitch check
    // below would prove nothing.
    EXPECT_EQ(tone.GetObject().InstanceId(), *loop);
    Step(0.125);
    EXPECT_FLOAT_EQ(tone.Pitch(), 1.12f);
}

TEST_F(SoundEffects, RepeatedCascadeStepIsSkippedAndTheToneStillLoads) {
    // The second row for step 1 is dropped. Step 2 must then read 1.2; if rows were counted
    // without dropping it, step 2 would land on the pitch 9.
    tables["Cascade"] = {
        {"#id", "#volume", "#pitch"}, {"0", "1", "1"}, {"1", "1", "1.1"}, {"1", "1", "9"}, {"2", "1", "1.2"}};
    SoundManager& sounds = Start();
    EXPECT_TRUE(log.Has({"repeats the step 1"}));
    sounds.PlayCascade(2);
    Step();
    EXPECT_EQ(sound.LiveVoices(), 1);
    EXPECT_FLOAT_EQ(BusySources().at(0)->Pitch(), 1.2f);
}

TEST_F(SoundEffects, MissingTableEndsSetUpAndKeepsWhatWasRead) {
    // The tables are read in turn. Sound comes before the missing Music and stays usable, while
    // Cascade comes after it, so PlayCascade(0) adds nothing to the one busy click.
    tables.erase("Music");
    SoundManager& sounds = Start();
    EXPECT_TRUE(log.Has({"SoundManager couldn't initialize", "Music"}));
    EXPECT_TRUE(sounds.TryPlaySound("click"));
    sounds.PlayCascade(0);
    EXPECT_EQ(BusySources().size(), 1u) << "the cascade was never read";
    sounds.Init();
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const std::string& line) { return line.find("couldn't initialize") != line.npos; }),
        1)
        << "a second Init does nothing";
}

TEST(PersistentAudioListener, RemovesEveryOtherListener) {
    World world;
    // This case doesn't use the fixture, so it has to set the current world itself and clear it at
    // the end, before the local world goes away.
    World::SetCurrent(&world);
    RegisterSound();
    std::vector<std::string> infos;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { infos.emplace_back(line); });
    Object& kept = world.CreateObject("Listener");
    // Adding this one component also gives the object an AudioListener, which the test later finds
    // on it.
    kept.AddComponent<PersistentAudioListener>();
    Object& camera = world.CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    world.Step(0.1);
    world.Step(0.1);
    // The sink writes into the local vector by reference, so it is removed before the vector can
    // go out of scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(world.FindAll<AudioListener>().size(), 1u);
    EXPECT_NE(kept.GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(std::find(infos.begin(), infos.end(), "killing Camera"), infos.end());
    world.Shutdown();
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace nk

namespace nk {
namespace {

TEST_F(SoundEffects, DebugTextListsTheEffectSources) {
    SoundManager& sounds = Start();
    // The text is not handed to the manager; the test just puts it in the world on an object named
    // SoundDebug and expects it to be filled.
    Text* text = world.CreateObject("SoundDebug").AddComponent<Text>();
    sounds.TryPlaySound("click");
    sounds.TryPlaySound("hum");
    Step();
    sounds.PlayCascade(0);
    Step();
    // An effect's line gives name, clip and volume, while the cascade's line is its name alone.
    // The lines follow the order in which the sounds were started.
    EXPECT_EQ(text->GetText(),
              "Now playing: \nclick clip: click volume: 0.8\nhum clip: hum volume: 1\nCascade_0");
}

}  // namespace
}  // namespace nk
