/*
 * Checks product slots and the components that read them: which icon a slot shows, when its item
 * may be replaced, how bonuses and requirements are matched, and how a sprite changer follows a
 * slot. The slot tests go through ShownSlot(), which fills the shared icon cache and remembers the
 * renderer that Shown() reads. The requirement and sprite tests build their own stations and
 * renderers in the fixture's world and step it by hand where time matters.
 */
#include "game/level/products/ProductsFixture.h"
#include "level/products/SlotCompanions.h"
#include "ui/icons/IconManager.h"

#include <optional>

namespace nk::testing {
namespace {

class SlotTest : public ProductsTest {
protected:
    /// A slot with a renderer that shows `current`, and icons cached for `cached`.
    SlotItem& ShownSlot(const std::string& current, std::initializer_list<std::string> cached) {
        // `renderer` points at the component of the latest slot only, so Shown() may be called
        // only while that slot's object exists.
        SlotItem& slot = Slot("Slot", "drinks");
        renderer = slot.GetObject().AddComponent<SpriteRenderer>();
        renderer->SetSprite(current.empty() ? nullptr : Picture(current));
        slot.spriteRenderer = Ref<SpriteRenderer>(renderer);
        for (const std::string& name : cached)
            IconManager::Instance()->spritesSR[name] = Picture("icon " + name);
        return slot;
    }

    std::string Shown() const { return renderer->GetSprite() ? renderer->GetSprite()->name : ""; }

