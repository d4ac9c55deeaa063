/*
 * Checks how materials are read from XML and how text fields of a scene reach a SpriteRenderer.
 * The library tests fill a MemoryAssets store, ask a MaterialLibrary for a name without its
 * extension, and look at the result and at the errors caught by LogCapture. The last test sets
 * fields through the Registry, as data would, and needs a RenderAssets::Scope to be alive so that
 * sprite and material names can be resolved.
 */
#include "engine/render/MaterialLibrary.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nk {
namespace {

using testing::LogCapture;

TEST(MaterialLibrary, ReadsTheShippedMaterials) {
    struct Expected {
        const char* name;
        ShaderKind shader;
        BlendMode blend;
        float speed;
    };
    const Expected shipped[] = {
        {"SpriteDefault", ShaderKind::Sprite, BlendMode::Alpha, 0},
        {"SpriteHighlight", ShaderKind::Highlight, BlendMode::Alpha, 0},
        {"SpriteBlinking", ShaderKind::Blink, BlendMode::Alpha, 1},
        {"SpriteBlinkingFast", ShaderKind::Blink, BlendMode::Alpha, 3},
        {"SpriteBlinkingSlow", ShaderKind::Blink, BlendMode::Alpha, 0.5f},
        {"SpriteBlinkingAggressive", ShaderKind::Ready, BlendMode::Alpha, 1},
        {"SpriteBurned", ShaderKind::Burned, BlendMode::Alpha, 0},
        {"SpriteSepia", ShaderKind::Sepia, BlendMode::Alpha, 0},
        {"Sprites-Additive", ShaderKind::Additive, BlendMode::Additive, 0},
    };
    MemoryAssets files;
    // The test data folder lies two levels below the project root. lexically_normal removes the
    // dots by text alone: /r/tests/data/../../content becomes /r/content.
    const auto folder =
        (std::filesystem::path(NELKA_TEST_DATA) / "../../content/Materials").lexically_normal();
    for (const Expected& material : shipped) {
        // A file that cannot be opened gives empty text and no error at this point; the checks on
        // the loaded material have to catch it.
        std::ifstream in(folder / (std::string(material.name) + ".xml"));
        std::stringstream text;
        text << in.rdbuf();
        files.Put("Materials/" + std::string(material.name) + ".xml", text.str());
    }
    MaterialLibrary library(files);
    LogCapture errors;
    for (const Expected& expected : shipped) {
        SCOPED_TRACE(expected.name);
        MaterialRef material = library.Get("Materials/" + std::string(expected.name));
        // A failed load returns the default material, so differing from it shows that the file
        // itself was read. This matters most for SpriteDefault, whose expected values are
        // otherwise easy to meet by accident.
        EXPECT_NE(material, library.Default());
        EXPECT_EQ(material->shader, expected.shader);
        EXPECT_EQ(material->blend, expected.blend);
        EXPECT_EQ(material->params.x, expected.speed);
        EXPECT_EQ(library.Get(material->name), material);  // shared
    }
    EXPECT_TRUE(errors.lines.empty());
}

TEST(MaterialLibrary, ATintColourIsReadAndWhiteByDefault) {
    MemoryAssets files;
    files.Put("Materials/Glow.xml",
              std::string_view("<material shader=\"Additive\" blend=\"additive\" tintColor=\"#ff800080\"/>"));
    files.Put("Materials/Plain.xml", std::string_view("<material shader=\"Sprite\"/>"));
    MaterialLibrary library(files);
    Color glow = library.Get("Materials/Glow")->tintColor;
    // The colour is read as red, green, blue, alpha. 0x80 is 128 / 255, about 0.502, hence the
    // tolerance of 0.01 around 0.5.
    EXPECT_FLOAT_EQ(glow.r, 1);
    EXPECT_NEAR(glow.g, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(glow.b, 0);
    EXPECT_NEAR(glow.a, 0.5f, 0.01f);
    EXPECT_EQ(library.Get("Materials/Plain")->tintColor.Packed(), Color::White().Packed());
}

TEST(MaterialLibrary, BadFilesNameFileAndLineAndFallBackToDefault) {
    const std::pair<const char*, const char*> bad[] = {
        {"\n<material shader=\"Glow\"/>", "Materials/Bad.xml:2: unknown shader 'Glow'"},
        {"<material shader=\"Sprite\" blend=\"multiply\"/>", "Materials/Bad.xml:1: blend 'multiply'"},
        {"<material shader=\"Blink\" params=\"1 x\"/>", "Materials/Bad.xml:1: param 'x'"},
        {"<material shader=", "Materials/Bad.xml:1:"},
        {"<material shader=\"Additive\" tintColor=\"pink\"/>", "Materials/Bad.xml:1: tintColor 'pink'"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        MemoryAssets files;
        files.Put("Materials/Bad.xml", std::string_view(text));
        MaterialLibrary library(files);
        LogCapture errors;
        EXPECT_EQ(library.Get("Materials/Bad"), library.Default());
        // Asking again must not log again: the failure is remembered, and one error line is
        // expected after both calls.
        EXPECT_EQ(library.Get("Materials/Bad"), library.Default());
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(message), std::string::npos) << errors.lines[0];
    }
}

/// Resolves nothing: sprite and material fields need no references.
class NoReferences : public LoadContext {
public:
    // There is no return statement, so this relies on Fail never returning.
    Object& ResolveObject(std::string_view, const FieldSource& source) override { source.Fail("no objects"); }
    void Defer(std::function<void()> resolve) override { resolve(); }
    int LineOf(const pugi::xml_node&) const override { return 0; }
    std::string_view File() const override { return "test.scene"; }
};

TEST(RenderFields, SpriteRendererFieldsResolveThroughTheCurrentAssets) {
    // Has to come before the lookups below, which find classes and their fields by name.
    RegisterRenderClasses();
    MemoryAssets files;
    // Encoded in the raw format that the codec below decodes, so no real PNG is needed despite the
    // extension.
    files.Put("Sprites/reel.png", testing::RawImageCodec::Encode(testing::Solid(8, 8, 1, 2, 3)));
    files.Put("Materials/Glow.xml", "<material shader=\"Additive\" blend=\"additive\"/>");
    testing::RawImageCodec codec;
    NullGraphicsDevice device;
    World world;
    auto* renderer = world.CreateObject("s").AddComponent<SpriteRenderer>();
    const ClassInfo* info = Registry::Find("SpriteRenderer");
    ASSERT_TRUE(info);
    NoReferences context;
    auto set = [&](const char* field, const char* text) {
        const FieldInfo* found = info->FindField(field);
        ASSERT_TRUE(found) << field;
        // A field may be declared in a base class, and parse writes through an untyped pointer.
        // `self` therefore converts the renderer to the class that declares the field; passing the
        // renderer's own address could write to the wrong place.
        void* self = info->DeclaringField(field)->self(*renderer);
        found->parse(self, FieldSource{text, {}, "test.scene", 3}, context);
    };

    EXPECT_THROW(set("sprite", "Sprites/reel"), LoadError);  // nothing to resolve through yet
    {
        RenderAssets assets(files, codec, device);
        // Makes `assets` the current one until the block ends. It is declared after `assets` and
        // so destroyed before it, which means Current never points to a dead object.
        RenderAssets::Scope scope(assets);
        set("sprite", "Sprites/reel");
        set("material", "Materials/Glow");
        set("sortingLayer", "Characters");
        set("sortingOrder", "4");
        set("color", "#ff000080");
        set("drawMode", "sliced");
        set("fill", "0.5");
        EXPECT_EQ(renderer->SpriteName(), "Sprites/reel");
        EXPECT_EQ(renderer->SharedMaterial()->blend, BlendMode::Additive);
        EXPECT_EQ(renderer->SortingLayer(), "Characters");
        EXPECT_EQ(renderer->SortingOrder(), 4);
        // The alpha comes from the last two digits of #ff000080, again 128 / 255.
        EXPECT_NEAR(renderer->Alpha(), 0.5f, 0.01f);
        EXPECT_EQ(renderer->DrawMode(), SpriteDrawMode::Sliced);
        EXPECT_FLOAT_EQ(renderer->Fill(), 0.5f);
    }
    EXPECT_EQ(RenderAssets::Current(), nullptr);
    EXPECT_TRUE(Registry::Find("Camera")->FindField("viewport"));
}

}  // namespace
}  // namespace nk
