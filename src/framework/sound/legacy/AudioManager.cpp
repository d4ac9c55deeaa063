/*
 * Plays one-shot and looping effects, ambience and music from the asset folder, with volumes, pans
 * and loop types taken from a workbook read at creation. PlayFX finds or loads a decoded clip,
 * puts it on an idle or new source object and lists that object in _sourcesFX. SetAmbient and
 * SetMusic keep one streamed, fading loop per id in two maps, where a request fades an id in and
 * its absence from a request fades it out. OnUpdate does the clean-up both rely on: it destroys
 * finished effects, advances the fades and drops loops that have unloaded. RepeatedSFX sits on top
 * and triggers PlayFX at random intervals.
 */
#include "framework/sound/legacy/AudioManager.h"

#include "framework/sound/legacy/LegacyAudioSource.h"
#include "framework/utils/Utils.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace nk {

namespace {

// The one row type that changes playback: PlayFX loops such an effect, ignoring letter case. An
// effect with another type, or without a row, plays once.
constexpr std::string_view kLoopedType = "fx_looped";
/// Cells a row needs: id, volume, pan and type.
constexpr size_t kRowCells = 4;
constexpr double kBytesPerMegabyte = 1048576.0;
/// The screen's width when the engine runs without a window.
constexpr float kFallbackScreenWidth = 1280;

// The result of LoadClip. Callers must test `clip`, not the size: when decoding fails, the clip is
// null while fileBytes still holds the size of the file that was read.
struct LoadedClip {
    std::shared_ptr<const AudioClip> clip;
    /// The file's size: what a streamed clip keeps in memory.
    size_t fileBytes = 0;
};

/// The clip of `path` plus the sound files' extension, named `name`. Nothing, without
/// a word, when there is no such file (the callers probe for variants); a broken file
/// is logged by the decoder.
LoadedClip LoadClip(const World& world, std::string_view path, std::string name, AudioClip::Mode mode) {
    const AssetFolder* folder = world.GetService<const AssetFolder>();
    if (!folder)
        return {};
    const std::string file = std::string(path) + std::string(AudioManager::CLIP_EXTENSION);
    std::optional<std::filesystem::path> resolved = folder->Resolve(file);
    std::error_code error;
    // The overload taking an error code reports a failed file check through its result instead of
    // throwing, so a probe for a variant that isn't there simply ends here.
    if (!resolved || !std::filesystem::is_regular_file(*resolved, error))
        return {};
    std::optional<std::vector<uint8_t>> bytes = folder->ReadBytes(file);
    if (!bytes)
        return {};
    // Taken before the return because the braced list is evaluated left to right: by the time its
    // second element is reached, the bytes have been moved away.
    const size_t size = bytes->size();
    return {AudioClip::FromOgg(std::move(name), std::move(*bytes), mode), size};
}

// Meant for clips loaded with Mode::Decode, whose samples are held in memory. Streamed loops are
// counted by their file size instead, through ClipBytes.
size_t DecodedBytes(const AudioClip& clip) {
    return clip.Pcm().samples.size_bytes();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The form with both end iterators also compares lengths, so a mere prefix doesn't match. The
    // casts matter because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/// Seconds on the active scene's clock.
float SceneClock(const World& world) {
    return float(world.GetTime().time - world.ActiveScene().LoadedAt());
}

/// A root object kept across scene loads, carrying a voice.
LegacyAudioSource& CreateSourceObject(World& world, std::string name) {
    Object& object = world.CreateObject(std::move(name));
    // The object outlives scene changes, so it has to be destroyed explicitly: by Forget,
    // FadeableSource::Unload or the manager's OnDestroy.
    world.KeepAcrossLoads(object);
    return *object.AddComponent<LegacyAudioSource>();
}

// Null both when the object has been destroyed and when it carries no LegacyAudioSource, so
// callers need a single check for either case.
LegacyAudioSource* SourceOf(const Ref<Object>& object) {
    Object* live = object.Get();
    return live ? live->GetComponent<LegacyAudioSource>() : nullptr;
}

// Gives a reference, hence the static empty string for a source without a clip. For an effect
// drawn from numbered variants this is the variant's own name, such as "step02".
const std::string& ClipName(const LegacyAudioSource& source) {
    static const std::string none;
    return source.Clip() ? source.Clip()->Name() : none;
}

// Without an object the position is the origin, the same place the overloads that take only a name
// use.
Vec3 PositionOf(const Object* transform) {
    return transform ? transform->WorldPosition() : Vec3(0);
}

}  // namespace

// The looping sources.

AudioManager::FadeableSource::FadeableSource(World& world, std::string path, float volClip, float volGroup,
                                             float volMain)
    : _world(&world), _volClip(volClip), _volGroup(volGroup), _volMain(volMain) {
    const std::string stem = std::filesystem::path(path).stem().string();
    LoadedClip loaded = LoadClip(world, path, stem, AudioClip::Mode::Stream);
    if (!loaded.clip) {
        // Without a clip no object is made, and the flag makes the entry count as ready to remove.
        // StartLoop tests for that and reports the failure instead of storing the entry.
        _removeAfterFade = true;
        return;
    }
    _clipBytes = loaded.fileBytes;
    LegacyAudioSource& source = CreateSourceObject(world, "Fadeable Audio Source [" + stem + "]");
    source.SetClip(std::move(loaded.clip));
    source.SetLoop(true);
    Obj = Ref<Object>(&source.GetObject());
    // The volume goes onto the source before Play, so the loop doesn't begin at the component's
    // own default level.
    UpdateClipVol();
    source.Play();
}

float AudioManager::FadeableSource::Now() const {
    return SceneClock(*_world);
}

LegacyAudioSource* AudioManager::FadeableSource::Source() const {
    return SourceOf(Obj);
}

void AudioManager::FadeableSource::SetVolClip(float volume) {
    _volClip = volume;
    UpdateClipVol();
}

void AudioManager::FadeableSource::SetVolGroup(float volume) {
    _volGroup = volume;
    UpdateClipVol();
}

void AudioManager::FadeableSource::SetVolMain(float volume) {
    _volMain = volume;
    UpdateClipVol();
}

void AudioManager::FadeableSource::SetVolume(float volume) {
    _volume = volume;
    UpdateClipVol();
}

bool AudioManager::FadeableSource::IsFading() const {
    const float now = Now();
    return now >= _fadeTimeStart && now <= _fadeTimeEnd;
}

// The fade level `_volume` is kept apart from the clip, group and main factors. A settings change
// in the middle of a fade therefore rescales what is heard without disturbing the fade.
void AudioManager::FadeableSource::UpdateClipVol() {
    if (LegacyAudioSource* source = Source())
        source->SetVolume(_volume * VolMultiplier());
}

void AudioManager::FadeableSource::StartFade(float volume, float time) {
    if (!Obj)
        return;
    // A new fade cancels a pending removal. This is how a loop that is fading out is brought back
    // when its id is requested again.
    _removeAfterFade = false;
    if (time > 0) {
        // Starts from the present level, not from the previous fade's target, so there is no jump
        // when a fade is interrupted. A loop caught at 0.4 and sent to 1 over 2 seconds passes 0.7
        // after one second.
        _fadeVolStart = _volume;
        _fadeVolEnd = volume;
        _fadeTimeStart = Now();
        _fadeTimeEnd = _fadeTimeStart + time;
        return;
    }
    // Equal start and end times mean that no fade is running; UpdateFade then returns early and
    // leaves the volume set here alone.
    _fadeVolStart = _fadeVolEnd = _fadeTimeStart = _fadeTimeEnd = 0;
    SetVolume(volume);
}

void AudioManager::FadeableSource::UpdateFade() {
    if (!Obj || !(_fadeTimeStart < _fadeTimeEnd))
        return;
    // Linear progress from 0 to 1. With a fade from 1 to 0 that runs from second 10 to 12, the
    // clock at 10.5 gives f = 0.25 and a volume of 0.75.
    const float f = (Now() - _fadeTimeStart) / (_fadeTimeEnd - _fadeTimeStart);
    if (f <= 0) {
        SetVolume(_fadeVolStart);
    } else if (f >= 1) {
        // The exact target is set at the end, since a frame rarely falls on f = 1. The times are
        // cleared before a possible Unload, so the fade can't run a second time.
        SetVolume(_fadeVolEnd);
        _fadeVolStart = _fadeVolEnd = _fadeTimeStart = _fadeTimeEnd = 0;
        if (_removeAfterFade)
            Unload();
    } else {
        SetVolume((1 - f) * _fadeVolStart + f * _fadeVolEnd);
    }
}

void AudioManager::FadeableSource::Remove(float fadeTime) {
    if (!Obj)
        return;
    // With a fade time the object lives on until UpdateFade reaches the end and unloads it; with 0
    // or less it goes at once. Calling this again during the fade starts a new one of full length
    // from the level reached so far.
    if (fadeTime > 0) {
        StartFade(0, fadeTime);
    } else {
        Unload();
    }
    // Set after the fade starts, which clears it; an entry unloaded at once must
    // leave its map as well, or its id could never sound again.
    _removeAfterFade = true;
}

// Can be called repeatedly: once the object is gone, each step finds nothing to do. The entry
// itself stays in its map until OnUpdate or StartLoop erases it.
void AudioManager::FadeableSource::Unload() {
    if (LegacyAudioSource* source = Source())
        source->SetClip(nullptr);
    if (Object* object = Obj.Get())
        object->GetWorld().Destroy(*object);
    Obj.Reset();
}

// The manager's set-up.

void AudioManager::Describe(Schema<AudioManager>& schema) {
    schema.Field("DebugInfoVisible", &AudioManager::DebugInfoVisible);
    schema.Field("DebugLogVisible", &AudioManager::DebugLogVisible);
}

void AudioManager::OnCreate() {
    Singleton::OnCreate();
    Load();
}

void AudioManager::Load() {
    _data.clear();
    try {
        const std::vector<SheetRows> sheets =
            Utils::ReadSpreadsheet(GetWorld().GetService<const AssetFolder>(), _source);
        if (sheets.empty())
            throw std::runtime_error(fmt::format("{}: the workbook has no worksheet", _source));
        const SheetRows& rows = sheets.front();
        // Row 0 holds the headings. A row with fewer than four cells is skipped, while a long
        // enough row with an empty id ends the table, so nothing below it is read.
        for (size_t i = 1; i < rows.size(); ++i) {
            const std::vector<std::string>& cells = rows[i];
            if (cells.size() < kRowCells)
                continue;
            const std::string& id = cells[0];
            if (id.empty())
                break;
            AudioData data;
            // The sheet gives whole percentages: "80" becomes 0.8, and an empty cell means full
            // volume.
            data.Volume = cells[1].empty() ? 1.0f : float(Utils::ToInt(cells[1])) * 0.01f;
            data.Pan = Utils::ToFloat(cells[2]);
            data.Type = cells[3];
            // emplace leaves an existing entry untouched, so the first row of a repeated id wins.
            // The message uses i + 1 because sheet rows are counted from 1.
            if (!_data.emplace(id, std::move(data)).second) {
                Log::Error(
                    "AudioMgr: [id = '{}']: {}, row {}: the id is already in the table; the first row "
                    "holds",
                    id, _source, i + 1);
            }
        }
    } catch (const std::exception& error) {
        // An exception ends the reading but not the manager. Rows stored before it stay in use,
        // and ids without a row play with default settings.
        Log::Error("AudioMgr: {}", error.what());
    }
}

std::optional<AudioManager::AudioData> AudioManager::GetById(std::string_view id) const {
    auto found = _data.find(id);
    if (found == _data.end())
        return std::nullopt;
    return found->second;
}

// Volumes.

/// Stores a different value and says whether it was one.
template <typename Value>
bool Change(Value& field, Value value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

// Like the other setters, this walks the sources only when the value really changes, so setting
// the same value repeatedly costs one comparison.
void AudioManager::SetVolumeMain(float volume) {
    if (Change(_volMain, volume))
        ApplyMainVolume();
}

void AudioManager::SetMuteMain(bool mute) {
    if (Change(_muteMain, mute))
        ApplyMainVolume();
}

void AudioManager::SetVolumeMusic(float volume) {
    if (Change(_volMusic, volume))
        ApplyGroupVolume(_sourcesMusic, GroupVolume(_volMusic, _muteMusic));
}

void AudioManager::SetMuteMusic(bool mute) {
    if (Change(_muteMusic, mute))
        ApplyGroupVolume(_sourcesMusic, GroupVolume(_volMusic, _muteMusic));
}

void AudioManager::SetVolumeAmbient(float volume) {
    if (Change(_volAmbient, volume))
        ApplyGroupVolume(_sourcesAmbient, GroupVolume(_volAmbient, _muteAmbient));
}

void AudioManager::SetMuteAmbient(bool mute) {
    if (Change(_muteAmbient, mute))
        ApplyGroupVolume(_sourcesAmbient, GroupVolume(_volAmbient, _muteAmbient));
}

void AudioManager::SetVolumeFX(float volume) {
    if (Change(_volFX, volume))
        ApplyVolumesFX();
}

void AudioManager::SetMuteFX(bool mute) {
    if (Change(_muteFX, mute))
        ApplyVolumesFX();
}

void AudioManager::ApplyGroupVolume(SourceMap& sources, float volume) {
    for (auto& [id, source] : sources)
        source.SetVolGroup(volume);
}

// The main volume reaches loops and effects by different routes: a loop stores it as one of its
// factors, while an effect stores no factors and has its whole volume computed anew.
void AudioManager::ApplyMainVolume() {
    for (SourceMap* sources : {&_sourcesMusic, &_sourcesAmbient}) {
        for (auto& [id, source] : *sources)
            source.SetVolMain(MainVolume());
    }
    ApplyVolumesFX();
}

// The factors multiply: a group factor of 0.5, a main factor of 0.8 and a row volume of 0.5 give
// 0.2. A name without a row gets just the first two.
float AudioManager::EffectVolume(std::string_view name) const {
    float volume = GroupVolume(_volFX, _muteFX) * MainVolume();
    if (auto row = _data.find(name); row != _data.end())
        volume *= row->second.Volume;
    return volume;
}

void AudioManager::ApplyVolumesFX() {
    for (const Ref<Object>& object : _sourcesFX) {
        if (LegacyAudioSource* source = SourceOf(object))
            source->SetVolume(EffectVolume(ClipName(*source)));
    }
}

// Effects.

std::shared_ptr<const AudioClip> AudioManager::GetClipFX(const std::string& name) {
    Random& random = GetWorld().GetRandom();
    // A cached list is never empty, because a failed search returns before storing anything. A
    // name that failed is therefore looked for on disk again at each request.
    if (auto cached = _clipsFX.find(name); cached != _clipsFX.end())
        return cached->second[size_t(random.Range(0, int(cached->second.size())))];
    const std::string folder(PATH_FX);
    // A file with the plain name takes precedence; numbered variants are tried only when it gives
    // no clip.
    if (LoadedClip single = LoadClip(GetWorld(), folder + name, name, AudioClip::Mode::Decode); single.clip) {
        _clipsFX[single.clip->Name()] = {single.clip};
        return single.clip;
    }
    std::vector<std::shared_ptr<const AudioClip>> variants;
    // Variants count from 01 without gaps. With step01, step02 and step04 present, the search
    // stops at the missing 03 and step04 is never used. A variant that fails to decode ends the
    // search in the same way.
    for (int number = 1;; ++number) {
        const std::string variant = fmt::format("{}{:02}", name, number);
        LoadedClip loaded = LoadClip(GetWorld(), folder + variant, variant, AudioClip::Mode::Decode);
        if (!loaded.clip)
            break;
        variants.push_back(std::move(loaded.clip));
    }
    if (variants.empty())
        return nullptr;
    auto& cached = _clipsFX[name] = std::move(variants);
    return cached[size_t(random.Range(0, int(cached.size())))];
}

LegacyAudioSource& AudioManager::FreeSourceFX() {
    // Dead entries go first, which is why the loop below can use the result of SourceOf without a
    // null check.
    std::erase_if(_sourcesFX, [](const Ref<Object>& object) { return !SourceOf(object); });
    for (const Ref<Object>& object : _sourcesFX) {
        // OnUpdate destroys finished sources, so reuse catches those that have ended since its
        // last run. A burst of overlapping effects adds one object for each that finds no idle
        // source.
        if (LegacyAudioSource* source = SourceOf(object); !source->IsPlaying())
            return *source;
    }
    LegacyAudioSource& source = CreateSourceObject(GetWorld(), "FX Audio Source");
    _sourcesFX.emplace_back(&source.GetObject());
    return source;
}

bool AudioManager::PlayFX(std::string_view name) {
    return PlayFX(name, Vec3(0));
}

bool AudioManager::PlayFX(std::string_view name, const Object* transform) {
    return PlayFX(name, PositionOf(transform));
}

bool AudioManager::PlayFX(std::string_view name, Vec3 position) {
    std::shared_ptr<const AudioClip> clip = GetClipFX(std::string(name));
    if (!clip) {
        Log::Error("AudioMgr: Could not play FX '{}'.", name);
        return false;
    }
    if (DebugLogVisible)
        Log::Info("AudioMgr: Playing FX '{}'.", clip->Name());
    LegacyAudioSource& source = FreeSourceFX();
    // The object stands where the effect sounds, so that StopFX finds the nearest.
    source.GetObject().SetWorldPosition(position);
    // A reused source still carries the settings of its previous effect, so clip, volume, pan,
    // pitch and loop are all set again before Play.
    source.SetClip(clip);
    source.SetVolume(GroupVolume(_volFX, _muteFX) * MainVolume());
    const Window* window = GetWorld().GetService<Window>();
    const float screenWidth = window ? float(window->Size().width) : kFallbackScreenWidth;
    // Here position.x is measured from the centre in screen units. At a width of 1280, x = 320
    // gives 320 / 640 = 0.5, and anything beyond 640 is held at 1.
    source.SetPan(std::clamp(SafeDivide(position.x, screenWidth * 0.5f), -1.0f, 1.0f));
    source.SetPitch(1);
    source.SetLoop(false);
    // The row is found by the requested name, not the clip's, so all variants of an effect share
    // one row. Its pan replaces the one derived from the position, while its volume multiplies the
    // one already set.
    if (auto row = _data.find(name); row != _data.end()) {
        source.SetVolume(source.Volume() * row->second.Volume);
        source.SetPan(row->second.Pan);
        source.SetLoop(EqualsIgnoringCase(row->second.Type, kLoopedType));
    }
    source.Play();
    return true;
}

bool AudioManager::StopFX(std::string_view name) {
    return StopFX(name, Vec3(0));
}

bool AudioManager::StopFX(std::string_view name, const Object* transform) {
    return StopFX(name, PositionOf(transform));
}

bool AudioManager::StopFX(std::string_view name, Vec3 position) {
    LegacyAudioSource* nearest = nullptr;
    bool loaded = false;
    float nearestDistance = 0;
    for (const Ref<Object>& object : _sourcesFX) {
        LegacyAudioSource* source = SourceOf(object);
        if (!source || ClipName(*source) != name)
            continue;
        // Remembers that the effect is still on a source even if it has ended. Stopping it then
        // counts as success and logs no error.
        loaded = true;
        if (!source->IsPlaying())
            continue;
        const Vec3 offset = source->GetObject().WorldPosition() - position;
        // The squared distance is enough for finding the nearest and saves a square root. On a tie
        // the source later in the list is chosen.
        const float distance = glm::dot(offset, offset);
        if (!nearest || distance <= nearestDistance) {
            nearest = source;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        if (DebugLogVisible)
            Log::Info("AudioMgr: Stopping FX '{}'.", name);
        Forget(*nearest);
        return true;
    }
    if (loaded)
        return true;
    Log::Error("AudioMgr: Could not stop FX '{}'.", name);
    return false;
}

bool AudioManager::IsPlayingFX(std::string_view name) const {
    return std::any_of(_sourcesFX.begin(), _sourcesFX.end(), [&](const Ref<Object>& object) {
        const LegacyAudioSource* source = SourceOf(object);
        return source && source->IsPlaying() && ClipName(*source) == name;
    });
}

// Takes the source out of the list before destroying its object. Since this changes _sourcesFX, it
// must not be called from a loop over that list.
void AudioManager::Forget(LegacyAudioSource& source) {
    source.SetClip(nullptr);
    Object& object = source.GetObject();
    std::erase_if(_sourcesFX, [&](const Ref<Object>& listed) { return listed.Get() == &object; });
    GetWorld().Destroy(object);
}

// Empties only the cache, so the next PlayFX of each name reads its files again. Clips are shared
// pointers, so whoever still holds one keeps it alive.
void AudioManager::UnloadClipsFX() {
    _clipsFX.clear();
}

// Ambience and music.

void AudioManager::StartLoop(SourceMap& sources, std::string_view folder, std::string_view id, float volGroup,
                             std::string_view kind, float fadeTime) {
    auto found = sources.find(id);
    if (found != sources.end() && found->second.ReadyToRemove()) {
        // Unloaded and waiting to leave the map: a request makes it anew.
        sources.erase(found);
        found = sources.end();
    }
    if (found != sources.end()) {
        // The loop keeps its place in the sound and only its level moves back to 1. If it was
        // fading out, this also calls off its removal.
        found->second.StartFade(1, fadeTime);
        return;
    }
    const std::optional<AudioData> row = GetById(id);
    // The row is looked up by the bare id, while the file is the folder plus the id. Without a row
    // the clip volume is 1.
    FadeableSource source(GetWorld(), std::string(folder) + std::string(id), row ? row->Volume : 1.0f,
                          volGroup, MainVolume());
    // A loop that couldn't be loaded is not stored, so the next request for the id tries the file
    // again.
    if (source.ReadyToRemove()) {
        Log::Error("AudioMgr: Could not play {} '{}'.", kind, id);
        return;
    }
    if (DebugLogVisible)
        Log::Info("AudioMgr: Playing {} '{}'.", kind, id);
    source.StartFade(1, fadeTime);
    sources.emplace(std::string(id), std::move(source));
}

void AudioManager::SetAmbient(const std::vector<std::string>& ids, float fadeTime) {
    // Loops missing from the new list fade out while the new ones fade in, and those in both lists
    // play on. An empty list therefore silences all ambience.
    for (auto& [id, source] : _sourcesAmbient) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            source.Remove(fadeTime);
    }
    for (const std::string& id : ids)
        StartLoop(_sourcesAmbient, PATH_AMBIENT, id, GroupVolume(_volAmbient, _muteAmbient), "ambient",
                  fadeTime);
}

void AudioManager::SetAmbient(std::string_view id, float fadeTime) {
    if (id.empty())
        SetAmbient(std::vector<std::string>{}, fadeTime);
    else
        SetAmbient(std::vector<std::string>{std::string(id)}, fadeTime);
}

void AudioManager::SetMusic(std::string_view id, float fadeTime) {
    // The old track stays in the map while it fades, so both are heard during the change. Asking
    // for the track already playing leaves its position alone and just fades it to full level.
    for (auto& [playing, source] : _sourcesMusic) {
        if (id.empty() || playing != id)
            source.Remove(fadeTime);
    }
    if (id.empty())
        return;
    StartLoop(_sourcesMusic, PATH_MUSIC, id, GroupVolume(_volMusic, _muteMusic), "music", fadeTime);
}

// The frame.

void AudioManager::OnUpdate() {
    // Collected first and removed afterwards, because Forget erases from the list being walked
    // here.
    std::vector<LegacyAudioSource*> finished;
    for (const Ref<Object>& object : _sourcesFX) {
        if (LegacyAudioSource* source = SourceOf(object); source && !source->IsPlaying())
            finished.push_back(source);
    }
    for (LegacyAudioSource* source : finished)
        Forget(*source);
    // Drops entries whose objects were destroyed by something other than Forget.
    std::erase_if(_sourcesFX, [](const Ref<Object>& object) { return !object; });

    for (SourceMap* sources : {&_sourcesAmbient, &_sourcesMusic}) {
        // Fades advance before the erase, so a loop that reaches the end of its fade-out leaves
        // the map in the same frame.
        for (auto& [id, source] : *sources)
            source.UpdateFade();
        std::erase_if(*sources, [](const auto& entry) { return entry.second.ReadyToRemove(); });
    }
    // Comes after the clean-up, so the panel's memory figures cover only what is left.
    UpdateTotals();

    if (DebugInfoVisible)
        ShowDebug();
    else
        HideDebug();
}

void AudioManager::UpdateTotals() {
    _bytesFX = 0;
    for (const auto& [name, clips] : _clipsFX) {
        for (const auto& clip : clips)
            _bytesFX += DecodedBytes(*clip);
    }
    auto total = [](const SourceMap& sources) {
        size_t bytes = 0;
        for (const auto& [id, source] : sources)
            bytes += source.ClipBytes();
        return bytes;
    };
    _bytesAmbient = total(_sourcesAmbient);
    _bytesMusic = total(_sourcesMusic);
}

void AudioManager::OnDestroy() {
    // These objects are kept across scene loads and wouldn't go away with a scene. They are
    // destroyed directly, because Forget would change the list during the loop.
    for (const Ref<Object>& object : _sourcesFX) {
        if (Object* live = object.Get())
            GetWorld().Destroy(*live);
    }
    _sourcesFX.clear();
    UnloadClipsFX();
    for (SourceMap* sources : {&_sourcesAmbient, &_sourcesMusic}) {
        for (auto& [id, source] : *sources)
            source.Unload();
        sources->clear();
    }
    HideDebug();
}

// The panel.

std::string AudioManager::DebugProgress(float progress, int length) {
    // The length counts the characters between the brackets, mark included. For length 5 and
    // progress 0.5 there are 4 dashes and the mark goes to index 2, giving "[--|--]". A length of
    // 0 or less still gives "[|]".
    const int dashes = std::max(1, length) - 1;
    std::string bar(size_t(dashes), '-');
    const int mark = int(std::floor(std::clamp(progress, 0.0f, 1.0f) * float(dashes)));
    bar.insert(size_t(mark), 1, '|');
    return "[" + bar + "]";
}

std::string AudioManager::DebugInfo() const {
    auto volume = [](float level, bool mute) {
        return DebugProgress(level, kDebugBarLength) + (mute ? " [M]" : "") + "\r\n";
    };
    auto memory = [](size_t bytes, size_t clips) {
        return fmt::format("{:.2f} MB ({} clips)\r\n", double(bytes) / kBytesPerMegabyte, clips);
    };
    auto loops = [](const SourceMap& sources) {
        std::string lines;
        for (const auto& [id, source] : sources) {
            // Lists only loops whose object is alive, showing the fade level without the clip,
            // group and main factors.
            if (source.Obj)
                lines += "\r\n\t" + id + " \t" + DebugProgress(source.Volume(), kDebugBarLength);
        }
        return lines;
    };
    std::string text = "----- Audio Manager Info -----\r\n";
    text += "Volume: \t\t" + volume(_volMain, _muteMain);
    text += "\tMusic: \t\t" + volume(_volMusic, _muteMusic);
    text += "\tAmbient: \t" + volume(_volAmbient, _muteAmbient);
    text += "\tFX: \t\t\t" + volume(_volFX, _muteFX);
    text += "Memory:\r\n";
    text += "\tMusic: " + memory(_bytesMusic, _sourcesMusic.size());
    text += "\tAmbient: " + memory(_bytesAmbient, _sourcesAmbient.size());
    text += "\tFX: " + memory(_bytesFX, _clipsFX.size());
    text += "Music sources playing: " + std::to_string(_sourcesMusic.size()) + loops(_sourcesMusic);
    text += "\r\nAmbient sources playing:" + std::to_string(_sourcesAmbient.size()) + loops(_sourcesAmbient);
    text += "\r\nFX sources playing: " + std::to_string(_sourcesFX.size());
    for (const Ref<Object>& object : _sourcesFX) {
        const LegacyAudioSource* source = SourceOf(object);
        if (!source || !source->Clip())
            continue;
        const float played = float(SafeDivide(float(source->Time()), float(source->Clip()->Seconds())));
        text += "\r\n\t" + ClipName(*source) + " \t" + DebugProgress(played, kDebugBarLength);
    }
    return text;
}

void AudioManager::ShowDebug() {
    // Built on first use, and again whenever the label no longer exists.
    if (!_debugLabel) {
        World& world = GetWorld();
        Object& root = world.CreateObject("Audio Manager Info");
        world.KeepAcrossLoads(root);
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>()->SetMode(CanvasMode::Overlay);
        Object& panel = world.CreateObject("Panel", &root);
        RectTransform* panelRect = panel.AddComponent<RectTransform>();
        panelRect->SetAnchors(Vec2(0, 1 - kDebugTop), Vec2(0, 1 - kDebugTop));
        panelRect->SetPivot(Vec2(0, 1));
        panel.AddComponent<UiImage>()->SetColor(_dbgBg);
        Object& label = world.CreateObject("Text", &panel);
        RectTransform* labelRect = label.AddComponent<RectTransform>();
        labelRect->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        labelRect->SetOffsetMin(Vec2(kDebugMargin, kDebugMargin));
        labelRect->SetOffsetMax(Vec2(-kDebugMargin, -kDebugMargin));
        Text* text = label.AddComponent<Text>();
        text->SetColor(Color::Black());
        text->SetWrap(false);
        _debugPanel = Ref<Object>(&root);
        _debugLabel = Ref<Text>(text);
    }
    Text& text = *_debugLabel;
    std::string shown = DebugInfo();
    // Measuring and resizing happen only when the text has changed.
    if (text.GetText() == shown)
        return;
    text.SetText(std::move(shown));
    // The label is inset by the margin on each side, so the panel needs twice the margin on top of
    // the text's own size.
    const Vec2 size = text.PreferredSize() + Vec2(2 * kDebugMargin);
    if (RectTransform* panelRect = text.GetObject().Parent()->GetComponent<RectTransform>())
        panelRect->SetSizeDelta(size);
}

Text* AudioManager::DebugLabel() const {
    return _debugLabel.Get();
}

// Called each frame while the panel is off; with both references empty it does nothing.
void AudioManager::HideDebug() {
    if (Object* panel = _debugPanel.Get())
        GetWorld().Destroy(*panel);
    _debugPanel.Reset();
    _debugLabel.Reset();
}

// Repeats.

void RepeatedSFX::Describe(Schema<RepeatedSFX>& schema) {
    schema.Field("SFX", &RepeatedSFX::SFX);
    schema.Field("Interval", &RepeatedSFX::Interval);
}

void RepeatedSFX::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Zero means that no time has been drawn yet, so after each switch the next Update begins with
    // a fresh initial wait.
    _nextTime = 0;
}

void RepeatedSFX::Update(const Object* transform) {
    // Both ends of the interval must be above 0; otherwise the repeater stays idle.
    if (!_enabled || SFX.empty() || Interval.x <= 0 || Interval.y <= 0)
        return;
    World* world = transform ? &transform->GetWorld() : World::Current();
    if (!world)
        return;
    const float now = SceneClock(*world);
    Random& random = world->GetRandom();
    if (_nextTime <= 0) {
        // The first wait may be as short as 0, unlike later ones. With an interval of 2 to 5 and
        // the clock at 10, the first sound is due between 10 and 15, and each later wait lasts 2
        // to 5 seconds.
        _nextTime = now + random.Range(0.0f, Interval.y);
        return;
    }
    if (now < _nextTime)
        return;
    AudioManager* manager = AudioManager::Instance();
    // If the effect is already playing, whoever started it, this turn is skipped. The next time is
    // drawn either way, so a skipped turn isn't made up for.
    if (manager && !manager->IsPlayingFX(SFX))
        manager->PlayFX(SFX, transform);
    _nextTime = now + random.Range(Interval.x, Interval.y);
}

}  // namespace nk
