/*
 * Checks a screen of eleven pages shown through three sliding slots: wrapping, swipes, direct
 * jumps, refused changes and the way back. The fixture builds the screen by hand and serves
 * pictures from memory. A change sets the index and lights its dot at once, then slides the
 * container; when the slide ends, the slots are filled anew around the current page and the
 * container is back at zero. Tests therefore wait a little over half a second before they read the
 * settled slots, and look earlier to see a slide under way.
 */
#include "game/ui/MenuFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/galleries/pages/HowToPlay.h"
#include "ui/galleries/pages/RegisterPagers.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk::testing {
namespace {

// The distance between neighbouring slots, and so the upper bound for the container's offset
// during a slide back.
constexpr float kSlotWidth = 100;

/// Every file is a 4x4 picture.
class HowToPlayPictureCodec : public ImageCodec {
public:
    // The bytes are ignored, so any text can serve as a file's content.
    Image Decode(std::span<const uint8_t>, std::string_view) const override { return Image(4, 4); }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// The pages screen "HowToPlay" with the pictures "01" to "11" (no texts loaded), three
/// slots 100 units apart under a container, eleven page dots bound to OnIndexChange, and
/// a machine that opens it from "Boot" and leaves to "PauseMenu" or "LevelMenu".
class HowToPlayPagesTest : public InputMenuFixture {
protected:
    HowToPlayPagesTest() {
        lateUpdates = true;
        RegisterPagers();
        world.SetService<RenderAssets>(&render);
        // File numbers start at 1 but page indexes at 0, so page 3 shows picture "04". There is no
        // file past "11", which the jump to page 15 makes use of.
        for (int page = 1; page <= 11; ++page)
            files.Put(PictureFile(page), "picture");
        pages = &AddListedMenu<HowToPlay>("HowToPlay", *menus);
        for (const char* state : {"PauseMenu", "LevelMenu"})
            AddListedMenu(state, *menus);
        MachineGraph& graph = machine->EditGraph();
        graph.AddTransition("Boot", "OnHowToPlayBtn", "HowToPlay");
        graph.AddTransition("HowToPlay", "OnBackToGame", "PauseMenu");
        graph.AddTransition("HowToPlay", "OnComplete", "LevelMenu");

        Object& root = pages->GetObject();
        Object& container = world.CreateObject("Container", &root);
        // The height of 40 is there to be kept: a test checks that a slide moves the container
        // sideways only.
        container.SetLocalPosition(Vec2(0, 40));
        pages->_container = Ref<Object>(container);
        pages->_previousContent = Ref<HowToPlayContent>(&Slot(container, "Previous", -kSlotWidth));
        pages->_currentContent = Ref<HowToPlayContent>(&Slot(container, "Current", 0));
        pages->_nextContent = Ref<HowToPlayContent>(&Slot(container, "Next", kSlotWidth));

        Object& dots = world.CreateObject("Dots", &root);
        PageDots* lights = dots.AddComponent<PageDots>();
        // Dots are created in page order, so a dot's child index equals its page index.
        for (int page = 0; page <= 10; ++page)
            lights->_lit.emplace_back(&world.CreateObject("Dot" + std::to_string(page), &dots));
        // The handler is bound by name, so "Light" must match a handler of the dots object.
        pages->OnIndexChange.Add(SceneCall{.target = Ref<Object>(dots), .handler = "Light"});
        Frame();
    }
    // Both flags are static and would otherwise decide where the next test's pages return to.
    ~HowToPlayPagesTest() override {
        HowToPlay::fromLevel = false;
        PauseMenuLinks::fromLevelMenu = false;
    }

    // Pads to two digits: page 1 gives "01.png" and page 10 gives "10.png".
    static std::string PictureFile(int page) {
        return "Prefabs/HowToPlay/" + std::string(page < 10 ? "0" : "") + std::to_string(page) + ".png";
    }
    // Puts the image on the slot itself and the text on a child object, then links both to the
    // content.
    HowToPlayContent& Slot(Object& container, const std::string& name, float x) {
        Object& slot = world.CreateObject(name, &container);
        slot.SetLocalPosition(Vec2(x, 0));
        auto* content = slot.AddComponent<HowToPlayContent>();
        content->_image = Ref<UiImage>(slot.AddComponent<UiImage>());
        content->_text = Ref<Text>(world.CreateObject("Text", &slot).AddComponent<Text>());
        return *content;
    }

