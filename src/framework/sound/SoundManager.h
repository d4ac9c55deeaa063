#pragma once

#include "framework/core/BaseSheetManager.h"
#include "framework/sound/AudioSource.h"

#include "engine/input/PointerHandler.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Scene;
class Text;

/// One row of the sound workbook's Sound, Music or Cascade table. Each table fills only
/// its own columns; the rest stay 0 or empty.
struct AudioData {
    /// File path below the sounds or music folder, without extension.
    std::string path;
    float volume = 0;
    float pan = 0;
    float delay = 0;
    float duration = 0;
    float pitch = 0;
    std::string pitcheffect;
    float pitchmin = 0;
    float pitchmax = 0;
    float pitchtime = 0;
    int count = 0;
};

/// The one component that plays the game's audio. Sound effects and looping sounds are
/// named by the ids of the workbook "SoundManager" (table Sound), score bonuses climb the
/// Cascade table's steps of a single tone, and music tracks of the Music table play their
/// variants in step, one of them audible, cross-fading to another every "#duration"
/// seconds.
///
/// Effects play on a pool of child objects "Sound Source", each with an AudioSource; a
/// source is busy while its voice plays or waits to start, or while it holds a looping
/// sound, and the pool only grows. A looping sound is known to its caller by its source
/// object's instance id. Music plays on child objects "Music Source" named after the
/// file they play.
///
/// Clips are read from the data folder when first needed (music at Init) and kept by
/// path for the whole run. A file that is missing or broken gives no clip: its sound
/// stays silent and the read is tried again the next time.
///
/// Volumes follow a fourth-power law: a setting s acts as s^4 (0.5 gives 0.0625), times
/// the master volume and the entry's "#volume"; a mute flag makes its factor 0. An effect
/// keeps the volume it started with; music follows the settings from the next frame.
/// Sound runs on real time, unaffected by the time scale, except the pitch glide and the
/// timed variant changes, which follow game time.
class SoundManager final : public BaseSheetManager<SoundManager> {
public:
    /// The selection flag of a music source: set on the one source that is, or is
    /// becoming, the audible variant; a source without it is held silent.
    class MusicSource final : public Component {
    public:
        bool isPlaying = false;
        /// The volume fade running on the source, 0 when none.
        TweenId fade = 0;
    };

    static inline std::string PATH_SOUND;
    static inline std::string PATH_MUSIC;
    static constexpr std::string_view PATH_EXTENSION = ".nka";
    static constexpr float VOLUME_POWER = 4;
    /// Seconds of a music cross-fade.
    static constexpr float FADE_TIME = 1.5f;
    /// Shows the effect sources on a text object named "SoundDebug" when there is one;
    /// while there is none, it is looked for again whenever the loaded scenes change.
    static inline bool DEBUG = true;

    float masterVolume = 1;
    float soundVolume = 1;
    float musicVolume = 1;
    bool masterMute = false;
    bool soundMute = false;
    Sheet soundSheet;
    Sheet ambientSheet;
    Sheet musicSheet;
    Sheet cascadeSheet;
    Ref<Text> debugText;
    /// The scenes as they were when the debug label was last looked for in vain.
    std::vector<Ref<Scene>> _debugSearchedScenes;

    /// Reads the workbook's tables and the music and cascade files. Runs once; later
    /// calls return at once. A missing table or a broken Cascade row ends the reading
    /// with the error "SoundManager couldn't initialize ..."; what was read stays.
    void Init() override;

    /// Plays the Sound entry `id` once. False for "" or an id the table lacks; true
    /// otherwise, also for a "NoSound" entry (nothing plays) and for a file that can't
    /// be read (silent). An `overridePitch` other than 0 replaces the entry's pitch rule.
    bool TryPlaySound(std::string_view id, float overridePitch = 0);
    /// Starts the Sound entry `id` looping after its "#delay". Gives the instance id
    /// that stops it, 0 for a "NoSound" entry; nothing for "" or an unknown id, and
    /// nothing (with the warning "Clip: <path> null") when its file can't be read.
    std::optional<int> TryPlayLoopingSound(std::string_view id);
    /// Stops the first looping sound with this instance id; one still waiting for its
    /// delay never starts. Nothing when there is none.
    void StopLoopingSound(int instanceId);
    /// The same for the first looping sound (in start order) of the id `name`.
    void StopLoopingSound(std::string_view name);
    void StopAllLoopingSounds();
    /// Whether a looping sound of the id plays or waits for its delay.
    bool IsLoopingSoundPlaying(std::string_view id) const;
    /// Plays the cascade tone of `step`; steps past the last repeat the last one, and a
    /// step the table lacks plays nothing.
    void PlayCascade(int step);

    void SetMasterVolume(float volume) { masterVolume = volume; }
    void SetSoundVolume(float volume) { soundVolume = volume; }
    void SetMusicVolume(float volume) { musicVolume = volume; }
    void SetMasterMute(bool mute) { masterMute = mute; }
    void SetSoundMute(bool mute) { soundMute = mute; }
    void ToggleMasterMute() { masterMute = !masterMute; }
    void ToggleSoundMute() { soundMute = !soundMute; }

