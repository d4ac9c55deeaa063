/*
 * Ties class names, as text, to the side-objective types in the engine's registry. The work is one
 * function made of independent calls that fill shared registry state and return nothing, so a
 * caller has to run it before anything asks the registry for one of these names. The text in each
 * call repeats the C++ class name letter for letter.
 */
#include "level/objectives/RegisterObjectives.h"

#include "engine/scene/Registry.h"
#include "level/objectives/SideObjective.h"
#include "level/objectives/countdown/CountdownObjectives.h"
#include "level/objectives/counting/CountingObjectives.h"
#include "level/objectives/held/HeldObjectives.h"
#include "level/objectives/items/ItemObjectives.h"

namespace nk {

// A new objective class needs a call here and its header included above, since the template has to
// see the class. Nothing checks that the text agrees with the type, so a copied line needs both of
// its names changed.
void RegisterObjectives() {
    // Holds data of its own: its Describe lists the single field timesServed, while SideObjective
    // describes its own.
    Registry::Add<SideObjectiveInfoHolder>("SideObjectiveInfoHolder");
    Registry::Add<SideObjective>("SideObjective");
    // The second template argument names the base class. This call spells it out; the calls below
    // pass the class alone.
    Registry::Add<SideObjectieFire, SideObjective>("SideObjectieFire");

    // Every objective is registered with SideObjective as its base, so data can set the
    // base's fields too.

    // Objectives that count events, items, tips, walking and stars.
    Registry::Add<SideObjectiveComplete>("SideObjectiveComplete");
    Registry::Add<SideObjectiveProgressBarCircle>("SideObjectiveProgressBarCircle");
    Registry::Add<SideObjectiveService>("SideObjectiveService");
    Registry::Add<SideObjectiveSimple>("SideObjectiveSimple");
    Registry::Add<SideObjectiveBonus>("SideObjectiveBonus");
    Registry::Add<SideObjectiveHidden>("SideObjectiveHidden");
    Registry::Add<SideObjectiveComboInARow>("SideObjectiveComboInARow");
    Registry::Add<SideObjectiveCleanTables>("SideObjectiveCleanTables");
    Registry::Add<SideObjectiveServiceInRow>("SideObjectiveServiceInRow");
    Registry::Add<SideObjectiveServeItemsToActors>("SideObjectiveServeItemsToActors");
    Registry::Add<SideObjectiveServiceItem>("SideObjectiveServiceItem");
    Registry::Add<SideObjectiveGetTip>("SideObjectiveGetTip");
    Registry::Add<SideObjectiveFullTray>("SideObjectiveFullTray");
    Registry::Add<SideObjectiveAllItems>("SideObjectiveAllItems");
    Registry::Add<SideObjectiveMakeXOf>("SideObjectiveMakeXOf");
    Registry::Add<SideObjectiveDistance>("SideObjectiveDistance");
    Registry::Add<SideObjectiveStarInHalf>("SideObjectiveStarInHalf");

    // Objectives held for the whole level, and countdowns.
    Registry::Add<SideObjectiveStockerCondition>("SideObjectiveStockerCondition");
    Registry::Add<SideObjectiveNegative>("SideObjectiveNegative");
    Registry::Add<SideObjectiveStartNegative>("SideObjectiveStartNegative");
    Registry::Add<SideObjectiveCompleteNegative>("SideObjectiveCompleteNegative");
    Registry::Add<SideObjectiveChangeMoodNegative>("SideObjectiveChangeMoodNegative");
    Registry::Add<SideObjectiveTimeout>("SideObjectiveTimeout");
    Registry::Add<SideObjectiveDirectorsMoodNegative>("SideObjectiveDirectorsMoodNegative");
    Registry::Add<SideObjectiveServiceItemNegative>("SideObjectiveServiceItemNegative");
    Registry::Add<SideObjectiveBonusNegative>("SideObjectiveBonusNegative");
    Registry::Add<SideObjectiveOnlyComboNegative>("SideObjectiveOnlyComboNegative");
    Registry::Add<SideObjectiveDontWasteItemsNegative>("SideObjectiveDontWasteItemsNegative");
    Registry::Add<SideObjectiveHaveXItemsNegative>("SideObjectiveHaveXItemsNegative");
    Registry::Add<SideObjectiveDirectorAngry>("SideObjectiveDirectorAngry");
    Registry::Add<SideObjectiveSimpleNegative>("SideObjectiveSimpleNegative");
    Registry::Add<SideObjectivePointsByMood>("SideObjectivePointsByMood");
    Registry::Add<SideObjectiveModifier>("SideObjectiveModifier");
    Registry::Add<SideObjectiveCleanInTime>("SideObjectiveCleanInTime");
    // The text follows the spelling of the class. Data that refers to it by name has to use the
    // same letters, so renaming one means changing the other.
    Registry::Add<SideObjetiveRestockInTime>("SideObjetiveRestockInTime");
    Registry::Add<SideObjectiveEmtpyMeterNegative>("SideObjectiveEmtpyMeterNegative");
}

}  // namespace nk
