#pragma once

#include "framework/core/Singleton.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class LegacyAudioSource;
class Text;

/// An audio manager of its own, apart from the SoundManager that the game's sounds use.
/// It plays effects, ambience loops and music tracks by id from three folders of the
/// data folder, with a volume, pan and looping flag per id from the spreadsheet
/// "Sheets/audioManager", and keeps four volume groups (main, music, ambience,
/// effects), each with a mute switch. Ambience and music fade in and out on the clock
/// of the active scene; the manager totals the memory its clips take and can show a
/// panel of what it plays.
///
/// Every source it makes is a root object kept across scene loads. An effect source
/// that has finished is destroyed on the next update; so is an ambience or music
/// source once its fade-out ends or it is removed without a fade. A sound whose clip
/// can't be found logs an error and changes nothing else.
///
/// Nothing of the game needs it: it exists where a scene carries it or once Instance()
/// is asked for it.
class AudioManager final : public Singleton<AudioManager> {
public:
    /// One row of the sound table.
    struct AudioData {
        /// The row's volume in percent, as a factor.
        float Volume = 1;
        float Pan = 0;
        std::string Type;
    };

    /// A looping ambience or music clip on an object of its own, with a volume envelope
    /// that fades between two levels over a span of the active scene's clock. The voice
    /// plays at envelope x clip volume x group volume x main volume.
    ///
    /// It holds its object by reference: once the clip is unloaded (or was never
    /// found) `Obj` is null, and `ReadyToRemove` tells the manager to drop the entry.
    class FadeableSource {
    public:
        /// Loads the looping clip at `path` (without extension) and starts it silent.
        /// When the file is missing or broken there is no object and the source is
        /// ready to remove at once.
        FadeableSource(World& world, std::string path, float volClip, float volGroup, float volMain);

        /// The object with the source's voice; null once unloaded or without a clip.
        Ref<Object> Obj;

        float VolClip() const { return _volClip; }
        void SetVolClip(float volume);
        float VolGroup() const { return _volGroup; }
        void SetVolGroup(float volume);
        float VolMain() const { return _volMain; }
        void SetVolMain(float volume);
        /// The envelope, 0 to 1.
        float Volume() const { return _volume; }
        void SetVolume(float volume);
        float VolMultiplier() const { return _volClip * _volGroup * _volMain; }
        /// Whether the clock lies within the fade, both ends included.
        bool IsFading() const;
        bool ReadyToRemove() const { return !Obj && _removeAfterFade; }
        /// Memory the clip keeps (its encoded bytes); 0 without an object.
        size_t ClipBytes() const { return Obj ? _clipBytes : 0; }
        /// The voice, or null without an object.
        LegacyAudioSource* Source() const;

        /// Re-applies the voice's volume.
        void UpdateClipVol();
        /// Fades the envelope from where it stands to `volume` over `time` seconds, or
        /// sets it at once when `time` is 0 or less. Cancels a pending removal. Nothing
        /// without an object.
        void StartFade(float volume, float time);
        /// Moves the envelope along the fade; unloads the source when a fade-out that
        /// should remove it ends.
        void UpdateFade();
        /// Fades out over `fadeTime` and then unloads, or unloads at once when it is 0
        /// or less; either way the entry is then ready to remove.
        void Remove(float fadeTime);
        /// Stops the voice, lets the clip go and destroys the object.
        void Unload();

    private:
        float Now() const;

        World* _world;
        float _fadeVolStart = 0;
        float _fadeVolEnd = 0;
        float _fadeTimeStart = 0;
        float _fadeTimeEnd = 0;
        bool _removeAfterFade = false;
        float _volClip = 1;
        float _volGroup = 1;
        float _volMain = 1;
        float _volume = 0;
        size_t _clipBytes = 0;
    };

    static constexpr std::string_view PATH_MUSIC = "game/assets/common/audio/music/";
    static constexpr std::string_view PATH_AMBIENT = "game/assets/common/audio/ambient/";
    static constexpr std::string_view PATH_FX = "game/assets/common/audio/fx/";
    /// The compiled sound files' extension, added to every clip path.
    static constexpr std::string_view CLIP_EXTENSION = ".nka";
    /// The bars of the panel.
    static constexpr int kDebugBarLength = 10;
    static constexpr float kDebugMargin = 10;
    /// The panel's top edge, as a share of the screen's height from its top.
    static constexpr float kDebugTop = 0.11f;

    /// Shows the panel of volumes, memory and sources.
    bool DebugInfoVisible = false;
    /// Logs each sound started or stopped.
    bool DebugLogVisible = false;

    float VolumeMain() const { return _volMain; }
    void SetVolumeMain(float volume);
    float VolumeMusic() const { return _volMusic; }
    void SetVolumeMusic(float volume);
    float VolumeAmbient() const { return _volAmbient; }
    void SetVolumeAmbient(float volume);
    float VolumeFX() const { return _volFX; }
    void SetVolumeFX(float volume);
    bool MuteMain() const { return _muteMain; }
    void SetMuteMain(bool mute);
    bool MuteMusic() const { return _muteMusic; }
    void SetMuteMusic(bool mute);
    bool MuteAmbient() const { return _muteAmbient; }
    void SetMuteAmbient(bool mute);
    bool MuteFX() const { return _muteFX; }
    void SetMuteFX(bool mute);

    /// Reads the sound table anew. A missing or broken file, or one without a sheet,
    /// logs the error (naming the file and line) and leaves the table empty; a repeated
    /// id keeps its first row and logs the second.
    void Load();
    std::optional<AudioData> GetById(std::string_view id) const;

