#include "WidgetFixture.h"

#include "engine/scene/SceneFile.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"

namespace nk::testing {
namespace {

class Launcher : public Component {
public:
    std::string played;
    void Play(std::string level) { played = level; }
    static void Describe(Schema<Launcher>& schema) { schema.Handler("Play", &Launcher::Play); }
};

class NoTemplates : public TemplateSource {
public:
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view) override { return nullptr; }
};

TEST_F(WidgetTest, SceneFilesDescribeWidgetsAndTheirCalls) {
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
    EXPECT_NEAR(uiCanvas->ScaleFactor(), 500.f / 1380.f, 1e-5f);
    auto* button = world.FindByName("Play")->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(world.FindByName("Play")->GetComponent<UiImage>()->Type(), ImageType::Sliced);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(world.FindByName("Menu")->GetComponent<Launcher>()->played, "3");
    ASSERT_EQ(world.FindByName("Play")->GetComponent<PointerTrigger>()->entries.size(), 1u);
    EXPECT_EQ(world.FindByName("List")->GetComponent<VerticalLayoutGroup>()->padding, Vec4(1, 2, 3, 4));
    Vec2 canvasSize = world.FindByName("Ui")->GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(world.FindByName("List")->GetComponent<RectTransform>()->Size().x, canvasSize.x - 20, 1e-3f);
}

}  // namespace
}  // namespace nk::testing
