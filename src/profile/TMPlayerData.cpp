/*
 * Extends the general profile with the player's locations, each with its own upgrades, menus,
 * serve counts and levels, and with an id and creation date. The factory makes either a named new
 * profile with an origin or an empty one for the loader, which then calls ReadXml. Lists are read
 * in the order they are written, and the fields of a record are taken by position, so every writer
 * here has a reader that must change with it. The index operators add a missing level or location.
 */
#include "profile/TMPlayerData.h"

#include "framework/utils/Utils.h"

#include "profile/ProfileXml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>

namespace nk {

namespace {

using namespace profilexml;
using PlayerProfileNS::ChallengeLevel;
using PlayerProfileNS::Level;
using PlayerProfileNS::Location;
using PlayerProfileNS::Menu;
using PlayerProfileNS::Serve;

constexpr const char* kDefaultPlayerName = "Nelka";
// These four counts are the numbers of child elements the matching Write functions append to each
// record. A record with more or fewer is a Fault, so adding a field means changing the count, the
// writer and the reader together.
constexpr size_t kMenuFields = 2;
constexpr size_t kServeFields = 2;
constexpr size_t kLevelFields = 10;
constexpr size_t kChallengeFields = 4;
// Tried in this order; the first file with a non-empty first line is used.
constexpr const char* kMachineIdFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
// Hashed in front of the machine id, so a changed text gives new profiles on the same machine a
// different device id.
constexpr std::string_view kDeviceSalt = "nelka-profile-device:";
// The offset basis and prime of the 64-bit FNV hash.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Finds the first record whose member chosen by key equals value, or the end iterator. It takes a
// non-const list because the setters change the record found; the const getters do their own
// search.
template <typename Record>
auto FindBy(std::vector<Record>& records, std::string Record::*key, std::string_view value) {
    return std::find_if(records.begin(), records.end(),
                        [&](const Record& record) { return record.*key == value; });
}

// The slot goes before the content because ReadMenu tells them apart by position, not by element
// name.
void WriteMenus(pugi::xml_node element, const std::vector<Menu>& menus) {
    pugi::xml_node list = element.append_child("Menus");
    for (const Menu& menu : menus) {
        pugi::xml_node item = list.append_child("Menu");
        AppendText(item, "slot", menu.slot);
        AppendText(item, "content", menu.content);
    }
}

void WriteServes(pugi::xml_node element, const std::vector<Serve>& serves) {
    pugi::xml_node list = element.append_child("Serves");
    for (const Serve& serve : serves) {
        pugi::xml_node item = list.append_child("Serve");
        AppendText(item, "group", serve.group);
        AppendInt(item, "count", serve.count);
    }
}

// The ten fields follow the indexes 0 to 9 in ReadLevel. Swapping two numbers here would still
// parse but load them into each other's fields.
void WriteLevels(pugi::xml_node element, const std::deque<Level>& levels) {
    pugi::xml_node list = element.append_child("Levels");
    for (const Level& level : levels) {
        pugi::xml_node item = list.append_child("Level");
        AppendInt(item, "number", level.number);
        AppendInt(item, "score", level.score);
        AppendInt(item, "stars", level.stars);
        AppendInt(item, "star1dif", level.star1dif);
        AppendInt(item, "star2dif", level.star2dif);
        AppendInt(item, "star3dif", level.star3dif);
        AppendInt(item, "scenesPlayed", level.scenesPlayed);
        AppendBool(item, "mouse", level.mouse);
        AppendBool(item, "diamond", level.diamond);
        AppendInt(item, "levelCount", level.levelCount);
    }
}

void WriteChallengeLevels(pugi::xml_node element, const std::vector<ChallengeLevel>& levels) {
    pugi::xml_node list = element.append_child("ChallengeLevels");
    for (const ChallengeLevel& level : levels) {
        pugi::xml_node item = list.append_child("ChallengeLevel");
        AppendInt(item, "number", level.number);
        AppendInt(item, "score", level.score);
        AppendBool(item, "done", level.done);
        AppendInt(item, "levelCount", level.levelCount);
    }
}

Menu ReadMenu(const pugi::xml_node& item) {
    std::vector<pugi::xml_node> fields = RecordFields(item, kMenuFields);
    // Braced initialisers are evaluated left to right, so a fault in the slot is reported before
    // one in the content.
    return Menu{ElementText(fields[0]), ElementText(fields[1])};
}

Serve ReadServe(const pugi::xml_node& item) {
    std::vector<pugi::xml_node> fields = RecordFields(item, kServeFields);
    return Serve{ElementText(fields[0]), ElementInt(fields[1])};
}

Level ReadLevel(const pugi::xml_node& item) {
    std::vector<pugi::xml_node> fields = RecordFields(item, kLevelFields);
    Level level;
    level.number = ElementInt(fields[0]);
    level.score = ElementInt(fields[1]);
    level.stars = ElementInt(fields[2]);
    level.star1dif = ElementInt(fields[3]);
    level.star2dif = ElementInt(fields[4]);
    level.star3dif = ElementInt(fields[5]);
    level.scenesPlayed = ElementInt(fields[6]);
    // Fields 7 and 8 are flags among the numbers; a number such as "1" there is a Fault, as
    // ParseBool takes only the two words.
    level.mouse = ElementBool(fields[7]);
    level.diamond = ElementBool(fields[8]);
    level.levelCount = ElementInt(fields[9]);
    return level;
}

ChallengeLevel ReadChallengeLevel(const pugi::xml_node& item) {
    std::vector<pugi::xml_node> fields = RecordFields(item, kChallengeFields);
    return ChallengeLevel{ElementInt(fields[0]), ElementInt(fields[1]), ElementBool(fields[2]),
                          ElementInt(fields[3])};
}

/// Reads the next wrapper's records, appending each one whole as it is read.
template <typename List, typename ReadOne>
void ReadRecords(Children& children, const char* wrapper, const char* item, List& records, ReadOne readOne) {
    // readOne finishes before push_back runs. With a bad score in the third Level, the first two
    // levels stay and the third is not added.
    ForEachItem(children.Expect(wrapper), item,
                [&](const pugi::xml_node& node) { records.push_back(readOne(node)); });
}

std::string MachineId() {
    for (const char* file : kMachineIdFiles) {
        std::ifstream in(file);
        std::string line;
        // A file that could not be opened makes getline fail, so the loop goes on to the next one.
        // getline drops the line end, which keeps it out of the hash. When no file gives a line,
        // the result is empty.
        if (std::getline(in, line) && !line.empty()) {
            return line;
        }
    }
    return {};
}

}  // namespace

namespace PlayerProfileNS {

// Finds a level by its number, not by its place in the list. An unknown number adds a level, so
// merely looking one up through this operator puts a record into the saved document. Levels is a
// deque, where adding at the end leaves references to the existing levels valid.
Level& Location::operator[](int levelNumber) {
    auto found = std::find_if(Levels.begin(), Levels.end(),
                              [&](const Level& level) { return level.number == levelNumber; });
    if (found != Levels.end()) {
        return *found;
    }
    Level& added = Levels.emplace_back();
    added.number = levelNumber;
    return added;
}

// An absent slot gives nullopt, which differs from a slot stored with empty content.
std::optional<std::string> Location::GetMenuContent(std::string_view slot) const {
    auto found =
        std::find_if(Menus.begin(), Menus.end(), [&](const Menu& menu) { return menu.slot == slot; });
    if (found == Menus.end()) {
        return std::nullopt;
    }
    return found->content;
}

void Location::SetMenuContent(std::string_view slot, std::string_view content) {
    if (auto found = FindBy(Menus, &Menu::slot, slot); found != Menus.end()) {
        found->content = content;
    } else {
        Menus.push_back({std::string(slot), std::string(content)});
    }
}

// A group with no record and one stored with a count of 0 both give 0.
int Location::GetServeCount(std::string_view group) const {
    auto found =
        std::find_if(Serves.begin(), Serves.end(), [&](const Serve& serve) { return serve.group == group; });
    return found == Serves.end() ? 0 : found->count;
}

// Replaces the count, not adds to it. Setting 0 keeps or creates the record.
void Location::SetServeCount(std::string_view group, int count) {
    if (auto found = FindBy(Serves, &Serve::group, group); found != Serves.end()) {
        found->count = count;
    } else {
        Serves.push_back({std::string(group), count});
    }
}

// The seven lists must come in the order ReadXml asks for them, and the item names are compared
// with letter case: "upgrade" but "UnlockedSlot".
void Location::WriteXml(pugi::xml_node element) const {
    SetAttribute(element, "number", number);
    WriteTextList(element, "Upgrades", "upgrade", Upgrades);
    WriteMenus(element, Menus);
    WriteServes(element, Serves);
    WriteLevels(element, Levels);
    WriteChallengeLevels(element, ChallengeLevels);
    WriteTextList(element, "UnlockedProducts", "unlockedProduct", UnlockedProducts);
    WriteTextList(element, "UnlockedSlots", "UnlockedSlot", UnlockedSlots);
}

// The lists are appended to, so the location should start with empty ones. A fault in one list
// keeps the lists before it and the items already read from it.
void Location::ReadXml(const pugi::xml_node& element) {
    number = IntAttribute(element, "number");
    Children children(element);
    ReadTextList(children, "Upgrades", "upgrade", Upgrades);
    ReadRecords(children, "Menus", "Menu", Menus, ReadMenu);
    ReadRecords(children, "Serves", "Serve", Serves, ReadServe);
    ReadRecords(children, "Levels", "Level", Levels, ReadLevel);
    ReadRecords(children, "ChallengeLevels", "ChallengeLevel", ChallengeLevels, ReadChallengeLevel);
    ReadTextList(children, "UnlockedProducts", "unlockedProduct", UnlockedProducts);
    ReadTextList(children, "UnlockedSlots", "UnlockedSlot", UnlockedSlots);
    // Whatever follows the last list is skipped.
}

}  // namespace PlayerProfileNS

TMPlayerData::TMPlayerDataFactory::TMPlayerDataFactory(OriginSource origin) : _origin(std::move(origin)) {}

std::string TMPlayerData::TMPlayerDataFactory::GetDefaultPlayerName() const {
    return kDefaultPlayerName;
}

std::shared_ptr<PlayerProfileData> TMPlayerData::TMPlayerDataFactory::CreatePlayerProfileData(
    const std::string& name) const {
    // The origin source may be unset, so it is tested before the call; a default Origin then takes
    // its place.
    return std::make_shared<TMPlayerData>(name, _origin ? _origin() : Origin{});
}

PlayerProfileData::DataType TMPlayerData::TMPlayerDataFactory::GetDataType() const {
    // No name or origin is passed, since ReadXml fills in the fields from the document.
    return [] { return std::make_shared<TMPlayerData>(); };
}

TMPlayerData::Origin TMPlayerData::SystemOrigin() {
    std::string machine = MachineId();
    Origin origin;
    // Without a machine id the device id is left at its default, not set to a hash of the fixed
    // text alone.
    if (!machine.empty()) {
        uint64_t hash = kFnvOffset;
        for (char c : std::string(kDeviceSalt) + machine) {
            // This is the FNV-1a order: xor the byte in, then multiply, with overflow wrapping at
            // 64 bits. The cast keeps bytes above 127 from being sign-extended where char is
            // signed, which would change the hash.
            hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
        }
        // Zeros pad the hash to 16 digits, so a value of 0xab gives "00000000000000ab" and device
        // ids share one length.
        origin.deviceId = fmt::format("{:016x}", hash);
    }
    // The date comes through the engine's clock, so runs on the null platform repeat.
    origin.unixSeconds = Utils::UnixTimestamp();
    return origin;
}

// Seconds are dropped, not rounded: 90060 is one day, one hour and one minute, giving "1970-01-02
// 01:01", and 90119 gives the same. tm_year counts from 1900 and tm_mon from 0, hence the two
// additions. A time that gmtime_r cannot represent gives empty text.
std::string TMPlayerData::FormatUtc(int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!::gmtime_r(&time, &parts)) {
        return {};
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min);
}

