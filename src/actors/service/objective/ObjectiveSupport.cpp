/*
 * Reads the side objective's parameter and state, finds the heroine, and edits action chains for
 * the customer and heroine actions. Nothing is stored here: each call looks up the objective,
 * level or world again, so a result holds just for the moment of the call. Parameter text goes
 * through ClauseWords first and then, where an index chooses the word, through Pick.
 */
#include "actors/service/objective/ObjectiveSupport.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {
namespace {

constexpr std::string_view kNone = "none";

}  // namespace

// The keyword is matched as a substring, so "emot" would also hit a clause with "emotion". With
// "emot sad,nodes none Door", "nodes" and dropKeyword, the first clause fails, the second becomes
// " none Door", and the words are "none" and "Door".
std::vector<std::string> ObjectiveSupport::ClauseWords(std::string_view param, std::string_view keyword,
                                                       bool dropKeyword) {
    size_t start = 0;
    while (start <= param.size()) {
        size_t end = param.find(',', start);
        if (end == std::string_view::npos)
            end = param.size();
        std::string clause(param.substr(start, end - start));
        if (size_t at = clause.find(keyword); at != std::string::npos) {
            if (dropKeyword)
                clause.erase(at, keyword.size());
            return SideObjective::Words(clause);
        }
        // After the last clause `end` equals the size, so `start` passes it and the loop ends.
        start = end + 1;
    }
    return {};
}

// For the words "none" and "Door", index 0 and index 2 both give nothing, and index 1 gives
// "Door".
std::optional<std::string> ObjectiveSupport::Pick(const std::vector<std::string>& words, int index) {
    if (index < 0 || index >= int(words.size()) || words[size_t(index)] == kNone)
        return std::nullopt;
    return words[size_t(index)];
}

SideObjective* ObjectiveSupport::Objective() {
    return SideObjective::Current();
}

bool ObjectiveSupport::ObjectiveCompleted() {
    SideObjective* objective = Objective();
    return objective && objective->sideObjectiveInfo.sideObjectiveCompleted;
}

void ObjectiveSupport::FailUnlessCompleted() {
    SideObjective* objective = Objective();
    if (objective && !objective->sideObjectiveInfo.sideObjectiveCompleted)
        objective->Fail();
}

Character* ObjectiveSupport::Player(const World& world) {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return nullptr;
    for (Character* character : world.FindAll<Character>()) {
        if (character->GetObject().Name() == level->playableCharacter)
            return character;
    }
    return nullptr;
}

bool ObjectiveSupport::IsPlayer(const Character* character) {
    TMLevel* level = TMLevel::InstanceIfAny();
    return character && level && character->GetObject().Name() == level->playableCharacter;
}

bool ObjectiveSupport::IsHelper(const Character* character) {
    return character && character->GetObject().Tag() == kHelperTag;
}

void ObjectiveSupport::RemoveRepeated(Controllable& chain, std::string_view actionId) {
    auto& elements = chain.EditActionChain();
    // `begin() + 1` below needs at least one element.
    if (elements.size() < 2)
        return;
    // With ids pick, leave, pick and the id "pick", the result is pick, leave: the head stays
    // although it matches.
    elements.erase(std::remove_if(elements.begin() + 1, elements.end(),
                                  [&](const Controllable::ActionChainElement& element) {
                                      return element.actionData.id == actionId;
                                  }),
                   elements.end());
}

bool ObjectiveSupport::InsertRow(Controllable& chain, int index, std::string_view rowId, Usable* station,
                                 const Action& who) {
    if (chain.IsEmpty())
        return false;  // nothing runs that the row could follow
    ActionManager* manager = ActionManager::Instance();
    // A missing manager ends in the same warning as a missing row.
    std::optional<ActionData> row = manager ? manager->Get(rowId) : std::nullopt;
    if (!row) {
        Log::Warning("Action '{}' on '{}': no action row '{}' to queue", who.aData.id, who.GetObject().Name(),
                     rowId);
        return false;
    }
    chain.InsertToChain(index, station, *row);
    return true;
}

}  // namespace nk
