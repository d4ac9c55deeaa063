#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace nk {

namespace profilexml {
class Children;
}

namespace PlayerProfileNS {

/// Progress of one achievement; what the numbers mean is the achievement manager's affair.
struct Achievement {
    std::string id;
    int progress = 0;
    bool completed = false;

    bool operator==(const Achievement&) const = default;
};

}  // namespace PlayerProfileNS

/// One player's general record: name, flags, currencies, the hints already shown, the
/// trophies bought and the achievement progress. It is written to and read from an XML
/// document kept in the player's preferences; the game's own profile extends it.
///
/// The document binds: element and attribute names, their order and the text forms of
/// values are those the reader expects, and the reader accepts what the writer writes.
class PlayerProfileData {
public:
    static constexpr std::string_view kCorruptedMessage =
        "Your profile data is corrupted, please make a fresh profile. BIG SORRY";

    /// Makes an empty object of the concrete profile type a document is read into.
    using DataType = std::function<std::shared_ptr<PlayerProfileData>()>;

    /// A document read back: the object, and whether the whole document was read.
    struct ReadResult {
        std::shared_ptr<PlayerProfileData> data;
        bool complete = true;
    };

    /// The initial values, without the cheat test; readers build objects this way.
    PlayerProfileData() = default;
    /// The initial values for a new profile of this name, then the cheat test.
    explicit PlayerProfileData(std::string name);
    virtual ~PlayerProfileData() = default;

    /// Names that begin with this text (letter case counts) make a profile that starts in
    /// the hidden cheat mode. It is a setting of the build; when empty, no name does.
    static std::string_view CheatPrefix();
    static bool HasCheatPrefix(std::string_view name);

    /// The whole document: a declaration, then the root element with two blanks of
    /// indentation per level.
    virtual std::string ToString() const;
    /// Writes the fields into the root element, which the caller has made.
    virtual void WriteXml(pugi::xml_node root) const;
    /// Reads the fields from the root element. Throws profilexml::Fault at the first place
    /// that differs from the writer's layout; what was read before stays in the fields.
    virtual void ReadXml(const pugi::xml_node& root);
    /// The flags and currencies of a normal new profile.
    virtual void Init();
    /// The flags and currencies of a profile made in the cheat mode.
    virtual void InitCheats();
    /// The document's root element; the type's name.
    virtual const char* RootName() const { return "PlayerProfileData"; }

    /// Reads a document as the type the installed data factory names (plain
    /// PlayerProfileData without one), or as `type`. `source` names the document in
    /// messages. A document damaged inside is read as far as it goes: the fault and
    /// kCorruptedMessage are logged as errors and `complete` is false. Throws LoadError
    /// when the text is empty, not XML, or rooted in another element.
    static ReadResult FromString(std::string_view text, std::string_view source = {});
    static ReadResult FromString(std::string_view text, const DataType& type, std::string_view source = {});

    bool WasHintSeen(std::string_view id) const;
    /// Adds the id unless it is there.
    void SetHintSeen(std::string_view id);
    bool HasTrophy(std::string_view id) const;
    /// Adds the id unless it is there.
    void SetHasTrophy(std::string_view id);
    /// Whether the first record of that id is completed; false when there is none.
    bool HasAchievement(std::string_view id) const;
    /// Sets the first record of that id, appending one when there is none.
    void UpdateAchievement(std::string_view id, int progress, bool completed);

    bool operator==(const PlayerProfileData&) const = default;

    std::string ProfileName;
    bool cheats = false;
    bool tutorial = true;
    int difficulty = 0;  // 0 easy, 1 normal, 2 expert
    int money = 0;       // tokens, earned in levels and spent in the shop
    int premium = 0;     // diamonds, which buy trophies
    bool introWatched = false;
    std::vector<std::string> Hints;
    std::vector<std::string> Trophies;
    std::vector<PlayerProfileNS::Achievement> Achievements;

protected:
    /// Runs InitCheats or Init by the name; the most derived constructor calls it, so
    /// that overrides take part.
    void ApplyCheatTest();
    void WriteLists(pugi::xml_node root) const;
    /// Hints, Trophies and Achievements, from the reader's current place.
    void ReadLists(profilexml::Children& children);
};

}  // namespace nk
