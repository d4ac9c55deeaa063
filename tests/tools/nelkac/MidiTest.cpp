#include "nelkac/Midi.h"

#include <gtest/gtest.h>

namespace nk::content {
namespace {

// One track at 480 ticks a quarter: a note for two quarters at 120 bpm, a tempo
// change to 60 bpm, then a note for one more quarter.
const std::vector<uint8_t> kTwoTempos = {
    'M',  'T',  'h',  'd',  0,    0,    0,    6,  0, 0, 0, 1, 0x01, 0xE0,  //
    'M',  'T',  'r',  'k',  0,    0,    0,    31,                          //
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,                              // 500000 us a quarter
    0x00, 0x90, 60,   100,                                                 // note on
    0x87, 0x40, 60,   0,                       // 960 ticks later, running status off
    0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1000000 us a quarter
    0x83, 0x60, 0x80, 60,   0,                 // 480 ticks later
    0x00, 0xFF, 0x2F, 0x00,                    // end of track
};

TEST(Midi, TimingFollowsTempoChanges) {
    const std::optional<MidiTiming> timing = ReadMidiTiming(kTwoTempos);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->ticksPerQuarter, 480u);
    EXPECT_EQ(timing->endTick, 1440u);
    EXPECT_DOUBLE_EQ(timing->SecondsAt(960), 1.0);
    EXPECT_DOUBLE_EQ(timing->SecondsAt(timing->endTick), 2.0);
}

TEST(Midi, DamagedFilesReadAsNothing) {
    for (size_t cut : {size_t{0}, size_t{10}, size_t{20}, kTwoTempos.size() - 2}) {
        EXPECT_FALSE(ReadMidiTiming(std::span(kTwoTempos).first(cut))) << "cut at " << cut;
    }
    std::vector<uint8_t> smpte = kTwoTempos;
    smpte[12] = 0xE7;
    EXPECT_FALSE(ReadMidiTiming(smpte));
}

}  // namespace
}  // namespace nk::content
