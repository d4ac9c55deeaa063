/*
 * Gives the sound tests a world with a sound manager, a workbook and real audio files, but a
 * device that makes no noise. The constructor fills the tables, a test may change them, and
 * Start() then writes everything to the data folder and adds the manager, which reads it. From
 * there Step() drives the world and the sound system together, and BusySources() and Audible()
 * pick out the sources worth checking. The audio bytes are made with sox once per process and
 * shared by all cases.
 */
#pragma once

#include "framework/sound/SoundManager.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundFixtures.h"
#include "engine/audio/SoundSystem.h"
#include "game/core/SheetFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nk::testing {

/// Ogg bytes made once per run: a short tone for effects and a longer one for music.
struct OggFixtures {
    std::vector<uint8_t> effect;
    std::vector<uint8_t> music;

    // The static local runs Make() on the first call and keeps the result, a failure included, so
    // sox is not tried again for each test. Null means that no audio could be made.
    static const OggFixtures* Get() {
        static const std::optional<OggFixtures> made = Make();
        return made ? &*made : nullptr;
    }

private:
    static std::optional<OggFixtures> Make() {
        if (!HaveSox())
            return std::nullopt;
        // The process id keeps test programs that run at the same time out of each other's folder.
        const auto scratch = std::filesystem::path(::testing::TempDir()) /
                             ("nelka-sound-fixtures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        // The effect lasts 0.25 s and the music 4 s. Tests rely on the short one: a step of 0.5 s
        // is enough to end it.
        auto effect = SynthesizeOgg(scratch, 22050, 1, "synth 0.25 sine 660");
        auto music = SynthesizeOgg(scratch, 22050, 1, "synth 4 sine 220");
        // The folder goes before the results are checked, so it is also removed when one of the
        // two failed.
        std::filesystem::remove_all(scratch);
        if (!effect || !music)
            return std::nullopt;
        return OggFixtures{std::move(*effect), std::move(*music)};
    }
};

using Rows = std::vector<std::vector<std::string>>;

// Rows list their cells in this order and may stop early. To reach "#count", the last of the 11
// columns, a row has to fill the four pitch cells before it with empty strings.
inline const std::vector<std::string> kSoundColumns = {"#id",       "#filepath",  "#volume",      "#pan",
                                                       "#delay",    "#pitch",     "#pitcheffect", "#pitchmin",
                                                       "#pitchmax", "#pitchtime", "#count"};

/// A sound manager over a workbook written for the test, on a silent sound device.
/// Time moves in steps of 1/8 s, which add up exactly.
class SoundManagerFixture : public DataFolderTest {
protected:
    static constexpr double kFrame = 0.125;

    // The tables are set here and not in Start(), so a test can replace or erase one before the
    // workbook is written.
    SoundManagerFixture() {
        RegisterSound();
        // The manager finds the sound system through the world, so the service is set before
        // Start() adds the manager.
        world.SetService<SoundSystem>(&sound);
        // "ghost" names a file that Start() doesn't write, and "Silent" uses the path that stands
        // for no audio. "rise" and "hum" share a clip, so a glide can be told from a plain loop by
        // pitch alone.
        tables["Sound"] = {kSoundColumns,
                           {"click", "click", "0.8", "0", "0", "1"},
                           {"Silent", "NoSound", "1", "0", "0", "1"},
                           {"blip", "blip000", "1", "0", "0", "1", "", "", "", "", "3"},
                           {"blipOne", "blip000", "1", "0", "0", "1", "", "", "", "", "1"},
                           {"twin", "a000b000", "1", "0", "0", "1", "", "", "", "", "2"},
                           {"wobble", "click", "1", "0", "0", "1", "random", "0.9", "1.1"},
                           {"rise", "hum", "1", "0", "0", "1", "linear", "0.8", "1.2", "2"},
                           {"hum", "hum", "1", "0", "0", "1"},
                           {"slowloop", "hum", "1", "0", "0.5", "1"},
                           {"ghost", "missing", "1", "0", "0", "1"}};
        tables["Ambient"] = {{"#id", "#filepath"}};
        tables["Music"] = {{"#id", "#filepath", "#volume", "#pan", "#delay", "#duration"},
                           {"Menu", "Menu_a", "1", "0", "0", "60"},
                           {"Menu", "Menu_b", "1", "0", "0", "60"},
                           {"Menu", "Menu_c", "1", "0", "0", "60"},
                           {"Chapter1", "Chapter1", "1", "0", "0", "60"},
                           {"Silence", "NoSound", "1", "0", "0", "60"}};
        tables["Cascade"] = {{"#id", "#volume", "#pitch"}, {"0", "1", "1"},    {"1", "1", "1.12"},
                             {"2", "1", "1.26"},           {"3", "1", "1.33"}, {"4", "0.5", "1.5"}};
    }
    ~SoundManagerFixture() override {
        // The sources stop their voices as they go, so the world goes before the sound system.
        world.Shutdown();
    }

