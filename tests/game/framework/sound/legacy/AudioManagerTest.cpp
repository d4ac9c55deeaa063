/*
 * Drives AudioManager and RepeatedSFX through simulated frames and checks volumes, pans, fades,
 * logged messages and the debug panel. A test may change the fixture's rows first; Start() then
 * writes them and the clips to disk and asks for the manager, which reads the table as it comes
 * into being. From there a test calls the manager, moves time on with Step and looks at the
 * sources the manager exposes. The aliases of the one fixture only group the tests by name.
 */
#include "framework/sound/legacy/AudioManager.h"

#include "framework/sound/legacy/LegacyAudioSource.h"
#include "framework/sound/legacy/RegisterLegacyAudio.h"

#include "engine/widgets/Text.h"
#include "game/sound/SoundFixture.h"

#include <set>

namespace nk {
namespace {

using Cells = std::vector<std::string>;
using testing::WriteFile;

/// An XML spreadsheet of one worksheet with these rows.
std::string LegacySpreadsheet(const std::vector<Cells>& rows) {
    std::string xml = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
          xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sounds"><Table>
)";
    for (const Cells& row : rows) {
        xml += "  <Row>";
        // Cell text goes in unescaped, so a test's rows must not hold characters such as < or &.
        // Numbers are String cells too, which leaves their parsing to the manager.
        for (const std::string& cell : row)
            xml += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        xml += "</Row>\n";
    }
    return xml + " </Table></Worksheet>\n</Workbook>\n";
}

/// The manager over a table and clips written for the test, on the sound fixture's
/// silent device (the sound manager itself is never made). Effects last 0.25 s and
/// loops 4 s; frames are 1/8 s long.
class LegacyAudioFixture : public testing::SoundManagerFixture {
protected:
    LegacyAudioFixture() {
        RegisterLegacyAudio();
        table = {{"id", "volume", "pan", "type"},
                 {"click", "50", "-0.5", "fx"},
                 {"hum", "", "0", "FX_Looped"},
                 {"wind", "80", "0", "ambient"}};
    }

    // Change `table` before this call: the manager reads the sheet while it is being created, so
    // later edits to the rows reach nothing. It also sets `legacy`, which EffectSources() needs.
    AudioManager& Start() {
        const testing::OggFixtures* ogg = testing::OggFixtures::Get();
        if (!ogg)
            throw std::runtime_error("sox is needed to make the test's audio");
        auto write = [&](const std::filesystem::path& folder, const char* name,
                         const std::vector<uint8_t>& bytes) {
            WriteFile(folder / std::filesystem::path(std::string(name) + ".nka"),
                      std::string(bytes.begin(), bytes.end()));
        };
        // plain, step01 and step02 have no row in the default table, so they show what an effect
        // without one gets.
        for (const char* name : {"click", "hum", "plain", "step01", "step02"})
            write(folder / AudioManager::PATH_FX, name, ogg->effect);
        for (const char* name : {"wind", "birds"})
            write(folder / AudioManager::PATH_AMBIENT, name, ogg->music);
        for (const char* name : {"Theme", "Chase"})
            write(folder / AudioManager::PATH_MUSIC, name, ogg->music);
        WriteFile(folder / "Sheets/audioManager", LegacySpreadsheet(table));
        legacy = AudioManager::Instance();
        return *legacy;
    }

    // The tests count on the newest source being last. The pointers hold only until the effect
    // ends or is stopped, so fetch them again after a Step.
    std::vector<LegacyAudioSource*> EffectSources() const {
        std::vector<LegacyAudioSource*> sources;
        for (const Ref<Object>& object : legacy->SourcesFX())
            sources.push_back(object->GetComponent<LegacyAudioSource>());
        return sources;
    }
    // The volume of the voice itself, after group volumes, mutes and the row;
    // FadeableSource::Volume() is the fade level alone. Theme fully faded in has a level of 1 but
    // is heard at 0.6.
    static float VoiceVolume(const AudioManager::FadeableSource& source) { return source.Source()->Volume(); }

