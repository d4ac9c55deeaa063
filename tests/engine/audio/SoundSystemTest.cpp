/*
 * Runs SoundSystem on a NullAudioDevice, so no sound hardware is needed and time moves when a test
 * calls Update. A test plays a clip, steps the clock by kStep and compares what the handle reports
 * with the sources, buffers and settings the device holds. The device is declared before the
 * system in each test, because the system refers to it and must be destroyed first. The later
 * tests use a fixture that synthesises a streamed clip with sox and are skipped where that tool is
 * absent.
 */
#include "engine/audio/SoundSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundFixtures.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

using testing::TempFolder;

// A step that adds up exactly in binary, so clip ends fall on known updates.
constexpr double kStep = 0.125;
constexpr int kRate = 8000;

std::shared_ptr<const AudioClip> Tone(double seconds) {
    return AudioClip::FromPcm("tone", testing::Sine(440, seconds, kRate), 1, kRate);
}

/// Updates until the voice dies; the seconds that took, or -1 past `limit`.
double SecondsUntilDead(SoundSystem& sound, VoiceHandle voice, double limit = 10) {
    // The limit is checked before the update, so the loop gives up at the first step beyond it:
    // with a limit of 5 a voice that never ends returns -1 at 5.125 s. A handle that is already
    // dead returns 0.
    double elapsed = 0;
    while (sound.IsPlaying(voice)) {
        if (elapsed > limit) {
            return -1;
        }
        sound.Update(kStep);
        elapsed += kStep;
    }
    return elapsed;
}

TEST(SoundSystem, VoiceStartsWhenItsDelayHasElapsed) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle now = sound.Play(Tone(1));
    // With steps of 0.125 the clock reads 0.125, 0.25 and 0.375 after three updates, so the third
    // is the first to pass the 0.3 s delay.
    VoiceHandle later = sound.Play(Tone(1), {.delaySeconds = 0.3});
    EXPECT_TRUE(sound.IsPlaying(later));
    EXPECT_FALSE(sound.HasStarted(now)) << "voices start in the next Update";

    sound.Update(kStep);
    EXPECT_TRUE(sound.HasStarted(now));
    EXPECT_FALSE(sound.HasStarted(later));
    sound.Update(kStep);
    EXPECT_FALSE(sound.HasStarted(later));
    EXPECT_EQ(sound.Position(later), 0);
    sound.Update(kStep);
    EXPECT_TRUE(sound.HasStarted(later));
    EXPECT_EQ(device.SourceCount(), 2u);
}

TEST(SoundSystem, PausedVoiceWaitsAndHoldsItsPlace) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle delayed = sound.Play(Tone(1), {.delaySeconds = kStep});
    sound.SetPaused(delayed, true);
    // Four updates are 0.5 s, four times the delay, so a countdown that ran on during the pause
    // would have started the voice.
    for (int i = 0; i < 4; ++i) {
        sound.Update(kStep);
    }
    EXPECT_FALSE(sound.HasStarted(delayed)) << "a paused delay doesn't count down";
    sound.SetPaused(delayed, false);
    sound.Update(kStep);
    sound.Update(kStep);
    EXPECT_TRUE(sound.HasStarted(delayed));

    sound.Update(kStep);
    sound.SetPaused(delayed, true);
    double held = sound.Position(delayed);
    // These 20 updates last 2.5 s, longer than the 1 s clip, so a paused voice that went on
    // playing would be dead by the end.
    for (int i = 0; i < 20; ++i) {
        sound.Update(kStep);
    }
    EXPECT_TRUE(sound.IsPlaying(delayed));
    EXPECT_EQ(sound.Position(delayed), held);
}

