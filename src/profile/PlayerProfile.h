#pragma once

#include "framework/core/Singleton.h"
#include "profile/PlayerProfileData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Preferences;

/// Keeps every player profile of this computer, and a few settings that belong to no
/// profile, in the engine's preferences. Each profile is an XML document under a key
/// made from its name; the list of names and the current name are stored beside them.
/// The current profile's data is shared: other parts change it in place and then ask
/// the store to save it.
///
/// Every write sets `dirty`; none writes the preferences file by itself. Once a frame
/// a dirty store has the file written, and the store's destruction saves the current
/// profile and writes the file once more, so the last save of a run is kept. Names
/// are only ever used inside keys, never as paths; the preferences file escapes them.
class PlayerProfile final : public Singleton<PlayerProfile> {
public:
    /// Makes the data of new profiles and names the type stored documents are read as.
    class IPlayerProfileDataFactory {
    public:
        virtual ~IPlayerProfileDataFactory() = default;
        virtual std::string GetDefaultPlayerName() const = 0;
        virtual std::shared_ptr<PlayerProfileData> CreatePlayerProfileData(const std::string& name) const = 0;
        virtual PlayerProfileData::DataType GetDataType() const = 0;
    };

    /// The window size stored for the windowed screen mode, in pixels; 0 when unset.
    struct Resolution {
        int width = 0;
        int height = 0;

        bool operator==(const Resolution&) const = default;
    };

    static constexpr std::string_view PLAYER_PROFILE_LIST = "PlayerProfileList";
    static constexpr std::string_view PLAYER_PROFILE_CURRENT = "PlayerProfileCurrent";
    static constexpr std::string_view PLAYER_PROFILE_PREFIX = "PlayerProfile_";
    /// Followed by a profile's name: the last document of it that could not be read whole.
    static constexpr std::string_view PLAYER_PROFILE_BACKUP_PREFIX = "PlayerProfileBackup_";
    static constexpr std::string_view VOLUME_SOUND = "VolumeSound";
    static constexpr std::string_view VOLUME_MUSIC = "VolumeMusic";
    static constexpr std::string_view MUTE_SOUND = "MuteSound";
    static constexpr std::string_view MUTE_MUSIC = "MuteMusic";
    static constexpr std::string_view FULLSCREEN = "Fullscreen";
    static constexpr std::string_view RESOLUTION_WINDOWED_X = "ResolutionWindowedX";
    static constexpr std::string_view RESOLUTION_WINDOWED_Y = "ResolutionWindowedY";

    /// Installs the factory; the start-up code does so before the store is first used.
    /// Without one, profiles are plain PlayerProfileData.
    static void SetPlayerProfileDataFactory(std::shared_ptr<IPlayerProfileDataFactory> factory);
    static const IPlayerProfileDataFactory* PlayerProfileDataFactory();

    /// The current profile's data (the store is made on first use); null when no profile
    /// is selected, after the current one is deleted, or when there is no store.
    /// Selecting a profile replaces the object; holders of the old one keep a stale copy.
    static std::shared_ptr<PlayerProfileData> Data();

    /// The listed names in creation order, empty entries dropped.
    std::vector<std::string> ProfileArray() const;
    /// Whether a current name is stored; neither the list nor the data is checked.
    bool HasCurrentProfile() const;
    /// The stored current name; empty when there is none. After the current profile is
    /// deleted while others remain it still names the deleted one.
    std::string CurrentProfileName() const;

    /// Adds a profile (line feeds in the name become blanks) and stores its first
    /// document; does not select it. Throws std::invalid_argument
    /// "profile '<name>' already exists" when the name is listed, and when it holds a NUL
    /// character, which no key may hold; nothing is written then.
    void CreateProfile(std::string profileName);
    /// Saves the current profile, then reads the named one and makes it current.
    /// Throws std::invalid_argument "'<name>' doesn't exist" when it is not listed, and
    /// LoadError when its document is missing, empty, not XML or of another root; in
    /// both cases the data and current name stay as they were. A document damaged
    /// inside is read as far as it goes, logged, and first copied under
    /// PLAYER_PROFILE_BACKUP_PREFIX + name so that the next save can't lose it.
    void SelectProfile(std::string profileName);
    /// Writes the current profile's document; nothing when there is no current data.
    /// Throws std::invalid_argument "'<name>' doesn't exist" when its name is not listed.
    void SaveProfile();
    /// Removes the name from the list (its document stays) and forgets the data when it
    /// is the current profile; the current name is cleared once no profile is left.
    /// Throws std::invalid_argument "'<name>' doesn't exist" when it is not listed.
    void DeleteProfile(std::string profileName);

    /// Volumes from 0 to 1 for the whole computer; reading a missing one stores 0.5.
    float VolumeSound();
    void SetVolumeSound(float volume);
    float VolumeMusic();
    void SetVolumeMusic(float volume);
    bool MuteSound() const;
    void SetMuteSound(bool muted);
    bool MuteMusic() const;
    void SetMuteMusic(bool muted);
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// The windowed size; the flag is kept for callers, which all pass false.
    void SetResolution(int x, int y, bool fullscreen);
    Resolution GetResolution(bool fullscreen) const;

    /// Whether a write is waiting for the next flush.
    bool IsDirty() const { return _dirty; }

protected:
    /// Selects the profile that was current when the game last ran: that one, else the
    /// first listed one; when neither can be read the current name is cleared and the
    /// store starts without data. The store is not kept across scene loads.
    void OnCreate() override;
    /// Has the preferences file written when a write happened since the last flush.
    void OnLateUpdate() override;
    /// Saves the current profile and writes the preferences file.
    void OnDestroy() override;

private:
    Preferences& Prefs() const;
    void Flush();
    void WriteText(std::string_view key, std::string_view value);
    void WriteInt(std::string_view key, int value);
    void WriteFloat(std::string_view key, float value);
    bool IsListed(std::string_view name) const;
    float ReadVolume(std::string_view key);
    std::string DocumentKey(std::string_view name) const;

    static inline std::shared_ptr<IPlayerProfileDataFactory> _factory;

    std::shared_ptr<PlayerProfileData> _data;
    bool _dirty = false;
};

}  // namespace nk