    /// Makes `track` the current track and fades one of its variants, drawn at random,
    /// in over FADE_TIME seconds of real time; the variant heard before fades out. A new
    /// track starts all its variants together so they stay in step. A variant whose
    /// "#filepath" is "NoSound" plays silence. An id the Music table lacks (or whose
    /// rows all failed) is warned of and changes nothing.
    void PlayMusic(std::string_view track);
    /// There are no ambient sounds: logs a warning naming the id.
    void PlayAmbient(std::string_view id);
    /// Removes a music source from the pool and destroys its object.
    void DisposeMusicSource(Ref<AudioSource> source);

    /// The id of the current music track, "" before the first.
    const std::string& CurrentMusic() const { return _musicCurrentScene; }
    /// The effect and music sources in creation order, for tools and tests.
    const std::vector<Ref<AudioSource>>& SoundSources() const { return _soundSources; }
    const std::vector<Ref<AudioSource>>& MusicSources() const { return _musicSources; }

protected:
    /// Runs Init. Unlike other singletons the object is not kept across scene loads:
    /// start-up places it under an object of a scene that stays loaded.
    void OnCreate() override { Init(); }
    void OnUpdate() override;

private:
    void ReadSoundTable();
    void ReadMusicTable();
    void ReadCascadeTable();
    void LoadCascadeClip();

    float EffectVolume(float entryVolume) const;
    float MusicLevel() const;
    /// The variant file of an entry: "000" in the path replaced by a drawn number.
    std::string VariantPath(const AudioData& entry);
    float DrawPitch(const AudioData& entry);
    /// The clip of an entry of the Sound table, `id`, read once: a missing file is reported
    /// the first time and stays silent after.
    std::shared_ptr<const AudioClip> GetSoundClip(const std::string& path, std::string_view id);
    /// The clip of a file of the data folder, named `name`; null when it can't be read.
    /// `wantedBy` says in the warning of a missing file what needed it.
    std::shared_ptr<const AudioClip> ReadClip(const std::string& file, const std::string& name,
                                              AudioClip::Mode mode, std::string_view wantedBy) const;
    /// The first idle pool source, or a new one; any pitch glide on it is stopped.
    AudioSource& GetSoundSource();
    void StopPitchGlide(const AudioSource& source);
    Routine PitchLinear(Ref<AudioSource> source, float pitchMin, float pitchMax, float time);
    bool IsLooping(const AudioSource& source) const;

    AudioSource& GetMusicSource();
    void ReserveMusicSource(AudioSource& source) { _reservedMusicSources.emplace_back(source); }
    void ClearReservedMusicSources() { _reservedMusicSources.clear(); }
    std::shared_ptr<const AudioClip> GetMusicClip(const std::string& path) const;
    void SetUpTrack(const std::string& track, AudioSource* previous);
    AudioSource* LastSelectedMusicSource() const;
    void FadeMusic(AudioSource& source, float to, TimeKind time, std::function<void()> done = {});
    void ChangeMusic();
    void UpdateMusicSources();
    void UpdateDebug();
    void PruneDeadSources();

    std::map<std::string, AudioData, std::less<>> _sound;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _loadedSounds;
    bool _isInit = false;
    /// Pitch glides by the instance id of the source they run on.
    std::map<int, RoutineId> _effects;
    std::vector<Ref<AudioSource>> _soundSources;
    std::vector<Ref<AudioSource>> _loopingSources;
    std::map<int, AudioData> _cascade;
    std::shared_ptr<const AudioClip> _cascadeClip;

    /// Tracks by id, each with its variants in table order.
    std::map<std::string, std::vector<AudioData>, std::less<>> _music;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _loadedMusic;
    std::set<std::string, std::less<>> loading;
    std::string _musicCurrentScene;
    float _musicInternalTimer = 0;
    float _musicMaxTimer = 0;
    std::vector<Ref<AudioSource>> _currentMusicSources;
    std::vector<Ref<AudioSource>> _musicSources;
    std::vector<Ref<AudioSource>> _reservedMusicSources;
};

/// Keeps exactly one audio listener: the one on its own object, which it keeps across
/// scene loads. Every frame it removes any other listener, logging "killing <object>".
class PersistentAudioListener final : public Component {
protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<AudioListener> _audioListener;
};

/// A UI element that plays the sound `soundId` when the pointer is pressed on it.
class SimpleSound final : public Component, public PointerHandler {
public:
    std::string soundId;

    void OnPointerDown(const PointerEvent& event) override;

    static void Describe(Schema<SimpleSound>& schema) { schema.Field("soundId", &SimpleSound::soundId); }
};

/// Registers the sound classes that scene files may name.
void RegisterSound();

}  // namespace nk