TEST(SoundSystem, HandleReadsDeadOnceTheClipEnds) {
    // The first update starts an undelayed voice without advancing it. A 0.5 s clip then needs
    // four more steps, five in all, which is 0.625 s. At pitch 2 it needs two more, giving 0.375
    // s. A delay of 0.25 s is used up by the second update, which starts the voice, and four more
    // steps make 0.75 s.
    struct Case {
        PlayOptions options;
        double clipSeconds;
        double expectedSeconds;  // from Play until the handle reads dead
    };
    const Case cases[] = {
        {{}, 0.5, 0.625},                     // starts on the first update, plays 0.5 s
        {{.pitch = 2}, 0.5, 0.375},           // twice as fast
        {{.delaySeconds = 0.25}, 0.5, 0.75},  // waits, then plays
    };
    for (const Case& c : cases) {
        NullAudioDevice device;
        SoundSystem sound(device);
        VoiceHandle voice = sound.Play(Tone(c.clipSeconds), c.options);
        EXPECT_EQ(SecondsUntilDead(sound, voice), c.expectedSeconds) << c.options.pitch;
    }
}

TEST(SoundSystem, DeadHandlesStayDeadWhenTheirSlotIsReused) {
    NullAudioDevice device;
    // The second argument allows a single voice, which forces the next successful Play into the
    // same slot.
    SoundSystem sound(device, 1);
    VoiceHandle first = sound.Play(Tone(0.25));
    EXPECT_EQ(sound.Play(Tone(0.25)), VoiceHandle{}) << "the only voice is busy";
    sound.Stop(first);
    EXPECT_FALSE(sound.IsPlaying(first));

    VoiceHandle second = sound.Play(Tone(0.25), {.loop = true});
    // Both handles share a slot, so the slot alone can't tell them apart; the dead one must still
    // be recognised.
    EXPECT_EQ(second.slot, first.slot);
    // If these calls went by slot alone, the first would stop the new voice and the second would
    // silence it.
    sound.Stop(first);
    sound.SetVolume(first, 0);
    sound.Update(kStep);
    EXPECT_TRUE(sound.IsPlaying(second));
    EXPECT_FALSE(sound.IsPlaying(first));
    // Play returns this default handle when it refuses a clip, so it must read dead even while the
    // one voice is busy.
    EXPECT_FALSE(sound.IsPlaying(VoiceHandle{}));
    ASSERT_EQ(device.Sources().size(), 1u);
    EXPECT_EQ(device.Settings(device.Sources()[0])->volume, 1) << "the dead handle changed nothing";
}

TEST(SoundSystem, LoopingClipPlaysUntilStopped) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle voice = sound.Play(Tone(0.5), {.loop = true});
    EXPECT_EQ(SecondsUntilDead(sound, voice, 5), -1);
    EXPECT_LT(sound.Position(voice), 0.5);
    sound.Stop(voice);
    EXPECT_FALSE(sound.IsPlaying(voice));
    // No Update runs after Stop, so the source has to be released by Stop itself.
    EXPECT_EQ(device.SourceCount(), 0u);
}

TEST(SoundSystem, LiveChangesReachTheDevice) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle voice = sound.Play(Tone(1), {.volume = 0.5f, .pitch = 1.5f, .pan = -0.25f});
    // A voice gets its device source in its first update, so there are no settings to read before
    // this call.
    sound.Update(kStep);
    ASSERT_EQ(device.Sources().size(), 1u);
    const AudioSourceId source = device.Sources()[0];
    EXPECT_EQ(device.Settings(source)->volume, 0.5f);
    EXPECT_EQ(device.Settings(source)->pitch, 1.5f);
    EXPECT_EQ(device.Settings(source)->pan, -0.25f);

    // No Update follows the setters: changes to a started voice must reach the device at once. The
    // pan of 7 is cut to 1, the right-hand end of its range.
    sound.SetVolume(voice, 0.75f);
    sound.SetPitch(voice, -3);  // impossible: clamped to a small positive speed
    sound.SetPan(voice, 7);
    EXPECT_EQ(device.Settings(source)->volume, 0.75f);
    EXPECT_GT(device.Settings(source)->pitch, 0);
    EXPECT_EQ(device.Settings(source)->pan, 1);
}

TEST(SoundSystem, NullClipPlaysNothing) {
    NullAudioDevice device;
    SoundSystem sound(device);
    EXPECT_EQ(sound.Play(nullptr), VoiceHandle{});
    sound.Update(kStep);
    EXPECT_EQ(device.SourceCount(), 0u);
}

