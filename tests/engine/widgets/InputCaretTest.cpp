/*
 * Checks where an InputField puts its caret after focusing, clicking and typing, and when the
 * caret is drawn. Build loads a small scene from XML, runs a frame and keeps pointers to the field
 * and its label; it has to come before anything that uses them. Expected positions come from the
 * label's own text layout through BoundaryPx, while CaretBar finds the drawn bar among the
 * vertices of a real canvas draw. Tests that need glyph positions are skipped when the fonts
 * aren't there.
 */
#include "../render/text/TextFixture.h"
#include "WidgetFixture.h"

#include "engine/render/DrawBuilder.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

#include <functional>

namespace nk::testing {
namespace {

// Makes Shared callable as SystemFonts::Shared() from tests with another fixture.
struct SystemFonts : TextTest {
    using TextTest::Shared;
};

// The scene below refers to no templates, so finding none is enough for the builder.
class NoTemplates : public TemplateSource {
public:
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
};

/// A field at canvas (100..500, 200..260), so pixels (100..500, 240..300), with its
/// text from data; its label is inset 20 units each side and draws in kInk.
class InputCaretTest : public WidgetTest {
protected:
    // The same colour as #204060 in the scene once packed to bytes: 0.125 * 255 is 31.9, rounded
    // 32 or 0x20. CaretBar compares packed colours, so the two have to change together.
    static constexpr Color kInk{0.125f, 0.25f, 0.375f, 1};
    // The field's left edge at 100 plus the label's inset of 20.
    static constexpr float kLabelLeftPx = 120;
    // The field's middle is at canvas y 230. Canvas y runs up and pixel y down, with 200 at pixel
    // 300, so 230 is at pixel 270.
    static constexpr float kMiddlePx = 270;

    void Build(bool withFonts) {
        if (withFonts) {
            ui.fonts = SystemFonts::Shared();
            ui.atlas = &atlas;
        }
        const char* text = R"(<scene><object name="Ui"><RectTransform/><Canvas/>
          <object name="Field">
            <RectTransform anchorMin="0 0" anchorMax="0 0" pivot="0 0" position="100 200" size="400 60"/>
            <Image/>
            <InputField text="Nélka" textComponent="#label"/>
            <object name="Label" id="label">
              <RectTransform anchorMin="0 0" anchorMax="1 1" size="-40 0"/>
              <Text font="Comfortaa-Regular" fontSize="24" alignment="middleLeft" wrap="false"
                    color="#204060" raycastTarget="false"/>
            </object>
          </object></object></scene>)";
        NoTemplates templates;
        SceneBuilder(world, templates)
            .BuildScene(*SceneDocument::Parse("Field.xml", text), world.CreateScene("Field"));
        Frame();
        field = world.FindByName("Field")->GetComponent<InputField>();
        label = world.FindByName("Label")->GetComponent<Text>();
    }

    /// The pixel x of the boundary before code point `index` of a one-line label.
    float BoundaryPx(size_t index) {
        const TextLayout& layout = label->Layout();
        const TextLine& line = layout.Lines()[0];
        // An index at or past the glyph count means the end of the line, so 5 gives the right edge
        // of "Nélka". This relies on one glyph for each code point.
        float x = index < line.glyphCount ? layout.Glyphs()[index].position.x : line.x + line.width;
        return kLabelLeftPx + x;
    }

    /// The bounds of what was drawn in the label's colour with no texture: the caret bar.
    std::optional<nk::Rect> CaretBar() {
        DrawList list;
        DrawBuilder builder(list);
        RenderView view;
        view.width = int(kScreen.x);
        view.height = int(kScreen.y);
        world.FindByName("Ui")->GetComponent<Canvas>()->Draw(builder, view);
        // The bounds start inside out, so if no vertex matches, lo stays greater than hi and the
        // result is empty.
        Vec2 lo(INFINITY), hi(-INFINITY);
        for (const DrawCommand& command : list.commands) {
            // The texture test leaves out the label's glyphs, which share the colour but are drawn
            // from the atlas.
            for (uint32_t i = 0; command.texture == 0 && i < command.indexCount; ++i) {
                const DrawVertex& v = list.vertices[list.indices[command.firstIndex + i]];
                if (v.color == kInk.Packed()) {
                    lo = glm::min(lo, Vec2(v.x, v.y));
                    hi = glm::max(hi, Vec2(v.x, v.y));
                }
            }
        }
        if (lo.x > hi.x)
            return std::nullopt;
        return nk::Rect::FromMinMax(lo, hi);
    }

