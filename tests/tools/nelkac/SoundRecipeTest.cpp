/*
 * Checks how a sound recipe turns into command lines for SoX, and that a faulty recipe is refused
 * with its file and line. Parsing yields the peak and the segments; SoundCommands then makes one
 * command for each segment and a last one that joins them.
 */
#include "nelkac/SoundRecipe.h"

#include <gtest/gtest.h>

#include "engine/base/Error.h"

namespace nk::content {
namespace {

TEST(SoundRecipe, SegmentsBecomeSoxCommandsJoinedAndNormalised) {
    const SoundRecipe recipe = ParseSoundRecipe(
        "# two blips\npeak -6\n\nsynth 0.02 sine 900-600  # first\nfade 0 0.02 0.01\nsilence 0.01\n"
        "synth 0.03 square 400 mix pinknoise\ngain -3\n",
        "blip.sfx");
    EXPECT_EQ(recipe.peakDb, -6);
    const auto commands = SoundCommands(recipe, "/s", "/s/out.wav");
    // Three segments, two synths and one silence, plus the join.
    ASSERT_EQ(commands.size(), 4u);
    const std::vector<std::string> first = {
        "sox",   "-n",   "-r",   "44100",   "-c",   "1", "-b",   "16",   "/s/segment0.wav",
        "synth", "0.02", "sine", "900-600", "fade", "0", "0.02", "0.01", "channels",
        "1"};
    EXPECT_EQ(commands[0], first);
    // Index 9 is the first word after the output path, where a synth segment has "synth".
    EXPECT_EQ(commands[1][9], "trim") << "silence is a trimmed null input";
    const std::vector<std::string> join = {
        "sox", "/s/segment0.wav", "/s/segment1.wav", "/s/segment2.wav", "/s/out.wav", "gain", "-n", "-6"};
    // Normalising happens once, on the joined sound, to the recipe's peak of -6, so the segments
    // keep their relative loudness.
    EXPECT_EQ(commands[3], join);
}

TEST(SoundRecipe, FaultsNameTheLine) {
    struct Case {
        const char* name;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"unknown instruction", "synth 0.1 sine 440\nwobble 3\n", 2},
        {"effect before a segment", "# c\nfade 0 0.1 0.1\nsynth 0.1 sine 440\n", 2},
        {"peak at full scale", "peak 0\nsynth 0.1 sine 440\n", 1},
        {"peak not a number", "peak loud\nsynth 0.1 sine 440\n", 1},
        {"synth without duration", "synth sine 440\n", 1},
        {"too long", "synth 1.5 sine 440\nsilence 0.4\nsynth 0.2 sine 440\n", 3},
        {"option smuggled in", "synth 0.1 sine 440\ngain --help\n", 2},
        {"odd characters", "synth 0.1 sine 440;rm\n", 1},
        {"effect without arguments", "synth 0.1 sine 440\nfade\n", 2},
        {"nothing to play", "# only a comment\npeak -3\n", 0},
    };
    for (const Case& c : cases) {
        try {
            ParseSoundRecipe(c.text, "fx.sfx");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const LoadError& error) {
            EXPECT_EQ(error.File(), "fx.sfx") << c.name;
            EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace nk::content