std::shared_ptr<TMPlayerData> TMPlayerData::Current() {
    // Gives null when there is no current profile or it is of another type, so callers have to
    // test the result.
    return std::dynamic_pointer_cast<TMPlayerData>(PlayerProfile::Data());
}

// The base's default constructor runs first and does no cheat test. The name is set before the id,
// which is built from it, and before ApplyCheatTest, which reads it. Called from here, the test
// reaches this class's overrides of Init and InitCheats, if it has them. The id is the name
// followed by the device id, so equal names with the same device id get equal ids.
TMPlayerData::TMPlayerData(std::string name, const Origin& origin) {
    ProfileName = std::move(name);
    id = ProfileName + origin.deviceId;
    dateCreated = FormatUtc(origin.unixSeconds);
    ApplyCheatTest();
}

// As with levels, an unknown number adds a location that has only its number set, and that
// location is then saved.
PlayerProfileNS::Location& TMPlayerData::operator[](int locationNumber) {
    auto found = std::find_if(Locations.begin(), Locations.end(),
                              [&](const Location& location) { return location.number == locationNumber; });
    if (found != Locations.end()) {
        return *found;
    }
    Location& added = Locations.emplace_back();
    added.number = locationNumber;
    return added;
}

// Writes the base's attributes itself rather than calling the base method, because two of its own
// stand between "premium" and "introWatched" and the base would also append the lists at once. An
// attribute added to the base therefore has to be added here and in ReadXml too.
void TMPlayerData::WriteXml(pugi::xml_node root) const {
    SetAttribute(root, "ProfileName", ProfileName);
    SetAttribute(root, "cheats", cheats);
    SetAttribute(root, "tutorial", tutorial);
    SetAttribute(root, "difficulty", difficulty);
    SetAttribute(root, "money", money);
    SetAttribute(root, "premium", premium);
    SetAttribute(root, "wasLastLevelAnimated", wasLastLevelAnimated);
    SetAttribute(root, "lastLevel", lastLevel);
    SetAttribute(root, "introWatched", introWatched);
    SetAttribute(root, "id", id);
    SetAttribute(root, "dateCreated", dateCreated);
    SetAttribute(root, "playCount", playCount);
    WriteLists(root);
    // Written last and also when there are no locations, as ReadXml expects this element after the
    // base's three lists.
    pugi::xml_node list = root.append_child("Locations");
    for (const Location& location : Locations) {
        location.WriteXml(list.append_child(Location::kElementName));
    }
}