TEST(SoundSystem, ReleasesDeviceResourcesWithTheClip) {
    NullAudioDevice device;
    {
        SoundSystem sound(device);
        auto clip = Tone(0.25);
        sound.Play(clip);
        sound.Play(clip);
        sound.Update(kStep);
        EXPECT_EQ(device.BufferCount(), 1u) << "a decoded clip is uploaded once";
        EXPECT_EQ(device.SourceCount(), 2u);
        // Gives up the test's own reference, so the buffer can be freed once the voices are done.
        // A 0.25 s clip ends two steps after it starts, and four updates leave some to spare.
        clip.reset();
        for (int i = 0; i < 4; ++i) {
            sound.Update(kStep);
        }
        EXPECT_EQ(device.SourceCount(), 0u);
        EXPECT_EQ(device.BufferCount(), 0u);
        // This voice is still looping when the block ends, so it is the system's destructor that
        // must return its source and buffer. The device lives outside the block so that it can be
        // asked afterwards.
        sound.Play(Tone(5), {.loop = true});
        sound.Update(kStep);
    }
    EXPECT_EQ(device.SourceCount(), 0u);
    EXPECT_EQ(device.BufferCount(), 0u);
}

// Holds a two-second clip opened in stream mode. A skip or a failed assertion in SetUp keeps the
// test body from running, so the tests can use music without a null check.
class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::HaveSox()) {
            GTEST_SKIP() << "sox is not installed";
        }
        auto bytes = testing::SynthesizeOgg(temp.Path(), 22050, 2, "synth 2 sine 330");
        ASSERT_TRUE(bytes);
        music = AudioClip::FromOgg("music.nka", std::move(*bytes), AudioClip::Mode::Stream);
        ASSERT_TRUE(music);
    }

    TempFolder temp;
    std::shared_ptr<const AudioClip> music;
};

TEST_F(SoundStreamTest, StreamPlaysAcrossUpdatesToItsEnd) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle voice = sound.Play(music);
    double last = -1;
    // Makes 15 updates. The first starts the voice at 0 and the other 14 advance it by 0.125 s,
    // which gives the 1.75 s checked below. Starting last at -1 lets the position 0 pass as
    // progress.
    for (double t = 0; t < 1.875; t += kStep) {
        sound.Update(kStep);
        ASSERT_TRUE(sound.IsPlaying(voice)) << t;
        EXPECT_GT(sound.Position(voice), last);
        last = sound.Position(voice);
    }
    EXPECT_NEAR(last, 1.75, 1e-3);
    // The second of these reaches the 2 s end; the third is a margin for the stream to notice it.
    sound.Update(kStep);
    sound.Update(kStep);
    sound.Update(kStep);
    EXPECT_FALSE(sound.IsPlaying(voice));
    // The fixture still holds the clip here, so the stream's buffers must go with the voice and
    // not wait for the clip.
    EXPECT_EQ(device.BufferCount(), 0u);
}

TEST_F(SoundStreamTest, LoopingStemsStayInStep) {
    NullAudioDevice device;
    SoundSystem sound(device);
    VoiceHandle lead = sound.Play(music, {.loop = true});
    // A voice at volume 0 must keep advancing; if it were skipped to save work, it would be out of
    // step when it is turned up below.
    VoiceHandle muted = sound.Play(music, {.volume = 0, .loop = true});
    for (int i = 0; i < 50; ++i) {
        sound.Update(kStep);
        ASSERT_TRUE(sound.IsPlaying(lead) && sound.IsPlaying(muted));
        ASSERT_EQ(sound.Position(lead), sound.Position(muted));
    }
    // 49 steps of play: 6.125 s into a 2 s loop.
    EXPECT_NEAR(sound.Position(lead), 0.125, 1e-3);
    sound.SetVolume(muted, 1);
    sound.Update(kStep);
    EXPECT_EQ(sound.Position(lead), sound.Position(muted));
}

}  // namespace
}  // namespace nk
