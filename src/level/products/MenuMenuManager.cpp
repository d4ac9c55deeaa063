/*
 * Decides which product each slot of the shop holds and turns the final layout into the products
 * the level offers. Init collects the slots, sorts them into groups and fills them from the
 * profile first and the item table second. While the shop is edited, CallMenu selects slots and
 * opens a choice menu, whose choice comes back through ChangeItem. EndEdition stores the layout,
 * saves it and publishes the possibilities, in that order, because publishing destroys empty
 * slots. The group list and the list of disabled slots made by Init are shared by nearly all
 * steps, so Init has to run first.
 */
#include "level/products/MenuMenuManager.h"

#include "level/core/TMLevel.h"
#include "level/products/MenuChoiceMenu.h"
#include "level/products/SlotItem.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/counters/Presenters.h"
#include "ui/hud/HUD.h"

#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace nk {

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps the order in which ids were first added, which a set would lose.
void AddUnique(std::vector<std::string>& list, std::string id) {
    if (!Contains(list, id))
        list.push_back(std::move(id));
}

/// The rows of a table up to its first blank "#id"; none for a table without that column.
std::vector<Sheet::Row> Rows(const Sheet& table) {
    std::vector<Sheet::Row> rows;
    if (!table.IsValid() || table.Dt().ColumnIndex("#id") < 0)
        return rows;
    for (Sheet::Row row : table)
        rows.push_back(row);
    return rows;
}

std::vector<std::string> Words(std::string_view text) {
    return Utils::Split(text, ' ');
}

// Returns a view into the argument, so the text behind it must outlive the result. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

/// The row's "#items" is the item, or holds it as one of its words.
bool RowOffers(const Sheet::Row& row, std::string_view item) {
    // Whole words are compared: "bun ham" offers "ham" and "bun ham" but not "am".
    std::string items = row["#items"];
    return items == item || Contains(Words(items), item);
}

void EnableParentCollider(const SlotItem& slot, bool enabled) {
    Object* parent = slot.GetObject().Parent();
    if (BoxCollider2D* collider = parent ? parent->GetComponent<BoxCollider2D>() : nullptr)
        collider->SetEnabled(enabled);
}

// The underscore is left out while the text is still empty, so {"a", "b", "c"} gives "a_b_c" and
// an empty first part leaves no leading underscore.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "_") + part;
    return text;
}

}  // namespace

MenuMenuManager::Sources MenuMenuManager::DefaultSources() {
    Sources sources;
    if (ItemSheet* items = ItemSheet::InstanceIfAny())
        sources.itemTable = items->itemSheet;
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny()) {
        const Sheet& compounds = balance->compoundSheet;
        // The keys are read only from a table with an "#id" column; otherwise there are no
        // compounds and each group falls back to a single item.
        if (compounds.IsValid() && compounds.Dt().ColumnIndex("#id") >= 0)
            sources.compoundKeys = compounds.Keys();
    }
    sources.profile = TMPlayerData::Current();
    if (TMLevel* level = TMLevel::InstanceIfAny())
        sources.chapter = level->sceneNo;
    // The level is looked up when the callback runs, not when the sources are made, so it may
    // appear or vanish in between.
    sources.setPossibilities = [](const ProductPossibilities& possibilities) {
        if (TMLevel* level = TMLevel::InstanceIfAny())
            level->SetPossibilities(possibilities);
    };
    sources.saveProfile = [] {
        PlayerProfile* store = PlayerProfile::Instance();
        if (!store)
            return;
        // A failed save is logged and goes no further. An exception passing through here would
        // leave EndEdition before the menu is closed and the products are published.
        try {
            store->SaveProfile();
        } catch (const std::exception& error) {
            Log::Error("The product menu could not save the profile: {}", error.what());
        }
    };
    return sources;
}

// Collecting and filling ---------------------------------------------------

void MenuMenuManager::Init() {
    Init(DefaultSources());
}

