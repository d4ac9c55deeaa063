#include "game/ui/galleries/scrolling/ScrollingFixture.h"

#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/galleries/scrolling/RegisterScrollingMenus.h"
#include "ui/galleries/scrolling/ScrollingMenuInfiniteElement.h"
#include "ui/galleries/scrolling/WhoIsWhoMenu.h"
#include "ui/menus/overlays/Overlay.h"

#include <cmath>
#include <string>

namespace nk::testing {
namespace {

/// The cast gallery on a 1280-unit screen: eight 300-unit photos P0..P7 in a row far
/// wider than the view, each with a card C0..C7 whose show takes 0.3 s and a preview.
/// P0 is chosen and its card shown at the first opening. A camera as wide as the
/// screen puts the rest point at x 640 - 40.
class CarouselTest : public ScrollingFixture {
protected:
    static constexpr int kPhotos = 8;
    static constexpr float kRest = 600;
    /// One frame of centring at 1500 units a second.
    static constexpr float kFrameOfCentring = 1500.f / 60 + 1;

    CarouselTest() {
        RegisterScrollingMenus();
        WriteAnimations();
        MotionAssets::UseFolder(assets);
        Load("WhoIsWho", Scene());
        AddListedMenu("Map", *menus);
        manager->dictionary.push_back({"WhoIsWhoMenu", "WhoIsWho"});
        machine->EditGraph().AddTransition("Boot", "OnWhoIsWhoBtn", "WhoIsWhoMenu");
        machine->EditGraph().AddTransition("WhoIsWhoMenu", "OnComplete", "Map");
        machine->EditGraph().AddTransition("Map", "OnComplete", "Boot");
        Object& cameraObject = world.CreateObject("Camera");
        cameraObject.SetLocalPosition(Vec2(640, 400));
        Camera* camera = cameraObject.AddComponent<Camera>();
        camera->SetSize(400);
        camera->SetPixelSize(1280, 800);
        gallery = world.FindFirst<WhoIsWhoMenu>();
        for (int i = 1; i < kPhotos; ++i)
            Photo(i).FindChild("Glow")->GetComponent<UiImage>()->SetEnabled(false);
        gallery->mainCamera = Ref<Camera>(camera);
        Frame();
    }

    void WriteAnimations() {
        auto clip = [&](const char* name, float length) {
            WriteFile(folder / (std::string("cards/") + name + ".clip.xml"),
                      "<clip length=\"" + std::to_string(length) + "\"/>");
        };
        clip("CardHidden", 0.01f);
        clip("CardShown", 0.01f);
        clip("CardHide", 0.25f);
        clip("CardShow", 0.3f);
        WriteFile(folder / "cards/card.graph.xml", R"(<animator><layer name="Base" default="CardShown">
  <state name="CardHidden" clip="cards/CardHidden.clip.xml"/><state name="CardShown" clip="cards/CardShown.clip.xml"/>
  <state name="CardHide" clip="cards/CardHide.clip.xml"/><state name="CardShow" clip="cards/CardShow.clip.xml"/>
  <transition from="CardHide" to="CardHidden" exitTime="1"/><transition from="CardShow" to="CardShown" exitTime="1"/>
</layer></animator>)");
    }
    static std::string Scene() {
        std::string photos, cards;
        for (int i = 0; i < kPhotos; ++i) {
            std::string n = std::to_string(i);
            photos += "<object name=\"P" + n +
                      "\"><RectTransform size=\"300 300\"/><Image/>"
                      "<ScrollingMenuInfiniteElement linkedObject=\"#c" +
                      n + "\" disablable=\"#g" + n +
                      "\"/>"
                      "<object name=\"Glow\" id=\"g" +
                      n +
                      "\"><RectTransform/><Image/></object>"
                      "<object name=\"PreviewP" +
                      n + "\"><RectTransform/></object></object>";
            cards += "<object name=\"C" + n + "\" id=\"c" + n + "\" active=\"" + (i == 0 ? "true" : "false") +
                     "\"><RectTransform/><Animator graph=\"cards/card.graph.xml\"/></object>";
        }
        return R"(<scene><object name="Canvas"><RectTransform/><Canvas mode="overlay"/>
  <object name="WhoIsWhoMenu" id="menu"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/><CanvasGroup/>
    <WhoIsWhoMenu goPhotos="#photos" currentlyChosenOption="#photos/P0" hiddenAnimation="CardHidden"
                  shownAnimation="CardShown" hideAnimation="CardHide" showAnimation="CardShow"/>
    <object name="Photos" id="photos"><RectTransform size="100000 300"/>
      <ScrollArea content="#photos" vertical="false"/><ScrollingMenuInfiniteDrag/>)" +
               photos + "</object><object name=\"Cards\"><RectTransform/>" + cards + R"(</object>
  </object></object>
  <object name="WhoIsWho"><MenuSceneLinker menus="#menu"/></object></scene>)";
    }

