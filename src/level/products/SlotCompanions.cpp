/*
 * Keeps sprites, station requirements and hover highlights in step with the items that slots hold.
 * The slot's item id is read afresh at each use and not cached here, so a changed item counts from
 * the next sprite update, cycle step or requirement check. Sprite changers set their sprites once
 * at start and later on request, while a routine cycles them during animation. The requirement
 * checks are static and gather their components from the station's object on each call.
 */
#include "level/products/SlotCompanions.h"

#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"
#include "ui/effects/MaterialManager.h"

#include "framework/utils/Utils.h"

#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace nk {

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// SlotPossibilitiesOverride ----------------------------------------------

void SlotPossibilitiesOverride::OnStart() {
    // The lambda below keeps this Ref and not a raw pointer, so it can tell after the wait whether
    // the slot still exists.
    Ref<SlotItem> slot(GetComponent<SlotItem>());
    if (!slot)
        return;
    // Category and item id are read after the wait, so an item given to the slot during that frame
    // is the one inserted.
    Utils::WaitFrame(this, [slot] {
        TMLevel* level = TMLevel::InstanceIfAny();
        if (level && slot)
            level->InsertPossibilityOfCategory(slot->category, slot->itemId);
    });
}

// SlotSpriteChanger -------------------------------------------------------

void SlotSpriteLinker::Describe(Schema<SlotSpriteLinker>& schema) {
    schema.Field("id", &SlotSpriteLinker::id)
        .Field("targetSprites", &SlotSpriteLinker::targetSprites)
        .Field("spriteToChange", &SlotSpriteLinker::spriteToChange);
}

void SlotSpriteChanger::Describe(Schema<SlotSpriteChanger>& schema) {
    schema.Field("clearIfNotFound", &SlotSpriteChanger::clearIfNotFound)
        .Field("_slotItem", &SlotSpriteChanger::_slotItem)
        .Field("items", &SlotSpriteChanger::items);
}

void SlotSpriteChanger::OnStart() {
    UpdateSprites();
}

// Nothing (no slot) stays distinct from "" (a slot with an empty id), so a linker whose id is
// empty cannot match a missing slot.
std::optional<std::string> SlotSpriteChanger::SlotItemId() const {
    if (SlotItem* slot = _slotItem.Get())
        return slot->itemId;
    return std::nullopt;
}

void SlotSpriteChanger::UpdateSprites() {
    std::optional<std::string> item = SlotItemId();
    for (SlotSpriteLinker& linker : items) {
        SpriteRenderer* renderer = linker.spriteToChange.Get();
        if (!renderer)
            continue;
        // A matching linker without sprites leaves its renderer as it is, even when
        // clearIfNotFound is set.
        if (item && *item == linker.id) {
            if (!linker.targetSprites.empty())
                renderer->SetSprite(linker.targetSprites.front());
        } else if (clearIfNotFound) {
            renderer->SetSprite(nullptr);
        }
    }
}

void SlotSpriteChanger::StartAnimation() {
    _animate = true;
    // Starting again before a stopped cycle has ended just revives it through the flag; a second
    // routine would double the pace.
    if (!IsRunning(_cycle))
        _cycle = StartRoutine(Cycle());
}

Routine SlotSpriteChanger::Cycle() {
    while (_animate) {
        // The wait comes first, so the sprite already showing gets its full interval. The flag is
        // tested only before the wait, so a stop during it still lets one more step run.
        co_await Seconds{kCycleSeconds};
        Step();
    }
}

void SlotSpriteChanger::Step() {
    std::optional<std::string> item = SlotItemId();
    for (SlotSpriteLinker& linker : items) {
        SpriteRenderer* renderer = linker.spriteToChange.Get();
        if (!renderer || linker.targetSprites.size() <= 1)
            continue;
        if (!item || *item != linker.id) {
            renderer->SetSprite(nullptr);
            continue;
        }
        const auto& sprites = linker.targetSprites;
        auto current = std::find(sprites.begin(), sprites.end(), renderer->GetSprite());
        // The position comes from the sprite on the renderer, not from a stored index. With three
        // sprites, index 2 leads to (2 + 1) % 3 = 0, and a sprite outside the list also leads to
        // 0. Sprites in a list need to be distinct, because the search returns the first match.
        size_t next = current == sprites.end() ? 0 : (size_t(current - sprites.begin()) + 1) % sprites.size();
        renderer->SetSprite(sprites[next]);
    }
}

