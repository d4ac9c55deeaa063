/*
 * Runs the sound manager's music on a silent device and checks which source is heard, how loud it
 * is and which sources survive a change. Each case calls Start(), asks for a track by id and moves
 * time with Step(), then reads the volumes. Audible() finds the variant the manager has chosen,
 * even while its volume is still 0. Variants are drawn at random, so cases that need a certain
 * draw repeat it up to a limit.
 */
#include "game/sound/SoundFixture.h"

#include <map>
#include <set>

namespace nk {
namespace {

using testing::SoundManagerFixture;

using Music = SoundManagerFixture;

TEST_F(Music, TrackStartsItsVariantsTogetherAndFadesOneIn) {
    SoundManager& sounds = Start();
    sounds.PlayMusic("Menu");
    // The Menu track has three rows, and each gets a source of its own.
    ASSERT_EQ(sounds.MusicSources().size(), 3u);
    AudioSource* audible = Audible();
    ASSERT_NE(audible, nullptr);
    // Half volume at 0.75 s means a fade of about 1.5 s; the further second below takes the time
    // to 1.75 s, past its end.
    Step(0.75);
    EXPECT_NEAR(audible->Volume(), 0.5f, 0.05f) << "halfway through the fade";
    // Equal positions fall together in the set, so a single entry means that no variant has
    // drifted.
    std::set<double> positions;
    for (AudioSourceId id : device.Sources())
        positions.insert(device.PlayPosition(id));
    EXPECT_EQ(positions.size(), 1u) << "the variants run in step";
    Step(1);
    for (const Ref<AudioSource>& source : sounds.MusicSources()) {
        EXPECT_TRUE(source->HasStarted());
        EXPECT_FLOAT_EQ(source->Volume(), source.Get() == audible ? 1.0f : 0.0f);
    }

    // Another track fades the audible variant out and releases it, and reuses the
    // first idle source; the other idle source stays, silent.
    Ref<AudioSource> old(audible);
    sounds.PlayMusic("Chapter1");
    EXPECT_EQ(sounds.CurrentMusic(), "Chapter1");
    // Still three: the Menu source fading out, the idle one now used by Chapter1 and the other
    // idle one.
    EXPECT_EQ(sounds.MusicSources().size(), 3u);
    EXPECT_EQ(Audible()->GetObject().Name(), "Chapter1");
    Step(0.75);
    EXPECT_NEAR(old->Volume(), 0.5f, 0.05f);
    Step(1);
    // The Ref turns false once its source is gone, which a plain pointer could not show.
    EXPECT_FALSE(old) << "released after its fade";
    ASSERT_EQ(sounds.MusicSources().size(), 2u);
    EXPECT_FLOAT_EQ(Audible()->Volume(), 1.0f);
    for (const Ref<AudioSource>& source : sounds.MusicSources()) {
        if (source.Get() != Audible()) {
            EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
        }
    }
}

TEST_F(Music, DrawingAnotherVariantOfTheCurrentTrackKeepsEverySource) {
    SoundManager& sounds = Start();
    sounds.PlayMusic("Menu");
    Step(2);
    AudioSource* first = Audible();
    AudioSource* now = first;
    // A draw may pick the same variant again. With three even choices 50 misses in a row are next
    // to impossible, and the limit keeps a broken draw from looping forever.
    for (int tries = 0; tries < 50 && now == first; ++tries) {
        sounds.PlayMusic("Menu");
        now = Audible();
        if (now == first) {
            Step();
            EXPECT_FLOAT_EQ(first->Volume(), 1.0f) << "the same draw changes nothing";
        }
    }
    ASSERT_NE(now, first);
    Ref<AudioSource> faded(first);
    Step(2);
    ASSERT_TRUE(faded) << "a source of the current track is kept";
    EXPECT_EQ(sounds.MusicSources().size(), 3u);
    EXPECT_FLOAT_EQ(faded->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(now->Volume(), 1.0f);
    // Drawn again later, the kept source comes back.
    for (int tries = 0; tries < 50 && Audible() != faded.Get(); ++tries) {
        sounds.PlayMusic("Menu");
        Step(2);
    }
    ASSERT_EQ(Audible(), faded.Get());
    EXPECT_FLOAT_EQ(faded->Volume(), 1.0f);
}

TEST_F(Music, VariantsChangeEveryDurationAndPauseWithTheGame) {
    // The table must be replaced before Start(), which writes the workbook. The seventh column is
    // now 2 s in place of 60.
    tables["Music"] = {{"#id", "#filepath", "#volume", "#pan", "#delay", "#duration"},
                       {"Menu", "Menu_a", "1", "0", "0", "2"},
                       {"Menu", "Menu_b", "1", "0", "0", "2"},
                       {"Menu", "Menu_c", "1", "0", "0", "2"}};
    SoundManager& sounds = Start();
    sounds.PlayMusic("Menu");
    std::map<std::string, int> picks;
    std::string previous = Audible()->GetObject().Name();
    // Each pass lasts exactly one duration. A variant may not follow itself, and an even choice
    // gives each about 20 of the 60 picks, well above the bound of 10.
    for (int change = 0; change < 60; ++change) {
        Step(2);
        const std::string now = Audible()->GetObject().Name();
        EXPECT_NE(now, previous) << "change " << change;
        ++picks[now];
        previous = now;
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, count] : picks)
        EXPECT_GT(count, 10) << name;

    // A change that falls due while paused starts its fades, which hold still.
    Step(1.5);
    // 1.5 s of the 2 s have passed. The paused 0.625 s carries real time over the change, so the
    // new variant is chosen, but both volumes wait for game time.
    AudioSource* before = Audible();
    world.SetTimeScale(0);
    Step(0.625);
    AudioSource* after = Audible();
    ASSERT_NE(after, before);
    EXPECT_FLOAT_EQ(after->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(before->Volume(), 1.0f);
    world.SetTimeScale(1);
    // 1.75 s is enough for the 1.5 s fade and still ends before the next change falls due.
    Step(1.75);
    EXPECT_FLOAT_EQ(after->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(before->Volume(), 0.0f);
}

TEST_F(Music, SettlesAtTheFourthPowerOfTheSetting) {
    SoundManager& sounds = Start();
    sounds.SetMusicVolume(0.5f);
    sounds.PlayMusic("Chapter1");
    Step(2);
    // 0.5 to the fourth power is 0.0625, and the row's own volume is 1.
    EXPECT_FLOAT_EQ(Audible()->Volume(), 0.0625f);
    sounds.SetMasterMute(true);
    Step();
    EXPECT_FLOAT_EQ(Audible()->Volume(), 0.0f);
}

TEST_F(Music, UnknownTrackLeavesTheMusicPlaying) {
    SoundManager& sounds = Start();
    sounds.PlayMusic("Chapter1");
    Step(2);
    // An unknown id is logged and leaves both the current track and its volume as they were.
    sounds.PlayMusic("Nowhere");
    Step(2);
    EXPECT_TRUE(log.Has({"no music 'Nowhere'"}));
    EXPECT_EQ(sounds.CurrentMusic(), "Chapter1");
    EXPECT_FLOAT_EQ(Audible()->Volume(), 1.0f);
}

TEST_F(Music, SilenceTrackHasNoFileAndFadesTheMusicOut) {
    SoundManager& sounds = Start();
    // The path "NoSound" stands for no audio, so reading the table must not complain about a
    // missing file.
    EXPECT_FALSE(log.Has({"NoSound"}));
    sounds.PlayMusic("Chapter1");
    Step(2);
    sounds.PlayMusic("Silence");
    Step(2);
    EXPECT_EQ(sounds.CurrentMusic(), "Silence");
    // The step outlasts the fade, after which Chapter1 has given up its voice and Silence has
    // taken none.
    EXPECT_EQ(sound.LiveVoices(), 0);
}

TEST_F(Music, AmbientOnlyWarns) {
    SoundManager& sounds = Start();
    // The fixture's Ambient table holds just its header, so no id can be found in it.
    sounds.PlayAmbient("crowd");
    EXPECT_TRUE(log.Has({"Something went wrong when trying to play ambient of id: 'crowd'"}));
    EXPECT_EQ(sound.LiveVoices(), 0);
}

}  // namespace
}  // namespace nk