    /// Opens the pages and waits until they take changes.
    void Open() {
        manager->ChangeFSMState("OnHowToPlayBtn");
        // The pages refuse changes for their first 0.75 seconds, so 0.8 is just long enough.
        Wait(0.8);
    }
    /// A finger that goes down, then moves `dx` pixels in each of the following frames.
    void Swipe(std::vector<float> moves) {
        // Every event takes a frame of its own, so each `dx` is exactly the distance moved in one
        // frame. The touch id stays the same to keep it one finger.
        Vec2 at(400, 300);
        Step({InputEvent{.type = InputEvent::Type::TouchDown, .position = at, .touchId = 7}});
        for (float dx : moves) {
            at.x += dx;
            Step({InputEvent{.type = InputEvent::Type::TouchMove, .position = at, .touchId = 7}});
        }
        Step({InputEvent{.type = InputEvent::Type::TouchUp, .position = at, .touchId = 7}});
    }

    /// The page ids of the previous, current and next slots, and their pictures.
    std::string Slots() const {
        // "10:11 0:01 1:02" means page 10 with picture "11", page 0 with "01" and page 1 with
        // "02". An empty slot gives -1 for the id, and a missing picture gives "none".
        std::string text;
        for (const Ref<HowToPlayContent>& slot :
             {pages->_previousContent, pages->_currentContent, pages->_nextContent}) {
            const auto& data = slot->Data();
            const SpriteRef& shown = slot->_image->GetSprite();
            text += (text.empty() ? "" : " ") + std::to_string(data ? data->id : -1) + ":" +
                    (shown ? shown->name.substr(shown->name.size() - 2) : "none");
        }
        return text;
    }
    // Returns -1 when no dot is lit. With dots 3 and 5 lit the result goes from 3 to -2 and stays
    // there, so a dot left on by mistake cannot pass for a page.
    int LitDot() const {
        const Object* dots = world.FindByName("Dots");
        int lit = -1;
        for (size_t i = 0; i < dots->ChildCount(); ++i) {
            if (dots->Child(i)->IsActiveSelf())
                lit = lit == -1 ? int(i) : -2;  // -2: more than one
        }
        return lit;
    }
    float ContainerX() const { return pages->_container->LocalPosition().x; }