    std::vector<Cells> table;
    AudioManager* legacy = nullptr;
};

using LegacyAudioTable = LegacyAudioFixture;

TEST_F(LegacyAudioTable, CellsReadLenientlyAndTheFirstOfARepeatedIdHolds) {
    // A volume of 50 reads as 0.5, a blank one as 1, and text that is no number as 0 for volume
    // and pan alike. The second half row is logged and dropped, and the blank id stops the
    // reading, so six rows leave three entries.
    table = {{"id", "volume", "pan", "type"}, {"half", "50", "0.25", "fx"}, {"full", "", "-1", "FX_LOOPED"},
             {"loud", "loud", "left", ""},    {"half", "10", "0", "fx"},    {"", "10", "0", "fx"},
             {"afterGap", "10", "0", "fx"}};
    AudioManager& audio = Start();
    struct Case {
        const char* id;
        float volume;
        float pan;
        const char* type;
    };
    for (const Case& c :
         {Case{"half", 0.5f, 0.25f, "fx"}, Case{"full", 1, -1, "FX_LOOPED"}, Case{"loud", 0, 0, ""}}) {
        std::optional<AudioManager::AudioData> row = audio.GetById(c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_FLOAT_EQ(row->Volume, c.volume) << c.id;
        EXPECT_FLOAT_EQ(row->Pan, c.pan) << c.id;
        EXPECT_EQ(row->Type, c.type) << c.id;
    }
    EXPECT_TRUE(log.Has({"AudioMgr: [id = 'half']"}));
    EXPECT_FALSE(audio.GetById("afterGap")) << "an empty id ends the table";
    EXPECT_EQ(audio.Data().size(), 3u);
}

TEST_F(LegacyAudioTable, ABrokenOrMissingTableIsLoggedAndLeavesTheTableEmpty) {
    struct Case {
        const char* text;  // null: no file
        const char* logged;
    };
    for (const Case& c :
         {Case{nullptr, "Sheets/audioManager"},
          Case{"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Worksheet>",
               "Sheets/audioManager:2"},
          Case{"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"/>", "no worksheet"}}) {
        // Lines logged in the previous case could otherwise satisfy the check below.
        log.lines.clear();
        std::filesystem::remove(folder / "Sheets/audioManager");
        if (c.text)
            WriteFile(folder / "Sheets/audioManager", c.text);
        // Made by hand because Start() would write a good table over the case's file.
        AudioManager& audio = *world.CreateObject("Audio").AddComponent<AudioManager>();
        EXPECT_TRUE(audio.Data().empty());
        EXPECT_TRUE(log.Has({"AudioMgr: ", c.logged})) << (c.text ? c.text : "no file");
        world.DestroyNow(audio.GetObject());
    }
}

using LegacyAudioEffects = LegacyAudioFixture;

TEST_F(LegacyAudioEffects, AnEffectTakesTheGroupVolumesAndItsRow) {
    AudioManager& audio = Start();
    audio.SetVolumeFX(0.8f);
    audio.SetVolumeMain(0.5f);
    struct Case {
        const char* name;
        Vec3 at;
        float volume, pan;
        bool loop;
    };
    // The groups give 0.8 * 0.5 = 0.4, and click's row halves that to 0.2. A row's pan wins over
    // the position, so click at x 640 stays at -0.5. Without a row the pan follows x: -320 gives
    // -0.5, and 4000 is held at the limit of 1.
    for (const Case& c : {Case{"click", {640, 0, 0}, 0.8f * 0.5f * 0.5f, -0.5f, false},
                          Case{"hum", {0, 0, 0}, 0.8f * 0.5f, 0, true},
                          Case{"plain", {-320, 0, 0}, 0.8f * 0.5f, -0.5f, false},
                          Case{"plain", {4000, 0, 0}, 0.8f * 0.5f, 1, false}}) {
        ASSERT_TRUE(audio.PlayFX(c.name, c.at)) << c.name;
        const LegacyAudioSource& source = *EffectSources().back();
        EXPECT_EQ(source.Clip()->Name(), c.name);
        EXPECT_FLOAT_EQ(source.Volume(), c.volume) << c.name;
        EXPECT_FLOAT_EQ(source.Pan(), c.pan) << c.name << " at x " << c.at.x;
        EXPECT_EQ(source.Loop(), c.loop) << c.name;
        EXPECT_TRUE(audio.IsPlayingFX(c.name));
    }
    EXPECT_EQ(EffectSources().size(), 4u) << "a playing source is never taken for another effect";

    EXPECT_FALSE(audio.PlayFX("ghost"));
    EXPECT_TRUE(log.Has({"AudioMgr: Could not play FX 'ghost'."}));

    // The effects that end lose their sources; the looping one stays.
    Step(1);
    ASSERT_EQ(EffectSources().size(), 1u);
    EXPECT_EQ(EffectSources().front()->Clip()->Name(), "hum");
    // Searching the world shows that the ended sources were destroyed, not just dropped from the
    // manager's list.
    EXPECT_EQ(world.FindAll<LegacyAudioSource>().size(), 1u);
}

TEST_F(LegacyAudioEffects, NumberedVariantsAreDrawnAndNeverCountAsTheName) {
    AudioManager& audio = Start();
    std::set<std::string> heard;
    // Forty draws make a missing variant practically impossible: with two equally likely clips the
    // chance is 2 * 0.5^40. A variant counts as playing only under its own name.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(audio.PlayFX("step"));
        heard.insert(EffectSources().back()->Clip()->Name());
        EXPECT_FALSE(audio.IsPlayingFX("step"));
    }
    EXPECT_EQ(heard, (std::set<std::string>{"step01", "step02"}));
    EXPECT_TRUE(audio.IsPlayingFX("step01") || audio.IsPlayingFX("step02"));
    Step();
    EXPECT_GT(audio.BytesFX(), 0u);
    audio.UnloadClipsFX();
    Step();
    EXPECT_EQ(audio.BytesFX(), 0u);
}

TEST_F(LegacyAudioEffects, StopTakesThePlayingSourceNearestThePoint) {
    AudioManager& audio = Start();
    ASSERT_TRUE(audio.PlayFX("hum", Vec3(-100, 0, 0)));
    ASSERT_TRUE(audio.PlayFX("hum", Vec3(100, 0, 0)));
    LegacyAudioSource* left = EffectSources()[0];
    // The point lies 180 from the left source and 20 from the right one, so the right one stops.
    // The list shrinks at once, without a Step.
    EXPECT_TRUE(audio.StopFX("hum", Vec3(80, 0, 0)));
    ASSERT_EQ(EffectSources(), std::vector<LegacyAudioSource*>{left});
    EXPECT_TRUE(audio.StopFX("hum"));
    EXPECT_TRUE(EffectSources().empty());

    EXPECT_FALSE(audio.StopFX("hum"));
    EXPECT_TRUE(log.Has({"AudioMgr: Could not stop FX 'hum'."}));
}

TEST_F(LegacyAudioEffects, MutingMainSilencesEveryGroupAndUnmutingRestoresThem) {
    AudioManager& audio = Start();
    audio.SetMusic("Theme", 0);
    audio.SetAmbient("wind", 0);
    ASSERT_TRUE(audio.PlayFX("click"));
    // These references stay usable because this test never steps; an update could end click and
    // take its source away.
    const AudioManager::FadeableSource& music = audio.SourcesMusic().at("Theme");
    const AudioManager::FadeableSource& wind = audio.SourcesAmbient().at("wind");
    LegacyAudioSource& click = *EffectSources().back();
    auto expectVolumes = [&](std::vector<float> expected, const char* when) {
        const std::vector<float> heard = {VoiceVolume(music), VoiceVolume(wind), click.Volume()};
        for (size_t i = 0; i < heard.size(); ++i)
            EXPECT_NEAR(heard[i], expected[i], 1e-6) << when << ", voice " << i;
    };
    // Theme has no row, so 0.6 is the music group's starting volume. The other two show their
    // rows' 80 and 50, with their groups at 1.
    expectVolumes({0.6f, 0.8f, 0.5f}, "at first");
    audio.SetMuteMain(true);
    expectVolumes({0, 0, 0}, "main muted");
    audio.SetMuteMain(false);
    expectVolumes({0.6f, 0.8f, 0.5f}, "main unmuted");
    audio.SetMuteMusic(true);
    audio.SetVolumeFX(0.5f);
    expectVolumes({0, 0.8f, 0.25f}, "music muted, effects at half");
}

using LegacyAudioLoops = LegacyAudioFixture;

TEST_F(LegacyAudioLoops, MusicCrossFadesAndTheSameTrackFadesBackToFull) {
    AudioManager& audio = Start();
    audio.SetMusic("Theme", 1);
    EXPECT_EQ(audio.SourcesMusic().at("Theme").Obj->Name(), "Fadeable Audio Source [Theme]");
    Step(0.5);
    // The tolerance allows for one frame of fading: 0.125 in a fade of 1 s, and 0.0625 in the 2 s
    // cross-fade below.
    EXPECT_NEAR(audio.SourcesMusic().at("Theme").Volume(), 0.5f, 0.13f);
    Step(0.5);
    EXPECT_FLOAT_EQ(audio.SourcesMusic().at("Theme").Volume(), 1);

    audio.SetMusic("Chase", 2);
    Step(1);
    const float theme = audio.SourcesMusic().at("Theme").Volume();
    const float chase = audio.SourcesMusic().at("Chase").Volume();
    EXPECT_NEAR(theme, 0.5f, 0.07f);
    // Both fades cover the same time, so what one track loses the other gains.
    EXPECT_NEAR(theme + chase, 1, 1e-5);

    // Asked for again while it fades out, the old track fades back in and stays.
    audio.SetMusic("Theme", 1);
    Step(1.5);
    ASSERT_EQ(audio.SourcesMusic().size(), 1u);
    EXPECT_FLOAT_EQ(audio.SourcesMusic().at("Theme").Volume(), 1);
    Step();
    EXPECT_GT(audio.BytesMusic(), 0u);

    audio.SetMusic("Ghost", 0);
    EXPECT_TRUE(log.Has({"AudioMgr: Could not play music 'Ghost'."}));
    EXPECT_FALSE(audio.SourcesMusic().contains("Ghost"));
}

TEST_F(LegacyAudioLoops, ALoopStoppedAtOnceLeavesItsMapAndCanPlayAgain) {
    AudioManager& audio = Start();
    audio.SetMusic("Theme", 0);
    audio.SetAmbient(std::vector<std::string>{"wind", "birds"}, 0);
    audio.ClearMusic(0);
    // Naming one ambient loop replaces the whole set: wind stops and birds stays.
    audio.SetAmbient("birds", 0);
    // Stopping without a fade removes the object at once but leaves the map entry, with an empty
    // Obj, until the next update. Test Obj first when walking the map between updates.
    EXPECT_FALSE(audio.SourcesMusic().at("Theme").Obj) << "stopped at once";
    Step();
    EXPECT_TRUE(audio.SourcesMusic().empty());
    EXPECT_EQ(audio.SourcesAmbient().size(), 1u);
    EXPECT_EQ(audio.BytesMusic(), 0u);

    // Asked for again before the next update, a loop stopped at once starts anew.
    audio.SetMusic("Theme", 0);
    audio.ClearMusic(0);
    // The entry is still in the map without an object, so this call must fill it again and not
    // take it for a track already playing.
    audio.SetMusic("Theme", 0);
    audio.ClearAmbient(0);
    audio.SetAmbient("birds", 0);
    for (const auto* sources : {&audio.SourcesMusic(), &audio.SourcesAmbient()}) {
        ASSERT_EQ(sources->size(), 1u);
        const AudioManager::FadeableSource& source = sources->begin()->second;
        ASSERT_TRUE(source.Obj) << sources->begin()->first;
        EXPECT_TRUE(source.Source()->IsPlaying());
        EXPECT_FLOAT_EQ(source.Volume(), 1);
    }
    Step();
    EXPECT_EQ(world.FindAll<LegacyAudioSource>().size(), 2u);
}

TEST_F(LegacyAudioLoops, DestroyingTheManagerTakesEverySourceWithIt) {
    AudioManager& audio = Start();
    audio.SetMusic("Theme", 1);
    audio.SetAmbient("wind", 1);
    audio.PlayFX("hum");
    audio.DebugInfoVisible = true;
    // The label appears on an update, hence this Step. Counting three sources before the manager
    // goes gives the empty results below their meaning.
    Step();
    ASSERT_EQ(world.FindAll<LegacyAudioSource>().size(), 3u);
    ASSERT_NE(audio.DebugLabel(), nullptr);
    world.Destroy(audio.GetObject());
    Step(2 * kFrame);
    EXPECT_TRUE(world.FindAll<LegacyAudioSource>().empty());
    EXPECT_TRUE(world.FindAll<Text>().empty());
    EXPECT_EQ(sound.LiveVoices(), 0);
}

using LegacyAudioPanel = LegacyAudioFixture;

TEST_F(LegacyAudioPanel, BarsMarkTheProgress) {
    struct Case {
        float progress;
        int length;
        const char* bar;
    };
    // The marker takes one of `length` places: 0.5 of 10 is the fifth, and 0.5 of 3 is 1.5, which
    // goes to the second. Progress outside 0 to 1 lands on an end, and a length of 0 is drawn as
    // 1.
    for (const Case& c :
         {Case{0.5f, 10, "[----|-----]"}, Case{1.5f, 10, "[---------|]"}, Case{-1, 10, "[|---------]"},
          Case{0.2f, 1, "[|]"}, Case{0.2f, 0, "[|]"}, Case{0.5f, 3, "[-|-]"}})
        EXPECT_EQ(AudioManager::DebugProgress(c.progress, c.length), c.bar) << c.progress << " " << c.length;
}

TEST_F(LegacyAudioPanel, ThePanelListsVolumesMemoryAndSources) {
    AudioManager& audio = Start();
    audio.SetMusic("Theme", 0);
    audio.SetMuteFX(true);
    audio.PlayFX("hum");
    audio.DebugInfoVisible = true;
    Step();
    const LegacyAudioSource& hum = *EffectSources().front();
    // The position depends on how far playback has got, so this bar is computed from the source
    // and not written out.
    const std::string humBar = AudioManager::DebugProgress(float(hum.Time() / hum.Clip()->Seconds()), 10);
    const std::string megabytes = fmt::format("{:.2f}", double(audio.BytesMusic()) / 1048576.0);
    const std::string fxMegabytes = fmt::format("{:.2f}", double(audio.BytesFX()) / 1048576.0);
    // The match is exact, down to tabs and \r\n. Music's bar stands at the sixth of ten places for
    // its volume of 0.6, while Theme's own bar shows its fade level of 1. A muted group keeps its
    // volume bar and gains [M].
    const std::string expected =
        "----- Audio Manager Info -----\r\n"
        "Volume: \t\t[---------|]\r\n"
        "\tMusic: \t\t[-----|----]\r\n"
        "\tAmbient: \t[---------|]\r\n"
        "\tFX: \t\t\t[---------|] [M]\r\n"
        "Memory:\r\n"
        "\tMusic: " +
        megabytes +
        " MB (1 clips)\r\n"
        "\tAmbient: 0.00 MB (0 clips)\r\n"
        "\tFX: " +
        fxMegabytes +
        " MB (1 clips)\r\n"
        "Music sources playing: 1\r\n\tTheme \t[---------|]"
        "\r\nAmbient sources playing:0"
        "\r\nFX sources playing: 1\r\n\thum \t" +
        humBar;
    EXPECT_EQ(audio.DebugInfo(), expected);
    // An update without sound moving on shows the same text.
    world.Step(kFrame);
    ASSERT_NE(audio.DebugLabel(), nullptr);
    EXPECT_EQ(audio.DebugLabel()->GetText(), expected);
    audio.DebugInfoVisible = false;
    Step();
    EXPECT_EQ(audio.DebugLabel(), nullptr);
}

using LegacyRepeatedSFX = LegacyAudioFixture;

TEST_F(LegacyRepeatedSFX, PlaysWithinTheIntervalAndSkipsWhileStillSounding) {
    AudioManager& audio = Start();
    RepeatedSFX repeat;
    repeat.SFX = "click";
    repeat.Interval = Vec2(2, 5);
    Object& holder = world.CreateObject("Holder");
    std::vector<double> plays;
    auto run = [&](double seconds) {
        // The small margin keeps rounding in the sum of frames from adding one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            // A play is counted when the sound goes from silent to playing across a single Update.
            const bool before = audio.IsPlayingFX(repeat.SFX);
            repeat.Update(&holder);
            if (!before && audio.IsPlayingFX(repeat.SFX))
                plays.push_back(world.GetTime().time);
            Step();
        }
    };
    run(60);
    // With gaps of at most 5.125 s, 60 s hold at least eleven plays, so chance cannot break this
    // bound.
    ASSERT_GE(plays.size(), 10u);
    EXPECT_LE(plays.front(), 5 + kFrame);
    // A click lasts 0.25 s, well under the shortest gap of 2 s, so no due time is skipped. A due
    // time between two frames waits for the next one, hence the added kFrame.
    for (size_t i = 1; i < plays.size(); ++i) {
        EXPECT_GE(plays[i] - plays[i - 1], 2 - 1e-6);
        EXPECT_LE(plays[i] - plays[i - 1], 5 + kFrame);
    }

    // A looping effect never ends, so every due time after the first passes it by.
    repeat.SFX = "hum";
    plays.clear();
    run(30);
    EXPECT_EQ(plays.size(), 1u);

    // Switched off nothing plays; switched on, a fresh first play is drawn.
    repeat.SFX = "click";
    repeat.SetEnabled(false);
    plays.clear();
    run(10);
    EXPECT_TRUE(plays.empty());
    repeat.SetEnabled(true);
    const double onAt = world.GetTime().time;
    // Two frames more than the longest wait of 5 s, so a first play must fall inside.
    run(5.25);
    ASSERT_FALSE(plays.empty());
    EXPECT_LE(plays.front() - onAt, 5 + kFrame);

    // A zero at either end switches repeating off, even when the other end is positive.
    for (Vec2 interval : {Vec2(0, 5), Vec2(2, 0)}) {
        repeat.Interval = interval;
        plays.clear();
        run(10);
        EXPECT_TRUE(plays.empty()) << interval.x << " " << interval.y;
    }
}

}  // namespace
}  // namespace nk