    SpriteRenderer* renderer = nullptr;
};

TEST_F(SlotTest, SetItemShowsTheIconNamedByTheItemAndTheCurrentSprite) {
    struct Case {
        std::string item, current, shown;
    };
    // No icon is cached for plain "popcorn_bag", so over "seat" the shorter "popcorn" is expected.
    // Over a sprite whose name ends in "_raw" the suffix joins the item instead: "popcorn_bag"
    // over "Sprites/Objects/corn_raw" gives "popcorn_bag_raw". The item id is stored unchanged in
    // each case, even when its icon is refused.
    const Case cases[] = {
        {"cake", "", "icon cake"},
        {"popcorn_bag", "seat", "icon popcorn"},
        {"popcorn_bag", "Sprites/Objects/corn_raw", "icon popcorn_bag_raw"},
        {"steak", "steak_raw", "icon steak_raw"},
        // Names reaching outside the icon folder are refused; the old picture stays.
        {"../../profile", "seat", "seat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " over " + c.current);
        SlotItem& slot = ShownSlot(c.current, {"cake", "popcorn", "popcorn_bag_raw", "steak_raw"});
        slot.SetItem(c.item);
        EXPECT_EQ(slot.itemId, c.item);
        EXPECT_EQ(Shown(), c.shown);
        // This leaves `renderer` dangling until the next ShownSlot() call sets it again, so
        // nothing may read Shown() in between.
        world.DestroyNow(slot.GetObject());
    }
    EXPECT_TRUE(log.Has({"refused", "../../profile"}));
}

TEST_F(SlotTest, SetItemFillsOnceWhileChangeItemAlwaysChangesAndMayHide) {
    SlotItem& slot = ShownSlot("", {"tea", "coffee", "soda"});
    Object& object = slot.GetObject();

    // An empty item does not count as a fill, so "tea" is still accepted afterwards, while
    // "coffee" then finds the slot taken.
    slot.SetItem("");
    EXPECT_FALSE(slot.IsSet());
    slot.SetItem("tea");
    slot.SetItem("coffee");
    EXPECT_EQ(slot.GetCurrent(), "tea");

    slot.ChangeItem("coffee", false);
    EXPECT_EQ(slot.GetCurrent(), "coffee");
    EXPECT_TRUE(object.IsActiveSelf());

    // The second argument hides the object, yet item and icon change all the same. The next call
    // with false has to switch the object on again.
    slot.ChangeItem("soda", true);
    EXPECT_EQ(slot.GetCurrent(), "soda");
    EXPECT_EQ(Shown(), "icon soda");
    EXPECT_FALSE(object.IsActiveSelf());

    slot.ChangeItem("tea", false);
    EXPECT_TRUE(object.IsActiveSelf());
    // "disabled" is a reserved item: it empties the slot and hides the object although the second
    // argument is false.
    slot.ChangeItem("disabled", false);
    EXPECT_EQ(slot.GetCurrent(), "");
    EXPECT_FALSE(object.IsActiveSelf());

    SlotItem& other = Slot("Other", "drinks");
    // SetItem("disabled") counts as the one fill but leaves `itemId` alone, so the value written
    // here survives it, and the later "tea" comes too late.
    other.itemId = "scene value";
    other.SetItem("disabled");
    EXPECT_TRUE(other.IsSet());
    EXPECT_EQ(other.itemId, "scene value");
    other.SetItem("tea");
    EXPECT_EQ(other.itemId, "scene value");
}

TEST_F(SlotTest, ContainsBonusIsASubstringTestThatEmptyBonusesFail) {
    struct Case {
        std::string bonuses, bonus;
        bool contains;
    };
    // The match respects case and ignores word borders: "Tipsy" contains "Tip", while "tip" does
    // not.
    const Case cases[] = {
        {"", "Tip", false},     {"Quick Tip", "Tip", true},
        {"Tipsy", "Tip", true}, {"Quick Spill", "Tip", false},
        {"tip", "Tip", false},
    };
    SlotItem& slot = Slot("Slot", "drinks");
    for (const Case& c : cases) {
        slot.bonuses = c.bonuses;
        EXPECT_EQ(slot.ContainsBonus(c.bonus), c.contains) << c.bonuses << " / " << c.bonus;
    }
}

TEST_F(SlotTest, RequirementsAreMetByAnyOrByEveryCarriedSlotItem) {
    SlotItem& a = Slot("A", "food");
    a.itemId = "a";
    SlotItem& b = Slot("B", "food");
    b.itemId = "b";
    Object& station = world.CreateObject("Station");

    // The old text shows that CheckOR clears its result even when the station requires nothing.
    std::string one = "stale";
    // The optional tells two outcomes apart: no value when nothing is required, otherwise the list
    // of requirements that were matched.
    std::optional<std::vector<std::string>> all;
    EXPECT_TRUE(RequireSlotItem::CheckOR(*station.AddComponent<ProductType>(), {}, one));
    EXPECT_EQ(one, "");
    EXPECT_TRUE(RequireSlotItem::CheckAND(*station.GetComponent<ProductType>(), {}, all));
    EXPECT_FALSE(all.has_value());

    station.AddComponent<RequireSlotItem>()->targetSlotItem = Ref<SlotItem>(a);
    station.AddComponent<RequireSlotItem>()->targetSlotItem = Ref<SlotItem>(b);
    station.AddComponent<RequireSlotItem>();  // names no slot: ignored by both checks
    const Component& mono = *station.GetComponent<ProductType>();

    // Carrying "x" and "b" meets one of the two requirements. CheckOR is content and names "b";
    // CheckAND fails but still reports the partial match.
    EXPECT_TRUE(RequireSlotItem::CheckOR(mono, {"x", "b"}, one));
    EXPECT_EQ(one, "b");
    EXPECT_FALSE(RequireSlotItem::CheckAND(mono, {"x", "b"}, all));
    EXPECT_EQ(all, std::vector<std::string>{"b"});

    EXPECT_FALSE(RequireSlotItem::CheckOR(mono, {"x"}, one));
    EXPECT_EQ(one, "");
    EXPECT_TRUE(RequireSlotItem::CheckAND(mono, {"b", "a"}, all));
    // The matches follow the order of the requirements, a before b, not the order in which the
    // items were carried.
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SlotTest, SpriteChangerShowsTheSlotsLinkerAndCyclesItWhileAnimated) {
    SlotItem& slot = Slot("Slot", "food");
    Object& holder = world.CreateObject("Changer");
    auto* changer = holder.AddComponent<SlotSpriteChanger>();
    changer->_slotItem = Ref<SlotItem>(slot);
    SpriteRef p1 = Picture("p1"), p2 = Picture("p2"), q = Picture("q");
    auto* forP = world.CreateObject("P", &holder).AddComponent<SpriteRenderer>();
    auto* forQ = world.CreateObject("Q", &holder).AddComponent<SpriteRenderer>();
    // Each entry joins an item id, its pictures and the renderer to show them on. "broken" has
    // neither pictures nor renderer, and UpdateSprites() and the animation must get past it.
    changer->items = {{"pie", {p1, p2}, Ref<SpriteRenderer>(forP)},
                      {"quiche", {q}, Ref<SpriteRenderer>(forQ)},
                      {"broken", {}, {}}};

    // No entry is named "soup", so both renderers must lose the pictures they are given here.
    slot.itemId = "soup";
    forP->SetSprite(p2);
    forQ->SetSprite(q);
    changer->UpdateSprites();
    EXPECT_EQ(forP->GetSprite(), nullptr);
    EXPECT_EQ(forQ->GetSprite(), nullptr);

    slot.itemId = "pie";
    changer->UpdateSprites();
    EXPECT_EQ(forP->GetSprite(), p1);

    // One step of 0.25 moves the animation on by one picture, so with two pictures the second step
    // is back at p1.
    changer->StartAnimation();
    world.Step(0.25);
    EXPECT_EQ(forP->GetSprite(), p2);
    world.Step(0.25);
    EXPECT_EQ(forP->GetSprite(), p1);       // after the last comes the first
    EXPECT_EQ(forQ->GetSprite(), nullptr);  // one sprite only: left alone

    changer->StopAnimation();
    // The picture is sampled only after two more steps, so the test does not fix which one
    // remains, just that it no longer changes.
    world.Step(0.25);
    world.Step(0.25);
    SpriteRef stopped = forP->GetSprite();
    world.Step(0.25);
    EXPECT_EQ(forP->GetSprite(), stopped);
}

}  // namespace
}  // namespace nk::testing
