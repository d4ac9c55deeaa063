#include "ui/bubbles/Bubble.h"

#include "actors/characters/Character.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/Font.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"
#include "framework/language/TextFitter.h"
#include "game/language/LangFixture.h"
#include "ui/bubbles/BubbleCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace nk {
namespace {

/// A cut-out speaker (torso and head, 100 pixels a unit) whose feet stand at
/// (6, -2), a camera 8 units high over a 1280 x 800 screen, the level's canvas and
/// the game's own font for the bubbles' texts.
class BubbleFollowTest : public testing::LangTest {
protected:
    static constexpr float kHeadTop = -2 + 0.68f + 0.56f + 1.36f * (1 - 0.15f);

    BubbleFollowTest() {
        Started();
        const std::filesystem::path font =
            std::filesystem::path(NELKA_BUILD_DATA) / "Fonts/Comfortaa-Regular.ttf";
        if (std::filesystem::exists(font))
            fonts.AddFile("Comfortaa-Regular", font.string());
        ui.fonts = &fonts;
        camera = world.CreateObject("Main Camera").AddComponent<Camera>();
        Look({0, 0}, 4);

        Object& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>()->SetMode(CanvasMode::Overlay);
        canvasObject.AddComponent<CanvasScaler>();
        canvas = &canvasObject;

        Object& speakerObject = world.CreateObject("Speaker");
        speakerObject.SetLocalPosition(Vec3(6, -2, 0));
        speaker = speakerObject.AddComponent<Character>();
        body = &world.CreateObject("Body", &speakerObject);
        Object& torso = Part(*body, "torso", {0, 0.68f}, {80, 100}, 0.36f);
        head = &Part(torso, "head", {0, 0.56f}, {94, 136}, 0.15f);
        speaker->sprite = Ref<Object>(&torso);
    }

    Object& Part(Object& parent, const char* name, Vec2 at, Vec2 pixels, float pivotY) {
        Object& part = world.CreateObject(name, &parent);
        part.SetLocalPosition(Vec3(at, 0));
        auto picture = std::make_shared<Sprite>();
        picture->size = pixels;
        picture->pivot = {0.5f, pivotY};
        part.AddComponent<SpriteRenderer>()->SetSprite(picture);
        return part;
    }

    void Look(Vec2 at, float halfHeight) {
        camera->GetObject().SetLocalPosition(Vec3(at, -10));
        camera->SetSize(halfHeight);
    }

    /// A text bubble over the speaker, built as the template builds it, and anchored.
    BubbleSpeechPrefab& Open() {
        Object& root = world.CreateObject("TextBubble_Speaker", canvas);
        root.AddComponent<RectTransform>();
        auto* prefab = root.AddComponent<BubbleSpeechPrefab>();
        Object& bodyObject = world.CreateObject("Body", &root);
        auto* bodyRect = bodyObject.AddComponent<RectTransform>();
        bodyRect->SetPivot({0.5f, 0});
        bodyRect->SetAnchoredPosition({0, 24});
        bodyObject.AddComponent<HorizontalLayoutGroup>()->padding = {22, 22, 18, 18};
        Object& textObject = world.CreateObject("Text", &bodyObject);
        textObject.AddComponent<RectTransform>();
        auto* text = textObject.AddComponent<Text>();
        text->SetFont("Comfortaa-Regular");
        text->SetFontSize(20);
        text->SetText("Five, six, seven, eight! On my stage everything comes in eights.");
        textObject.AddComponent<LayoutElement>();
        auto* fitter = textObject.AddComponent<TextFitter>();
        fitter->ratio = 1.6f;
        prefab->background = Ref<RectTransform>(bodyRect);
        prefab->textFitter = Ref<TextFitter>(fitter);
        prefab->text = Ref<Text>(text);
        prefab->character = Ref<Character>(speaker);
        prefab->Init();
        return *prefab;
    }

    /// How far the body's right edge stands inside the screen's, in pixels.
    float RightRoom(const BubbleSpeechPrefab& bubble) const {
        const TextFitter& fitter = *bubble.textFitter;
        const Vec2 at(bubble.background->GetObject().WorldPosition());
        return UiContext::Of(world).screenSize.x - (at.x + fitter.width / 2 + 22);
    }

    FontLibrary fonts;
    UiContext ui{world};
    Camera* camera = nullptr;
    Object* canvas = nullptr;
    Character* speaker = nullptr;
    Object* body = nullptr;
    Object* head = nullptr;
};

TEST_F(BubbleFollowTest, TheTailPointsOverTheHeadInEveryPose) {
    struct Case {
        const char* name;
        float bodyDrop;  // the sitting clips lower the body
        bool headShown;
        float top;
    };
    const float torsoTop = -2 + 0.68f + 1.0f * (1 - 0.36f);
    const Case cases[] = {
        {"standing", 0, true, kHeadTop},
        {"seated", 0.3f, true, kHeadTop - 0.3f},
        {"no head drawn", 0, false, torsoTop},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        body->SetLocalPosition(Vec3(0, -row.bodyDrop, 0));
        head->SetActive(row.headShown);
        const Vec2 tip = BubbleSpeechPrefab::OverHead(*speaker);
        EXPECT_NEAR(tip.x, 6, 1e-5);
        EXPECT_NEAR(tip.y, row.top + BubbleSpeechPrefab::kHeadGap, 1e-4);
    }
    body->SetActive(false);
    EXPECT_NEAR(BubbleSpeechPrefab::OverHead(*speaker).y, -2, 1e-5);
}

TEST_F(BubbleFollowTest, ABubbleKeepsInsideTheScreenWhileTheCameraMoves) {
    if (fonts.Chain("Comfortaa-Regular").empty())
        GTEST_SKIP() << "the data folder has no fonts yet";
    const Vec2 screen = UiContext::Of(world).screenSize;
    ASSERT_EQ(screen, Vec2(1280, 800));
    // Opened near the right edge, the body is pushed in; the close-up that centres the
    // speaker gives it its place over the tail back.
    BubbleSpeechPrefab& nearEdge = Open();
    auto* bodyRect = nearEdge.background.Get();
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_LT(bodyRect->AnchoredPosition().x, 0);
    EXPECT_GT(RightRoom(nearEdge), 0);
    Look({6, 0}, 2);
    world.Step(0.02);
    EXPECT_EQ(bodyRect->AnchoredPosition(), Vec2(0, 24));

    // Opened in the close-up, the body stands over the tail; once the camera pulls
    // back the speaker stands near the edge again, and the body is pushed in.
    world.DestroyNow(nearEdge.GetObject());
    BubbleSpeechPrefab& centred = Open();
    bodyRect = centred.background.Get();
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_EQ(bodyRect->AnchoredPosition(), Vec2(0, 24));
    Look({0, 0}, 4);
    world.Step(0.02);
    EXPECT_LT(bodyRect->AnchoredPosition().x, 0);
    EXPECT_GT(RightRoom(centred), 0);
    // The tail's point stays on the speaker's head all along.
    const Vec2 anchor = centred.GetComponent<RectTransform>()->AnchorMin();
    const Vec2 expected =
        BubbleCanvas::WorldToCanvasAnchor(world, {6, kHeadTop + BubbleSpeechPrefab::kHeadGap});
    EXPECT_NEAR(anchor.x, expected.x, 1e-4);
    EXPECT_NEAR(anchor.y, expected.y, 1e-4);
}

}  // namespace
}  // namespace nk
