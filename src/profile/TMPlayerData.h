#pragma once

#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace nk {

namespace PlayerProfileNS {

/// The content chosen for one menu slot in the pre-level shop.
struct Menu {
    std::string slot;
    std::string content;

    bool operator==(const Menu&) const = default;
};

/// How often products of one group were served.
struct Serve {
    std::string group;
    int count = 0;

    bool operator==(const Serve&) const = default;
};

/// One level of a chapter: its best result and what was found on it.
struct Level {
    int number = 0;    // within the chapter
    int score = 0;     // best
    int stars = 0;     // 0 to 3
    int star1dif = 0;  // the highest difficulty each star was earned on
    int star2dif = 0;
    int star3dif = 0;
    int scenesPlayed = 0;  // at most 6
    bool mouse = false;    // the collectible mouse was found
    bool diamond = false;  // the side objective was done
    int levelCount = 0;    // plays started

    bool operator==(const Level&) const = default;
};

/// A challenge level's record; only the achievement check reads and writes it.
struct ChallengeLevel {
    int number = 0;
    int score = 0;
    bool done = false;
    int levelCount = 0;

    bool operator==(const ChallengeLevel&) const = default;
};

/// One chapter of the profile: its upgraded stations, shop choices, serve counts, level
/// results and what it has unlocked. Level records are kept where they were made, so a
/// reference to one stays valid while more are added.
class Location {
public:
    static constexpr const char* kElementName = "Location";

    /// The first level of that number; when there is none, a new empty one is appended.
    Level& operator[](int levelNumber);

    /// The content of the first menu of that slot; nothing when there is none.
    std::optional<std::string> GetMenuContent(std::string_view slot) const;
    /// Sets it, appending a menu when there is none.
    void SetMenuContent(std::string_view slot, std::string_view content);
    /// The count of the first serve of that group; 0 when there is none.
    int GetServeCount(std::string_view group) const;
    /// Sets it, appending a serve when there is none.
    void SetServeCount(std::string_view group, int count);

    /// Writes `number` and the seven lists into the chapter's element.
    void WriteXml(pugi::xml_node element) const;
    /// Reads from the chapter's element, as far as it goes: throws profilexml::Fault at
    /// the first place that differs from the writer's layout.
    void ReadXml(const pugi::xml_node& element);

    bool operator==(const Location&) const = default;

    int number = 0;
    std::vector<std::string> Upgrades;  // object names of the upgraded stations
    std::vector<Menu> Menus;
    std::vector<Serve> Serves;
    std::deque<Level> Levels;
    std::vector<ChallengeLevel> ChallengeLevels;
    std::vector<std::string> UnlockedProducts;  // unlocked by serving, not yet announced
    std::vector<std::string> UnlockedSlots;     // product slots already revealed
};

}  // namespace PlayerProfileNS

/// The game's profile: the general record plus the last level, the play count, when and
/// where it was made, and one record per chapter. Chapter records are kept where they
/// were made, so references to them and to their levels stay valid while more are added.
class TMPlayerData : public PlayerProfileData {
public:
    /// Where a new profile comes from: the device's identifier and the time in whole
    /// seconds since 1970-01-01 00:00 UTC.
    struct Origin {
        std::string deviceId;
        int64_t unixSeconds = 0;
    };
    using OriginSource = std::function<Origin()>;

    /// Makes every profile the store creates or reads a TMPlayerData.
    class TMPlayerDataFactory : public PlayerProfile::IPlayerProfileDataFactory {
    public:
        /// `origin` stamps new profiles; by default this machine and the system clock.
        explicit TMPlayerDataFactory(OriginSource origin = SystemOrigin);

        std::string GetDefaultPlayerName() const override;
        std::shared_ptr<PlayerProfileData> CreatePlayerProfileData(const std::string& name) const override;
        PlayerProfileData::DataType GetDataType() const override;

    private:
        OriginSource _origin;
    };

    /// This machine's identifier for the game (derived from the system's machine id, so
    /// it says nothing about other programs), and the system clock.
    static Origin SystemOrigin();
    /// "yyyy-MM-dd HH:mm" in UTC.
    static std::string FormatUtc(int64_t unixSeconds);

    /// The current profile as the game's profile; null when there is none.
    static std::shared_ptr<TMPlayerData> Current();

    /// The initial values, without the cheat test; readers build objects this way.
    TMPlayerData() = default;
    /// A new profile of this name: id and creation time from `origin`, then the cheat test.
    TMPlayerData(std::string name, const Origin& origin);
    /// The same, stamped by SystemOrigin.
    explicit TMPlayerData(std::string name) : TMPlayerData(std::move(name), SystemOrigin()) {}

    const char* RootName() const override { return "TMPlayerData"; }
    void WriteXml(pugi::xml_node root) const override;
    void ReadXml(const pugi::xml_node& root) override;

    /// The first chapter of that number; when there is none, a new empty one is appended.
    PlayerProfileNS::Location& operator[](int locationNumber);

    bool operator==(const TMPlayerData&) const = default;

    bool wasLastLevelAnimated = true;
    std::string lastLevel;  // the level finished last outside the bonus content
    std::deque<PlayerProfileNS::Location> Locations;
    std::string id;           // the name followed by the device's identifier
    std::string dateCreated;  // "yyyy-MM-dd HH:mm", UTC
    int playCount = 0;        // level plays started
};

}  // namespace nk
