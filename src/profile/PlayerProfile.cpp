/*
 * Maps profiles and settings to entries in the engine's preferences and holds the data of at most
 * one profile, the current one. The stored list decides which profiles exist: selecting, saving
 * and deleting refuse a name that is not on it. Changes go through WriteText, WriteInt and
 * WriteFloat, which mark the store dirty, and Flush then passes them on at the end of a frame or
 * on destruction. OnCreate restores the last selection through the same SelectProfile that callers
 * use.
 */
#include "profile/PlayerProfile.h"

#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <stdexcept>

namespace nk {

namespace {

constexpr float kDefaultVolume = 0.5f;
constexpr char kListSeparator = '\n';

/// The list text split at every line feed, empty entries kept.
std::vector<std::string> SplitList(std::string_view text) {
    // The result has at least one entry: an empty text gives one empty string, and "\nAnna" gives
    // an empty string and "Anna".
    std::vector<std::string> entries;
    size_t start = 0;
    while (true) {
        size_t end = text.find(kListSeparator, start);
        entries.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return entries;
        }
        // After a trailing separator `start` equals the text's length, which find and substr both
        // accept; the last entry is then empty.
        start = end + 1;
    }
}

std::invalid_argument Missing(std::string_view name) {
    return std::invalid_argument("'" + std::string(name) + "' doesn't exist");
}

}  // namespace

void PlayerProfile::SetPlayerProfileDataFactory(std::shared_ptr<IPlayerProfileDataFactory> factory) {
    _factory = std::move(factory);
}

const PlayerProfile::IPlayerProfileDataFactory* PlayerProfile::PlayerProfileDataFactory() {
    return _factory.get();
}

std::shared_ptr<PlayerProfileData> PlayerProfile::Data() {
    PlayerProfile* store = Instance();
    return store ? store->_data : nullptr;
}

Preferences& PlayerProfile::Prefs() const {
    Preferences* prefs = GetWorld().GetService<Preferences>();
    if (!prefs) {
        throw std::logic_error("the profile store needs the engine's preferences, and the world has none");
    }
    return *prefs;
}

void PlayerProfile::WriteText(std::string_view key, std::string_view value) {
    Prefs().SetText(key, value);
    _dirty = true;
}

void PlayerProfile::WriteInt(std::string_view key, int value) {
    Prefs().SetInt(key, value);
    _dirty = true;
}

void PlayerProfile::WriteFloat(std::string_view key, float value) {
    Prefs().SetFloat(key, value);
    _dirty = true;
}

void PlayerProfile::Flush() {
    if (_dirty) {
        // Cleared before the call, so a flush that throws is not repeated each frame; the next
        // write sets it again.
        _dirty = false;
        Prefs().Flush();
    }
}

std::string PlayerProfile::DocumentKey(std::string_view name) const {
    return std::string(PLAYER_PROFILE_PREFIX) + std::string(name);
}