void MenuMenuManager::Init(Sources sources) {
    _sources = std::move(sources);
    _playerData = _sources.profile;
    // Everything collected earlier is dropped, so a second Init starts afresh instead of listing
    // slots twice.
    _slotItems.clear();
    _disabledSlotItems.clear();
    groupChangableDict.clear();
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>())
        _slotItems.emplace_back(slot);
    for (TransformLayout* layout : GetWorld().FindAll<TransformLayout>()) {
        Object& row = layout->GetObject();
        for (size_t i = 0; i < row.ChildCount(); ++i) {
            SlotItem* slot = row.Child(i)->GetComponent<SlotItem>();
            // A slot in a layout row that the search above did not return counts as disabled. It
            // is still filled and saved, but it stays inactive and offers no product.
            if (!slot || std::find(_slotItems.begin(), _slotItems.end(), slot) != _slotItems.end())
                continue;
            _slotItems.emplace_back(slot);
            _disabledSlotItems.emplace_back(slot);
        }
    }
    // FillItems walks the groups that FindItems builds, so grouping has to come first.
    FindItems();
    FindDisablables();
    FillItems();
}

void MenuMenuManager::FindItems() {
    for (const Ref<SlotItem>& ref : _slotItems) {
        SlotItem* slot = ref.Get();
        if (!slot)
            continue;
        slot->menuMenuManager = Ref<MenuMenuManager>(this);
        // The groups form a list of pairs searched by name, which keeps them in the order they
        // were met; filling and the product list follow that order. Slots without a group share
        // the entry named "".
        auto group = std::find_if(groupChangableDict.begin(), groupChangableDict.end(),
                                  [&](const SlotGroup& entry) { return entry.first == slot->group; });
        if (group == groupChangableDict.end()) {
            groupChangableDict.emplace_back(slot->group, std::vector<Ref<SlotItem>>{});
            // Adding an entry may move the list in memory, so the iterator is taken anew.
            group = groupChangableDict.end() - 1;
        }
        if (std::find(group->second.begin(), group->second.end(), ref) == group->second.end())
            group->second.push_back(ref);
    }
}

// The pointer leads into `_disablables` and is valid only until another category is added.
std::vector<Ref<Object>>* MenuMenuManager::Disablables(std::string_view category) {
    for (auto& [name, objects] : _disablables) {
        if (name == category)
            return &objects;
    }
    return nullptr;
}

// Collects, per category, the scene objects named in any of its "#disabled" cells: cells "panA"
// and "panA panB" give panA and panB once each. A repeated call keeps what was found and adds
// objects that have appeared since.
void MenuMenuManager::FindDisablables() {
    for (const Sheet::Row& row : Rows(_sources.itemTable)) {
        std::string category = row["#category"];
        // The entry is created before the reference below is taken, because adding it could move
        // the list.
        if (!Disablables(category))
            _disablables.emplace_back(category, std::vector<Ref<Object>>{});
        std::vector<Ref<Object>>& objects = *Disablables(category);
        for (const std::string& name : Words(row["#disabled"])) {
            // The walk continues after a hit, so several objects of the same name are all
            // collected.
            GetWorld().Walk([&](Object& object) {
                Ref<Object> ref(object);
                if (object.Name() == name && std::find(objects.begin(), objects.end(), ref) == objects.end())
                    objects.push_back(ref);
                return true;
            });
        }
    }
}

void MenuMenuManager::FillItems() {
    // Shared by all groups, so an item one slot has taken is not given to another as a table
    // default.
    std::vector<std::string> used;
    for (auto& [group, slots] : groupChangableDict) {
        if (_playerData) {
            PlayerProfileNS::Location& location = (*_playerData)[_sources.chapter];
            // Saved contents go in for the whole group before any default is chosen; otherwise a
            // default could take an item that a later slot of the group has saved.
            for (const Ref<SlotItem>& ref : slots) {
                SlotItem* slot = ref.Get();
                if (!slot)
                    continue;
                // Contents are stored under the slot object's name, so renaming an object in the
                // scene loses its saved product.
                if (std::optional<std::string> saved = location.GetMenuContent(slot->GetObject().Name())) {
                    slot->SetItem(*saved);
                    used.push_back(slot->itemId);
                }
            }
        }
        for (const Ref<SlotItem>& ref : slots) {
            if (SlotItem* slot = ref.Get())
                group.empty() ? FillUngrouped(*slot, used) : FillGrouped(*slot, used);
        }
    }
}

// Takes the first row of the category whose whole "#items" text is still free. With the rows tea
// and coffee, the first empty slot gets tea, the second coffee, and a third stays empty.
void MenuMenuManager::FillUngrouped(SlotItem& slot, std::vector<std::string>& used) {
    for (const Sheet::Row& row : Rows(_sources.itemTable)) {
        std::string items = row["#items"];
        if (row["#category"] == slot.category && slot.itemId.empty() && !Contains(used, items)) {
            slot.SetItem(items);
            used.push_back(slot.itemId);
        }
    }
}

