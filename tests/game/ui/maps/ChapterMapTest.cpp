/*
 * Drives a hand-built map of six chapter pages and checks scrolling, chapter decorations, the drag
 * lock and the release of the level buttons. The fixture lays out markers one page apart and keeps
 * a decoration per chapter, so a test can scroll and then compare the content's x position and the
 * row of active decorations. Checks made straight after a call cover immediate effects; those
 * after Run cover what happens over time. The block on level buttons is shared static state, so
 * the fixture clears it when it goes.
 */
#include "game/ui/MenuFixture.h"

#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/NelkaLevelMenu.h"
#include "ui/maps/RegisterMaps.h"

namespace nk::testing {
namespace {

// Page width in content units. The marker of chapter n stands at (n - 0.5) * 1200, the middle of
// its page, so chapter 3 is at 3000.
constexpr float kPage = 1200;

/// A chapter map of six pages without buttons: a scroll area, a marker per chapter and
/// one decoration per chapter in its chapter record.
class ChapterMapTest : public MenuFixture {
protected:
    ChapterMapTest() {
        RegisterMaps();
        Object& screen = world.CreateObject("LevelMenu", menus);
        screen.AddComponent<RectTransform>();
        screen.AddComponent<CanvasGroup>();
        Object& scrollObject = world.CreateObject("Scroll", &screen);
        scrollObject.AddComponent<RectTransform>();
        area = scrollObject.AddComponent<ScrollArea>();
        Object& contentObject = world.CreateObject("Content", &scrollObject);
        content = contentObject.AddComponent<RectTransform>();
        // With the pivot on the left edge, the content's x at rest is the negated x of the marker,
        // which the expected positions below rely on.
        content->SetPivot({0, 0.5f});
        map = screen.AddComponent<NelkaLevelMenu>();
        map->scrollRect = Ref<ScrollArea>(area);
        map->_positions = {1, 2, 3, 4, 5, 6};
        for (int chapter = 1; chapter <= 6; ++chapter) {
            Object& marker = world.CreateObject("Marker" + std::to_string(chapter), &contentObject);
            marker.AddComponent<RectTransform>()->SetAnchoredPosition({(chapter - 0.5f) * kPage, 0});
            map->_markers.emplace_back(marker);
            Object& decoration = world.CreateObject("Deco" + std::to_string(chapter), &contentObject);
            decorations.push_back(&decoration);
            map->ChapterViewer.push_back({chapter, {Ref<Object>(decoration)}});
        }
        Frame();
        // The menu manager hides every screen when it starts; the map is the one shown.
        screen.SetActive(true);
    }
    // The flag outlives the world, so a test that ends with it set would leave the buttons blocked
    // for the next one.
    ~ChapterMapTest() override { LevelButtonLinks::isLevelButtonBlocked = false; }

    // One entry per chapter, index 0 for chapter 1, taken from each decoration's own active
    // switch.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (Object* decoration : decorations)
            shown.push_back(decoration->IsActiveSelf());
        return shown;
    }

    ScrollArea* area = nullptr;
    RectTransform* content = nullptr;
    NelkaLevelMenu* map = nullptr;
    std::vector<Object*> decorations;
};

TEST_F(ChapterMapTest, OnlyTheShownChapterKeepsItsObjects) {
    map->HideChaptersWithException(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false, false}));

    map->ScrollTo(3, false);
    EXPECT_EQ(map->CurrentState(), 3);
    // The marker of chapter 3 is at 2.5 * 1200 = 3000, so the content has moved to -3000 within
    // the call.
    EXPECT_EQ(content->AnchoredPosition().x, -2.5f * kPage);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false, false}));

    // A chapter left behind by an animated scroll stays a real second longer.
    map->ShowChapters(4, 3, true);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true, false, false}));
    Run(1.1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, false, false}));
}

TEST_F(ChapterMapTest, ASeventhChapterRestsOnTheLastPageAndShowsNothingNew) {
    map->ScrollTo(2, false);
    // Taken on chapter 2. The scroll to 7 changes the position and the current chapter to 6, yet
    // the decorations must stay as they are here.
    std::vector<bool> before = Shown();
    map->ScrollTo(7, false);
    EXPECT_EQ(map->CurrentState(), 6);
    EXPECT_EQ(content->AnchoredPosition().x, -5.5f * kPage);
    EXPECT_EQ(Shown(), before);
}

TEST_F(ChapterMapTest, ASnapScrollRunsAtTheBoundedSpeedAndLetsTheDragInAgain) {
    map->ScrollTo(1, false);
    map->ScrollTo(2, true, 10);  // far below the least speed: 1200 units take 0.4 s at 3000
    EXPECT_TRUE(map->IsScrolling());
    EXPECT_FALSE(map->AcceptsUserInput());
    // The target chapter becomes the current one when the scroll starts, not when it arrives.
    EXPECT_EQ(map->CurrentState(), 2);
    // After 0.3 s at 3000 units a second 900 of the 1200 units are done; the further 0.15 s goes
    // past the 0.4 s the scroll takes.
    Run(0.3);
    EXPECT_TRUE(map->IsScrolling());
    Run(0.15);
    EXPECT_FALSE(map->IsScrolling());
    EXPECT_TRUE(map->AcceptsUserInput());
    EXPECT_NEAR(content->AnchoredPosition().x, -1.5f * kPage, 0.5f);
}

TEST_F(ChapterMapTest, TheLevelButtonsComeBackEvenWhenTheMapGoesFirst) {
    // The button hangs below the map and is destroyed with it, so the delayed unlock must not
    // depend on either of them living on.
    Object& buttonObject = world.CreateObject("1_1", &map->GetObject());
    buttonObject.AddComponent<LevelButton>();
    LevelButtonLinks::isLevelButtonBlocked = true;
    LevelButton::UnlockLevelButtons(0.25f);
    world.DestroyNow(map->GetObject());
    // The unlock is due after 0.25 s: still blocked at 0.2 s, released by 0.3 s.
    Run(0.2);
    EXPECT_TRUE(LevelButtonLinks::isLevelButtonBlocked);
    Run(0.1);
    EXPECT_FALSE(LevelButtonLinks::isLevelButtonBlocked);
}

}  // namespace
}  // namespace nk::testing