    /// Plays an effect once (or looping, as its row says), at the origin, at an
    /// object's position (the origin without one) or at a point; the point's x sets
    /// the pan when the table has no row. False, with an error logged, when neither
    /// the clip nor numbered variants of it exist.
    bool PlayFX(std::string_view name);
    bool PlayFX(std::string_view name, const Object* transform);
    bool PlayFX(std::string_view name, Vec3 position);
    /// Stops the playing effect of that clip nearest to the point. True also when its
    /// clip is loaded on a source that no longer plays; false, with an error logged,
    /// when no source has the clip.
    bool StopFX(std::string_view name);
    bool StopFX(std::string_view name, const Object* transform);
    bool StopFX(std::string_view name, Vec3 position);
    /// Whether a clip of exactly this name plays: an effect played by its numbered
    /// variants never does.
    bool IsPlayingFX(std::string_view name) const;
    /// Both forget every cached effect clip; neither loads any.
    void PreloadFX() { UnloadClipsFX(); }
    void UnloadClipsFX();

    /// Makes these ambience loops the ones that sound: others fade out over `fadeTime`,
    /// these fade in (a new one from silence). An id whose clip is missing logs an error.
    void SetAmbient(const std::vector<std::string>& ids, float fadeTime);
    /// One loop; the empty id means none.
    void SetAmbient(std::string_view id, float fadeTime);
    void ClearAmbient(float fadeTime) { SetAmbient(std::vector<std::string>{}, fadeTime); }
    /// Makes `id` the music: every other track fades out over `fadeTime` while this
    /// one fades in; the empty id only fades the others out.
    void SetMusic(std::string_view id, float fadeTime);
    void ClearMusic(float fadeTime) { SetMusic("", fadeTime); }

    /// A bar of `length` characters between brackets with a mark at `progress` (0 to 1).
    static std::string DebugProgress(float progress, int length);
    /// The text the panel shows.
    std::string DebugInfo() const;

    // For tools and tests.
    const std::map<std::string, AudioData, std::less<>>& Data() const { return _data; }
    const std::vector<Ref<Object>>& SourcesFX() const { return _sourcesFX; }
    const std::map<std::string, FadeableSource, std::less<>>& SourcesAmbient() const {
        return _sourcesAmbient;
    }
    const std::map<std::string, FadeableSource, std::less<>>& SourcesMusic() const { return _sourcesMusic; }
    size_t BytesFX() const { return _bytesFX; }
    size_t BytesAmbient() const { return _bytesAmbient; }
    size_t BytesMusic() const { return _bytesMusic; }
    /// The panel's label while it is shown; null otherwise.
    Text* DebugLabel() const;

    static void Describe(Schema<AudioManager>& schema);

protected:
    /// Keeps a root instance across loads and reads the table.
    void OnCreate() override;
    void OnUpdate() override;
    /// Destroys every source it made and forgets every clip.
    void OnDestroy() override;

private:
    using SourceMap = std::map<std::string, FadeableSource, std::less<>>;

    std::shared_ptr<const AudioClip> GetClipFX(const std::string& name);
    LegacyAudioSource& FreeSourceFX();
    float GroupVolume(float volume, bool mute) const { return mute ? 0.0f : volume; }
    float MainVolume() const { return GroupVolume(_volMain, _muteMain); }
    float EffectVolume(std::string_view name) const;
    void ApplyVolumesFX();
    void ApplyGroupVolume(SourceMap& sources, float volume);
    void ApplyMainVolume();
    /// Fades in the looping clip `id` of `folder`, making its source when there is none.
    void StartLoop(SourceMap& sources, std::string_view folder, std::string_view id, float volGroup,
                   std::string_view kind, float fadeTime);
    void Forget(LegacyAudioSource& source);
    void UpdateTotals();
    void ShowDebug();
    void HideDebug();

    Color _dbgBg{0.5f, 0.5f, 0.5f, 1};
    float _volMusic = 0.6f;
    float _volAmbient = 1;
    float _volFX = 1;
    float _volMain = 1;
    bool _muteMusic = false;
    bool _muteAmbient = false;
    bool _muteFX = false;
    bool _muteMain = false;
    std::string _source = "Sheets/audioManager";
    std::map<std::string, AudioData, std::less<>> _data;
    std::vector<Ref<Object>> _sourcesFX;
    std::map<std::string, std::vector<std::shared_ptr<const AudioClip>>, std::less<>> _clipsFX;
    SourceMap _sourcesAmbient;
    SourceMap _sourcesMusic;
    size_t _bytesFX = 0;
    size_t _bytesAmbient = 0;
    size_t _bytesMusic = 0;
    Ref<Object> _debugPanel;
    Ref<Text> _debugLabel;
};

/// Plays one effect through the AudioManager again and again, after pauses drawn
/// between the two bounds of `Interval` (seconds), skipping a turn while the effect
/// still sounds. Its holder calls Update every frame.
class RepeatedSFX {
public:
    std::string SFX;
    /// The shortest (x) and longest (y) pause; either 0 or less disables the repeats.
    Vec2 Interval{0, 0};

    bool Enabled() const { return _enabled; }
    /// A change of state drops the schedule, so the next first play is drawn anew.
    void SetEnabled(bool enabled);
    /// Plays the effect at `transform` when due; the first play comes within
    /// Interval.y of the first call.
    void Update(const Object* transform);

    static void Describe(Schema<RepeatedSFX>& schema);

private:
    /// The active scene's clock when the effect is due next; 0 when none is drawn yet.
    float _nextTime = 0;
    bool _enabled = true;
};

}  // namespace nk
