/*
 * Works the open shop by looking at the world afresh before each press and choosing one target
 * from what shows. Visit loops a frame at a time while the menu machine is in the shop state, and
 * Step picks in a fixed order: pop-up, question window, upgrade window, an upgrade the money pays
 * for, then the start button. Windows come first because they lie between the player and the rest.
 * Nothing is planned ahead, so a refused press is simply chosen again on a later frame.
 */
#include "AutoShop.h"

#include "AutoPlayer.h"
#include "Driver.h"

#include "engine/app/Engine.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/World.h"
#include "engine/widgets/Selectable.h"
#include "level/tutorial/TMInGameTutorialPopUp.h"
#include "level/upgrades/Upgradable.h"
#include "level/upgrades/UpgradeMenu.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include <algorithm>
#include <cstdio>

namespace nk::drive {
namespace {

constexpr const char* kShopState = "StateInLevelEdit";
constexpr const char* kToggle = "ShopToggle";
constexpr const char* kPlay = "PlayButton";
constexpr double kDialogReadSeconds = 2;  // a window takes answers once it has come in

// Null when there is no UI manager or it is of another class; IsOpen then reports the shop as
// closed.
StateMachine* MenuMachine() {
    auto* menus = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
    return menus ? menus->fsm.Get() : nullptr;
}

// Without player data the money counts as zero, so only upgrades that cost nothing would pass as
// affordable.
int Money() {
    auto* data = dynamic_cast<TMPlayerData*>(PlayerProfile::Data().get());
    return data ? data->money : 0;
}

/// The shown question window, or null.
Dialogbox* ShownDialog(const World& world) {
    for (Dialogbox* dialog : world.FindAll<Dialogbox>()) {
        Object* panel = dialog->dialogBoxObject.Get();
        // The discard button is tested here because Step dereferences it without a further check.
        if (panel && panel->IsActive() && dialog->discardButton)
            return dialog;
    }
    return nullptr;
}

/// The cheapest upgrade the money pays for, or null.
Upgradable* AffordableUpgrade(const World& world) {
    Upgradable* cheapest = nullptr;
    int money = Money();
    for (Upgradable* upgradable : world.FindAll<Upgradable>()) {
        // A cost equal to the money still passes: with 300 in hand and upgrades at 400, 300 and
        // 150, the last two qualify and the 150 one is returned.
        if (!upgradable->IsActiveAndEnabled() || !upgradable->isUpgradable || upgradable->isUpgraded ||
            upgradable->GetCost() > money)
            continue;
        if (!cheapest || upgradable->GetCost() < cheapest->GetCost())
            cheapest = upgradable;
    }
    return cheapest;
}

UpgradeMenu* ShownUpgradeWindow(const World& world) {
    for (UpgradeMenu* menu : world.FindAll<UpgradeMenu>()) {
        // A visible menu with no current upgradable is passed over, since Step reads the cost and
        // id through it.
        if (menu->isVisible && menu->CurrentUpgradable())
            return menu;
    }
    return nullptr;
}

}  // namespace

bool AutoShop::IsOpen() {
    StateMachine* menus = MenuMachine();
    return menus && menus->ActiveStateName() == kShopState;
}

ShopVisit AutoShop::Visit() {
    ShopVisit visit;
    World& world = _engine.GetWorld();
    const double start = world.GetTime().realTime;
    // Far enough in the past that the first press need not wait out the interval.
    double lastPress = -1e9;
    double dialogSince = -1;
    while (IsOpen()) {
        double now = world.GetTime().realTime;
        if (now - start > kGiveUpSeconds || _engine.IsQuitting())
            throw Failure("the shop could not be left; last: " + _last);
        bool dialog = ShownDialog(world) != nullptr;
        // Holds the time a window was first seen and falls back to -1 in a frame without one. A
        // window seen at 10 s is answered from 12 s on.
        dialogSince = dialog ? (dialogSince < 0 ? now : dialogSince) : -1;
        bool settled = !BaseMenu::_changingState && (!dialog || now - dialogSince >= kDialogReadSeconds);
        // Step comes last in the condition so that it runs only when a press is due. A refused
        // press leaves lastPress alone and is tried again in the next frame.
        if (settled && now - lastPress >= kPressInterval && Step(visit))
            lastPress = now;
        // The world moves on only through this call, so every turn of the loop must reach it.
        _driver.RunFrames(1);
    }
    return visit;
}

bool AutoShop::Step(ShopVisit& visit) {
    World& world = _engine.GetWorld();
    if (TMInGameTutorialPopUp* popup = ShownTutorialPopUp(world)) {
        Object* close = TutorialPopUpClose(*popup);
        // A pop-up ends the step even when it has no button to close, so nothing behind it is
        // pressed.
        return close && Press("close " + popup->GetObject().Name(), close);
    }
    if (Dialogbox* dialog = ShownDialog(world)) {
        bool took = Press("put off a new product", &dialog->discardButton->GetObject());
        visit.productsDeclined += took;
        return took;
    }
    if (UpgradeMenu* window = ShownUpgradeWindow(world)) {
        Button* buy = window->UpgradeButton();
        if (buy && buy->IsInteractable() && buy->GetObject().IsActive()) {
            // The cost is read before the press, which runs frames in which the purchase can
            // change what the window shows.
            int cost = window->CurrentUpgradable()->GetCost();
            bool took = Press("buy " + window->CurrentUpgradable()->upgradableId, &buy->GetObject());
            visit.bought += took;
            visit.spent += took ? cost : 0;
            return took;
        }
        // Reached when the buy button is absent, hidden or not interactable; closing the window
        // lets the next step look further.
        Object* exit = window->GetObject().FindChild("UpgradeExit");
        return exit && Press("close the upgrade", exit);
    }
    if (Upgradable* upgrade = AffordableUpgrade(world)) {
        // The upgrades have to be turned on first; the object itself is pressed in a later step,
        // once the mode is active.
        if (!upgrade->IsUpgradeModeActive()) {
            Object* toggle = world.FindByName(kToggle);
            return toggle && Press("the upgrades", toggle);
        }
        return Press("look at " + upgrade->upgradableId, &upgrade->GetObject());
    }
    Object* play = world.FindByName(kPlay);
    if (!play)
        _last = "no start button";
    return play && Press("start the day", play);
}

bool AutoShop::Press(const std::string& what, Object* target) {
    // A null target counts as a refusal, and either outcome goes into _last for the failure text
    // in Visit.
    bool took = target && _driver.PressIfReachable(*target);
    _last = what + (took ? "" : " (refused)");
    if (_trace)
        std::fprintf(stderr, "shop: %s%s\n", what.c_str(), took ? "" : " (refused)");
    return took;
}

}  // namespace nk::drive
