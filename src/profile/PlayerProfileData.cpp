/*
 * Builds player profiles and turns them into XML text and back. A new profile gets its starting
 * flags and currencies from a test of its name, while a loaded one starts as an empty object that
 * FromString fills through the virtual ReadXml. The virtual RootName and the factory's data type
 * let a derived profile go through the same loading code. Attributes are looked up by name, but
 * the lists after them are taken by position, so WriteLists and ReadLists must keep one order.
 */
#include "profile/PlayerProfileData.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileXml.h"

#include <pugixml.hpp>

#include <algorithm>

#ifndef NELKA_CHEAT_PREFIX
#error "NELKA_CHEAT_PREFIX must be set by the build (the CMake cache variable of that name)"
#endif

namespace nk {

namespace {

using namespace profilexml;

constexpr int kCheatMoney = 100000;
constexpr int kCheatPremium = 1000;
constexpr const char* kIndent = "  ";
// The declaration names the encoding the original serialiser announced; the text is
// UTF-8 all the same, and the reader ignores the declared encoding.
constexpr const char* kDeclaredEncoding = "utf-16";
// The number of child elements WriteAchievements gives each record. RecordFields faults on any
// other count, so this changes together with the writer and the reader.
constexpr size_t kAchievementFields = 3;
// Whitespace between elements is dropped, but a text made only of blanks is kept, and
// texts and attributes come back byte for byte: no line-end or blank conversion.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_ws_pcdata_single;

// Collects the saved document in memory. pugixml may hand over its output in several pieces, so
// each write appends.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

int LineAt(std::string_view text, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string SourceName(std::string_view source) {
    return source.empty() ? std::string("profile document") : std::string(source);
}

void WriteAchievements(pugi::xml_node root, const std::vector<PlayerProfileNS::Achievement>& achievements) {
    pugi::xml_node list = root.append_child("Achievements");
    for (const PlayerProfileNS::Achievement& achievement : achievements) {
        pugi::xml_node item = list.append_child("Achievement");
        AppendText(item, "id", achievement.id);
        AppendInt(item, "progress", achievement.progress);
        AppendBool(item, "completed", achievement.completed);
    }
}

// Each record is filled in a local and appended only once its three fields have parsed, so a fault
// in the middle leaves no half-read achievement in the list.
void ReadAchievements(Children& children, std::vector<PlayerProfileNS::Achievement>& achievements) {
    ForEachItem(children.Expect("Achievements"), "Achievement", [&](const pugi::xml_node& item) {
        std::vector<pugi::xml_node> fields = RecordFields(item, kAchievementFields);
        PlayerProfileNS::Achievement achievement;
        achievement.id = ElementText(fields[0]);
        achievement.progress = ElementInt(fields[1]);
        achievement.completed = ElementBool(fields[2]);
        achievements.push_back(std::move(achievement));
    });
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// While this constructor runs, virtual calls reach this class's own Init and InitCheats, not a
// derived class's overrides. That is why TMPlayerData starts from the default constructor and runs
// the cheat test itself.
PlayerProfileData::PlayerProfileData(std::string name) : ProfileName(std::move(name)) {
    ApplyCheatTest();
}

std::string_view PlayerProfileData::CheatPrefix() {
    return NELKA_CHEAT_PREFIX;
}

bool PlayerProfileData::HasCheatPrefix(std::string_view name) {
    std::string_view prefix = CheatPrefix();
    // Every string starts with an empty prefix, so without the first check an empty setting would
    // turn the cheats on for all names.
    return !prefix.empty() && name.starts_with(prefix);
}

void PlayerProfileData::ApplyCheatTest() {
    if (HasCheatPrefix(ProfileName)) {
        InitCheats();
    } else {
        Init();
    }
}

// Sets just these four fields; difficulty, introWatched and the lists keep what they had.
void PlayerProfileData::Init() {
    cheats = false;
    tutorial = true;
    money = 0;
    premium = 0;
}

void PlayerProfileData::InitCheats() {
    cheats = true;
    tutorial = false;
    money = kCheatMoney;
    premium = kCheatPremium;
}

std::string PlayerProfileData::ToString() const {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value(kDeclaredEncoding);
    WriteXml(doc.append_child(RootName()));
    StringWriter writer;
    // The document already has a declaration node, so save does not put a default one in front.
    // The bytes are UTF-8, which is what FromString tells the parser to expect.
    doc.save(writer, kIndent, pugi::format_default, pugi::encoding_utf8);
    // The string is a member of the writer, so it would be copied here without the explicit move.
    return std::move(writer.out);
}

void PlayerProfileData::WriteXml(pugi::xml_node root) const {
    SetAttribute(root, "ProfileName", ProfileName);
    SetAttribute(root, "cheats", cheats);
    SetAttribute(root, "tutorial", tutorial);
    SetAttribute(root, "difficulty", difficulty);
    SetAttribute(root, "money", money);
    SetAttribute(root, "premium", premium);
    SetAttribute(root, "introWatched", introWatched);
    WriteLists(root);
}

// Fields are filled in this order, so a fault leaves the later ones at their earlier values: if
// "money" is missing, the name, cheats, tutorial and difficulty are read, and nothing after them.
// The lists are appended to, not cleared, so reading into an object that already has entries would
// add to them.
void PlayerProfileData::ReadXml(const pugi::xml_node& root) {
    ProfileName = TextAttribute(root, "ProfileName");
    cheats = BoolAttribute(root, "cheats");
    tutorial = BoolAttribute(root, "tutorial");
    difficulty = IntAttribute(root, "difficulty");
    money = IntAttribute(root, "money");
    premium = IntAttribute(root, "premium");
    introWatched = BoolAttribute(root, "introWatched");
    Children children(root);
    ReadLists(children);
}

void PlayerProfileData::WriteLists(pugi::xml_node root) const {
    WriteTextList(root, "Hints", "Hint", Hints);
    WriteTextList(root, "Trophies", "Trophy", Trophies);
    WriteAchievements(root, Achievements);
}

void PlayerProfileData::ReadLists(Children& children) {
    ReadTextList(children, "Hints", "Hint", Hints);
    ReadTextList(children, "Trophies", "Trophy", Trophies);
    ReadAchievements(children, Achievements);
}

PlayerProfileData::ReadResult PlayerProfileData::FromString(std::string_view text, std::string_view source) {
    DataType type = [] { return std::make_shared<PlayerProfileData>(); };
    // Without an installed factory the plain type above stays in use.
    if (const PlayerProfile::IPlayerProfileDataFactory* factory = PlayerProfile::PlayerProfileDataFactory()) {
        type = factory->GetDataType();
    }
    return FromString(text, type, source);
}

PlayerProfileData::ReadResult PlayerProfileData::FromString(std::string_view text, const DataType& type,
                                                            std::string_view source) {
    const std::string name = SourceName(source);
    if (text.empty()) {
        throw LoadError(name, "the profile document is empty");
    }
    // Nodes are handles into this document, so it has to outlive the reading below.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed) {
        throw LoadError(name, LineAt(text, parsed.offset), parsed.description());
    }
    // The object is made before the root is checked because the expected root name comes from its
    // virtual RootName.
    ReadResult result{type(), true};
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != result.data->RootName()) {
        throw LoadError(
            name, LineAt(text, root.offset_debug()),
            fmt::format("the root element is <{}>, not <{}>", root.name(), result.data->RootName()));
    }
    try {
        result.data->ReadXml(root);
    } catch (const Fault& fault) {
        // Only a Fault is handled here, and the partly filled object is still returned. A caller
        // has to look at complete to tell it from a full profile.
        Log::Error("{} line {}: {}", name, LineAt(text, fault.Offset()), fault.what());
        Log::Error("{}", kCorruptedMessage);
        result.complete = false;
    }
    return result;
}

bool PlayerProfileData::WasHintSeen(std::string_view id) const {
    return Contains(Hints, id);
}

void PlayerProfileData::SetHintSeen(std::string_view id) {
    if (!WasHintSeen(id)) {
        Hints.emplace_back(id);
    }
}

bool PlayerProfileData::HasTrophy(std::string_view id) const {
    return Contains(Trophies, id);
}

void PlayerProfileData::SetHasTrophy(std::string_view id) {
    if (!HasTrophy(id)) {
        Trophies.emplace_back(id);
    }
}

bool PlayerProfileData::HasAchievement(std::string_view id) const {
    auto found =
        std::find_if(Achievements.begin(), Achievements.end(),
                     [&](const PlayerProfileNS::Achievement& achievement) { return achievement.id == id; });
    // A record that has progress but is not completed counts as not having the achievement.
    return found != Achievements.end() && found->completed;
}

void PlayerProfileData::UpdateAchievement(std::string_view id, int progress, bool completed) {
    auto found =
        std::find_if(Achievements.begin(), Achievements.end(),
                     [&](const PlayerProfileNS::Achievement& achievement) { return achievement.id == id; });
    if (found == Achievements.end()) {
        Achievements.push_back({std::string(id), progress, completed});
    } else {
        // Both values are replaced as given, with no maximum kept: after (5, true), an update with
        // (3, false) lowers the progress and makes HasAchievement false again.
        found->progress = progress;
        found->completed = completed;
    }
}

}  // namespace nk