    MemoryAssets files;
    HowToPlayPictureCodec codec;
    NullGraphicsDevice device;
    // Holds references to the three members above, so it has to be declared after them: it is then
    // built last and destroyed first.
    RenderAssets render{files, codec, device};
    HowToPlay* pages = nullptr;
};

TEST_F(HowToPlayPagesTest, ElevenPagesWrapAtBothEndsAndOnlyThreeStayLoaded) {
    EXPECT_EQ(pages->Wrap(-1), 10);
    EXPECT_EQ(pages->Wrap(11), 0);
    EXPECT_EQ(pages->Wrap(10), 10);
    Open();
    EXPECT_EQ(Slots(), "10:11 0:01 1:02");
    EXPECT_EQ(pages->_currentContent->_text->GetText(), "!gui_howToPlay01");  // no texts loaded here

    pages->Change(-1);
    // The index moves as soon as the change is accepted; the slots follow at the end of the slide.
    EXPECT_EQ(pages->CurrentIndex(), 10);
    EXPECT_EQ(LitDot(), 10);
    Wait(0.25);
    EXPECT_GT(ContainerX(), 0);  // sliding towards the next slot's place, so the previous page comes in
    EXPECT_LT(ContainerX(), kSlotWidth);
    Wait(0.3);
    EXPECT_FLOAT_EQ(ContainerX(), 0);
    EXPECT_FLOAT_EQ(pages->_container->LocalPosition().y, 40);
    EXPECT_EQ(Slots(), "9:10 10:11 0:01");

    pages->Change(1);
    Wait(0.55);
    EXPECT_EQ(pages->CurrentIndex(), 0);
    EXPECT_EQ(LitDot(), 0);
    EXPECT_EQ(Slots(), "10:11 0:01 1:02");
    pages->Change(1);
    Wait(0.55);
    EXPECT_EQ(Slots(), "0:01 1:02 2:03");
    EXPECT_EQ(render.Sprites().LoadedCount(), 3u);  // "11" was freed once no slot showed it
}

TEST_F(HowToPlayPagesTest, ChangesAreRefusedWhileStartingAndWhileSliding) {
    // Not Open(), which would wait out the starting time that is tested here. The first attempts
    // come after one frame and about 0.6 seconds, the accepted one after about 0.8.
    manager->ChangeFSMState("OnHowToPlayBtn");
    Step();
    pages->Change(1);
    pages->GoTo(4);
    Wait(0.6);
    pages->Change(1);
    EXPECT_EQ(pages->CurrentIndex(), 0) << "refused during the first 0.75 s";
    Wait(0.2);
    pages->Change(1);
    EXPECT_EQ(pages->CurrentIndex(), 1);
    Wait(0.25);
    pages->Change(1);
    pages->GoTo(6);
    EXPECT_EQ(pages->CurrentIndex(), 1) << "refused during the slide";
    Wait(0.3);
    // The index goes to 2 and no further, which shows that refused changes are dropped and not
    // saved up for later.
    pages->Change(1);
    EXPECT_EQ(pages->CurrentIndex(), 2);
}

// Distances are judged frame by frame and not added up: three moves of 6 make 18 pixels but turn
// no page. Exactly 10 is not enough either.
TEST_F(HowToPlayPagesTest, ASwipeOfMoreThanTenPixelsInAFrameTurnsOnePage) {
    struct Case {
        std::vector<float> moves;
        int page;
    };
    const Case cases[] = {
        {{-10}, 0},           {{10}, 0}, {{-6, -6, -6}, 0},  // never more than 10 px in one frame
        {{-11}, 1},                                          // left: the next page
        {{11}, 10},                                          // right: the previous one
        {{-30, -30, -30}, 1},                                // the slide refuses the rest of the swipe
    };
    Open();
    for (const Case& c : cases) {
        // Makes one number per case for the failure message: three moves of -30 give 3 * 100 - 30
        // = 270.
        SCOPED_TRACE(c.moves.size() * 100 + int(c.moves[0]));
        Swipe(c.moves);
        EXPECT_EQ(pages->CurrentIndex(), c.page);
        // Waits for the slide to end, as GoTo would be refused before that. Going to page 0 gives
        // each case the same start.
        Wait(0.6);
        pages->GoTo(0);
        Wait(0.6);
    }
}

TEST_F(HowToPlayPagesTest, GoToBindsThePageOnTheIncomingSideAndIsNotWrapped) {
    Open();
    pages->GoTo(0);
    EXPECT_FALSE(pages->IsChanging()) << "the page shown: nothing happens";

    pages->GoTo(3);
    EXPECT_EQ(LitDot(), 3);
    // Page 3 lies ahead of page 0, so it goes into the next slot and the previous one keeps its
    // page. Only after the slide do the neighbours become 2 and 4.
    EXPECT_EQ(Slots(), "10:11 0:01 3:04");
    Wait(0.55);
    EXPECT_EQ(Slots(), "2:03 3:04 4:05");

    pages->GoTo(1);
    // Going back from 3 to 1 uses the previous slot instead, and the container moves the other
    // way.
    EXPECT_EQ(Slots(), "1:02 3:04 4:05");
    Wait(0.25);
    EXPECT_GT(ContainerX(), 0);
    Wait(0.3);

    // Captures the log to show that a page without a picture is no error: the slot just stays
    // without a sprite.
    LogCapture errors;
    pages->GoTo(15);
    Wait(0.55);
    EXPECT_EQ(pages->CurrentIndex(), 15);
    EXPECT_EQ(Slots(), "0:01 15:none 0:01");  // its neighbours wrap (14 is past the end too); no picture "16"
    EXPECT_EQ(pages->_currentContent->_text->GetText(), "!gui_howToPlay16");
    EXPECT_TRUE(errors.lines.empty());
}

// Only fromLevel decides the target. The cases vary fromLevelMenu and the way of leaving to show
// that neither changes it.
TEST_F(HowToPlayPagesTest, BackAndEscapeReturnToWhereThePagesWereOpenedFrom) {
    struct Case {
        bool fromLevelMenu;  // the pause window was the map's menu
        bool fromLevel;
        bool escape;
        const char* returnsTo;
    };
    const Case cases[] = {
        {false, true, false, "PauseMenu"}, {true, true, false, "PauseMenu"},
        {true, true, true, "PauseMenu"},   {false, false, false, "LevelMenu"},
        {false, false, true, "LevelMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.returnsTo) + (c.escape ? " by Escape" : " by the button"));
        machine->Reset();
        PauseMenuLinks::fromLevelMenu = c.fromLevelMenu;
        HowToPlay::fromLevel = c.fromLevel;
        Open();
        // Leaves from a page other than the first, after a slide has rebound the slots.
        pages->Change(1);
        Wait(0.6);
        if (c.escape)
            Step({InputEvent{.type = InputEvent::Type::KeyDown, .key = Key::Escape}});
        else
            pages->OnBackButton();
        EXPECT_EQ(machine->ActiveStateName(), c.returnsTo);
        // Gives the screen time to hide; after that it is inactive and its pictures are released.
        Wait(1.2);
        EXPECT_FALSE(pages->GetObject().IsActiveSelf());
        EXPECT_EQ(render.Sprites().LoadedCount(), 0u) << "the hidden pages keep no picture";
    }
}

}  // namespace
}  // namespace nk::testing