    // Declared before the atlas, which is constructed with it, and therefore destroyed after it.
    RecordingDevice device;
    GlyphAtlas atlas{device, 256};
    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputCaretTest, FocusingPutsTheCaretAtTheEnd) {
    Build(false);
    // The caret counts code points, not bytes: "Nélka" has five, though é takes two bytes in
    // UTF-8.
    EXPECT_EQ(field->Caret(), 5);  // text from data
    struct Case {
        const char* how;
        std::function<void()> focus;
    };
    const Case cases[] = {
        {"Focus()", [&] { field->Focus(); }},
        {"Tab", [&] { Frame({KeyEvent(Key::Tab)}); }},
        {"a click on the frame",
         [&] {
             // Pixel 104 is inside the field but left of the label, which begins at 120, so this
             // click focuses without pointing at the text.
             ClickAt({104, kMiddlePx});
         }},
    };
    for (const Case& c : cases) {
        // Starts away from the end, so that 5 afterwards shows that focusing moved the caret.
        field->SetCaret(1);
        field->Deselect();
        c.focus();
        EXPECT_TRUE(field->IsFocused()) << c.how;
        EXPECT_EQ(field->Caret(), 5) << c.how;
    }
    field->SetCaret(0);
    field->SetText("Nelka!");
    EXPECT_EQ(field->Caret(), 6);
}

TEST_F(InputCaretTest, ClickingInsideTheTextPutsTheCaretAtTheNearestBoundary) {
    if (!SystemFonts::Shared())
        GTEST_SKIP() << "the game's font packages are not installed";
    Build(true);
    ASSERT_EQ(label->Layout().Lines().size(), 1u);
    // A pixel x inside the glyph at index, with part running from 0 at its left boundary to 1 at
    // its right. Below 0.5 the nearest boundary is index, above it index + 1.
    auto between = [&](size_t index, float part) {
        return BoundaryPx(index) + (BoundaryPx(index + 1) - BoundaryPx(index)) * part;
    };
    struct Case {
        float x;
        int caret;
    };
    const Case cases[] = {
        {between(1, 0.3f), 1},       // into "é", nearer its left
        {between(1, 0.7f), 2},       // nearer its right
        {between(3, 0.6f), 4},       //
        {kLabelLeftPx + 1, 0},       // left of the text, inside the label
        {between(4, 0.5f) + 60, 5},  // right of the text
    };
    for (const Case& c : cases) {
        field->Deselect();
        ClickAt({c.x, kMiddlePx});
        EXPECT_EQ(field->Caret(), c.caret) << c.x;
    }
    // At 0.8 of é the nearest boundary is 2, so the x is inserted between é and l.
    ClickAt({between(1, 0.8f), kMiddlePx});
    Frame({Typed("x")});
    EXPECT_EQ(field->GetText(), "Néxlka");
}

TEST_F(InputCaretTest, TheCaretBlinksInTheTextColourAtItsPlaceWhileSelected) {
    if (!SystemFonts::Shared())
        GTEST_SKIP() << "the game's font packages are not installed";
    Build(true);
    EXPECT_FALSE(CaretBar()) << "not selected";
    field->Focus();
    // The text is now "Nélka!", six code points, which puts the bar at boundary 6.
    Frame({Typed("!")});
    auto bar = CaretBar();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->Center().x, BoundaryPx(6), 1);
    EXPECT_LE(bar->width, 3);
    EXPECT_GT(bar->height, 15);
    EXPECT_TRUE(bar->y < kMiddlePx && bar->y + bar->height > kMiddlePx);

    Frame({}, 0.6);
    EXPECT_FALSE(CaretBar()) << "blinked off";
    Frame({}, 0.5);
    EXPECT_TRUE(CaretBar()) << "on again";
    // The same step hid the bar before. The Home key then has to show it without waiting for the
    // blink.
    Frame({}, 0.6);
    Frame({KeyEvent(Key::Home)});
    bar = CaretBar();
    ASSERT_TRUE(bar) << "shown at once after a move";
    EXPECT_NEAR(bar->Center().x, BoundaryPx(0), 1);

    field->Deselect();
    EXPECT_FALSE(CaretBar());
}

}  // namespace
}  // namespace nk::testing