void MenuMenuManager::FillGrouped(SlotItem& slot, std::vector<std::string>& used) {
    const std::string& name = slot.GetObject().Name();
    for (const Sheet::Row& row : Rows(_sources.itemTable)) {
        if (row["#category"] != slot.category)
            continue;
        std::vector<std::string> items = Words(row["#items"]);
        std::vector<std::string> names = Words(row["#slots"]);
        // Items and slot names pair up by place: "bun ham" with the slots "S1 S2" puts ham into
        // S2. Surplus words on either side are ignored.
        for (size_t i = 0; i < items.size() && i < names.size(); ++i) {
            if (names[i] == name && slot.itemId.empty() && !Contains(used, items[i])) {
                slot.SetItem(items[i]);
                used.push_back(items[i]);
            }
        }
        // Linked items are a second chance for a slot that is still empty. They are neither
        // checked against `used` nor added to it, so several slots may receive the same one.
        std::string linkedSlots = row["#linkedslot"];
        if (Trimmed(linkedSlots).empty())
            continue;
        std::vector<std::string> linkedNames = Words(linkedSlots);
        std::vector<std::string> linkedItems = Words(row["#linkeditem"]);
        for (size_t i = 0; i < linkedNames.size() && i < linkedItems.size(); ++i) {
            if (linkedNames[i] == name && slot.itemId.empty())
                slot.SetItem(linkedItems[i]);
        }
    }
}

// Looks ---------------------------------------------------------------------

template <typename Visit>
void MenuMenuManager::ForEachSlot(Visit&& visit) const {
    // Goes through the slots group by group and skips those that no longer exist. The visitor must
    // not add or remove groups or slots, as the lists are being iterated.
    for (const auto& [group, slots] : groupChangableDict) {
        for (const Ref<SlotItem>& ref : slots) {
            if (SlotItem* slot = ref.Get())
                visit(*slot);
        }
    }
}

// Tells how the slot was found by Init, not whether it is active now: a slot hidden by
// SwitchSlotItemsState is not disabled in this sense.
bool MenuMenuManager::IsDisabled(const SlotItem& slot) const {
    return std::find(_disabledSlotItems.begin(), _disabledSlotItems.end(), &slot) != _disabledSlotItems.end();
}

// Null means that no slot names this group. The pointer leads into the group list, so it should
// not be kept across another Init.
const std::vector<Ref<SlotItem>>* MenuMenuManager::Group(std::string_view group) const {
    for (const auto& [name, slots] : groupChangableDict) {
        if (name == group)
            return &slots;
    }
    return nullptr;
}

void MenuMenuManager::SwitchSlotItemsState(bool newState) {
    ForEachSlot([&](SlotItem& slot) {
        // A disabled slot is kept inactive even when the others are switched on.
        slot.GetObject().SetActive(newState && !IsDisabled(slot));
        // The parent's collider goes off for both values of `newState`;
        // SwitchSlotItemsToGameplayMode is what turns it on.
        if (slot.disableParentColider)
            EnableParentCollider(slot, false);
    });
    slotItemsState = newState;
}

void MenuMenuManager::SwitchSlotItemsToGameplayMode() {
    ForEachSlot([&](SlotItem& slot) {
        if (!IsDisabled(slot))
            slot.GetObject().SetActive(true);
        // Just the sprite is hidden; the object stays active and keeps working in the level.
        if (slot.forceHideOnScene) {
            if (SpriteRenderer* renderer = slot.Renderer())
                renderer->SetEnabled(false);
        }
        // Input passes from the slot to its parent: the parent's collider goes on and the slot's
        // own goes off, the reverse of the setting during editing.
        if (slot.disableParentColider) {
            EnableParentCollider(slot, true);
            if (BoxCollider2D* own = slot.GetObject().GetComponentInChildren<BoxCollider2D>(true))
                own->SetEnabled(false);
        }
    });
}

// The choice menu -------------------------------------------------------------

