// The hint manager's presentations in the shop and at the start of play: products that
// serving unlocked, offered in place of a basic product of their kind, and the product
// slots the player has not seen yet, each marked for a few seconds.
#include "level/hints/TMHintManager.h"

#include "level/core/TMLevel.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotItem.h"
#include "level/tutorial/TMInGameTutorialManager.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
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
/// A rank at or above this never wins the swap.
constexpr int kUnrankable = 10000;
/// Markers stand in front of the canvas's other children.
constexpr float kMarkerDepth = 100;

std::string Translated(const std::string& key) {
    return LangManager::Translated(key);
}

std::string Joined(const std::string& items) {
    std::string joined = items;
    std::replace(joined.begin(), joined.end(), ' ', '_');
    return joined;
}

}  // namespace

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
    const std::string bonuses = Utils::ToLower(_bonuses);
    if (Object* container = mask ? mask->FindChild(kBonusPath) : nullptr) {
        for (const char* name : {"Burn", "Quick", "Spill", "Tip"}) {
            Object* entry = container->FindChild(name);
            if (!entry)
                continue;
            const std::string key = Utils::ToLower(name);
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