// Missing text attributes, such as "lastLevel" or "id", just read as empty, but a missing number
// or flag stops the reading. Without "playCount", for example, every attribute is read but no list
// and no location.
void TMPlayerData::ReadXml(const pugi::xml_node& root) {
    ProfileName = TextAttribute(root, "ProfileName");
    cheats = BoolAttribute(root, "cheats");
    tutorial = BoolAttribute(root, "tutorial");
    difficulty = IntAttribute(root, "difficulty");
    money = IntAttribute(root, "money");
    premium = IntAttribute(root, "premium");
    wasLastLevelAnimated = BoolAttribute(root, "wasLastLevelAnimated");
    lastLevel = TextAttribute(root, "lastLevel");
    introWatched = BoolAttribute(root, "introWatched");
    id = TextAttribute(root, "id");
    dateCreated = TextAttribute(root, "dateCreated");
    playCount = IntAttribute(root, "playCount");
    Children children(root);
    ReadLists(children);
    ForEachItem(children.Expect("Locations"), Location::kElementName, [&](const pugi::xml_node& element) {
        // A chapter damaged inside keeps what was read of it, once its number is known.
        int number = IntAttribute(element, "number");
        Location& location = Locations.emplace_back();
        location.number = number;
        // Reads into the location already in the list, unlike ReadRecords, which adds only whole
        // records. A fault in here also ends the loop, so the locations after this one are not
        // read.
        location.ReadXml(element);
    });
    // Whatever follows the chapters is skipped.
}

}  // namespace nk
