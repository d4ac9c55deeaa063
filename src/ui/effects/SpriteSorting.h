#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class SpriteRenderer;

/// What the station-sprite sorting needs of a station's upgrade linker: whether the
/// station it links is upgraded. The linker component implements it.
class UpgradeLinkState {
public:
    virtual ~UpgradeLinkState() = default;
    virtual bool IsUpgraded() const = 0;
};

/// The play field's depth sort: every frame each sprite of the loaded scenes gets the
/// order -100 x its world y, rounded, so what stands lower on the screen is drawn in
/// front. Sprites tagged "Background", "Slot" or "CashRegister" keep their own order.
class SortingOrder final : public Component {
public:
    std::vector<Ref<SpriteRenderer>> sprites;

    void RefreshSortingOrder();
    /// The order of a sprite at world height `y`.
    static int OrderForHeight(float y);
    static bool KeepsOwnOrder(std::string_view tag);

    static void Describe(Schema<SortingOrder>& schema);

protected:
    void OnStart() override { RefreshSortingOrder(); }
    void OnUpdate() override { RefreshSortingOrder(); }
};

/// Keeps its sprite `_difference` orders above another sprite, after every frame's updates.
class SortingInheriter final : public Component {
public:
    Ref<SpriteRenderer> _parentSprite;
    int _difference = 0;

    static void Describe(Schema<SortingInheriter>& schema);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Ref<SpriteRenderer> _sprite;
};

/// Stacks a list of sprites: child i gets the base order + i, the base being the
/// parent sprite's order, or +100 x the list's own world y without a parent.
class SlotSortingList final : public Component {
public:
    Ref<SpriteRenderer> parentSprite;
    std::vector<Ref<SpriteRenderer>> childrenSprites;

    ~SlotSortingList() override { _live.Remove(*this); }

    void Refresh();
    /// Every list created and not yet freed, for the depth sort.
    static const LiveList<SlotSortingList>& Live() { return _live; }

    static void Describe(Schema<SlotSortingList>& schema);

protected:
    void OnCreate() override { _live.Add(*this); }
    void OnUpdate() override { Refresh(); }

private:
    static inline LiveList<SlotSortingList> _live;
};

/// Keeps sprites on a station just above the station's own sprite: the normal or,
/// once upgraded, the upgraded look found through the station's upgrade linker two
/// levels up ("/Sprites/Normal/main", "/Sprites/Upgraded/main").
class SlotSortingOrder final : public Component {
public:
    Ref<SpriteRenderer> parentSprite;
    Ref<SpriteRenderer> targetSprite;
    std::vector<Ref<SpriteRenderer>> additionalSprites;
    int sortingLayerOffset = 0;
    bool useLinker = true;

    void Refresh();

    static void Describe(Schema<SlotSortingOrder>& schema);

protected:
    void OnCreate() override { ClearLookups(); }
    void OnStart() override { ClearLookups(); }
    void OnUpdate() override { Refresh(); }

private:
    void ClearLookups();
    void FindParentThroughLinker();

    Ref<SpriteRenderer> _normalSprite;
    Ref<SpriteRenderer> _upgradedSprite;
    Ref<Component> _parentLinker;
};

/// A table of achievement pictures by achievement id.
class ImageSwapper final : public Component {
public:
    struct IndexedSprite {
        std::string id;
        SpriteRef sprite;

        static void Describe(Schema<IndexedSprite>& schema);
    };
    std::vector<IndexedSprite> achiIcons;

    /// The picture of the first entry with this id; null when none has it.
    SpriteRef SwapAchiIcon(std::string_view achievementId) const;

    static void Describe(Schema<ImageSwapper>& schema);
};

/// Shows one of several objects by a state id: the linked objects whose id matches
/// are activated, every other one deactivated.
class GameObjectChanger final : public Component {
public:
    struct Linker {
        std::string id;
        Ref<Object> go;

        static void Describe(Schema<Linker>& schema);
    };
    std::vector<Linker> _linkers;

    void Change(const std::string& stateId);

    static void Describe(Schema<GameObjectChanger>& schema);
};

}  // namespace nk
