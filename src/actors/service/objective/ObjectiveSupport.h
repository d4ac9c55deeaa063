#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Action;
class Character;
class Controllable;
class SideObjective;
class Usable;
class World;
struct ActionData;

/// What the customer and heroine actions tied to the level's side objective share: the
/// reading of the objective's parameter clauses, the objective's state, the heroine and
/// the helper, and the clean-up of repeated requests in a chain.
struct ObjectiveSupport {
    /// The tag that marks the helper character.
    static constexpr std::string_view kHelperTag = "Helper";

    /// The objective's parameter is a list of clauses separated by ","; this gives the
    /// words (split at blanks) of the first clause containing `keyword`. With
    /// `dropKeyword` the first occurrence of the keyword is taken out of the clause
    /// first. No such clause gives no words.
    static std::vector<std::string> ClauseWords(std::string_view param, std::string_view keyword,
                                                bool dropKeyword);
    /// The word at `index` of a list where "none" (or a missing index) means nothing.
    static std::optional<std::string> Pick(const std::vector<std::string>& words, int index);

    /// The running level's objective, or null.
    static SideObjective* Objective();
    static bool ObjectiveCompleted();
    /// Fails the objective unless it is completed; nothing without one.
    static void FailUnlessCompleted();

    /// The first character named like the level's playable character, or null.
    static Character* Player(const World& world);
    static bool IsPlayer(const Character* character);
    static bool IsHelper(const Character* character);

    /// Drops the chain's elements behind the running head whose action id is `actionId`.
    static void RemoveRepeated(Controllable& chain, std::string_view actionId);
    /// Inserts a fresh record of the action row `rowId` into the chain at `index` for
    /// `station`; false when the chain is empty (no running head to follow) and, with a
    /// warning naming `who`, when the table has no such row.
    static bool InsertRow(Controllable& chain, int index, std::string_view rowId, Usable* station,
                          const Action& who);
};

}  // namespace nk