void MenuMenuManager::CallMenu(SlotItem& changable) {
    // The previous selection is ended before `_selected` is refilled, otherwise its slots would
    // stay highlighted. The old menu plays its hide clips while the new one opens.
    if (MenuChoiceMenu* open = menuChoiceMenu.Get()) {
        EndMenu();
        open->Close();
    }
    MenuChoiceMenu* menu = SpawnChoiceMenu(changable);
    menuChoiceMenu = Ref<MenuChoiceMenu>(menu);
    // Has to come before CallChoice, because Initialize clears the menu's slot and reads the clip
    // lengths.
    if (menu)
        menu->Initialize();
    _selected.clear();
    // A click on a grouped slot selects all members, since one choice can change several of them;
    // a slot without a group is selected alone.
    const std::vector<Ref<SlotItem>>* group = changable.group.empty() ? nullptr : Group(changable.group);
    if (group)
        _selected = *group;
    else
        _selected.emplace_back(changable);
    // The slots are selected even when no menu could be made.
    for (const Ref<SlotItem>& ref : _selected) {
        if (SlotItem* slot = ref.Get())
            slot->Select();
    }
    if (menu)
        menu->CallChoice(changable);
}

MenuChoiceMenu* MenuMenuManager::SpawnChoiceMenu(SlotItem& changable) {
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader) {
        Log::Warning("No choice menu: the world has no scene loader");
        return nullptr;
    }
    HUD* hud = GetWorld().FindFirst<HUD>();
    // The menu opens on the side away from the slot, so a slot on the left gets the right-hand
    // template.
    bool rightSide = changable.IsOnLeftSide();
    Object* object = loader->Instantiate(rightSide ? kRightMenuTemplate : kLeftMenuTemplate,
                                         hud ? &hud->GetObject() : nullptr);
    if (!object)
        return nullptr;
    object->SetLocalScale(Vec2(1));
    MenuChoiceMenu* menu = object->GetComponentInChildren<MenuChoiceMenu>(true);
    // A template without the component would stay on screen with nothing to close it, so the
    // instance is destroyed.
    if (!menu) {
        Log::Warning("The choice menu template has no MenuChoiceMenu");
        GetWorld().Destroy(*object);
        return nullptr;
    }
    menu->SetRightSide(rightSide);
    return menu;
}

// Ends the selection only; closing the menu itself is left to the caller. A second call finds the
// list empty and does nothing.
void MenuMenuManager::EndMenu() {
    for (const Ref<SlotItem>& ref : _selected) {
        if (SlotItem* slot = ref.Get())
            slot->Deselect();
    }
    _selected.clear();
}

void MenuMenuManager::ChangeItem(SlotItem& changable, std::string_view item, std::string_view slot,
                                 std::string_view disable, std::string_view linkedSlot,
                                 std::string_view linkedItem) {
    // Looks again for objects to disable, as some may have appeared since Init.
    FindDisablables();
    if (changable.group.empty()) {
        // Copied before the change, because the exchange below still needs the old product.
        std::string previous = changable.itemId;
        changable.ChangeItem(item, IsDisabled(changable));
        // The product moves out of the slot of the same category that held it, which takes
        // the changed slot's product in exchange; a slot of another kind that happens to make
        // the same product (a cooking station's pan beside the stock of a cart) keeps its own.
        SlotItem* holder = nullptr;
        ForEachSlot([&](SlotItem& other) {
            if (&other != &changable && other.itemId == item && other.category == changable.category)
                holder = &other;
        });
        // If A holds tea and B holds coffee, choosing coffee for A gives B the tea. When no other
        // slot held the item, only A changes.
        if (holder)
            holder->ChangeItem(previous, IsDisabled(*holder));
    } else {
        ChangeGrouped(changable, item, slot, linkedSlot, linkedItem);
    }

    // The category's objects are all made active first. Then those named by the choice lose just
    // their sprite, and only if they carry a SlotItem; other objects of that name are left alone.
    if (std::vector<Ref<Object>>* objects = Disablables(changable.category)) {
        for (const Ref<Object>& ref : *objects) {
            if (Object* object = ref.Get())
                object->SetActive(true);
        }
        for (const std::string& name : Words(disable)) {
            for (const Ref<Object>& ref : *objects) {
                Object* object = ref.Get();
                SlotItem* hidden =
                    object && object->Name() == name ? object->GetComponent<SlotItem>() : nullptr;
                if (SpriteRenderer* renderer = hidden ? hidden->Renderer() : nullptr)
                    renderer->SetEnabled(false);
            }
        }
    }
    // Reached for grouped and ungrouped slots alike, so the choice menu need not deselect anything
    // after a choice.
    EndMenu();
}

