/*
 * Decides which sprites are drawn in front of which, and holds two small id-driven lookups for
 * pictures and objects. SortingOrder rewrites the orders of active sprites from their height on
 * each update; the other sorting components then place particular sprites relative to a parent
 * sprite's current order. They share no data except the order stored on the SpriteRenderer itself,
 * so the last writer in a frame wins. SortingInheriter writes in the late update for that reason,
 * while the slot components write during the ordinary update. References are resolved again at
 * each use, and an empty one is skipped.
 */
#include "ui/effects/SpriteSorting.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

#include <cmath>

namespace nk {

namespace {

// One order step is 0.01 world units, so sprites whose heights differ by less than that can end up
// with equal orders.
constexpr float kOrdersPerUnit = 100;
constexpr std::string_view kNormalLook = "/Sprites/Normal/main";
constexpr std::string_view kUpgradedLook = "/Sprites/Upgraded/main";

// Gives null both when nothing lies at the path and when the object there has no SpriteRenderer,
// so callers need only one check.
SpriteRenderer* RendererAt(World& world, const std::string& path) {
    Object* object = world.FindByPath(path);
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

// SortingOrder ---------------------------------------------------------------

int SortingOrder::OrderForHeight(float y) {
    // The minus sign puts lower sprites in front: y = 1.5 gives -150 and y = -2 gives 200. lround
    // rounds to the nearest step, halves away from zero, where a plain int cast would cut towards
    // zero and make the band around y = 0 twice as wide.
    return int(std::lround(-kOrdersPerUnit * y));
}

bool SortingOrder::KeepsOwnOrder(std::string_view tag) {
    return tag == "Background" || tag == "Slot" || tag == "CashRegister";
}

void SortingOrder::RefreshSortingOrder() {
    // The registries stand in for a search of the whole world every frame; the
    // order a sprite gets depends only on itself, so their order does not matter.
    sprites.clear();
    World& world = GetWorld();
    for (SpriteRenderer* renderer : SpriteRenderer::Live().ActiveIn(world))
        sprites.emplace_back(renderer);
    // A list's parent sprite may already have been collected above. The duplicate does no harm,
    // because both passes compute the same order from the same position.
    for (SlotSortingList* list : SlotSortingList::Live().ActiveIn(world)) {
        if (SpriteRenderer* parent = list->parentSprite.Get())
            sprites.emplace_back(parent);
    }
    for (const Ref<SpriteRenderer>& ref : sprites) {
        SpriteRenderer* renderer = ref.Get();
        // Tags are compared at each refresh, so a sprite retagged while running joins or leaves
        // the depth sort on the next update.
        if (!renderer || KeepsOwnOrder(renderer->GetObject().Tag()))
            continue;
        renderer->SetSortingOrder(OrderForHeight(renderer->GetObject().WorldPosition().y));
    }
}

void SortingOrder::Describe(Schema<SortingOrder>&) {}

// SortingInheriter -----------------------------------------------------------

void SortingInheriter::OnCreate() {
    _sprite = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

// The depth sort can write this sprite's order during the update. Running afterwards lets the
// inherited value stand, and lets it follow the order the parent received in the same frame.
void SortingInheriter::OnLateUpdate() {
    SpriteRenderer* sprite = _sprite.Get();
    SpriteRenderer* parent = _parentSprite.Get();
    if (sprite && parent)
        sprite->SetSortingOrder(parent->SortingOrder() + _difference);
}

void SortingInheriter::Describe(Schema<SortingInheriter>& schema) {
    schema.Field("_parentSprite", &SortingInheriter::_parentSprite)
        .Field("_difference", &SortingInheriter::_difference);
}

// SlotSortingList ------------------------------------------------------------

void SlotSortingList::Refresh() {
    int base = 0;
    if (SpriteRenderer* parent = parentSprite.Get())
        base = parent->SortingOrder();
    else
        base = int(std::lround(kOrdersPerUnit * GetObject().WorldPosition().y));
    // With a base of 120, three children get 120, 121 and 122, so the first one shares the
    // parent's order. An empty entry still uses up its index, leaving a gap instead of shifting
    // the later children down.
    for (size_t i = 0; i < childrenSprites.size(); ++i) {
        if (SpriteRenderer* child = childrenSprites[i].Get())
            child->SetSortingOrder(base + int(i));
    }
}

void SlotSortingList::Describe(Schema<SlotSortingList>& schema) {
    schema.Field("parentSprite", &SlotSortingList::parentSprite)
        .Field("childrenSprites", &SlotSortingList::childrenSprites);
}

// SlotSortingOrder -----------------------------------------------------------

void SlotSortingOrder::ClearLookups() {
    // Only the cached lookups are dropped. parentSprite keeps its value, which is what Refresh
    // works from until the linker has been found.
    _normalSprite.Reset();
    _upgradedSprite.Reset();
    _parentLinker.Reset();
}

// Works in two stages over separate frames: the first successful call only finds and stores the
// linker, and later calls resolve the looks and choose between them. Without a grandparent, or
// without a linker on it, the search is repeated at the next update.
void SlotSortingOrder::FindParentThroughLinker() {
    if (!_parentLinker) {
        Object* parent = GetObject().Parent();
        Object* grandparent = parent ? parent->Parent() : nullptr;
        if (!grandparent)
            return;
        for (size_t i = 0; i < grandparent->ComponentCount(); ++i) {
            Component* component = grandparent->ComponentAt(i);
            // UpgradeLinkState does not derive from Component, so this is a cross-cast on the
            // component's real type. The first component implementing it is taken and stored as a
            // plain Component, which is why the cast is made again below.
            if (dynamic_cast<UpgradeLinkState*>(component)) {
                _parentLinker = Ref<Component>(component);
                break;
            }
        }
        // The looks are looked up from the next frame on.
        return;
    }
    Component* linker = _parentLinker.Get();
    const std::string root = linker->GetObject().Path();
    World& world = GetWorld();
    // A look that was not found stays empty and is searched for again on the next call; one that
    // was found is kept.
    if (!_normalSprite)
        _normalSprite = Ref<SpriteRenderer>(RendererAt(world, root + std::string(kNormalLook)));
    if (!_upgradedSprite)
        _upgradedSprite = Ref<SpriteRenderer>(RendererAt(world, root + std::string(kUpgradedLook)));
    // The state is read on every call, so an upgrade switches the parent sprite at the next
    // update. A missing look makes parentSprite empty, and Refresh then leaves the orders as they
    // were.
    const bool upgraded = dynamic_cast<UpgradeLinkState*>(linker)->IsUpgraded();
    parentSprite = upgraded ? _upgradedSprite : _normalSprite;
}

void SlotSortingOrder::Refresh() {
    if (useLinker)
        FindParentThroughLinker();
    SpriteRenderer* parent = parentSprite.Get();
    SpriteRenderer* target = targetSprite.Get();
    if (!parent || !target)
        return;
    // The extra 1 keeps the target above the parent at offset 0. A parent order of 120 with offset
    // 2 gives 123, and the additional sprites share that same order.
    const int order = parent->SortingOrder() + sortingLayerOffset + 1;
    target->SetSortingOrder(order);
    for (const Ref<SpriteRenderer>& extra : additionalSprites) {
        if (SpriteRenderer* sprite = extra.Get())
            sprite->SetSortingOrder(order);
    }
}

void SlotSortingOrder::Describe(Schema<SlotSortingOrder>& schema) {
    schema.Field("parentSprite", &SlotSortingOrder::parentSprite)
        .Field("targetSprite", &SlotSortingOrder::targetSprite)
        .Field("additionalSprites", &SlotSortingOrder::additionalSprites)
        .Field("sortingLayerOffset", &SlotSortingOrder::sortingLayerOffset)
        .Field("useLinker", &SlotSortingOrder::useLinker);
}

// ImageSwapper ---------------------------------------------------------------

void ImageSwapper::IndexedSprite::Describe(Schema<IndexedSprite>& schema) {
    schema.Field("id", &IndexedSprite::id).Field("sprite", &IndexedSprite::sprite);
}

SpriteRef ImageSwapper::SwapAchiIcon(std::string_view achievementId) const {
    for (const IndexedSprite& entry : achiIcons) {
        if (entry.id == achievementId)
            return entry.sprite;
    }
    return nullptr;
}

void ImageSwapper::Describe(Schema<ImageSwapper>& schema) {
    schema.Field("achiIcons", &ImageSwapper::achiIcons);
}

// GameObjectChanger ----------------------------------------------------------

void GameObjectChanger::Linker::Describe(Schema<Linker>& schema) {
    schema.Field("id", &Linker::id).Field("go", &Linker::go);
}

void GameObjectChanger::Change(const std::string& stateId) {
    // An id that matches no entry turns all the linked objects off. Entries are applied in list
    // order, so for an object linked under two ids the last entry decides.
    for (const Linker& link : _linkers) {
        if (Object* object = link.go.Get())
            object->SetActive(link.id == stateId);
    }
}

void GameObjectChanger::Describe(Schema<GameObjectChanger>& schema) {
    schema.Field("_linkers", &GameObjectChanger::_linkers).Handler("Change", &GameObjectChanger::Change);
}

}  // namespace nk
