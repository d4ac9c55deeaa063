/*
 * Checks how icons are loaded by name for UI images and sprite renderers: cached ones at once,
 * others during later frames. The fixture serves encoded pictures from memory through
 * RenderAssets, which the world offers as a service, and asks for the IconManager once both are in
 * place. Tests make a request, step the world with Frames until the load is through, then look at
 * the target's sprite, the callbacks that ran and the captured log lines.
 */
#include "ui/effects/RegisterUiEffects.h"
#include "ui/icons/IconManager.h"

#include "engine/render/RenderFixture.h"

#include "engine/app/RegisterEngine.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// A world whose render assets hold two icons, "coffee" and "tea", as small pictures.
class IconTest : public ::testing::Test {
protected:
    // The world is current and has its RenderAssets before IconManager::Instance() is called.
    IconTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
        world.SetService<RenderAssets>(&assets);
        files.Put("Sprites/Objects/coffee.png", RawImageCodec::Encode(Solid(6, 6, 200, 100, 50)));
        files.Put("Sprites/Objects/tea.png", RawImageCodec::Encode(Solid(6, 6, 50, 200, 100)));
        icons = IconManager::Instance();
    }
    ~IconTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // A request that misses the cache is only answered while the world steps, so tests call this
    // before they look at the result.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(1.0 / 60);
    }
    UiImage& NewImage(const std::string& name) { return *world.CreateObject(name).AddComponent<UiImage>(); }
    // Gives an empty string when no sprite is set, so a callback that ran too early would record
    // "arrived:" without a name.
    static std::string Shown(const UiImage& image) {
        return image.GetSprite() ? image.GetSprite()->name : "";
    }

    MemoryAssets files;
    RawImageCodec codec;
    NullGraphicsDevice device;
    // Built from the three members above, so they must be declared first. The world comes after it
    // and is therefore destroyed before the assets whose address it holds.
    RenderAssets assets{files, codec, device};
    World world;
    IconManager* icons = nullptr;
};

TEST_F(IconTest, HitsAnswerAtOnceAndMissesArriveLaterSpriteFirst) {
    UiImage& image = NewImage("Slot");
    std::vector<std::string> seen;
    // The callback notes what the image shows at the moment it runs, which proves that the sprite
    // is assigned first.
    icons->LoadSprite(&image, "coffee", {[&] { seen.push_back("arrived:" + Shown(image)); }});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(image.GetSprite(), nullptr);

    Frames(2);
    ASSERT_EQ(seen, std::vector<std::string>{"arrived:coffee"});

    UiImage& other = NewImage("Other");
    // No frame runs between this request and the check, so only an immediate answer can pass.
    icons->LoadSprite(&other, "coffee", {[&] { seen.push_back("hit:" + Shown(other)); }});
    EXPECT_EQ(seen.back(), "hit:coffee") << "a cached icon is assigned and its callback run before returning";
}

TEST_F(IconTest, ALaterRequestOfATargetWinsOverItsEarlierOne) {
    UiImage& warm = NewImage("Warm");
    icons->LoadSprite(&warm, "tea");
    Frames(2);  // "tea" is cached now

    UiImage& slot = NewImage("Slot");
    int staleCallbacks = 0;
    // "coffee" is still loading when "tea" is answered from the cache, so the slot already shows
    // the newer icon when the older load ends. That load must neither replace the sprite nor run
    // its callback.
    icons->LoadSprite(&slot, "coffee", {[&] { ++staleCallbacks; }});
    icons->LoadSprite(&slot, "tea");
    Frames(3);

    EXPECT_EQ(Shown(slot), "tea");
    EXPECT_EQ(staleCallbacks, 0);
    EXPECT_TRUE(icons->IsCached("coffee")) << "the load itself still completes";
}

