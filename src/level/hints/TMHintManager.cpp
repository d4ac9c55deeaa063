#include "level/hints/TMHintManager.h"

#include "level/core/TMLevel.h"
#include "level/hints/HintArrow.h"
#include "level/products/Inventory.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"
#include "level/tutorial/TMInGameTutorialManager.h"

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/UtilComponents.h"
#include "framework/utils/Utils.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/icons/IconManager.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <optional>

namespace nk {

namespace {

/// Below the box's "Mask", wherever the window holds it.
constexpr const char* kMask = "Mask";
constexpr const char* kBonusPath = "DescLayout/BonusContainer";
/// The text under the icon that names the product on show.
constexpr const char* kNamePath = "DescLayout/ItemName";
constexpr const char* kPopIn = "WindowPopIn";
constexpr const char* kPopOut = "WindowPopOut";
constexpr const char* kMarkerShow = "NewProductShow";
constexpr const char* kMarkerHide = "NewProductHide";
constexpr const char* kCanvasName = "Canvas";
/// A rank at or above this never wins the swap.
constexpr int kUnrankable = 10000;
/// Markers stand in front of the canvas's other children.
constexpr float kMarkerDepth = 100;
/// Arrows stand this far above a pivot, and this far above the top of a collider.
constexpr float kAbovePivot = 1.0f;
constexpr float kAboveCollider = 0.5f;

std::string Translated(const std::string& key) {
    LangManager* language = LangManager::InstanceIfAny();
    return language ? (*language)[key] : "!" + key;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Joined(const std::string& items) {
    std::string joined = items;
    std::replace(joined.begin(), joined.end(), ' ', '_');
    return joined;
}

/// The product slot of the station on `object`, else the slot on the object itself.
SlotItem* StationSlot(const Object& object) {
    if (Usable* usable = object.GetComponent<Usable>())
        return usable->GetUsableSlotItem();
    return object.GetComponent<SlotItem>();
}

void LogHandlerError(const std::exception& error) {
    Log::Error("{}", error.what());
}

std::shared_ptr<TMPlayerData> CurrentProfile() {
    return TMPlayerData::Current();
}

}  // namespace

void TMHintManager::Describe(Schema<TMHintManager>& schema) {
    schema.Field("HintArrowPrefab", &TMHintManager::HintArrowPrefab)
        .Field("timeBetweenHints", &TMHintManager::timeBetweenHints)
        .Field("requireSlotItemHint", &TMHintManager::requireSlotItemHint)
        .Field("newSlotPrefab", &TMHintManager::newSlotPrefab)
        .Field("intervalBetweenNewSlots", &TMHintManager::intervalBetweenNewSlots)
        .Field("timeOfNewSlots", &TMHintManager::timeOfNewSlots);
    schema.Handler("OnYesNewProduct", &TMHintManager::OnYesNewProduct)
        .Handler("OnNoNewProduct", &TMHintManager::OnNoNewProduct);
}

// Helpers ---------------------------------------------------------------------

std::shared_ptr<TMPlayerData> TMHintManager::Profile() const {
    return profile ? profile : CurrentProfile();
}

std::vector<std::string>* TMHintManager::Hints() const {
    std::shared_ptr<TMPlayerData> data = Profile();
    return data ? &data->Hints : nullptr;
}

bool TMHintManager::HintsOff() const {
    std::shared_ptr<TMPlayerData> data = Profile();
    return data && !data->tutorial;
}

bool TMHintManager::Contains(const std::vector<std::string>& hints, std::string_view entry) {
    return std::find(hints.begin(), hints.end(), entry) != hints.end();
}

bool TMHintManager::MentionsItem(std::string_view entry, std::string_view item) {
    if (item.empty())
        return false;
    for (const std::string& part : Parts(entry)) {
        if (part == item)
            return true;
    }
    return false;
}

std::vector<std::string> TMHintManager::Parts(std::string_view productId) {
    std::vector<std::string> parts;
    for (std::string& part : Utils::Split(productId, '_')) {
        if (!part.empty())
            parts.push_back(std::move(part));
    }
    return parts;
}

void TMHintManager::AddHint(const std::string& entry) {
    if (std::vector<std::string>* hints = Hints(); hints && !Contains(*hints, entry))
        hints->push_back(entry);
}

void TMHintManager::RemoveHint(const std::string& entry) {
    if (std::vector<std::string>* hints = Hints())
        hints->erase(std::remove(hints->begin(), hints->end(), entry), hints->end());
}

void TMHintManager::RecordItem(const std::string& item) {
    std::vector<std::string>* hints = Hints();
    if (!hints || item.empty())
        return;
    if (!Contains(*hints, item) && !Contains(*hints, item + std::string(kStockerEmpty)))
        hints->push_back(item);
}

SlotItem* TMHintManager::CurrentItem() const {
    return _currentItem.Get();
}

Inventory* TMHintManager::GetInventory() {
    if (Inventory* kept = _inventory.Get())
        return kept;
    TMLevel* level = TMLevel::InstanceIfAny();
    const std::string heroine = level ? level->playableCharacter : std::string("Nelka");
    for (Inventory* inventory : GetWorld().FindAll<Inventory>()) {
        if (inventory->GetObject().Name() == heroine) {
            _inventory = Ref<Inventory>(inventory);
            return inventory;
        }
    }
    return nullptr;
}

bool TMHintManager::Carries(const std::string& item) {
    Inventory* inventory = GetInventory();
    return inventory && inventory->IsItemExists(item);
}

std::vector<HintArrow*> TMHintManager::Arrows() const {
    return GetWorld().FindAll<HintArrow>();
}

bool TMHintManager::AnyArrow() const {
    for (HintArrow* arrow : Arrows()) {
        if (!arrow->IsDoomed() && !arrow->GetObject().IsDoomed())
            return true;
    }
    return false;
}

HintArrow* TMHintManager::FirstArrow() const {
    for (HintArrow* arrow : Arrows()) {
        if (!arrow->IsDoomed() && !arrow->GetObject().IsDoomed())
            return arrow;
    }
    return nullptr;
}

void TMHintManager::DestroyAllArrows() {
    for (HintArrow* arrow : Arrows())
        DespawnHintArrow(&arrow->GetObject());
}

void TMHintManager::DespawnHintArrow(Object* arrow) {
    if (arrow && !arrow->IsDoomed())
        GetWorld().Destroy(*arrow);
}

Dialogbox* TMHintManager::FindDialog() const {
    // The level's own box first: other scenes may hold boxes of their own.
    Dialogbox* any = nullptr;
    for (Dialogbox* box : GetWorld().FindAll<Dialogbox>()) {
        if (box->IsDoomed() || box->GetObject().IsDoomed())
            continue;
        if (&box->GetObject().GetScene() == &GetObject().GetScene())
            return box;
        if (!any)
            any = box;
    }
    return any;
}

Canvas* TMHintManager::FindCanvas() const {
    Canvas* any = nullptr;
    for (Canvas* canvas : GetWorld().FindAll<Canvas>()) {
        if (canvas->GetObject().Name() != kCanvasName)
            continue;
        if (&canvas->GetObject().GetScene() == &GetObject().GetScene())
            return canvas;
        if (!any)
            any = canvas;
    }
    return any;
}

// Lifecycle -------------------------------------------------------------------

void TMHintManager::OnStart() {
    _counterBetweenHints = timeBetweenHints;
    TMLevel::OnTimelineStart.Subscribe(
        this, [this](Component* sender, const EventTable& table) { OnTimelineStart(sender, table); });
    Inventory::OnItemAdd.Subscribe(this,
                                   [this](int count, const std::string& item) { OnItemAdd(count, item); });
    Stocker::OnStockerEv.Subscribe(this, [this](Stocker* sender, int id, int count, int max) {
        OnStockerChange(sender, id, count, max);
    });
    Controllable::OnActionChainAddEv.Subscribe(
        this, [this](Usable* usable, const ActionData& data) { OnActionChainAdd(usable, data); });
    // The level raises its first timeline while it is made, before this start: take up the
    // one running now (the shop's Edit above all), or its products would never show.
    if (TMLevel* level = TMLevel::InstanceIfAny(); level && level->IsInitialized()) {
        try {
            HandleTimeline(level->GetCurrentTimelineState());
        } catch (const std::exception& error) {
            LogHandlerError(error);
        }
    }
}

void TMHintManager::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    Inventory::OnItemAdd.UnsubscribeAll(this);
    Stocker::OnStockerEv.UnsubscribeAll(this);
    Controllable::OnActionChainAddEv.UnsubscribeAll(this);
    Action::OnActionFireEv.UnsubscribeAll(this);
    Action::OnActionDestroyEv.UnsubscribeAll(this);
}

void TMHintManager::OnTimelineStart(Component* /*sender*/, const EventTable& table) {
    try {
        HandleTimeline(table.Text("timelineType"));
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::HandleTimeline(const std::string& timelineType) {
    DestroyAllArrows();
    if (timelineType == "Edit") {
        LoadNewProducts();
    } else if (timelineType == "Intro") {
        DestroyDialogObject();
    } else if (timelineType == "Gameplay") {
        DestroyDialogObject();
        InitNewSlots();
        if (!_listensToOrders) {
            _listensToOrders = true;
            Action::OnActionFireEv.Subscribe(
                this, [this](Component* sender, const EventTable& table) { OnActionFire(sender, table); });
            Action::OnActionDestroyEv.Subscribe(
                this, [this](Component* sender, const EventTable& table) { OnActionDestroy(sender, table); });
        }
    }
}

void TMHintManager::DestroyDialogObject() {
    _dialogBox.Reset();
    _animator.Reset();
    if (Dialogbox* box = FindDialog())
        GetWorld().Destroy(box->GetObject());
}

// Order hints -----------------------------------------------------------------

void TMHintManager::OnUpdate() {
    UpdateOrderHints();
}

void TMHintManager::UpdateOrderHints() {
    const bool pending = bool(_currentAction) || !_actionsRequireItem.empty();
    if (pending && _counterBetweenHints > 0) {
        _counterBetweenHints -= float(GetWorld().GetTime().deltaTime);
        return;
    }
    if (HintsOff())
        return;
    if (!_currentAction && !_actionsRequireItem.empty() && !AnyArrow()) {
        while (!_actionsRequireItem.empty() && !_currentAction) {
            _currentAction = _actionsRequireItem.front();
            _actionsRequireItem.pop_front();
        }
        ResetHintTimer();
        return;
    }
    ActionRequireItem* order = _currentAction.Get();
    if (!order || AnyArrow())
        return;
    std::vector<std::string>* hints = Hints();
    const std::vector<std::string> wanted = order->OriginalRequireItemList();
    _currentAction.Reset();
    if (!hints)
        return;
    for (const std::string& id : wanted) {
        if (Contains(*hints, id))
            continue;
        if (!Carries(id))
            SpawnHintArrow(id, 0, false);
        if (!id.empty())
            AddHint(id);
        break;
    }
}

void TMHintManager::OnActionFire(Component* sender, const EventTable& /*table*/) {
    try {
        auto* order = dynamic_cast<ActionRequireItem*>(sender);
        // Quest orders are told by the story, not by hints.
        if (!order || order->ClassName() == "ActionRequireQuestItem")
            return;
        _actionsRequireItem.emplace_back(order);
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnActionDestroy(Component* sender, const EventTable& /*table*/) {
    try {
        if (!sender || sender != static_cast<Component*>(_currentAction.Get()))
            return;
        DestroyAllArrows();
        _currentAction.Reset();
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

// Arrows ------------------------------------------------------------------------

void TMHintManager::SpawnHintArrow(const std::string& itemId, int part, bool keepPrevious) {
    if (HintsOff())
        return;
    std::string nameOverride;
    Object* target = FindHintArrowTarget(itemId, part, nameOverride);
    if (!target) {
        Log::Warning("Cannot show hintArrow; no Usable for '{}' found", itemId);
        return;
    }
    if (!keepPrevious)
        DestroyAllArrows();
    // Without a scene loader (a world made in place) the arrow is a bare object.
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    Object* arrow =
        loader ? loader->Instantiate(HintArrowPrefab, nullptr) : &GetWorld().CreateObject("HintArrow");
    if (!arrow)
        return;
    arrow->SetWorldPosition(ArrowPlace(*target));
    arrow->SetParent(target, true);
    arrow->SetName(nameOverride.empty() ? itemId : nameOverride);
    HintArrow* hint = arrow->GetComponent<HintArrow>();
    if (!hint)
        hint = arrow->AddComponent<HintArrow>();
    hint->currentPart = part;
    ResetHintTimer();
}

Vec3 TMHintManager::ArrowPlace(const Object& target) {
    const Vec3 origin = target.WorldPosition();
    if (Pivot* pivot = target.GetComponent<Pivot>())
        return pivot->Position() + Vec3(0, kAbovePivot, 0);
    Collider2D* collider = target.GetComponent<Collider2D>();
    if (!collider)
        collider = target.GetComponentInChildren<Collider2D>(true);
    if (collider) {
        const Rect bounds = collider->Bounds();
        const Vec2 centre = bounds.Center();
        return Vec3(centre.x, centre.y + bounds.height / 2 + kAboveCollider, origin.z);
    }
    return origin;
}

Object* TMHintManager::FindHintArrowTarget(std::string itemId, int part, std::string& arrowNameOverride) {
    arrowNameOverride.clear();
    std::vector<std::string>* hints = Hints();

    // An item that needs another one carried first points at that one.
    for (RequireSlotItem* require : GetWorld().FindAll<RequireSlotItem>()) {
        SlotItem* own = require->GetObject().GetComponent<SlotItem>();
        if (!own)
            own = require->GetObject().GetComponentInChildren<SlotItem>(true);
        SlotItem* needed = require->targetSlotItem.Get();
        if (!own || !needed || own->itemId != itemId)
            continue;
        const std::string first = needed->itemId;
        if (Carries(first))
            break;
        if (hints && !Contains(*hints, first)) {
            RemoveHint(itemId);
            requireSlotItemHint = itemId;
        }
        itemId = first;
        AddHint(first);
        arrowNameOverride = first;
    }

    const std::vector<std::string> parts = Parts(itemId);

    // An empty stock points at the station that refills it.
    const std::vector<Stocker*> stockers = GetWorld().FindAll<Stocker>();
    for (Stocker* stock : stockers) {
        if (stock->stockerCount() > 0)
            continue;
        SlotItem* slot = StationSlot(stock->GetObject());
        if (!slot)
            continue;
        const bool wanted = part >= 0 && std::find(parts.begin() + std::min<size_t>(part, parts.size()),
                                                   parts.end(), slot->itemId) != parts.end();
        if (!wanted)
            continue;
        for (Stocker* refill : stockers) {
            if (refill->targetStocker.Get() == stock) {
                AddHint(itemId + std::string(kStockerEmpty));
                AddHint(itemId);
                return &refill->GetObject();
            }
        }
        return nullptr;
    }

    const std::string* wantedPart = part >= 0 && size_t(part) < parts.size() ? &parts[part] : nullptr;
    for (Usable* usable : GetWorld().FindAll<Usable>()) {
        SlotItem* slot = usable->GetUsableSlotItem();
        const bool offersPart = slot && wantedPart && slot->itemId == *wantedPart;
        const bool named = usable->GetObject().Name() == itemId;
        const bool offersWhole = slot && slot->itemId == itemId;
        if (offersPart || named || offersWhole)
            return &usable->GetObject();
    }
    return GetWorld().FindByName(itemId);
}

// Hint list upkeep --------------------------------------------------------------

void TMHintManager::OnItemAdd(int /*count*/, const std::string& item) {
    try {
        RecordItem(item);
        if (HintArrow* arrow = FirstArrow()) {
            if (item.find(arrow->GetObject().Name()) != std::string::npos)
                DespawnHintArrow(&arrow->GetObject());
        }
        if (!requireSlotItemHint.empty()) {
            const std::string waiting = requireSlotItemHint;
            requireSlotItemHint.clear();
            SpawnHintArrow(waiting, 0, false);
        }
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnActionChainAdd(Usable* usable, const ActionData& /*data*/) {
    try {
        if (!usable)
            return;
        if (SlotItem* slot = usable->GetUsableSlotItem())
            RecordItem(slot->itemId);
        else
            AddHint(usable->GetObject().Name());
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnStockerChange(Stocker* sender, int id, int count, int /*max*/) {
    try {
        if (!sender)
            return;
        // A restocker reports its target's counts, so the item is the target's.
        Stocker* reported = sender->targetStocker ? sender->targetStocker.Get() : sender;
        const std::string base = reported->ItemId();
        if (base.empty()) {
            Log::Warning("Stocker '{}' has no product slot to name its item", sender->GetObject().Name());
            return;
        }
        // Stocks report their state on every restock step too, full or not: only a
        // count that fell means the item was taken.
        auto last = _lastCounts.find(id);
        const bool taken = last != _lastCounts.end() && count < last->second;
        _lastCounts[id] = count;
        if (HintArrow* arrow = FirstArrow(); arrow && taken) {
            if (base.find(arrow->GetObject().Name()) != std::string::npos)
                DespawnHintArrow(&arrow->GetObject());
        }
        std::vector<std::string>* hints = Hints();
        const std::string emptied = base + std::string(kStockerEmpty);
        if (count != 0 || !hints || Contains(*hints, emptied))
            return;
        hints->push_back(emptied);
        Utils::WaitFrame(this, [this, base, emptied] { ForgetItem(base, emptied); });
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::ForgetItem(const std::string& item, const std::string& keep) {
    std::vector<std::string>* hints = Hints();
    if (!hints)
        return;
    hints->erase(
        std::remove_if(hints->begin(), hints->end(),
                       [&](const std::string& entry) { return entry != keep && MentionsItem(entry, item); }),
        hints->end());
}

// New products ------------------------------------------------------------------

void TMHintManager::LoadNewProducts() {
    _newProducts.clear();
    std::shared_ptr<TMPlayerData> data = Profile();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (data && level) {
        for (const std::string& product : (*data)[level->sceneNo].UnlockedProducts)
            _newProducts.push_back(product);
    }
    Ref<TMHintManager> self(this);
    auto begin = [self] {
        TMHintManager* manager = self.Get();
        if (!manager)
            return;
        if (manager->_newProducts.empty()) {
            manager->FinishNewProducts();
            return;
        }
        TMLevel* current = TMLevel::InstanceIfAny();
        MenuMenuManager* menu = current ? current->menuMenuManager.Get() : nullptr;
        if (menu && !menu->slotItemsState)
            manager->_shopMode = true;
        Utils::WaitFrame(manager, [self] {
            TMHintManager* later = self.Get();
            if (!later)
                return;
            if (TMLevel* shop = TMLevel::InstanceIfAny())
                shop->MenuBtnHandler(true);
            later->ShowNewProduct();
        });
    };
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->DoWhenAllLoaded(begin);
    else
        begin();
}

std::optional<TMHintManager::Candidate> TMHintManager::ChooseSlot(const Sheet& items,
                                                                  const std::string& category,
                                                                  const std::vector<SlotItem*>& candidates) {
    // Each candidate takes the requirement of the first row of the category (in table
    // order) whose first part it shows; the lowest rank wins, the earlier ranked on a tie.
    struct Rank {
        int value;
        int order;
    };
    std::vector<std::optional<Rank>> ranks(candidates.size());
    int order = 0;
    for (Sheet::Row row : items) {
        if (row["#category"] != category)
            continue;
        const std::vector<std::string> parts = Parts(Joined(row["#items"]));
        // No requirement is none to meet; one that is not a whole number ranks nothing.
        const std::string requirement = row["#requirement"];
        const int value = Utils::ToInt(requirement);
        if (parts.empty() || (!requirement.empty() && std::to_string(value) != requirement))
            continue;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!ranks[i] && candidates[i]->itemId == parts.front())
                ranks[i] = Rank{value, order++};
        }
    }
    std::optional<Candidate> best;
    int bestOrder = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!ranks[i] || ranks[i]->value >= kUnrankable)
            continue;
        if (!best || ranks[i]->value < best->rank ||
            (ranks[i]->value == best->rank && ranks[i]->order < bestOrder)) {
            best = Candidate{i, ranks[i]->value};
            bestOrder = ranks[i]->order;
        }
    }
    return best;
}

void TMHintManager::ShowNewProduct() {
    std::vector<SlotItem*> slots = GetWorld().FindAll<SlotItem>();
    while (true) {
        if (_newProducts.empty()) {
            FinishNewProducts();
            return;
        }
        std::string product = _newProducts.front();
        _newProducts.pop_front();
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound(kNewItemSound);

        std::vector<std::string> parts;
        for (std::string& p : Parts(product)) {
            if (p != SlotItem::kDisabledItem)
                parts.push_back(std::move(p));
        }
        for (size_t i = parts.size(); i-- > 0;) {
            const bool held = std::any_of(slots.begin(), slots.end(),
                                          [&](SlotItem* slot) { return slot->itemId == parts[i]; });
            if (held)
                parts.erase(parts.begin() + long(i));
        }
        if (parts.empty())
            continue;  // everything of it is on the menu already
        if (!Present(product, slots))
            _newProducts.clear();  // the chain stops; the rest waits for the next shop
        return;
    }
}

bool TMHintManager::Present(const std::string& unlocked, const std::vector<SlotItem*>& slots) {
    ItemSheet* book = ItemSheet::InstanceIfAny();
    const Sheet items = book ? book->itemSheet : Sheet();
    std::string category;
    for (Sheet::Row row : items) {
        const std::string joined = Joined(row["#items"]);
        if (joined != unlocked && row["#displayicon"] != unlocked)
            continue;
        _product = joined;
        category = row["#category"];
        _slot = row["#slots"];
        _disable = row["#disabled"];
        _linkedSlot = row["#linkedSlot"];
        _linkedItem = row["#linkedItem"];
        _bonuses = row["#bonus"];
        _icon = row["#displayicon"];
    }
    if (category.empty()) {
        Log::Warning("Couldn't find category of unlocked item");
        return false;
    }
    std::vector<SlotItem*> candidates;
    for (SlotItem* slot : slots) {
        if (slot->category == category)
            candidates.push_back(slot);
    }
    if (candidates.empty()) {
        Log::Warning("No candidates to swap item");
        return false;
    }
    std::optional<Candidate> chosen = ChooseSlot(items, category, candidates);
    if (!chosen) {
        Log::Warning("Couldn't find slot for new product {}", _product);
        return false;
    }
    _currentItem = Ref<SlotItem>(candidates[chosen->index]);
    OpenDialog();

    if (std::shared_ptr<TMPlayerData> data = Profile(); data && TMLevel::InstanceIfAny()) {
        std::vector<std::string>& waiting = (*data)[TMLevel::InstanceIfAny()->sceneNo].UnlockedProducts;
        for (const std::string& shown : {_product, _icon, unlocked}) {
            auto at = std::find(waiting.begin(), waiting.end(), shown);
            if (!shown.empty() && at != waiting.end())
                waiting.erase(at);
        }
    }
    return true;
}

void TMHintManager::OpenDialog() {
    Dialogbox* box = FindDialog();
    if (!box) {
        Log::Error("There needs to be one active Dialogbox script on a GameObject in your scene.");
        return;
    }
    _dialogBox = Ref<Dialogbox>(box);
    Object& root = box->GetObject();
    Object* mask = root.FindInSubtree(kMask);
    const std::string bonuses = Lower(_bonuses);
    if (Object* container = mask ? mask->FindChild(kBonusPath) : nullptr) {
        for (const char* name : {"Burn", "Quick", "Spill", "Tip"}) {
            Object* entry = container->FindChild(name);
            if (!entry)
                continue;
            const std::string key = Lower(name);
            const bool shown = bonuses.find(key) != std::string::npos;
            entry->SetActive(shown);
            if (Text* text = entry->GetComponentInChildren<Text>(true); text && shown)
                text->SetText(Translated("itemBonus_" + key));
        }
    }
    Ref<TMHintManager> self(this);
    box->Choice(
        "",
        [self] {
            if (TMHintManager* m = self.Get())
                m->OnYesNewProduct();
        },
        [self] {
            if (TMHintManager* m = self.Get())
                m->OnNoNewProduct();
        },
        {}, true);
    const std::string icon = _icon.empty() ? _product : _icon;
    box->iconName = Translated("itemName_" + icon);
    if (UiImage* image = box->iconImage.Get()) {
        if (IconManager* icons = IconManager::Instance())
            icons->LoadSprite(image, icon);
    }
    if (Object* name = mask ? mask->FindChild(kNamePath) : nullptr) {
        if (Text* text = name->GetComponent<Text>())
            text->SetText(box->iconName);
    }
    _animator = Ref<Animator>(root.GetComponent<Animator>());
    if (Animator* clips = _animator.Get())
        clips->Play(kPopIn);
    box->overrideClose = true;
}

void TMHintManager::OnYesNewProduct() {
    TMLevel* level = TMLevel::InstanceIfAny();
    MenuMenuManager* menu = level ? level->menuMenuManager.Get() : nullptr;
    if (SlotItem* slot = _currentItem.Get(); slot && menu)
        menu->ChangeItem(*slot, _product, _slot, _disable, _linkedSlot, _linkedItem);
    CloseBubbleProduct();
}

void TMHintManager::OnNoNewProduct() {
    CloseBubbleProduct();
}

void TMHintManager::CloseBubbleProduct() {
    Animator* clips = _animator.Get();
    double length = 0;
    if (clips) {
        clips->Play(kPopOut);
        length = Utils::GetAnimationClipDuration(clips, kPopOut);
    }
    Ref<TMHintManager> self(this);
    Utils::DelayedCall(this, length, [self] {
        TMHintManager* manager = self.Get();
        if (!manager)
            return;
        if (Dialogbox* box = manager->_dialogBox.Get()) {
            // The box stayed open through its own closing; the window is out of sight now.
            box->overrideClose = false;
            box->ClosePanel();
        }
        manager->_dialogBox.Reset();
        manager->_animator.Reset();
        manager->_currentItem.Reset();
        manager->ShowNewProduct();
    });
}

void TMHintManager::FinishNewProducts() {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (_shopMode && level)
        level->ShopBtnHandler(false);
    if (TMInitManager::currentLevel == kShopTutorialLevel) {
        if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
            tutorials->TryPlayTutorial(kShopTutorial);
    }
}

// New slots -----------------------------------------------------------------------

void TMHintManager::InitNewSlots() {
    _slots.clear();
    _slotsToShow.clear();
    std::shared_ptr<TMPlayerData> data = Profile();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!data || !level)
        return;
    std::vector<std::string>& seen = (*data)[level->sceneNo].UnlockedSlots;
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        if (!slot->IsEnabled())
            continue;
        _slots.emplace_back(slot);
        const std::string& name = slot->GetObject().Name();
        if (Contains(seen, name) || !slot->GetObject().IsActive() || dynamic_cast<SlotItemSpecial*>(slot))
            continue;
        seen.push_back(name);
        _slotsToShow.emplace_back(slot);
    }
    if (PlayerProfile* store = PlayerProfile::InstanceIfAny(); store && !profile)
        store->SaveProfile();
    if (level->levelNo == 1)
        return;
    Canvas* canvas = FindCanvas();
    if (!canvas)
        return;
    _canvas = Ref<Canvas>(canvas);
    VisualizeNewSlots();
}

void TMHintManager::VisualizeNewSlots() {
    for (size_t i = 0; i < _slotsToShow.size(); ++i) {
        const int index = int(i);
        if (i == 0) {
            VisualizeNewSlot(index);
            continue;
        }
        Utils::DelayedCall(this, intervalBetweenNewSlots * float(i),
                           [this, index] { VisualizeNewSlot(index); });
    }
}

void TMHintManager::VisualizeNewSlot(int index) {
    if (index < 0 || size_t(index) >= _slotsToShow.size())
        return;
    if (SlotItem* slot = _slotsToShow[size_t(index)].Get())
        VisualizeNewSlot(*slot);
}

void TMHintManager::VisualizeNewSlot(SlotItem& slot) {
    Canvas* canvas = _canvas.Get();
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!canvas || !loader)
        return;
    Object* marker = loader->Instantiate(newSlotPrefab, &canvas->GetObject());
    if (!marker)
        return;
    SpriteRenderer* sprite = slot.Renderer();
    const Vec3 at = sprite ? sprite->GetObject().WorldPosition() : slot.GetObject().WorldPosition();
    const Vec2 anchor = BubbleCanvas::WorldToCanvasAnchor(GetWorld(), Vec2(at.x, at.y));
    if (RectTransform* rect = marker->GetComponent<RectTransform>()) {
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchoredPosition(Vec2(0));
    }
    marker->SetLocalScale(Vec2(1));
    Vec3 local = marker->LocalPosition();
    marker->SetLocalPosition(Vec3(local.x, local.y, kMarkerDepth));
    if (LangManager* language = LangManager::InstanceIfAny()) {
        for (Text* text : marker->GetComponentsInChildren<Text>(true)) {
            if (std::optional<std::string> translated = language->GetTextOrNull(text->GetText()))
                text->SetText(*translated);
        }
    }
    Animator* clips = marker->GetComponent<Animator>();
    if (clips)
        clips->Play(kMarkerShow);
    Ref<Object> kept(marker);
    Utils::DelayedCall(this, timeOfNewSlots, [this, kept] {
        Object* shown = kept.Get();
        if (!shown)
            return;
        Animator* animator = shown->GetComponent<Animator>();
        double length = 0;
        if (animator) {
            animator->Play(kMarkerHide);
            length = Utils::GetAnimationClipDuration(animator, kMarkerHide);
        }
        GetWorld().DestroyAfter(*shown, length);
    });
}

}  // namespace nk
