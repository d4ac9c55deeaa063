/*
 * Counts repeated work of one action class and rewards each repeat. Count is the way in: it finds
 * the live streak on the action's object or adds one, and AddToCombo then extends or restarts it.
 * Each counted action refills the duration that OnUpdate runs down. Destroying the component, for
 * whatever reason, raises the end event from OnDestroy.
 */
#include "level/bonus/ComboInARow.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/World.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"

namespace nk {
namespace {

constexpr const char* kStreakRow = "XInARow";
constexpr const char* kIgnoredAction = "ActionEmpty";

std::string StreakCell(const char* column) {
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    // Without a balance sheet the cell reads as an empty string.
    return balance ? balance->scoreBonusSheet.Get(kStreakRow)[column] : std::string();
}

}  // namespace

float ComboInARow::StreakTime() {
    return Utils::ToFloat(StreakCell("#time"));
}

int ComboInARow::PointsFor(int offset, int value, int count) {
    // The first action pays nothing, so lengths start at 2 here. With offset 10 and value 5,
    // length 2 pays 15 and length 3 pays 20.
    return offset + value * (count - 1);
}

void ComboInARow::Restart(const std::string& typeName) {
    currentType = typeName;
    duration = StreakTime();
    comboCount = 1;
}

void ComboInARow::Init(Action& action) {
    Restart(std::string(action.ClassName()));
}

void ComboInARow::AddToCombo(Action& action) {
    std::string typeName(action.ClassName());
    if (typeName == kIgnoredAction)
        return;
    if (typeName != currentType) {
        Restart(typeName);
        return;
    }
    duration = StreakTime();
    ++comboCount;
    int points =
        PointsFor(Utils::ToInt(StreakCell("#offset")), Utils::ToInt(StreakCell("#value")), comboCount);
    // The points are added here because the bonus manager only displays them.
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetScore(level->Score() + points);
    _args.Clear();
    _args.Set("count", comboCount);
    ComboInArowEv.Raise(this, _args);
    if (Character* character = GetComponent<Character>())
        BonusManagerV2::Instance()->VisualizeBonus(*character, BonusManagerV2::BonusType::XInARow, points,
                                                   comboCount);
}

void ComboInARow::Count(Action& action) {
    Object& object = action.GetObject();
    // A streak already marked for destruction is not extended, since its count would vanish with
    // it; a new one is added instead.
    if (ComboInARow* combo = object.GetComponent<ComboInARow>(); combo && !combo->IsDoomed())
        combo->AddToCombo(action);
    else
        object.AddComponent<ComboInARow>()->Init(action);
}

void ComboInARow::OnUpdate() {
    duration -= float(GetWorld().GetTime().deltaTime);
    bool expired = duration < 0;
    Action* current = GetObject().GetComponent<Action>();
    // Having no current action does not end the streak, so she may pause between two jobs until
    // the time runs out.
    bool otherWork = current && current->ClassName() != currentType;
    if (expired || otherWork)
        GetWorld().Destroy(*this);
}

void ComboInARow::OnDestroy() {
    _args.Clear();
    ComboInArowEndEv.Raise(this, _args);
}

}  // namespace nk