TEST_F(IconTest, OneLoadServesRendererAndImageWithTheirOwnPivots) {
    SpriteRenderer& renderer = *world.CreateObject("Station").AddComponent<SpriteRenderer>();
    UiImage& image = NewImage("Slot");
    icons->LoadSprite(&renderer, "coffee");
    // Both requests are made before a frame runs, so they wait for the same load. The texture is
    // shared while each target gets a sprite with its own pivot: the centre for the renderer, the
    // corner (0, 0) for the image.
    icons->LoadSprite(&image, "coffee");
    Frames(2);

    ASSERT_NE(renderer.GetSprite(), nullptr);
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(renderer.GetSprite()->pivot, Vec2(0.5f));
    EXPECT_EQ(image.GetSprite()->pivot, Vec2(0));
    EXPECT_EQ(renderer.GetSprite()->texture, image.GetSprite()->texture);
    EXPECT_FLOAT_EQ(renderer.GetSprite()->pixelsPerUnit, IconManager::kOnDemandPixelsPerUnit);

    icons->PreloadSprite("tea");
    Frames(2);
    SpriteRenderer& other = *world.CreateObject("Other").AddComponent<SpriteRenderer>();
    icons->LoadSprite(&other, "tea");
    // The scale follows the way the icon was first loaded: "tea" came in through PreloadSprite, so
    // a later request gets the preload value and not the on-demand one.
    EXPECT_FLOAT_EQ(other.GetSprite()->pixelsPerUnit, IconManager::kPreloadPixelsPerUnit);
}

TEST_F(IconTest, NamesThatLeaveTheIconFolderAreRefused) {
    struct Case {
        std::string name;
        bool safe;
    };
    // A ".." part is refused wherever it stands and with either kind of slash, as are a leading
    // slash and an empty name; plain subfolders are allowed.
    const Case cases[] = {{"coffee", true},       {"Upgrades/stove", true},    {"i18n/de-DE/Title_1", true},
                          {"../config", false},   {"Upgrades/../../x", false}, {"..", false},
                          {"/etc/passwd", false}, {"a\\..\\b", false},         {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IconManager::IsSafeName(c.name), c.safe) << c.name;

    UiImage& image = NewImage("Slot");
    int called = 0;
    LogCapture errors;
    // A refused name leaves no trace but one log line: no callback, no sprite and no entry among
    // the waiting objects.
    icons->LoadSprite(&image, "../../Sheets/Balance", {[&] { ++called; }});
    Frames(2);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(image.GetSprite(), nullptr);
    EXPECT_TRUE(icons->waitingObjectLists.empty());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(IconTest, TranslatedNamesFollowTheCultureOnlyForImages) {
    // The culture goes in as a folder right after "i18n/"; a name without that prefix stays as it
    // is.
    EXPECT_EQ(IconManager::LocalizedName("i18n/Title_1", "de-DE"), "i18n/de-DE/Title_1");
    EXPECT_EQ(IconManager::LocalizedName("coffee", "de-DE"), "coffee");
    EXPECT_EQ(IconManager::IconAddress("i18n/de-DE/Title_1"), "Sprites/Objects/i18n/de-DE/Title_1.png");

    // The picture exists only at the path without a culture, and the icon must be cached under
    // that same name.
    files.Put("Sprites/Objects/i18n/Title_1.png", RawImageCodec::Encode(Solid(4, 4, 1, 2, 3)));
    SpriteRenderer& renderer = *world.CreateObject("Sign").AddComponent<SpriteRenderer>();
    icons->LoadSprite(&renderer, "i18n/Title_1");
    Frames(2);
    EXPECT_TRUE(icons->IsCached("i18n/Title_1")) << "renderer requests are not rewritten";
}

TEST_F(IconTest, AMissingFileLogsBothLinesAndAFailingCallbackSparesTheOthers) {
    UiImage& image = NewImage("Slot");
    std::vector<int> ran;
    LogCapture errors;
    // The second of three callbacks throws; the third must still run and the exception's text must
    // reach the log.
    icons->LoadSprite(
        &image, "no_such_item",
        {[&] { ran.push_back(1); }, [] { throw std::runtime_error("boom"); }, [&] { ran.push_back(3); }});
    Frames(2);

    // Looks for a piece of a line, since a logged line may hold more text around it.
    auto logged = [&](const std::string& piece) {
        for (const std::string& line : errors.lines) {
            if (line.find(piece) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(logged("ICON MANAGER ERROR: '"));
    EXPECT_TRUE(logged(
        "ICON MANAGER ERROR: Couldn't load 'no_such_item' at path 'Sprites/Objects/no_such_item.png'"));
    EXPECT_TRUE(logged("boom"));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_NE(image.GetSprite(), nullptr) << "the stand-in picture is shown like an icon";
}

}  // namespace
}  // namespace nk::testing
