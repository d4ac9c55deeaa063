// The level controller's actors and orders: creating and placing the characters that
// timeline entries name, and choosing the products customers order.

#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

constexpr const char* kActorTemplates = "Prefabs/Actors/";
constexpr const char* kSpawnTag = "NodeSpawn";
constexpr float kOffsetUnit = 50;          // offsets are written in fiftieths of a unit
constexpr float kBelowPlayField = -13.8f;  // where an actor without a node starts
constexpr int kMaxFollowers = 16;          // a guard against a leader that never reports done

// Splits at any one of the separator characters and drops empty pieces, so "a  b" gives two words
// and an empty text gives an empty list.
std::vector<std::string> Words(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// A text without the separator comes back whole, because find then gives npos and substr takes
// everything.
std::string FirstPart(std::string_view text, char separator) {
    return std::string(text.substr(0, text.find(separator)));
}

Character::CharacterType TypeOf(std::string_view name, Character::CharacterType fallback) {
    if (name == "npc")
        return Character::CharacterType::npc;
    if (name == "generic")
        return Character::CharacterType::generic;
    if (name == "playable")
        return Character::CharacterType::playable;
    return fallback;
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// A name the balance sheets know gets a new actor without a look for one already in the scene; any
// other name is just looked up there. For a new actor the final id is written back to data.actor,
// so the caller's entry changes too.
Object* TMLevel::CreateActorIfNull(ActionData& data) {
    World& world = GetWorld();
    std::vector<std::string> ids = Utils::Split(data.actor, ' ');
    std::vector<std::string> words = Words(data.actor, " ");
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    const std::string& first = ids.front();
    bool known = balance && (balance->characterSheet.Get(first) || balance->groupCharacterSheet.Get(first));
    if (!known)
        return world.FindByName(data.actor);

    // Group names are replaced one by one. From here data.actor holds the first id alone, while
    // the full list waits for the CharacterLeader below.
    for (std::string& id : ids)
        id = balance->RandomGroupCharacter(id);
    if (!ids.front().empty())
        data.actor = ids.front();

    Object* actor = nullptr;
    // Kept outside the try so that the error message can name the id after an exception as well.
    std::string actorId = data.actor;
    try {
        std::vector<std::string> parts = Utils::Split(data.actor, '%');
        actorId = parts.front();
        // The part after '%' is an order group. One item is drawn from it and its text before the
        // first '_' joins the id: "guest%drinks" with "tea_green" drawn becomes "guesttea".
        if (parts.size() > 1)
            actorId += FirstPart(RandomGroupItem(parts[1]), '_');
        data.actor = actorId;
        SceneLoader* loader = world.GetService<SceneLoader>();
        Object* location = world.FindByName(activeLocation);
        actor = loader ? loader->Instantiate(kActorTemplates + actorId, location) : nullptr;
        if (actor) {
            actor->SetName(actorId);
            if (Character* character = actor->GetComponent<Character>()) {
                // The words were split before the groups were resolved, so this keeps the group as
                // the entry wrote it, not the member that was drawn.
                character->characterGroup = words.empty() ? std::string() : words.front();
                character->characterType = TypeOf(character->characterData.type, character->characterType);
            }
            // The leader must exist before InitActorPosition runs, since that is where its
            // followers are spawned.
            if (ids.size() > 1)
                actor->AddComponent<CharacterLeader>()->InitGroup(ids);
        }
    } catch (const std::exception&) {
        actor = nullptr;
    }
    if (!actor) {
        Log::Error("There is no actor like {}", actorId);
        return nullptr;
    }
    InitActorPosition(*actor, data);
    return actor;
}

// Story, spawn, ghost and persistent entries and playable characters stand at the entry's target;
// everyone else starts at a spawn node. With no node found the base is x 0 just below the play
// field. The offset is added in each case, and the actor keeps its own z.
void TMLevel::InitActorPosition(Object& actor, const ActionData& data) {
    World& world = GetWorld();
    Character* character = actor.GetComponent<Character>();
    bool atTarget = data.type == "ActionStory" || data.type == "ActionSpawn" ||
                    data.type.find("Ghost") != std::string::npos || !data.persistent.empty() ||
                    (character && character->characterType == Character::CharacterType::playable);
    Object* node = nullptr;
    if (atTarget) {
        if (!data.target.empty())
            node = world.FindByName(data.target);
    } else {
        std::vector<Object*> spawns = world.FindAllWithTag(kSpawnTag);
        // A single spawn node is taken without a draw, so it uses up no random number.
        if (spawns.size() == 1)
            node = spawns.front();
        else if (!spawns.empty())
            node = spawns[size_t(Rng().Range(0, int(spawns.size())))];
    }

    Vec3 offset(0);
    if (!data.offset.empty()) {
        // The text "25:-50" moves the actor by 0.5 in x and -1 in y. A single number moves it in x
        // alone.
        std::vector<std::string> parts = Words(data.offset, " :_?");
        if (!parts.empty())
            offset.x = Utils::ToFloat(parts[0]) / kOffsetUnit;
        if (parts.size() > 1)
            offset.y = Utils::ToFloat(parts[1]) / kOffsetUnit;
    }
    Vec3 base = node ? node->WorldPosition() : Vec3(0, kBelowPlayField, 0);
    actor.SetWorldPosition(Vec3(base.x + offset.x, base.y + offset.y, actor.WorldPosition().z));

    if (!node)
        return;
    if (CharacterLeader* leader = actor.GetComponent<CharacterLeader>()) {
        // The work happens in the loop condition: TrySpawnFollower is called until it returns
        // true, at most 16 times.
        for (int i = 0; i < kMaxFollowers && !leader->TrySpawnFollower(node); ++i) {
        }
    }
}

// Draws in two stages: a group name first becomes one of its categories, then
// RandomDefinedGroupItem draws an item from that category. Text that is no group goes to the
// second stage unchanged.
std::string TMLevel::RandomGroupItem(std::string_view orderText, const std::vector<std::string>* chosen) {
    std::string text(orderText);
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    if (balance) {
        if (auto group = balance->groupItems.find(orderText); group != balance->groupItems.end()) {
            std::vector<std::string> categories;
            for (std::string& id : Words(group->second, " ")) {
                if (_availableItems.count(id))
                    categories.push_back(std::move(id));
            }
            // The category drawn last is left out so that two group orders in a row differ. A lone
            // category stays, or there would be nothing to draw.
            if (categories.size() > 1)
                std::erase(categories, lastCategory);
            if (!categories.empty()) {
                lastCategory = categories[size_t(Rng().Range(0, int(categories.size())))];
                text = lastCategory;
            }
        }
    }
    return RandomDefinedGroupItem(text, chosen);
}

// Text such as "a/b" first becomes one of its alternatives. A category the level does not offer
// returns the text as it was given, so a plain item id passes through untouched.
std::string TMLevel::RandomDefinedGroupItem(std::string_view orderText,
                                            const std::vector<std::string>* chosen) {
    std::string category(orderText);
    std::vector<std::string> alternatives = Utils::Split(orderText, '/');
    if (alternatives.size() >= 2)
        category = alternatives[size_t(Rng().Range(0, int(alternatives.size())))];
    auto found = _availableItems.find(category);
    if (found == _availableItems.end())
        return std::string(orderText);
    std::erase(found->second, std::string());
    const std::vector<std::string>& all = found->second;

    std::vector<std::string> candidates;
    if (chosen) {
        for (const std::string& item : all) {
            if (!Contains(*chosen, item))
                candidates.push_back(item);
        }
    }
    // Reached without a chosen list, or when each item has been chosen already; repeats are then
    // allowed.
    if (candidates.empty())
        candidates = all;

    // The count is taken after chosen items were left out. With a mixed compound found, it fills
    // three of six places, a chance of 1/2, against 1/6 for each of the others.
    if (orderText == "combi" && candidates.size() == 4) {
        // Mixed compounds are rarer among the four, so the first of them counts three times.
        std::string mixed;
        for (const std::string& candidate : candidates) {
            std::vector<std::string> parts = Utils::Split(candidate, '_');
            if (parts.size() >= 2 && parts[0] != parts[1]) {
                mixed = candidate;
                break;
            }
        }
        candidates.push_back(mixed);
        candidates.push_back(mixed);
    }
    if (candidates.empty()) {
        Log::Error("val {}", category);
        return "";
    }
    return candidates[size_t(Rng().Range(0, int(candidates.size())))];
}

void TMLevel::SetPossibilities(Possibilities possibilities) {
    _availableItems = std::move(possibilities);
    _availableItems.erase("");
}

// Adds to a category that is already there and ignores unknown ones. An item already listed is not
// added again, which would raise its chance in the draw.
void TMLevel::InsertPossibilityOfCategory(const std::string& category, const std::string& itemId) {
    auto found = _availableItems.find(category);
    if (found != _availableItems.end() && !Contains(found->second, itemId))
        found->second.push_back(itemId);
}

// The stored id must begin with the id asked for: "tea" matches a stored "tea_green", but
// "tea_green" does not match a stored "tea".
bool TMLevel::GetTip(std::string_view itemId) const {
    return std::any_of(_tipBonus.begin(), _tipBonus.end(),
                       [&](const std::string& tip) { return std::string_view(tip).starts_with(itemId); });
}

}  // namespace nk
