/*
 * Ties a station in the scene to the shop object that sells its upgrade, and makes the station's
 * looks, collider and bonuses follow what was bought. OnStart fills the handles and, unless the
 * link is forced, finds the shop object by name and hands the station to it. HideOnScene takes the
 * station out of view, and Upgrade later reads the linked upgradable and brings the station back
 * in the matching state. Before OnStart has run, the collider and bonus handles are empty, so
 * these calls leave both untouched.
 */
#include "level/upgrades/UpgradableLinker.h"

#include "actors/stations/UpgradeBonus.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "level/products/SlotItem.h"
#include "level/upgrades/Upgradable.h"

#include <exception>
#include <typeinfo>

namespace nk {
namespace {

void SetActive(const Ref<Object>& object, bool active) {
    if (Object* target = object.Get())
        target->SetActive(active);
}

/// The shop object beside `station`: its active sibling named as it with "Upgradable"
/// added, else any active object of that name.
Object* FindShopObject(Object& station) {
    // A station named "Oven" looks for "OvenUpgradable".
    std::string name = station.Name() + Upgradable::kNameSuffix;
    if (Object* parent = station.Parent()) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            Object* sibling = parent->Child(i);
            // The sibling is tried first so that a station gets its own shop object even if
            // another of the same name exists elsewhere. An inactive sibling is passed over.
            if (sibling->Name() == name && sibling->IsActive())
                return sibling;
        }
    }
    return station.GetWorld().FindByName(name);
}

}  // namespace

void UpgradableLinker::Describe(Schema<UpgradableLinker>& schema) {
    schema.Field("useForcedLink", &UpgradableLinker::useForcedLink)
        .Field("hideMainObject", &UpgradableLinker::hideMainObject)
        .Field("_normalState", &UpgradableLinker::_normalState)
        .Field("_upgradedState", &UpgradableLinker::_upgradedState)
        .Field("_persistants", &UpgradableLinker::_persistants);
}

Upgradable* UpgradableLinker::LinkedUpgradable() const {
    Object* shop = _linkedUpgradable.Get();
    return shop ? shop->GetComponent<Upgradable>() : nullptr;
}

void UpgradableLinker::OnStart() {
    Object& self = GetObject();
    for (auto [field, path] :
         {std::pair{&_normalState, kNormalPath}, std::pair{&_upgradedState, kUpgradedPath},
          std::pair{&_persistants, kPersistantPath}}) {
        // A look already assigned through the schema is kept; the path lookup only fills empty
        // ones.
        if (!*field)
            *field = Ref<Object>(self.FindChild(path));
    }
    _optionalColider = Ref<BoxCollider2D>(GetComponent<BoxCollider2D>());
    // Cleared first, so that a repeated run does not list a bonus twice.
    _upgradeBonuses.clear();
    for (UpgradeBonus* bonus : self.GetComponentsInChildren<UpgradeBonus>(false))
        _upgradeBonuses.emplace_back(bonus);
    if (!useForcedLink) {
        Object* shop = FindShopObject(self);
        _linkedUpgradable = Ref<Object>(shop);
        if (Upgradable* upgradable = LinkedUpgradable())
            upgradable->LinkObjectFromScene(self);
    }
    Upgradable* upgradable = LinkedUpgradable();
    // With no upgradable linked yet, the bonuses are switched off here rather than left as they
    // were.
    EnableBonuses(upgradable && upgradable->isUpgradable && upgradable->isUpgraded);
}

void UpgradableLinker::ForceLinkUpgradable(Object& upgradable) {
    // Without the flag the call is ignored, and the name lookup in OnStart stays the only source
    // of the link.
    if (useForcedLink)
        _linkedUpgradable = Ref<Object>(upgradable);
}

void UpgradableLinker::EnableBonuses(bool enabled) {
    for (const Ref<UpgradeBonus>& bonus : _upgradeBonuses) {
        if (UpgradeBonus* live = bonus.Get())
            live->EnableUpgrade(enabled);
    }
}

void UpgradableLinker::HideOnScene() {
    SetActive(_normalState, false);
    SetActive(_upgradedState, false);
    SetActive(_persistants, false);
    // A station that is also a product slot stays clickable: the product pane opens
    // its choices over the shop object's look.
    if (BoxCollider2D* box = _optionalColider.Get(); box && !GetComponent<SlotItem>())
        box->SetEnabled(false);
}

void UpgradableLinker::TakeLook(bool bought) {
    if (bought && !isUpgraded) {
        isUpgraded = true;
        SetActive(_upgradedState, true);
        SetActive(_normalState, false);
    } else if (!bought) {
        isUpgraded = false;
        SetActive(_normalState, true);
        SetActive(_upgradedState, false);
    }
    // Shown in either case, which undoes the hiding done by HideOnScene.
    SetActive(_persistants, true);
}

void UpgradableLinker::Upgrade() {
    try {
        Upgradable* upgradable = LinkedUpgradable();
        bool bought = upgradable && upgradable->isUpgraded;
        TakeLook(bought);
        // HideOnScene may have disabled the collider for the shop; play needs it back.
        if (BoxCollider2D* box = _optionalColider.Get())
            box->SetEnabled(true);
        // On exactly while bought, however often play starts.
        EnableBonuses(bought);
        // Only a linker whose own object is active may hide the main one, and the comparison with
        // `this` keeps the main linker from switching itself off.
        if (GetObject().IsActive() && hideMainObject && upgradable) {
            UpgradableLinker* main = upgradable->MainUpgradableObject();
            if (main && main != this)
                main->GetObject().SetActive(false);
        }
    } catch (const std::exception& error) {
        Log::Error("Something is wrong with UpgradableLinker: '{}', error message: '{}'", GetObject().Name(),
                   error.what());
        // The reference is to a polymorphic type, so this names the exception actually thrown, not
        // std::exception.
        Log::Error("{} (no stack trace)", typeid(error).name());
    }
}

}  // namespace nk
