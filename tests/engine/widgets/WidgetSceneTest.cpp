/*
 * Builds small scenes from XML text and checks the live widgets that come out. Each test parses
 * the text into a document, lets a SceneBuilder fill a new scene of the fixture's world, steps the
 * world, then looks objects up by name and reads their components. The first test follows
 * attributes and named calls into components; the second follows one picture from request through
 * decoding and drawing to release.
 */
#include "WidgetFixture.h"

#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"

namespace nk::testing {
namespace {

// Keeps only the latest argument, so a test can tell which scene call ran last. The schema entry
// ties the name "Play" in the XML to the method.
class Launcher : public Component {
public:
    std::string played;
    void Play(std::string level) { played = level; }
    static void Describe(Schema<Launcher>& schema) { schema.Handler("Play", &Launcher::Play); }
};

// Finds no template for any path, which suffices because neither scene instances one.
class NoTemplates : public TemplateSource {
public:
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
};

TEST_F(WidgetTest, SceneFilesDescribeWidgetsAndTheirCalls) {
    // Must precede BuildScene, which meets the TestLauncher element under this registered name.
    Registry::Add<Launcher>("TestLauncher");
    const char* text = R"(<scene>
      <object name="Menu" id="menu"><TestLauncher/></object>
      <object name="Ui">
        <RectTransform/><Canvas sortingOrder="3"/><CanvasScaler referenceResolution="2048 1380" match="1"/>
        <object name="Play">
          <RectTransform anchorMin="0.5 0.5" anchorMax="0.5 0.5" size="300 80"/>
          <Image type="sliced" color="#ff000080"/>
          <Button><onClick><item target="#menu" handler="Play" argument="3"/></onClick></Button>
          <PointerTrigger><entries><item type="enter"><calls><item target="#menu" handler="Play" argument="hover"/></calls></item></entries></PointerTrigger>
        </object>
        <object name="List"><RectTransform offsetMin="10 10" offsetMax="-10 -10" anchorMin="0 0" anchorMax="1 1"/>
          <VerticalLayoutGroup padding="1 2 3 4" spacing="5" childAlignment="middleCenter"/>
        </object>
      </object>
    </scene>)";
    NoTemplates templates;
    auto document = SceneDocument::Parse("scenes/Menu.xml", text);
    SceneBuilder(world, templates).BuildScene(*document, world.CreateScene("Menu"));
    world.Step(0.02);

    auto* uiCanvas = world.FindByName("Ui")->GetComponent<Canvas>();
    EXPECT_EQ(uiCanvas->SortingOrder(), 3);
    // With match at 1 the height alone decides: 500 / 1380 is about 0.362, and the reference width
    // of 2048 plays no part.
    EXPECT_NEAR(uiCanvas->ScaleFactor(), 500.f / 1380.f, 1e-5f);
    auto* button = world.FindByName("Play")->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(world.FindByName("Play")->GetComponent<UiImage>()->Type(), ImageType::Sliced);
    EXPECT_TRUE(button->Click());
    // The pointer entry calls the same handler with "hover", so "3" also shows that the click ran
    // the button's own call last.
    EXPECT_EQ(world.FindByName("Menu")->GetComponent<Launcher>()->played, "3");
    ASSERT_EQ(world.FindByName("Play")->GetComponent<PointerTrigger>()->entries.size(), 1u);
    EXPECT_EQ(world.FindByName("List")->GetComponent<VerticalLayoutGroup>()->padding, Vec4(1, 2, 3, 4));
    Vec2 canvasSize = world.FindByName("Ui")->GetComponent<RectTransform>()->Size();
    // Anchors 0 to 1 stretch the list over its parent; offsets of 10 and -10 then take 10 units
    // off each side, 20 in width.
    EXPECT_NEAR(world.FindByName("List")->GetComponent<RectTransform>()->Size().x, canvasSize.x - 20, 1e-3f);
}

// A lazy picture costs nothing until its image is first drawn visibly. It then arrives
// from the background decoder in a later frame, the image drawing nothing meanwhile, and
// it leaves the library and the device whenever the image is disabled. A lazy picture
// that is not there is reported with the scene's file and line.
TEST_F(WidgetTest, LazyPicturesComeWhenFirstSeenAndGoWhenHidden) {
    MemoryAssets files;
    // Stored with its extension, while the scene names the picture without one.
    files.Put("Sprites/Map/big.png", RawImageCodec::Encode(Solid(40, 30, 1, 2, 3)));
    RawImageCodec codec;
    NullGraphicsDevice device;
    RenderAssets assets(files, codec, device);
    RenderAssets::Scope scope(assets);
    world.SetService(&assets);
    LogCapture errors(LogLevel::Error);
    const char* text = R"(<scene>
      <object name="Ui"><RectTransform/><Canvas/>
        <object name="Map"><RectTransform size="100 100"/><Image lazySprite="Sprites/Map/big"/></object>
        <object name="Gone"><RectTransform size="10 10"/>
          <Image lazySprite="Sprites/Map/gone"/></object>
      </object>
    </scene>)";
    NoTemplates templates;
    SceneBuilder(world, templates)
        .BuildScene(*SceneDocument::Parse("scenes/Map.xml", text), world.CreateScene("Map"));
    // The one error is logged during the build, before any frame or draw; the picture that exists
    // adds none.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("scenes/Map.xml:5"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("Sprites/Map/gone"), std::string::npos) << errors.lines[0];
    // Leaves Map as the only image, so any vertices drawn below are its own.
    world.FindByName("Gone")->SetActive(false);
    Object& map = *world.FindByName("Map");
    auto* image = map.GetComponent<UiImage>();
    auto* ui = world.FindByName("Ui")->GetComponent<Canvas>();
    // Runs one frame, then records the canvas into a fresh list, so each result holds that draw
    // alone.
    auto draw = [&] {
        world.Step(0.02);
        DrawList list;
        DrawBuilder builder(list);
        RenderView view;
        view.width = 1000;
        view.height = 500;
        ui->Draw(builder, view);
        return list;
    };
    // Baseline taken before the first draw, for the check that hiding gives every texture back.
    const size_t textures = device.TextureCount();
    EXPECT_FALSE(assets.Sprites().Find("Sprites/Map/big"));

    image->SetColor(Color(1, 1, 1, 0));  // not seen: not asked for
    draw();
    // Waiting first makes the check conclusive: a load wrongly started would have finished
    // decoding by now.
    assets.Sprites().WaitAll();
    EXPECT_FALSE(assets.Sprites().Find("Sprites/Map/big"));

    image->SetColor(Color::White());
    EXPECT_TRUE(draw().vertices.empty());  // asked for, on its way
    assets.Sprites().WaitAll();
    // Waiting ends the decoding, but it takes this further frame for the image to receive its
    // picture.
    EXPECT_FALSE(draw().vertices.empty());
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->size, Vec2(40, 30));
    // The sum grows whether the picture gets a texture of its own or a place on a new atlas page.
    EXPECT_GT(device.TextureCount() + assets.Sprites().Atlas().PageCount(), textures);

    map.SetActive(false);
    // No frame runs in between: disabling releases the picture at once.
    EXPECT_FALSE(image->GetSprite());
    EXPECT_FALSE(assets.Sprites().Find("Sprites/Map/big"));
    EXPECT_EQ(device.TextureCount(), textures);
    map.SetActive(true);
    draw();
    assets.Sprites().WaitAll();
    draw();
    EXPECT_TRUE(image->GetSprite());
    EXPECT_EQ(errors.lines.size(), 1u);
    world.Shutdown();  // as the engine does, while the assets are still there
}

}  // namespace
}  // namespace nk::testing