// RequireSlotItem ---------------------------------------------------------

void RequireSlotItem::Describe(Schema<RequireSlotItem>& schema) {
    schema.Field("targetSlotItem", &RequireSlotItem::targetSlotItem);
}

bool RequireSlotItem::CheckOR(const Component& mono, const std::vector<std::string>& inventory,
                              std::string& itemToRemove) {
    // Cleared up front so that a true result without requirements does not leave an id from an
    // earlier call in the caller's string.
    itemToRemove.clear();
    std::vector<RequireSlotItem*> requirements = mono.GetObject().GetComponents<RequireSlotItem>();
    if (requirements.empty())
        return true;
    for (RequireSlotItem* requirement : requirements) {
        SlotItem* slot = requirement->targetSlotItem.Get();
        if (slot && Contains(inventory, slot->itemId)) {
            itemToRemove = slot->itemId;
            return true;
        }
    }
    return false;
}

bool RequireSlotItem::CheckAND(const Component& mono, const std::vector<std::string>& inventory,
                               std::optional<std::vector<std::string>>& itemsToRemove) {
    itemsToRemove.reset();
    std::vector<RequireSlotItem*> requirements = mono.GetObject().GetComponents<RequireSlotItem>();
    if (requirements.empty())
        return true;
    // From here the list exists even if it stays empty, which tells "nothing matched" from "no
    // requirements".
    itemsToRemove.emplace();
    bool met = true;
    for (RequireSlotItem* requirement : requirements) {
        SlotItem* slot = requirement->targetSlotItem.Get();
        // Requirements without a slot are passed over, so if none names a slot the result is true
        // with an empty list, where CheckOR gives false.
        if (!slot)
            continue;
        // The loop runs on after a miss, so a false result can come with a filled list: requiring
        // a and b while carrying only a returns false with {a}. Two requirements for one id list
        // it twice.
        if (Contains(inventory, slot->itemId))
            itemsToRemove->push_back(slot->itemId);
        else
            met = false;
    }
    return met;
}

// ProductType -------------------------------------------------------------

void ProductType::Describe(Schema<ProductType>& schema) {
    schema.Field("param", &ProductType::param);
}

// Portion -----------------------------------------------------------------

void Portion::Describe(Schema<Portion>& schema) {
    schema.Field("_spriteRenderer", &Portion::_spriteRenderer)
        .Field("_defaultMaterial", &Portion::_defaultMaterial)
        .Field("_highlightMaterial", &Portion::_highlightMaterial);
}

SpriteRenderer* Portion::FindRenderer() {
    // The search repeats on later calls for as long as no renderer is found.
    if (!_spriteRenderer)
        _spriteRenderer = Ref<SpriteRenderer>(GetObject().GetComponentInChildren<SpriteRenderer>(true));
    return _spriteRenderer.Get();
}

void Portion::OnStart() {
    if (SpriteRenderer* renderer = FindRenderer())
        renderer->SetEnabled(false);
}

void Portion::Show(bool shown) {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->currentTimelineType != TimelineType::Gameplay)
        return;
    SpriteRenderer* renderer = FindRenderer();
    if (!renderer)
        return;
    // Materials are looked up on first use, each only if unset, so a scene value is kept. Without
    // a manager the lookup is tried again next time.
    if (!_defaultMaterial || !_highlightMaterial) {
        if (MaterialManager* materials = MaterialManager::Instance()) {
            if (!_highlightMaterial)
                _highlightMaterial = (*materials)[MaterialManager::Mat::HIGHLIGHT];
            if (!_defaultMaterial)
                _defaultMaterial = (*materials)[MaterialManager::Mat::DEFAULT];
        }
    }
    renderer->SetEnabled(shown);
    renderer->SetSharedMaterial(shown ? _highlightMaterial : _defaultMaterial);
}

void Portion::OnPointerEnter(const PointerEvent&) {
    Show(true);
}

void Portion::OnPointerExit(const PointerEvent&) {
    Show(false);
}

}  // namespace nk