// Spreads one choice over the group: the items "bun_ham" with the slots "S1 S2" give S1 bun and S2
// ham. The items are split at underscores because the choice menu joined them so, the other three
// lists at spaces.
void MenuMenuManager::ChangeGrouped(SlotItem& changable, std::string_view item, std::string_view slot,
                                    std::string_view linkedSlot, std::string_view linkedItem) {
    const std::vector<Ref<SlotItem>>* group = Group(changable.group);
    if (!group)
        return;
    std::vector<std::string> items = Utils::Split(item, '_');
    std::vector<std::string> names = Words(slot);
    std::vector<std::string> linkedItems = Words(linkedItem);
    std::vector<std::string> linkedNames = Words(linkedSlot);
    auto apply = [this](SlotItem& target, const std::vector<std::string>& targetNames,
                        const std::vector<std::string>& values) {
        // A slot named without a matching value is emptied, and a slot not named at all keeps its
        // product.
        for (size_t i = 0; i < targetNames.size(); ++i) {
            if (targetNames[i] != target.GetObject().Name())
                continue;
            if (i < values.size())
                target.ChangeItem(values[i], IsDisabled(target));
            else
                target.ForceNoItem();
        }
    };
    // Runs over a copy of the group, so the loop stays valid even if changing a slot alters the
    // list.
    for (const Ref<SlotItem>& ref : std::vector<Ref<SlotItem>>(*group)) {
        SlotItem* member = ref.Get();
        if (!member)
            continue;
        // The linked values come second and win when both lists name the same slot.
        apply(*member, names, items);
        apply(*member, linkedNames, linkedItems);
    }
}

// The end of editing ----------------------------------------------------------

void MenuMenuManager::EndEdition() {
    if (_playerData) {
        PlayerProfileNS::Location& location = (*_playerData)[_sources.chapter];
        // Disabled and empty slots are stored too, so this has to happen before SetPossibilities
        // destroys the empty ones.
        for (const Ref<SlotItem>& ref : _slotItems) {
            if (SlotItem* slot = ref.Get())
                location.SetMenuContent(slot->GetObject().Name(), slot->itemId);
        }
    }
    if (_sources.saveProfile)
        _sources.saveProfile();
    EndMenu();
    if (MenuChoiceMenu* open = menuChoiceMenu.Get())
        open->Close();
    SetPossibilities();
}

