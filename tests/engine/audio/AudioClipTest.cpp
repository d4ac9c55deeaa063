/*
 * Checks decoding of Ogg clips, whole and streamed, and the refusal of bad input. The fixture has
 * sox synthesize a short tone for each test, and the whole decode serves as the reference for the
 * streamed one. Refusals must return null and leave a log line.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundFixtures.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

using testing::LogCapture;
using testing::TempFolder;

class AudioClipTest : public ::testing::Test {
protected:
    // Skipping and fatal assertions return from the enclosing function, so this work sits in SetUp
    // and not in a constructor. After a skip the test body does not run.
    void SetUp() override {
        if (!testing::HaveSox()) {
            GTEST_SKIP() << "sox is not installed";
        }
        auto bytes = testing::SynthesizeOgg(temp.Path(), 22050, 1, "synth 0.3 sine 440");
        ASSERT_TRUE(bytes);
        ogg = std::move(*bytes);
    }

    TempFolder temp;
    std::vector<uint8_t> ogg;
};

TEST_F(AudioClipTest, DecodesAWholeClip) {
    auto clip = AudioClip::FromOgg("beep.nka", ogg);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->IsStreamed());
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // At 22050 samples a second, 0.3 seconds is 6615 frames; the tolerance of 0.01 seconds allows
    // about 220 frames either way.
    EXPECT_NEAR(clip->Seconds(), 0.3, 0.01);
    EXPECT_EQ(clip->Pcm().Frames(), clip->Frames());
    EXPECT_NEAR(testing::ZeroCrossingHertz(clip->Pcm().samples, 1, 22050), 440, 5);
}

TEST_F(AudioClipTest, StreamDecodesTheSameSamplesAndRewinds) {
    auto whole = AudioClip::FromOgg("beep.nka", ogg);
    auto streamed = AudioClip::FromOgg("beep.nka", ogg, AudioClip::Mode::Stream);
    ASSERT_TRUE(whole && streamed);
    EXPECT_TRUE(streamed->IsStreamed());
    EXPECT_TRUE(streamed->Pcm().samples.empty());
    EXPECT_EQ(streamed->Frames(), whole->Frames());

    auto decoder = streamed->OpenStream();
    ASSERT_TRUE(decoder);
    std::vector<int16_t> pieces, piece(1000);
    // Read returns the number of frames and 0 at the end. The last piece may be short, so only
    // that many entries are copied; frames equal samples here because the clip is mono.
    while (int64_t frames = decoder->Read(piece)) {
        pieces.insert(pieces.end(), piece.begin(), piece.begin() + frames);
    }
    // Passing both end iterators makes a difference in length fail too. The check after the rewind
    // compares just the first 1000 samples.
    EXPECT_TRUE(
        std::equal(pieces.begin(), pieces.end(), whole->Pcm().samples.begin(), whole->Pcm().samples.end()));

    ASSERT_TRUE(decoder->Rewind());
    ASSERT_EQ(decoder->Read(piece), 1000);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole->Pcm().samples.begin()));
}

TEST_F(AudioClipTest, BrokenFilesAreLoggedErrors) {
    std::vector<uint8_t> truncated(ogg.begin(), ogg.begin() + 60);
    std::vector<uint8_t> garbage(ogg.size());
    for (size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    // Empty, cut-off and patterned bytes each go through both modes, so opening a stream must
    // refuse them up front and not at the first read.
    const std::vector<uint8_t> cases[] = {{}, truncated, garbage};
    for (const auto& bytes : cases) {
        for (auto mode : {AudioClip::Mode::Decode, AudioClip::Mode::Stream}) {
            LogCapture log;
            EXPECT_EQ(AudioClip::FromOgg("audio/broken.nka", bytes, mode), nullptr);
            EXPECT_TRUE(log.Has({"audio/broken.nka"}));
        }
    }
}

// Uses plain TEST under another suite name, since GoogleTest does not allow TEST and TEST_F to
// share one; it also runs without sox.
TEST(AudioClip, FromPcmChecksItsShape) {
    LogCapture log;
    EXPECT_TRUE(AudioClip::FromPcm("tone", testing::Sine(440, 0.1, 8000), 1, 8000));
    // Three samples cannot fill whole stereo frames. Six samples do fill one six-channel frame, so
    // the next case is refused for its channel count.
    EXPECT_EQ(AudioClip::FromPcm("odd stereo", {1, 2, 3}, 2, 8000), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("surround", {1, 2, 3, 4, 5, 6}, 6, 8000), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("no rate", {1, 2}, 1, 0), nullptr);
    // Three refusals give exactly three lines, so the valid tone must log nothing.
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
}  // namespace nk