    /// Writes the workbook and the audio files, then makes the manager (which reads them).
    SoundManager& Start() {
        const OggFixtures* ogg = OggFixtures::Get();
        // The exception fails the test with a clear reason, where missing files would lead to
        // puzzling errors later.
        if (!ogg)
            throw std::runtime_error("sox is needed to make the test's audio");
        // The files all hold the same tone; tests tell them apart by clip name. There are exactly
        // as many numbered files as the counts in the table ask for.
        for (const char* name :
             {"click", "blip000", "blip001", "blip002", "a000b000", "a001b001", "hum", "cascade"})
            WriteFile(folder / "Audio/Sounds" / (std::string(name) + ".nka"),
                      std::string(ogg->effect.begin(), ogg->effect.end()));
        for (const char* name : {"Menu_a", "Menu_b", "Menu_c", "Chapter1"})
            WriteFile(folder / "Audio/Music" / (std::string(name) + ".nka"),
                      std::string(ogg->music.begin(), ogg->music.end()));
        Workbook book;
        // The map is sorted by name, so the book holds Ambient, Cascade, Music, Sound, whatever
        // order they were set in.
        for (auto& [name, rows] : tables)
            book.tables.push_back(MakeTable(name, rows));
        WriteBook("Sheets/SoundManager.nkc", book);
        Object& object = world.CreateObject("SoundManager");
        manager = object.AddComponent<SoundManager>();
        return *manager;
    }

    void Step(double seconds = kFrame) {
        // Runs whole frames and rounds up: Step(0.3) makes three, or 0.375 s. The small margin
        // keeps a rounding error from adding a frame. The world goes first in each frame, so the
        // sound system sees what the components have just set.
        for (double done = 0; done < seconds - 1e-9; done += kFrame) {
            world.Step(kFrame);
            sound.Update(kFrame);
        }
    }

    /// The effect sources whose voices play or wait.
    std::vector<AudioSource*> BusySources() const {
        // The order is that of SoundSources(), so back() is the newest sound only if no earlier
        // idle source was reused for it.
        std::vector<AudioSource*> busy;
        for (const Ref<AudioSource>& source : manager->SoundSources())
            if (source->IsPlaying())
                busy.push_back(source.Get());
        return busy;
    }
    // Goes by the manager's own flag and not by volume, so a variant counts from the start of its
    // fade in and an old one no longer counts while it fades out. Null if none is flagged. Start()
    // must have run.
    AudioSource* Audible() const {
        for (const Ref<AudioSource>& source : manager->MusicSources())
            if (source->GetComponent<SoundManager::MusicSource>()->isPlaying)
                return source.Get();
        return nullptr;
    }

    std::map<std::string, Rows> tables;
    // The device is declared before the sound system, which is built on it; members are built in
    // this order and destroyed in reverse.
    NullAudioDevice device;
    SoundSystem sound{device, 64};
    SoundManager* manager = nullptr;
};

}  // namespace nk::testing