    void Open() {
        manager->ChangeFSMState("OnWhoIsWhoBtn");
        Frame();
    }
    Object& Photo(int i) const { return *world.FindByName("P" + std::to_string(i)); }
    ScrollingMenuInfiniteElement& Element(int i) const {
        return *Photo(i).GetComponent<ScrollingMenuInfiniteElement>();
    }
    Object& Card(int i) const { return *world.FindByName("Cards")->Child(size_t(i)); }
    float Distance(int i) const { return Photo(i).WorldPosition().x - gallery->Destination(); }
    bool Highlighted(int i) const { return Photo(i).FindChild("Glow")->GetComponent<UiImage>()->IsEnabled(); }

    WhoIsWhoMenu* gallery = nullptr;
};

// A tap centres its photo at the rest point, left of the screen's centre, and the
// row keeps wrapping so that photos stand on both sides of it.
TEST_F(CarouselTest, TapCentresThePhotoAtTheRestPoint) {
    Open();
    EXPECT_FLOAT_EQ(gallery->Destination(), kRest);
    Run(1.5);
    EXPECT_LT(std::abs(Distance(0)), kFrameOfCentring);
    for (int target : {5, 2}) {
        SCOPED_TRACE(target);
        Element(target).OnClick();
        Run(2.5);
        EXPECT_LT(std::abs(Distance(target)), kFrameOfCentring);
        EXPECT_EQ(gallery->Scroll()->Movement(), MovementType::Elastic);
        EXPECT_EQ(gallery->Scroll()->Velocity(), Vec2(0));
        int left = 0, right = 0;
        for (int i = 0; i < kPhotos; ++i)
            (Distance(i) < 0 ? left : right) += 1;
        EXPECT_GE(left, 2);
        EXPECT_GE(right, 2);
    }
}

// Two quick taps: only the last photo's card shows and only it is highlighted; the
// card shown before goes once its hide has had a show's length; tapping the chosen
// photo again changes nothing.
TEST_F(CarouselTest, OnlyTheLastOfTwoQuickTapsShowsItsCard) {
    Open();
    Run(1);
    Element(3).OnClick();
    EXPECT_TRUE(Card(0).GetComponent<Animator>()->IsInState(0, "CardHide"));
    EXPECT_FLOAT_EQ(gallery->animationWait, 0.3f);
    Frame();
    Element(4).OnClick();
    RoutineId centring = Element(4).movementCoroutine;
    Element(4).OnClick();
    EXPECT_EQ(Element(4).movementCoroutine, centring);
    Run(0.1);
    EXPECT_FALSE(Card(4).IsActive());
    Run(1);
    EXPECT_TRUE(Card(4).IsActive());
    EXPECT_FALSE(Card(3).IsActive());
    EXPECT_FALSE(Card(0).IsActive());
    EXPECT_TRUE(Card(4).GetComponent<Animator>()->IsInState(0, "CardShown"));
    for (int i = 0; i < kPhotos; ++i)
        EXPECT_EQ(Highlighted(i), i == 4) << i;
}

// A drag that begins while a photo is being centred stops the centring at once.
TEST_F(CarouselTest, ADragStopsTheCentring) {
    Open();
    Run(1);
    Element(6).OnClick();
    Run(0.1);
    RoutineId centring = Element(6).movementCoroutine;
    ASSERT_TRUE(gallery->IsRunning(centring));
    float before = Distance(6);
    gallery->Scroll()->dragBegan.Raise();
    EXPECT_FALSE(gallery->IsRunning(centring));
    EXPECT_EQ(gallery->Scroll()->Movement(), MovementType::Elastic);
    gallery->Scroll()->StopMovement();
    Run(1);
    EXPECT_FLOAT_EQ(Distance(6), before);
    EXPECT_GT(std::abs(Distance(6)), 300);
}

// Back leaves once: not while the loading overlay is up, not while a screen changes,
// and a second request after leaving sends nothing more.
TEST_F(CarouselTest, BackLeavesOnlyWhenNothingElseIsMoving) {
    Open();
    Run(1);
    Object& overlayObject = world.CreateObject("Overlay");
    overlayObject.AddComponent<Overlay>();
    gallery->OnExitButton();
    EXPECT_EQ(machine->ActiveStateName(), "WhoIsWhoMenu");
    overlayObject.SetActive(false);
    BaseMenu::_changingState = true;
    gallery->OnExitButton();
    EXPECT_EQ(machine->ActiveStateName(), "WhoIsWhoMenu");
    BaseMenu::_changingState = false;
    gallery->OnExitButton();
    EXPECT_EQ(machine->ActiveStateName(), "Map");
    gallery->OnExitButton();
    EXPECT_EQ(machine->ActiveStateName(), "Map");
}

}  // namespace
}  // namespace nk::testing