bool PlayerProfile::IsListed(std::string_view name) const {
    std::vector<std::string> entries = SplitList(Prefs().GetText(PLAYER_PROFILE_LIST));
    // Empty entries are compared too. An empty list text splits into one empty entry, so the empty
    // name counts as listed there, although ProfileArray leaves it out.
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

std::vector<std::string> PlayerProfile::ProfileArray() const {
    std::vector<std::string> names = SplitList(Prefs().GetText(PLAYER_PROFILE_LIST));
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

bool PlayerProfile::HasCurrentProfile() const {
    return !CurrentProfileName().empty();
}

std::string PlayerProfile::CurrentProfileName() const {
    return Prefs().GetText(PLAYER_PROFILE_CURRENT);
}

void PlayerProfile::CreateProfile(std::string profileName) {
    std::string name = std::move(profileName);
    // A separator inside a name would split it into two list entries. Replacing it before the list
    // is checked means that "A\nB" is refused when "A B" already exists.
    std::replace(name.begin(), name.end(), kListSeparator, ' ');
    if (name.find('\0') != std::string::npos) {
        throw std::invalid_argument("a profile name can't hold a NUL character");
    }
    std::string list = Prefs().GetText(PLAYER_PROFILE_LIST);
    if (IsListed(name)) {
        throw std::invalid_argument("profile '" + name + "' already exists");
    }
    std::shared_ptr<PlayerProfileData> data =
        _factory ? _factory->CreatePlayerProfileData(name) : std::make_shared<PlayerProfileData>(name);
    // The document is written before the name is listed, so a failure in between can't leave a
    // listed name without a document.
    WriteText(DocumentKey(name), data->ToString());
    // The first profile turns an empty list into "\nAnna"; the leading empty entry this creates is
    // dropped by ProfileArray.
    WriteText(PLAYER_PROFILE_LIST, list + kListSeparator + name);
}

void PlayerProfile::SelectProfile(std::string profileName) {
    const std::string name = std::move(profileName);
    // Checked before the save, so that an unknown name causes no write at all.
    if (!IsListed(name)) {
        throw Missing(name);
    }
    // Must come before the document is read: selecting the current profile again would otherwise
    // load its older text and lose the changes made since the last save.
    SaveProfile();
    const std::string key = DocumentKey(name);
    const std::string text = Prefs().GetText(key);
    PlayerProfileData::ReadResult read = PlayerProfileData::FromString(text, key);
    if (!read.complete) {
        // The next save replaces the document with what could be read; keep the original.
        const std::string backup = std::string(PLAYER_PROFILE_BACKUP_PREFIX) + name;
        WriteText(backup, text);
        Log::Warning("the damaged profile document of '{}' is kept under '{}'", name, backup);
    }
    if (read.data->ProfileName != name) {
        // The key decides which profile this is; a document naming another can't be saved back.
        Log::Warning("the profile document under '{}' names '{}'; it is taken as '{}'", key,
                     read.data->ProfileName, name);
        // SaveProfile builds its key from this name. Left alone, it would throw for an unlisted
        // name or overwrite the document of another profile.
        read.data->ProfileName = name;
    }
    // Replaced only after the steps that can reject the document, so a failed selection leaves the
    // previous data in use.
    _data = std::move(read.data);
    WriteText(PLAYER_PROFILE_CURRENT, name);
}

void PlayerProfile::SaveProfile() {
    if (!_data) {
        return;
    }
    const std::string name = _data->ProfileName;
    // Data whose name has left the list is refused here, since its document would belong to no
    // listed profile.
    if (!IsListed(name)) {
        throw Missing(name);
    }
    WriteText(DocumentKey(name), _data->ToString());
}

void PlayerProfile::DeleteProfile(std::string profileName) {
    const std::string name = std::move(profileName);
    std::string kept;
    bool found = false;
    for (const std::string& entry : SplitList(Prefs().GetText(PLAYER_PROFILE_LIST))) {
        if (entry == name) {
            found = true;
            continue;
        }
        // The separator is added only once there is text before it, so leading empty entries
        // vanish: deleting "A" from "\nA\nB" leaves "B".
        if (!kept.empty()) {
            kept += kListSeparator;
        }
        kept += entry;
    }
    if (!found) {
        throw Missing(name);
    }
    WriteText(PLAYER_PROFILE_LIST, kept);
    // With the data gone, a later SaveProfile returns quietly; with it still held, each save would
    // throw because the name is no longer listed.
    if (_data && _data->ProfileName == name) {
        _data.reset();
    }
    // While other profiles remain, the stored current name may still be the deleted one. OnCreate
    // copes with that at the next start: selecting it fails and the first listed profile is tried.
    if (ProfileArray().empty()) {
        WriteText(PLAYER_PROFILE_CURRENT, "");
    }
}

float PlayerProfile::ReadVolume(std::string_view key) {
    // The key's presence decides, not its value, so a stored volume of 0 stays 0. Storing the
    // default marks the store dirty, which is why reading a volume is not const.
    if (!Prefs().HasKey(key)) {
        WriteFloat(key, kDefaultVolume);
    }
    return Prefs().GetFloat(key);
}

float PlayerProfile::VolumeSound() {
    return ReadVolume(VOLUME_SOUND);
}

void PlayerProfile::SetVolumeSound(float volume) {
    WriteFloat(VOLUME_SOUND, volume);
}

float PlayerProfile::VolumeMusic() {
    return ReadVolume(VOLUME_MUSIC);
}

void PlayerProfile::SetVolumeMusic(float volume) {
    WriteFloat(VOLUME_MUSIC, volume);
}

bool PlayerProfile::MuteSound() const {
    return Prefs().GetInt(MUTE_SOUND) > 0;
}

void PlayerProfile::SetMuteSound(bool muted) {
    WriteInt(MUTE_SOUND, muted ? 1 : 0);
}

bool PlayerProfile::MuteMusic() const {
    return Prefs().GetInt(MUTE_MUSIC) > 0;
}

void PlayerProfile::SetMuteMusic(bool muted) {
    WriteInt(MUTE_MUSIC, muted ? 1 : 0);
}

bool PlayerProfile::Fullscreen() const {
    return Prefs().GetInt(FULLSCREEN) > 0;
}

void PlayerProfile::SetFullscreen(bool fullscreen) {
    WriteInt(FULLSCREEN, fullscreen ? 1 : 0);
}

void PlayerProfile::SetResolution(int x, int y, bool /*fullscreen*/) {
    WriteInt(RESOLUTION_WINDOWED_X, x);
    WriteInt(RESOLUTION_WINDOWED_Y, y);
}

PlayerProfile::Resolution PlayerProfile::GetResolution(bool /*fullscreen*/) const {
    return {Prefs().GetInt(RESOLUTION_WINDOWED_X), Prefs().GetInt(RESOLUTION_WINDOWED_Y)};
}

void PlayerProfile::OnCreate() {
    // Deliberately not the singleton's own creation step: the store stays with its scene.
    const std::string current = Prefs().GetText(PLAYER_PROFILE_CURRENT);
    // No stored name means no selection, even if profiles are listed; the fallback below serves
    // only a name that can't be selected.
    if (current.empty()) {
        return;
    }
    try {
        SelectProfile(current);
        return;
    } catch (const std::exception& error) {
        Log::Warning("the current profile '{}' can't be selected: {}", current, error.what());
    }
    try {
        std::vector<std::string> names = ProfileArray();
        if (names.empty()) {
            // Thrown to reach the handler below, so that an empty list and an unreadable profile
            // share the same error line and the clearing of the name.
            throw std::invalid_argument("no profile is listed");
        }
        SelectProfile(names.front());
        return;
    } catch (const std::exception& error) {
        Log::Error("no profile could be selected: {}", error.what());
    }
    // Without a readable profile the title must offer to make one, so forget the name.
    WriteText(PLAYER_PROFILE_CURRENT, "");
}

void PlayerProfile::OnLateUpdate() {
    Flush();
}

void PlayerProfile::OnDestroy() {
    // The save can throw, for instance when the name is not listed. Catching it here lets the
    // Flush after it still run, so earlier writes are not lost with it.
    try {
        // The name can be stored while no data is held, as after deleting the current profile;
        // SaveProfile then does nothing.
        if (HasCurrentProfile()) {
            SaveProfile();
        }
    } catch (const std::exception& error) {
        Log::Error("the current profile could not be saved: {}", error.what());
    }
    Flush();
}

}  // namespace nk
