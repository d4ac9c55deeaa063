#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"

#include "engine/scene/Handle.h"

#include <string_view>

namespace nk {

class Entertainer;
class NodeFollower;
class NodeUsable;

/// Names shared by the entertainer's actions.
struct EntertainerLinks {
    /// Path of the home node under the object tagged with the entertainer's home tag.
    static constexpr std::string_view kHomeNode = "Slots/Node";
    /// ScoreBonus row whose "#value" is the points of one performance; also the bonus text.
    static constexpr std::string_view kBonusRow = "Entertainer";
    static constexpr std::string_view kTutorial = "Tutorial_Entertainer";

    /// The head node of the entertainer's table; null without a table or node.
    static NodeUsable* TableHead(const Entertainer& entertainer);
    /// Whether a customer sits on the head node of the entertainer's table.
    static bool TableTaken(const Entertainer& entertainer);
};

/// The entertainer waits at home for a free seat at his table. The first time, his
/// Entertainer record is made from the row: "#text" names the table object, "#item" the
/// items he will ask for, "#target" the tag of his home. Once a group sits at the table
/// with a seat to spare, the seat right after the group is his and the action is served.
/// With nobody at the table after the day has ended, it times out.
class ActionEntertainer : public Action {
public:
    static void Describe(Schema<ActionEntertainer>& schema);

    void Fire() override;

protected:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Entertainer> _entertainer;
};

/// The entertainer walks to his seat and performs: the first time he stands still there
/// the level gains the performance's points. Once the group has left the table he walks
/// home and the action times out.
class ActionEntertaining : public ActionSimple {
public:
    static void Describe(Schema<ActionEntertaining>& schema);

    void Init(const ActionData& data) override;
    void Timeout() override;

    bool IsEntertaining() const { return _isEntertaining; }

protected:
    void OnUpdate() override;

private:
    /// The points and their pop-up over him, given once.
    void Perform();

    bool _isEntertaining = false;
    Ref<Entertainer> _entertainer;
    Ref<Character> _character;
};

/// The entertainer's order, always his record's items. It times out when the group has
/// gone and he is left alone at the table.
class ActionEntertainerRequireItem : public ActionRequireItem {
public:
    static void Describe(Schema<ActionEntertainerRequireItem>& schema);

    void Fire() override;

protected:
    void OnUpdate() override;

    Ref<Entertainer> _entertainer;
    Ref<Usable> _table;
};

}  // namespace nk
