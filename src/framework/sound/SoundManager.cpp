/*
 * Plays effects, looping sounds, cascade tones and music from the tables of a workbook. Init reads
 * the tables into maps; the play calls look an id up there, take an AudioSource from a pool that
 * grows on demand, set it up and start it. A track's variants are started together, and PlayMusic
 * and ChangeMusic move between them by fading volumes. The name of a source's object carries the
 * sound id or the variant path, and later searches depend on it. OnUpdate drops dead references
 * before it uses the pools, then runs the music timer and sets the volume of music sources that
 * aren't fading.
 */
#include "framework/sound/SoundManager.h"

#include "framework/utils/Utils.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace nk {

namespace {

// As a path, this marks an entry that is known but has no file: playing it succeeds silently.
constexpr std::string_view kNoSound = "NoSound";
constexpr std::string_view kVariantMark = "000";
constexpr std::string_view kCascadeFile = "cascade";
constexpr std::string_view kDebugObject = "SoundDebug";
/// Table rows count from the line after the column names.
constexpr int kFirstRowLine = 2;

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Reads a whole cell as a number with "." as the decimal point, or nothing.
template <typename Number>
std::optional<Number> ParseStrict(std::string_view text) {
    // " 2.5 " reads as 2.5, while "1,5", "3x" and, where a whole number is wanted, "2.5" give
    // nothing.
    text = TrimBlanks(text);
    // std::from_chars accepts no leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // std::from_chars also reads "inf" and "nan", which must not end up as a volume or a pitch.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

/// Reads the cells of one table row strictly: a cell that is not a number (or empty
/// where no default is given) raises LoadError naming the workbook, table line and column.
class RowReader {
public:
    RowReader(const Sheet& sheet, size_t index, std::string_view file)
        : _row(sheet.RowAt(index)), _table(sheet.Name()), _file(file), _line(int(index) + kFirstRowLine) {}

    std::string Text(std::string_view column) const { return _row[column]; }

    template <typename Number>
    Number Get(std::string_view column, std::optional<Number> fallback = std::nullopt) const {
        // The fallback stands in for an empty cell only; text that is no number raises LoadError
        // even when there is a fallback.
        const std::string cell = _row[column];
        if (cell.empty() && fallback)
            return *fallback;
        if (std::optional<Number> value = ParseStrict<Number>(cell))
            return *value;
        throw LoadError(
            _file, _line,
            fmt::format("table {}, row '{}': {} '{}' is not a number", _table, _row.Id(), column, cell));
    }
    float Float(std::string_view column, std::optional<float> fallback = std::nullopt) const {
        return Get<float>(column, fallback);
    }

    int Line() const { return _line; }

private:
    Sheet::Row _row;
    std::string _table;
    std::string _file;
    int _line;
};

/// The cells that Sound and Music rows share: where the file is and how it plays.
AudioData ReadPlayback(const RowReader& row) {
    AudioData data;
    data.path = row.Text("#filepath");
    // None of these three has a fallback, so an empty cell rejects the row just as a bad number
    // does.
    data.volume = row.Float("#volume");
    data.pan = row.Float("#pan");
    data.delay = row.Float("#delay");
    return data;
}

// The exception passes through the table reader to Init, which then leaves the remaining tables
// unread.
void RequireTable(const Sheet& sheet, std::string_view name) {
    if (!sheet)
        throw std::runtime_error(fmt::format("the workbook has no table {}", name));
}

// Null counts as absent, even when the list holds dead references.
template <typename T>
bool Contains(const std::vector<Ref<T>>& list, const T* item) {
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

// The loops that dereference entries without a check rely on this having run before them.
template <typename T>
void EraseDead(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
}

}  // namespace

// Set-up.

void SoundManager::Init() {
    if (_isInit)
        return;
    PATH_SOUND = "Audio/Sounds/";
    PATH_MUSIC = "Audio/Music/";
    try {
        BaseSheetManager::Init();
        soundSheet = LoadSheet("Sound");
        ambientSheet = LoadSheet("Ambient");
        musicSheet = LoadSheet("Music");
        cascadeSheet = LoadSheet("Cascade");
        // An exception ends the set-up at that point, but what the earlier readers stored stays
        // usable: without a Music table, for example, sounds still play, while music and cascade
        // steps are not found.
        ReadSoundTable();
        ReadMusicTable();
        ReadCascadeTable();
    } catch (const std::exception& error) {
        Log::Error("SoundManager couldn't initialize {}", error.what());
    }
    // Set after a failure too, so a broken workbook is reported once and not read again.
    _isInit = true;
}

// The first row of an id that reads correctly wins. A row with a bad cell is logged and left out,
// so a later row with the same id can still take its place.
void SoundManager::ReadSoundTable() {
    RequireTable(soundSheet, "Sound");
    const std::string file = SheetBook::PathOf(subFolder, fileName);
    for (size_t i = 0; i < soundSheet.RowCount(); ++i) {
        const RowReader row(soundSheet, i, file);
        const std::string id = row.Text("#id");
        if (_sound.contains(id)) {
            Log::Warning("{}:{}: table Sound repeats the id '{}'; the row is skipped", file, row.Line(), id);
            continue;
        }
        try {
            AudioData data = ReadPlayback(row);
            data.pitch = row.Float("#pitch");
            data.pitcheffect = row.Text("#pitcheffect");
            // Empty cells from here on mean a pitch range of just 1, a glide of no length and a
            // single file.
            data.pitchmin = row.Float("#pitchmin", 1.0f);
            data.pitchmax = row.Float("#pitchmax", 1.0f);
            data.pitchtime = row.Float("#pitchtime", 0.0f);
            data.count = row.Get<int>("#count", 1);
            _sound.emplace(id, std::move(data));
        } catch (const LoadError& error) {
            Log::Error("{}", error.what());
        }
    }
}

// Rows that share an "#id" become the variants of one track, in table order.
void SoundManager::ReadMusicTable() {
    RequireTable(musicSheet, "Music");
    const std::string file = SheetBook::PathOf(subFolder, fileName);
    for (size_t i = 0; i < musicSheet.RowCount(); ++i) {
        const RowReader row(musicSheet, i, file);
        // The entry is created before the row is read, so a track whose rows all fail stays in the
        // map without variants; PlayMusic checks for that.
        std::vector<AudioData>& variants = _music[row.Text("#id")];
        try {
            AudioData data = ReadPlayback(row);
            data.duration = row.Float("#duration");
            variants.push_back(std::move(data));
        } catch (const LoadError& error) {
            Log::Error("{}", error.what());
        }
    }
    // Every music file is read once, here, and streamed when it plays. A "NoSound"
    // variant has no file: it plays silence, as a missing file would, without the warning.
    for (const auto& [track, variants] : _music) {
        for (const AudioData& variant : variants) {
            // `loading` remembers every path met so far, so a file shared by several tracks is
            // read, and warned about, once.
            if (!loading.insert(variant.path).second || variant.path == kNoSound)
                continue;
            const std::string file = PATH_MUSIC + variant.path + std::string(PATH_EXTENSION);
            const std::string wantedBy = fmt::format("music '{}' of {}, which stays silent", track,
                                                     SheetBook::PathOf(subFolder, fileName));
            // A clip that can't be read is not stored: GetMusicClip then gives null and the
            // variant's source has nothing to play.
            if (auto clip = ReadClip(file, variant.path, AudioClip::Mode::Stream, wantedBy))
                _loadedMusic.emplace(variant.path, std::move(clip));
        }
    }
}

// Unlike the other two readers, this one catches nothing. A bad number goes up to Init, which logs
// it, and the tone at the end is then not loaded.
void SoundManager::ReadCascadeTable() {
    RequireTable(cascadeSheet, "Cascade");
    const std::string file = SheetBook::PathOf(subFolder, fileName);
    for (size_t i = 0; i < cascadeSheet.RowCount(); ++i) {
        const RowReader row(cascadeSheet, i, file);
        const int step = Utils::ToInt(row.Text("#id"));
        if (_cascade.contains(step)) {
            Log::Warning("{}:{}: table Cascade repeats the step {}; the row is skipped", file, row.Line(),
                         step);
            continue;
        }
        AudioData data;
        data.volume = row.Float("#volume");
        data.pitch = row.Float("#pitch");
        _cascade.emplace(step, std::move(data));
    }
    // All steps share this one clip; the table varies only its volume and pitch.
    const std::string tone(kCascadeFile);
    _cascadeClip = ReadClip(PATH_SOUND + tone + std::string(PATH_EXTENSION), tone, AudioClip::Mode::Decode,
                            fmt::format("the Cascade table of {}", file));
}

// Clips.

std::shared_ptr<const AudioClip> SoundManager::ReadClip(const std::string& file, const std::string& name,
                                                        AudioClip::Mode mode,
                                                        std::string_view wantedBy) const {
    // Without an asset folder or a readable file the result is null, which the callers turn into
    // silence.
    const AssetFolder* folder = Folder();
    if (!folder)
        return nullptr;
    std::optional<std::vector<uint8_t>> bytes = folder->ReadBytes(file, wantedBy);
    if (!bytes)
        return nullptr;
    return AudioClip::FromOgg(name, std::move(*bytes), mode);
}

// Effects are read on first use and cached under the path that VariantPath chose, so each numbered
// file has its own entry.
std::shared_ptr<const AudioClip> SoundManager::GetSoundClip(const std::string& path, std::string_view id) {
    if (auto cached = _loadedSounds.find(path); cached != _loadedSounds.end())
        return cached->second;
    auto clip = ReadClip(
        PATH_SOUND + path + std::string(PATH_EXTENSION), path, AudioClip::Mode::Decode,
        fmt::format("sound '{}' of {}, which stays silent", id, SheetBook::PathOf(subFolder, fileName)));
    // A file that is missing now stays missing: kept as null, it is reported only once.
    _loadedSounds.emplace(path, clip);
    return clip;
}

// Reads no file itself: ReadMusicTable has already tried them, so null covers "NoSound", a missing
// file and an unknown path alike.
std::shared_ptr<const AudioClip> SoundManager::GetMusicClip(const std::string& path) const {
    auto cached = _loadedMusic.find(path);
    return cached != _loadedMusic.end() ? cached->second : nullptr;
}

// Effects.

float SoundManager::EffectVolume(float entryVolume) const {
    // The power curve applies to the sound setting alone, while master and entry volume are plain
    // factors. With soundVolume 1, masterVolume 0.5 and an entry volume of 0.8 the result is 1 *
    // 0.5 * 0.8 = 0.4.
    const float sound = soundMute ? 0.0f : std::pow(soundVolume, VOLUME_POWER);
    const float master = masterMute ? 0.0f : masterVolume;
    return sound * master * entryVolume;
}

// Leaves out the master volume, which UpdateMusicSources multiplies in for sources without a
// running fade.
float SoundManager::MusicLevel() const {
    return std::pow(musicVolume, VOLUME_POWER);
}

// Picks one of `count` numbered files when the path ends in "000". With "hit_000" and a count of
// 3, a draw of 2 gives "hit_002"; a count of 1 or a path with another ending is returned
// unchanged.
std::string SoundManager::VariantPath(const AudioData& entry) {
    std::string path = entry.path;
    if (entry.count <= 1 || !path.ends_with(kVariantMark))
        return path;
    const std::string number = fmt::format("{:03}", GetWorld().GetRandom().Range(0, entry.count));
    // Every "000" in the path gets the same number, so "a000/b000" becomes "a002/b002". The search
    // resumes behind the inserted number; otherwise a draw of 0 would find its own "000" forever.
    for (size_t at = path.find(kVariantMark); at != std::string::npos;
         at = path.find(kVariantMark, at + number.size())) {
        path.replace(at, kVariantMark.size(), number);
    }
    return path;
}

// Only "random" draws from the range. For "linear" the entry's fixed pitch is returned, and
// TryPlayLoopingSound starts the glide on top of it.
float SoundManager::DrawPitch(const AudioData& entry) {
    if (entry.pitcheffect == "random")
        return GetWorld().GetRandom().Range(entry.pitchmin, entry.pitchmax);
    return entry.pitch;
}

bool SoundManager::IsLooping(const AudioSource& source) const {
    return Contains(_loopingSources, &source);
}

// Hands out an idle source of the pool, or a new one when all are busy. The source still has the
// name, clip, volume, pitch and loop flag of its last use, so the caller must set what it needs.
AudioSource& SoundManager::GetSoundSource() {
    EraseDead(_soundSources);
    EraseDead(_loopingSources);
    for (const Ref<AudioSource>& ref : _soundSources) {
        AudioSource& source = *ref;
        if (!source.IsPlaying() && !IsLooping(source)) {
            // A glide may still be running from the source's last sound and would go on changing
            // the pitch of the next one.
            StopPitchGlide(source);
            return source;
        }
    }
    Object& object = GetWorld().CreateObject("Sound Source", &GetObject());
    AudioSource* source = object.AddComponent<AudioSource>();
    _soundSources.emplace_back(source);
    return *source;
}

void SoundManager::StopPitchGlide(const AudioSource& source) {
    auto found = _effects.find(source.GetObject().InstanceId());
    if (found == _effects.end())
        return;
    StopRoutine(found->second);
    _effects.erase(found);
}

// Moves the pitch evenly over `time` seconds of scaled game time: from 1 to 2 in 0.5 seconds, the
// pitch at t = 0.25 is 1 + 0.25 * 1 / 0.5 = 1.5. With a time of 0 the loop never runs, so there is
// no division by zero and the pitch stays as the caller set it.
Routine SoundManager::PitchLinear(Ref<AudioSource> source, float pitchMin, float pitchMax, float time) {
    const float range = pitchMax - pitchMin;
    float t = 0;
    while (t < time) {
        // The source can be destroyed while the routine waits for a frame, so it is looked up
        // again each time round.
        AudioSource* target = source.Get();
        if (!target)
            co_return;
        target->SetPitch(pitchMin + t * range / time);
        co_await NextFrame{};
        t += float(GetWorld().GetTime().deltaTime);
    }
}

// The result tells whether the id is in the Sound table, not whether anything is heard: a
// "NoSound" entry and a missing file both return true.
bool SoundManager::TryPlaySound(std::string_view id, float overridePitch) {
    auto found = id.empty() ? _sound.end() : _sound.find(id);
    if (found == _sound.end())
        return false;
    const AudioData& entry = found->second;
    if (entry.path == kNoSound)
        return true;
    const std::string path = VariantPath(entry);
    AudioSource& source = GetSoundSource();
    source.SetVolume(EffectVolume(entry.volume));
    // An override of 0 stands for "none" and leaves the pitch to the table entry.
    source.SetPitch(overridePitch != 0 ? overridePitch : DrawPitch(entry));
    source.SetLoop(false);
    // UpdateDebug finds the table entry again through this name.
    source.GetObject().SetName(std::string(id));
    if (auto clip = GetSoundClip(path, id)) {
        source.SetClip(std::move(clip));
        source.Play();
    }
    return true;
}

// Returns the instance id of the source's object, to be passed to StopLoopingSound. A "NoSound"
// entry gives 0, and an unknown id or a missing clip gives nothing.
std::optional<int> SoundManager::TryPlayLoopingSound(std::string_view id) {
    auto found = id.empty() ? _sound.end() : _sound.find(id);
    if (found == _sound.end())
        return std::nullopt;
    const AudioData& entry = found->second;
    if (entry.path == kNoSound)
        return 0;
    const std::string path = VariantPath(entry);
    // Files are read at once, so a clip that is missing now never arrives: nothing is
    // left waiting that a stop could not reach.
    auto clip = GetSoundClip(path, id);
    if (!clip) {
        Log::Warning("Clip: {} null", path);
        return std::nullopt;
    }
    AudioSource& source = GetSoundSource();
    // Must come before Play, which hands the flag to the new voice.
    source.SetLoop(true);
    source.SetVolume(EffectVolume(entry.volume));
    // The entry's pitch first, so that a glide of no length leaves no earlier sound's pitch.
    source.SetPitch(DrawPitch(entry));
    if (entry.pitcheffect == "linear") {
        RoutineId glide = StartRoutine(
            PitchLinear(Ref<AudioSource>(source), entry.pitchmin, entry.pitchmax, entry.pitchtime));
        // Kept so that StopPitchGlide can end the glide when the source is used again; the stop
        // calls for looping sounds leave it running.
        if (glide != 0)
            _effects[source.GetObject().InstanceId()] = glide;
    }
    source.GetObject().SetName(std::string(id));
    // From here on GetSoundSource passes this source over, even if its voice should end, until a
    // stop call takes it off the list.
    _loopingSources.emplace_back(source);
    source.SetClip(std::move(clip));
    source.Play(entry.delay);
    return source.GetObject().InstanceId();
}

// Does nothing for an id that isn't in the list. Taking the source off the list is what returns it
// to the pool.
void SoundManager::StopLoopingSound(int instanceId) {
    auto found = std::find_if(
        _loopingSources.begin(), _loopingSources.end(),
        [&](const Ref<AudioSource>& ref) { return ref && ref->GetObject().InstanceId() == instanceId; });
    if (found == _loopingSources.end())
        return;
    (*found)->Stop();
    _loopingSources.erase(found);
}

// Stops one source per call, the one started first, when several loop under the same name.
void SoundManager::StopLoopingSound(std::string_view name) {
    auto found =
        std::find_if(_loopingSources.begin(), _loopingSources.end(),
                     [&](const Ref<AudioSource>& ref) { return ref && ref->GetObject().Name() == name; });
    if (found == _loopingSources.end())
        return;
    (*found)->Stop();
    _loopingSources.erase(found);
}

void SoundManager::StopAllLoopingSounds() {
    for (const Ref<AudioSource>& ref : _loopingSources) {
        if (AudioSource* source = ref.Get())
            source->Stop();
    }
    // With the list empty, all of these sources are free for GetSoundSource again.
    _loopingSources.clear();
}

// Being on the list is not enough, since a source stays there after its voice has ended; the voice
// itself is asked too. A voice still waiting for its delay counts as playing.
bool SoundManager::IsLoopingSoundPlaying(std::string_view id) const {
    return std::any_of(_loopingSources.begin(), _loopingSources.end(), [&](const Ref<AudioSource>& ref) {
        const AudioSource* source = ref.Get();
        return source && source->GetObject().Name() == id && source->IsPlaying();
    });
}

// Steps beyond the table repeat the last one, which assumes that the ids run from 0 without gaps:
// with 5 steps, a request for step 7 plays step 4.
void SoundManager::PlayCascade(int step) {
    const int steps = int(_cascade.size());
    if (step >= steps)
        step = steps - 1;
    // An empty table turns the step into -1, which is not found, so nothing plays.
    auto found = _cascade.find(step);
    if (found == _cascade.end())
        return;
    AudioSource& source = GetSoundSource();
    source.GetObject().SetName(fmt::format("Cascade_{}", step));
    source.SetPitch(found->second.pitch);
    source.SetLoop(false);
    source.SetVolume(EffectVolume(found->second.volume));
    source.SetClip(_cascadeClip);
    source.Play();
}

// Music.

AudioSource* SoundManager::LastSelectedMusicSource() const {
    // Goes by the isPlaying flag, which marks the selected variant, and not by the voice:
    // unselected variants are playing too, at volume 0. The newest source is checked first.
    for (auto it = _musicSources.rbegin(); it != _musicSources.rend(); ++it) {
        AudioSource* source = it->Get();
        if (source && source->GetComponent<MusicSource>()->isPlaying)
            return source;
    }
    return nullptr;
}

// A source is free once its flag is off, even if its voice still runs or fades out. Entries are
// dereferenced unchecked, so dead ones must have been pruned before, as PlayMusic does.
AudioSource& SoundManager::GetMusicSource() {
    for (const Ref<AudioSource>& ref : _musicSources) {
        AudioSource& source = *ref;
        if (!source.GetComponent<MusicSource>()->isPlaying && !Contains(_reservedMusicSources, &source))
            return source;
    }
    Object& object = GetWorld().CreateObject("Music Source", &GetObject());
    AudioSource* source = object.AddComponent<AudioSource>();
    source->SetLoop(true);
    // Other methods dereference this component without a check, so every source in _musicSources
    // must have one.
    object.AddComponent<MusicSource>();
    _musicSources.emplace_back(source);
    return *source;
}

// Starts from the source's present volume, so a fade that replaces another goes on from where that
// one stood.
void SoundManager::FadeMusic(AudioSource& source, float to, TimeKind time, std::function<void()> done) {
    MusicSource& flag = *source.GetComponent<MusicSource>();
    // Two running fades would both write the volume. The id stored below also tells
    // UpdateMusicSources to keep its hands off the volume while the fade runs.
    Tween::Stop(flag.fade);
    Ref<AudioSource> target(source);
    flag.fade = Tween::Value(
        source.GetObject(), source.Volume(), to,
        [target](float volume) {
            if (AudioSource* live = target.Get())
                live->SetVolume(volume);
        },
        {.duration = FADE_TIME, .ease = Ease::Linear, .time = time, .onComplete = std::move(done)});
}

// The track must be in _music, since the result of the search is used unchecked; PlayMusic passes
// the key it has just found. Afterwards _currentMusicSources holds one source for each different
// path of the track.
void SoundManager::SetUpTrack(const std::string& track, AudioSource* previous) {
    const std::vector<AudioData>& variants = _music.find(track)->second;
    _musicCurrentScene = track;
    _currentMusicSources.clear();
    std::set<std::string, std::less<>> taken;
    if (previous) {
        // If the variant now playing also belongs to the new track, its source is carried over and
        // goes on without a restart.
        const std::string& playing = previous->GetObject().Name();
        if (std::any_of(variants.begin(), variants.end(),
                        [&](const AudioData& v) { return v.path == playing; })) {
            taken.insert(playing);
            _currentMusicSources.emplace_back(previous);
        }
    }
    for (const AudioData& variant : variants) {
        // Skips the path carried over from `previous` as well as paths that the track lists twice.
        if (!taken.insert(variant.path).second)
            continue;
        AudioSource& source = GetMusicSource();
        // The source isn't flagged as playing yet, so without the reservation GetMusicSource would
        // return it again for the next variant.
        ReserveMusicSource(source);
        // A source still fading out of the previous track is taken over, fade and all.
        MusicSource& flag = *source.GetComponent<MusicSource>();
        Tween::Stop(flag.fade);
        flag.fade = 0;
        // PlayMusic and ChangeMusic match sources to variants by this name.
        source.GetObject().SetName(variant.path);
        _currentMusicSources.emplace_back(source);
        source.SetClip(GetMusicClip(variant.path));
        source.SetVolume(0);
        // Voices queued in one frame start on the same sample, which keeps the variants in step.
        source.Play();
    }
    ClearReservedMusicSources();
}

// Draws one variant of the track and fades over to it. Asking for the current track again keeps
// its sources and only draws anew, while an unknown or empty track leaves everything as it is.
void SoundManager::PlayMusic(std::string_view track) {
    PruneDeadSources();
    auto found = _music.find(track);
    if (found == _music.end() || found->second.empty()) {
        Log::Warning("SoundManager has no music '{}'; the music goes on", track);
        return;
    }
    const std::vector<AudioData>& variants = found->second;
    // Has to be found before SetUpTrack, which protects this source from reuse only through its
    // flag and needs it to carry over a shared variant.
    AudioSource* previous = LastSelectedMusicSource();
    if (track != _musicCurrentScene)
        SetUpTrack(found->first, previous);

    const AudioData& drawn = variants[size_t(GetWorld().GetRandom().Range(0, int(variants.size())))];
    Log::Info("Now playing {}", drawn.path);
    AudioSource* target = nullptr;
    for (const Ref<AudioSource>& ref : _currentMusicSources) {
        if (ref && ref->GetObject().Name() == drawn.path) {
            target = ref.Get();
            break;
        }
    }
    // When the draw hits the variant that already plays, it simply continues: no fade starts, and
    // the timer and its interval stay as they are.
    const bool keepPrevious = previous && previous->GetObject().Name() == drawn.path;
    if (keepPrevious) {
        target = previous;
    } else {
        // The drawn variant's duration becomes the time until UpdateMusicSources calls
        // ChangeMusic, and stays the interval for the changes after that.
        _musicMaxTimer = drawn.duration;
        if (target) {
            target->GetComponent<MusicSource>()->isPlaying = true;
            FadeMusic(*target, MusicLevel(), TimeKind::Real);
        }
    }
    // Leaves at most one source flagged, so LastSelectedMusicSource has a single answer and the
    // others become free for GetMusicSource.
    for (const Ref<AudioSource>& ref : _musicSources) {
        if (ref.Get() != target)
            ref->GetComponent<MusicSource>()->isPlaying = false;
    }
    if (keepPrevious)
        return;
    if (previous) {
        // The previous variant is released unless it still belongs to the current track,
        // whose later draws and changes may bring it back.
        Ref<AudioSource> fading(previous);
        // Membership is checked when the fade ends, not now, because the track may have changed in
        // the meantime.
        FadeMusic(*previous, 0, TimeKind::Real, [this, fading] {
            if (fading && !Contains(_currentMusicSources, fading.Get()))
                DisposeMusicSource(fading);
        });
    }
    _musicInternalTimer = _musicMaxTimer;
}

// Swaps to another variant of the current track by volume alone: nothing is restarted, since the
// variants have been running since SetUpTrack. A track with a single variant has nothing to swap
// to.
void SoundManager::ChangeMusic() {
    auto found = _music.find(_musicCurrentScene);
    if (found == _music.end() || found->second.size() <= 1)
        return;
    AudioSource* previous = LastSelectedMusicSource();
    if (!previous)
        return;
    // These fades follow scaled time, unlike those of PlayMusic, which run in real time.
    FadeMusic(*previous, 0, TimeKind::Scaled);
    previous->GetComponent<MusicSource>()->isPlaying = false;

    std::vector<AudioSource*> candidates;
    for (const Ref<AudioSource>& ref : _musicSources) {
        AudioSource* source = ref.Get();
        if (!source || source == previous)
            continue;
        // Sources left over from another track can still be in the pool, so only those named after
        // one of this track's variants qualify.
        const std::string& name = source->GetObject().Name();
        if (std::any_of(found->second.begin(), found->second.end(),
                        [&](const AudioData& v) { return v.path == name; }))
            candidates.push_back(source);
    }
    if (candidates.empty())
        return;
    AudioSource* next = candidates[size_t(GetWorld().GetRandom().Range(0, int(candidates.size())))];
    FadeMusic(*next, MusicLevel(), TimeKind::Scaled);
    next->GetComponent<MusicSource>()->isPlaying = true;
}

// The reference is taken by value, so erasing the list entry can't invalidate it. It leaves the
// list first, so GetMusicSource can't hand out a source whose object is being destroyed.
void SoundManager::DisposeMusicSource(Ref<AudioSource> source) {
    std::erase(_musicSources, source);
    if (AudioSource* live = source.Get())
        GetWorld().Destroy(live->GetObject());
}

void SoundManager::UpdateMusicSources() {
    _musicInternalTimer -= float(GetWorld().GetTime().realDeltaTime);
    // The timer counts real time and restarts from the full interval, dropping any overshoot: with
    // an interval of 60, a value of -0.02 becomes 60, not 59.98.
    if (_musicInternalTimer <= 0) {
        _musicInternalTimer = _musicMaxTimer;
        ChangeMusic();
    }
    const float master = masterMute ? 0.0f : masterVolume;
    for (const Ref<AudioSource>& ref : _musicSources) {
        AudioSource* source = ref.Get();
        if (!source)
            continue;
        const MusicSource& flag = *source->GetComponent<MusicSource>();
        // Written every frame, so a changed music or master setting takes effect without a new
        // fade. Unselected variants are held at 0, and a running fade keeps control of its own
        // source.
        if (!Tween::IsRunning(flag.fade))
            source->SetVolume((flag.isPlaying ? MusicLevel() : 0.0f) * master);
        source->SetPitch(1);
    }
}

void SoundManager::PlayAmbient(std::string_view id) {
    Log::Warning("Something went wrong when trying to play ambient of id: '{}'", id);
}

// Per frame.

void SoundManager::PruneDeadSources() {
    EraseDead(_soundSources);
    EraseDead(_loopingSources);
    EraseDead(_musicSources);
    EraseDead(_currentMusicSources);
}

// Pruning comes first because UpdateDebug dereferences the sound sources without a check.
void SoundManager::OnUpdate() {
    PruneDeadSources();
    UpdateMusicSources();
    UpdateDebug();
}

void SoundManager::UpdateDebug() {
    if (!DEBUG)
        return;
    Text* text = debugText.Get();
    if (!text) {
        // A search of every object each frame would cost more than the rest of the
        // sound; the label comes with a scene, so a search per set of scenes will do.
        const std::vector<Scene*> scenes = GetWorld().Scenes();
        // True while the scenes are the same, in the same order, as at the last search that
        // failed; a loaded or unloaded scene makes the label worth looking for again.
        const bool searched =
            std::equal(scenes.begin(), scenes.end(), _debugSearchedScenes.begin(), _debugSearchedScenes.end(),
                       [](Scene* scene, const Ref<Scene>& seen) { return seen.Get() == scene; });
        if (searched)
            return;
        Object* object = GetWorld().FindByName(kDebugObject);
        text = object ? object->GetComponent<Text>() : nullptr;
        if (!text) {
            _debugSearchedScenes.assign(scenes.begin(), scenes.end());
            return;
        }
        debugText = text;
    }
    std::string shown = "Now playing: ";
    for (const Ref<AudioSource>& ref : _soundSources) {
        const std::string& name = ref->GetObject().Name();
        shown += "\n" + name;
        // Cascade sources are named "Cascade_" and the step, so they normally have no entry and
        // show their name alone. The volume is the table's, before the settings are applied.
        if (auto entry = _sound.find(name); entry != _sound.end())
            shown += fmt::format(" clip: {} volume: {}", entry->second.path, entry->second.volume);
    }
    // Setting a text lays it out again, so only a change is passed on.
    if (text->GetText() != shown)
        text->SetText(std::move(shown));
}

// Small components.

void PersistentAudioListener::OnStart() {
    // Carries the object through scene loads, so the same listener goes on serving each new scene.
    GetWorld().KeepAcrossLoads(GetObject());
    AudioListener* listener = GetComponent<AudioListener>();
    _audioListener = listener ? listener : GetObject().AddComponent<AudioListener>();
}

void PersistentAudioListener::OnUpdate() {
    // Runs every frame because a newly loaded scene can bring a listener of its own.
    for (AudioListener* listener : GetWorld().FindAll<AudioListener>()) {
        // A listener already marked for destruction can still turn up in the search; skipping it
        // avoids a second log entry and a second Destroy.
        if (listener == _audioListener.Get() || listener->IsDoomed())
            continue;
        Log::Info("killing {}", listener->GetObject().Name());
        // Destroys the component only; the object that carried it stays.
        GetWorld().Destroy(*listener);
    }
}

void SimpleSound::OnPointerDown(const PointerEvent& /*event*/) {
    // The 0 means no override, so the sound plays at the pitch its table entry gives. Without a
    // SoundManager the press is silent.
    if (SoundManager* sound = SoundManager::Instance())
        sound->TryPlaySound(soundId, 0);
}

void RegisterSound() {
    Registry::Add<AudioSource>("AudioSource");
    Registry::Add<AudioListener>("AudioListener");
    // Nested in SoundManager, but registered under its bare name.
    Registry::Add<SoundManager::MusicSource>("MusicSource");
    Registry::Add<SoundManager>("SoundManager");
    Registry::Add<PersistentAudioListener>("PersistentAudioListener");
    Registry::Add<SimpleSound>("SimpleSound");
}

}  // namespace nk