// Works out the offered products per category without changing a slot: first the fixed triples of
// the combination slots, then the single items of ungrouped slots and the compounds each group can
// make.
ProductPossibilities MenuMenuManager::ComputePossibilities() const {
    ProductPossibilities possibilities;

    std::vector<SlotItem*> combi;
    if (const std::vector<Ref<SlotItem>>* ungrouped = Group("")) {
        for (const Ref<SlotItem>& ref : *ungrouped) {
            SlotItem* slot = ref.Get();
            if (slot && !IsDisabled(*slot) && std::string_view(slot->category).ends_with(kCombiSuffix))
                combi.push_back(slot);
        }
    }
    // Sorting by object name ties the patterns below to the names and not to the order in which
    // the slots were found.
    std::stable_sort(combi.begin(), combi.end(),
                     [](SlotItem* a, SlotItem* b) { return a->GetObject().Name() < b->GetObject().Name(); });
    if (!combi.empty()) {
        // Indices into the sorted slots: three of the same for each of the first three, then one
        // of each. Slots a, b and c give a_a_a, b_b_b, c_c_c and a_b_c.
        static constexpr std::array<std::array<size_t, 3>, 4> kPatterns = {
            {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 2}}};
        std::vector<std::string>& products = possibilities[std::string(kCombiCategory)];
        for (const auto& pattern : kPatterns) {
            // With two slots the first two patterns fit and the third ends the loop. Stopping is
            // enough because the last pattern needs the third slot as well.
            if (*std::max_element(pattern.begin(), pattern.end()) >= combi.size())
                break;
            std::vector<std::string> parts;
            for (size_t at : pattern)
                parts.push_back(combi[at]->itemId);
            AddUnique(products, Joined(parts));
        }
    }

    for (const auto& [group, slots] : groupChangableDict) {
        std::vector<SlotItem*> live;
        for (const Ref<SlotItem>& ref : slots) {
            if (SlotItem* slot = ref.Get(); slot && !IsDisabled(*slot))
                live.push_back(slot);
        }
        if (group.empty()) {
            for (SlotItem* slot : live)
                AddUnique(possibilities[slot->category], slot->itemId);
            continue;
        }
        // A group whose slots are all disabled offers nothing, and the code below relies on a
        // first live slot.
        if (live.empty())
            continue;
        std::vector<std::string> keys;
        // A compound is offered if it begins with the item of a live slot and the group's slots
        // cover all its parts.
        for (const std::string& key : _sources.compoundKeys) {
            bool begins = std::any_of(live.begin(), live.end(), [&](SlotItem* slot) {
                return std::string_view(key).starts_with(slot->itemId);
            });
            if (!begins)
                continue;
            std::vector<std::string> parts = Utils::Split(key, '_');
            // Each slot pays for one part at most: bun and ham cover "bun_ham", but "bun_ham_ham"
            // keeps one ham and is left out.
            for (SlotItem* slot : live) {
                if (auto part = std::find(parts.begin(), parts.end(), slot->itemId); part != parts.end())
                    parts.erase(part);
            }
            if (parts.empty())
                AddUnique(keys, key);
        }
        // A group that can make no compound offers one plain item, from the first slot marked
        // `itemToSelect` or else from its first live slot.
        if (keys.empty()) {
            auto fallback =
                std::find_if(live.begin(), live.end(), [](SlotItem* slot) { return slot->itemToSelect; });
            keys.push_back((fallback != live.end() ? *fallback : live.front())->itemId);
        }
        const std::string& category = live.front()->category;
        // The group's list is dropped and not merged when its category already has an entry, so
        // the order of the groups matters here.
        if (possibilities.contains(category)) {
            Log::Error("The products of group '{}' are not offered: category '{}' is taken already", group,
                       category);
            continue;
        }
        possibilities[category] = std::move(keys);
    }

    // Removes categories that have no product or begin with an empty id, as a lone slot without an
    // item would leave them.
    std::erase_if(possibilities,
                  [](const auto& entry) { return entry.second.empty() || entry.second.front().empty(); });
    return possibilities;
}

void MenuMenuManager::SetPossibilities() {
    // Computed before the loop below destroys slots, since it reads all of them.
    ProductPossibilities possibilities = ComputePossibilities();
    ForEachSlot([&](SlotItem& slot) {
        // Slots that ended up with nothing to offer leave the level for good; they were stored in
        // the profile beforehand.
        if (slot.itemId.empty() || slot.itemId == SlotItem::kDisabledItem)
            GetWorld().Destroy(slot.GetObject());
    });
    std::vector<SlotItem*> shown;
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        if (!IsDisabled(*slot))
            shown.push_back(slot);
    }
    ApplyBonuses(shown, _sources.itemTable);
    // Handed over last, when the remaining slots already carry their bonuses.
    if (_sources.setPossibilities)
        _sources.setPossibilities(possibilities);
}

void MenuMenuManager::ApplyBonuses(const std::vector<SlotItem*>& slots, const Sheet& itemTable) {
    std::vector<Sheet::Row> rows = Rows(itemTable);
    for (SlotItem* slot : slots) {
        if (!slot || slot->itemId.empty())
            continue;
        for (const Sheet::Row& row : rows) {
            // The search does not stop at a hit, so the last matching row wins: if "ham" has Tip
            // and a later "bun ham" has Burn, a ham slot ends with Burn. A slot without a match
            // keeps its bonuses.
            if (RowOffers(row, slot->itemId))
                slot->bonuses = row["#bonus"];
        }
    }
}

void MenuMenuManager::SetBonuses() {
    World* world = World::Current();
    ItemSheet* items = ItemSheet::InstanceIfAny();
    Location* location = world ? world->FindFirst<Location>() : nullptr;
    if (!location || !items)
        return;
    // Reads the item table directly and includes inactive slots below the location, so it does not
    // depend on the slots Init collected.
    ApplyBonuses(Utils::FindObjectsInchildrenOfTypeIncludingDeactivated<SlotItem>(&location->GetObject()),
                 items->itemSheet);
}

}  // namespace nk
