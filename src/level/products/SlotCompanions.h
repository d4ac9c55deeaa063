#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class SlotItem;
class SpriteRenderer;

/// Adds its slot's item to the level's possibilities one frame after it starts, under
/// the slot's category. The product menu later replaces the whole map when the shop
/// stage ends, so an insertion made before that does not last.
class SlotPossibilitiesOverride : public Component {
protected:
    void OnStart() override;
};

/// One extra sprite that follows a slot's item: when the slot shows `id`, the renderer
/// shows the first of `targetSprites` (and cycles through them while animated).
struct SlotSpriteLinker {
    std::string id;
    std::vector<SpriteRef> targetSprites;
    Ref<SpriteRenderer> spriteToChange;

    static void Describe(Schema<SlotSpriteLinker>& schema);
};

/// Swaps, and on a cooking station animates, extra sprites by the item of the slot it
/// follows.
class SlotSpriteChanger : public Component {
public:
    static constexpr double kCycleSeconds = 0.2;

    static void Describe(Schema<SlotSpriteChanger>& schema);

    /// Linkers of other items lose their sprite.
    bool clearIfNotFound = true;
    /// The slot followed (scene value).
    Ref<SlotItem> _slotItem;
    std::vector<SlotSpriteLinker> items;

    /// Shows, for each linker, its first sprite when the slot shows its id; otherwise
    /// clears its renderer when clearIfNotFound is set. A linker without a renderer or
    /// sprites is skipped.
    void UpdateSprites();
    /// Cycles the sprites of linkers with more than one, every 0.2 s of game time.
    void StartAnimation();
    /// Ends the cycling at its next step.
    void StopAnimation() { _animate = false; }
    bool IsAnimating() const { return _animate; }

protected:
    void OnStart() override;

private:
    Routine Cycle();
    void Step();
    /// The slot's item, or nothing when no slot is followed.
    std::optional<std::string> SlotItemId() const;

    bool _animate = false;
    RoutineId _cycle = 0;
};

/// A station's requirement of a carried item: the object requires the item that
/// `targetSlotItem` offers. Stations that consume carried items test them through the
/// two static checks.
class RequireSlotItem : public Component {
public:
    static void Describe(Schema<RequireSlotItem>& schema);

    Ref<SlotItem> targetSlotItem;

    /// The carried id that meets the first requirement of `mono`'s object (in component
    /// order) it meets; "" when none is met. True without requirements; false when none
    /// is met or no requirement names a slot.
    static bool CheckOR(const Component& mono, const std::vector<std::string>& inventory,
                        std::string& itemToRemove);
    /// True without requirements (`itemsToRemove` then stays nothing). Otherwise
    /// `itemsToRemove` lists the carried ids of the requirements met, and the result is
    /// whether every requirement that names a slot was met. Ids are not counted: one
    /// carried item meets every requirement naming it.
    static bool CheckAND(const Component& mono, const std::vector<std::string>& inventory,
                         std::optional<std::vector<std::string>>& itemsToRemove);
};

/// A product's kind on a slot's object; "Hot" marks a hot product.
class ProductType : public Component {
public:
    static void Describe(Schema<ProductType>& schema);

    std::string param;
};

/// A portion sprite on a station that shows, highlighted, only while the pointer is
/// over the station during play. A station carrying one skips its own hover highlight.
class Portion : public Component, public PointerHandler {
public:
    static void Describe(Schema<Portion>& schema);

    Ref<SpriteRenderer> _spriteRenderer;
    /// Scene values; the shared default and highlight materials when unset.
    MaterialRef _defaultMaterial;
    MaterialRef _highlightMaterial;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnStart() override;

private:
    SpriteRenderer* FindRenderer();
    void Show(bool shown);
};

}  // namespace nk
