/*
 * Plays generated tones through a loopback device and measures the rendered samples, so no sound
 * hardware is needed for those tests. Time advances only in steps: SoundSystem::Update is called
 * first, then the device renders the same span of audio. The checks read peak level, pitch by zero
 * crossings, and the number of steps until a voice reads as stopped. A last test opens the
 * ordinary device and only creates and destroys a source.
 */
#include "platform/audio/OpenAlDevice.h"

#include "engine/audio/SoundFixtures.h"
#include "engine/audio/SoundSystem.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nk {
namespace {

constexpr int kMixRate = 44100;
constexpr int kClipRate = 22050;
constexpr double kStep = 0.1;
// Must match the step: 44100 * 0.1 = 4410 frames. Otherwise the sound system's time and the
// rendered audio would drift apart.
constexpr int kStepFrames = 4410;

/// A loopback device with a sound system on it; time moves as the mix is rendered.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenAlDevice::Opened opened = OpenAlDevice::OpenLoopback({kMixRate, 2, true});
        ASSERT_TRUE(opened.device) << opened.failure;
        device = std::move(opened.device);
        sound = std::make_unique<SoundSystem>(*device);
    }
    void TearDown() override {
        // The sound system works on the device by reference, so it has to go first.
        sound.reset();
        device.reset();
    }

    /// Updates, then mixes one step; the left channel.
    std::vector<float> Step() {
        sound->Update(kStep);
        std::vector<float> mix = device->Render(kStepFrames);
        // The mix interleaves left and right: 4410 frames are 8820 samples, and the even ones are
        // the left channel.
        std::vector<float> left(mix.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = mix[2 * i];
        }
        return left;
    }

    static float Peak(const std::vector<float>& samples) {
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }

    std::unique_ptr<OpenAlDevice> device;
    std::unique_ptr<SoundSystem> sound;
};

TEST_F(LoopbackTest, PitchTwoIsHeardAnOctaveUp) {
    auto tone = AudioClip::FromPcm("tone", testing::Sine(440, 1, kClipRate), 1, kClipRate);
    double heard[2];
    for (int i = 0; i < 2; ++i) {
        VoiceHandle voice = sound->Play(tone, {.pitch = i == 0 ? 1.0f : 2.0f});
        std::vector<float> mix = Step();
        heard[i] = testing::ZeroCrossingHertz<float>(mix, 1, kMixRate);
        // Without this the first tone would still sound during the second measurement.
        sound->Stop(voice);
    }
    EXPECT_NEAR(heard[0], 440, 440 * 0.02);
    // Compares the two measurements with each other, so an error common to both cancels out.
    EXPECT_NEAR(heard[1] / heard[0], 2, 0.04);
}

TEST_F(LoopbackTest, VolumeZeroIsSilence) {
    auto tone = AudioClip::FromPcm("tone", testing::Sine(440, 1, kClipRate), 1, kClipRate);
    VoiceHandle voice = sound->Play(tone, {.volume = 0});
    // Exact zero, not merely quiet: nothing else is playing.
    EXPECT_EQ(Peak(Step()), 0);
    sound->SetVolume(voice, 1);
    Step();  // the gain change may fade in over a few samples
    EXPECT_GT(Peak(Step()), 0.2f);
    sound->SetVolume(voice, 0);
    // Lets any fade to the new volume finish before silence is measured.
    Step();
    EXPECT_EQ(Peak(Step()), 0);
}

TEST_F(LoopbackTest, PanMovesMonoBetweenChannels) {
    auto tone = AudioClip::FromPcm("tone", testing::Sine(440, 1, kClipRate), 1, kClipRate);
    sound->Play(tone, {.pan = -1});
    // Updates and renders by hand, because Step throws the right channel away.
    sound->Update(kStep);
    std::vector<float> mix = device->Render(kStepFrames);
    float left = 0, right = 0;
    for (size_t i = 0; i < mix.size(); i += 2) {
        left = std::max(left, std::abs(mix[i]));
        right = std::max(right, std::abs(mix[i + 1]));
    }
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(right, left * 0.1f);
}

TEST_F(LoopbackTest, HandleReadsDeadAfterTheClipEnds) {
    auto blip = AudioClip::FromPcm("blip", testing::Sine(440, 0.25, kClipRate), 1, kClipRate);
    VoiceHandle voice = sound->Play(blip);
    int steps = 0;
    // The limit of 20 ends the loop if the voice never stops; the count check then fails.
    while (sound->IsPlaying(voice) && steps < 20) {
        Step();
        ++steps;
    }
    // Starts on the first step, sounds for 2.5 steps, is seen stopped on the fourth.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Peak(Step()), 0);
}

TEST_F(LoopbackTest, StreamKeepsPlayingAcrossUpdates) {
    if (!testing::HaveSox()) {
        GTEST_SKIP() << "sox is not installed";
    }
    testing::TempFolder temp;
    auto bytes = testing::SynthesizeOgg(temp.Path(), kClipRate, 1, "synth 1.5 sine 440");
    ASSERT_TRUE(bytes);
    auto music = AudioClip::FromOgg("music.nka", std::move(*bytes), AudioClip::Mode::Stream);
    ASSERT_TRUE(music);

    VoiceHandle looping = sound->Play(music, {.loop = true});
    // 40 steps are 4 seconds, so the 1.5 second clip has to wrap at 1.5 and at 3.0 seconds. A gap
    // in refilling the stream would show as a step of silence.
    for (int i = 0; i < 40; ++i) {
        std::vector<float> mix = Step();
        ASSERT_TRUE(sound->IsPlaying(looping)) << i;
        ASSERT_GT(Peak(mix), 0.2f) << "silence after " << i * kStep << " s";
        // Pitch is sampled on every fifth step; level is checked on all of them.
        if (i % 5 == 4) {
            EXPECT_NEAR(testing::ZeroCrossingHertz<float>(mix, 1, kMixRate), 440, 440 * 0.03) << i;
        }
    }
    sound->Stop(looping);

    // The same clip again without looping, so the stream must start from the beginning and end by
    // itself.
    VoiceHandle once = sound->Play(music);
    int steps = 0;
    while (sound->IsPlaying(once) && steps < 40) {
        Step();
        ++steps;
    }
    // 1.5 s of sound takes 15 steps; the 16th sees it stopped.
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(Peak(Step()), 0);
}

TEST(OpenAudioDevice, GivesAWorkingDeviceEitherWay) {
    std::unique_ptr<AudioDevice> device = OpenAudioDevice();
    ASSERT_TRUE(device);
    AudioSourceId source = device->CreateSource();
    EXPECT_NE(source, 0u);
    device->DestroySource(source);
}

}  // namespace
}  // namespace nk
