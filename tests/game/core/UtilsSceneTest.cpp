/*
 * Tests the Utils helpers that act on live scenes: timed routines, effects, canvas scale, opacity,
 * hit searches, component copies, text layout and picture loading. Three fixtures supply growing
 * surroundings. UtilsSceneTest has a bare world stepped by hand, UtilsTextTest adds a real font to
 * measure with, and UtilsEngineTest runs a whole engine on null devices over a temporary data
 * folder. Routines are started on a Host component and go forward only as frames are run, so the
 * tests count frames to control time.
 */
#include "framework/utils/Utils.h"

#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/base/Error.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/Font.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/TestFolders.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace nk {
namespace {

using testing::LogCapture;
using testing::TempFolder;
using testing::WriteFile;

/// A world of its own, made current, stepped a frame at a time.
class UtilsSceneTest : public ::testing::Test {
protected:
    UtilsSceneTest() { World::SetCurrent(&world); }
    ~UtilsSceneTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    // One fixed step of 1/60 second, so a test can work out elapsed time from its frame count.
    void Frame() { world.Step(1.0 / 60); }

    World world;
    LogCapture log;
};

// Has no behaviour of its own; it is there to carry routines and to be a class absent from the
// registry.
class Host : public Component {};

TEST_F(UtilsSceneTest, RealTimeWaitsRunAtOnceOrWhenTheTimeComesEvenAtScaleZero) {
    Component& host = *world.CreateObject("Host").AddComponent<Host>();
    std::vector<std::string> calls;
    // Scaled game time now stands still, so a wait that used it would never end.
    world.SetTimeScale(0);
    host.StartRoutine(Utils::WaitForRealSeconds([&] { calls.push_back("now"); }, 0));
    // A wait of zero calls back inside StartRoutine(), before any frame is run.
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    // After two frames 0.033 s have passed and the call is not yet due; after five it is 0.083 s,
    // past the 0.05 asked for.
    host.StartRoutine(Utils::WaitForRealSeconds([&] { calls.push_back("later"); }, 0.05));
    Frame();
    Frame();
    EXPECT_EQ(calls.size(), 1u);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "later"}));
}

TEST_F(UtilsSceneTest, EffectsPlayForTheirDurationThenStopAndAreRemovedWhenAsked) {
    struct Case {
        bool kill;
        bool objectRemains;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        Object& object = world.CreateObject("Effect");
        ParticleSystem& effect = *object.AddComponent<ParticleSystem>();
        // With automatic start off, PlayEffect() is the one thing that can set the effect playing.
        effect.playOnAwake = false;
        effect.duration = 0.1f;
        // Empties when the object is destroyed, which lets the test ask whether it is still there.
        Ref<Object> held(object);
        // The routine runs on a separate object, not on the one it may remove.
        world.CreateObject("Host").AddComponent<Host>()->StartRoutine(Utils::PlayEffect(effect, c.kill));
        EXPECT_TRUE(effect.IsPlaying());
        // Three frames are 0.05 s, half of the 0.1 s duration. The six that follow bring it to
        // 0.15 s, past the end.
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_TRUE(effect.IsPlaying()) << "stopped before its duration";
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(bool(held), c.objectRemains) << "kill " << c.kill;
        if (held) {
            EXPECT_FALSE(effect.IsPlaying());
        }
    }
}

TEST_F(UtilsSceneTest, ScaleFactorComesFromTheNearestScalerAboveTheRectangle) {
    Object& outer = world.CreateObject("Outer");
    outer.AddComponent<CanvasScaler>()->SetMode(ScaleMode::ConstantFactor);
    outer.GetComponent<CanvasScaler>()->SetScaleFactor(3);
    Object& inner = world.CreateObject("Inner", &outer);
    CanvasScaler& innerScaler = *inner.AddComponent<CanvasScaler>();
    innerScaler.SetMode(ScaleMode::ConstantFactor);
    innerScaler.SetScaleFactor(2);
    RectTransform& own = *inner.AddComponent<RectTransform>();
    RectTransform& below = *world.CreateObject("Below", &inner).AddComponent<RectTransform>();
    RectTransform& alone = *world.CreateObject("Alone").AddComponent<RectTransform>();

    // The search goes up through the parents and stops at the first scaler, so Inner's 2 hides
    // Outer's 3.
    EXPECT_EQ(Utils::GetScaleFactor(&below), 2);
    EXPECT_EQ(Utils::GetScaleFactor(&own), 3);  // its own scaler does not count
    // Successful searches log nothing; only the failed one below warns, and it returns 0.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Utils::GetScaleFactor(&alone), 0);
    EXPECT_TRUE(log.Has({"Couldnt find canvas scaler"}));
}

TEST_F(UtilsSceneTest, OpacityReachesDirectChildrenSpritesAndActiveTextsBelow) {
    Object& root = world.CreateObject("Root");
    Object& child = world.CreateObject("Child", &root);
    Object& grandchild = world.CreateObject("Grandchild", &child);
    Object& hidden = world.CreateObject("Hidden", &root);
    // One sprite on each of three levels shows how deep the change reaches.
    SpriteRenderer* sprites[] = {root.AddComponent<SpriteRenderer>(), child.AddComponent<SpriteRenderer>(),
                                 grandchild.AddComponent<SpriteRenderer>()};
    // Distinct colour parts let the check below prove that only alpha changes.
    for (SpriteRenderer* sprite : sprites)
        sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    Text& deepText = *grandchild.AddComponent<Text>();
    Text& hiddenText = *hidden.AddComponent<Text>();
    hidden.SetActive(false);

    Utils::SetOpacity(&root, 0.25f);
    EXPECT_EQ(sprites[0]->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(sprites[1]->GetColor().a, 0.25f);
    EXPECT_EQ(sprites[2]->GetColor().a, 1) << "only direct children's sprites follow";
    // Texts are reached at any depth, unlike sprites: this one sits two levels below the root.
    EXPECT_EQ(deepText.GetColor(), (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(hiddenText.GetColor().a, 1) << "inactive texts are left alone";
    // Null is accepted; the call must simply return.
    Utils::SetOpacity(nullptr, 0);
}

TEST_F(UtilsSceneTest, ScreenGridIsNinePointsAboveTheMargin) {
    const Vec2 screen = UiContext::Of(world).screenSize;
    const std::vector<Vec2> points = Utils::CalculateScreenGridPoints(100);
    ASSERT_EQ(points.size(), 9u);
    // The height above the margin is cut into four, giving three inner rows. For a height of 900
    // the step is (900 - 100) / 4 = 200, with rows at 300, 500 and 700.
    const float rowStep = (screen.y - 100) / 4;
    EXPECT_EQ(points[0], Vec2(screen.x / 4, rowStep + 100));
    EXPECT_EQ(points[2], Vec2(screen.x / 4, 3 * rowStep + 100));
    // Points run column by column: indexes 0 to 2 are the column at a quarter of the width, 3
    // starts the middle one and 8 ends the last.
    EXPECT_EQ(points[3], Vec2(screen.x / 2, rowStep + 100));
    EXPECT_EQ(points[8], Vec2(screen.x * 3 / 4, 3 * rowStep + 100));
}

class Clickable : public Component {};

TEST_F(UtilsSceneTest, ObjectsAtAPointAreThoseWhoseWorldRendererCoversIt) {
    auto make = [&](const char* name, Vec2 at) -> Clickable& {
        Object& object = world.CreateObject(name);
        object.SetLocalPosition(at);
        SpriteRenderer& renderer = *object.AddComponent<SpriteRenderer>();
        // 200 pixels at 100 per unit make a square of 2 x 2 world units around the object's
        // position.
        renderer.SetSprite(std::make_shared<Sprite>(Sprite{.size = Vec2(200), .pixelsPerUnit = 100}));
        return *object.AddComponent<Clickable>();
    };
    Clickable& first = make("First", {0, 0});
    Clickable& second = make("Second", {1.5f, 0});
    Clickable& inactive = make("Inactive", {0.5f, 0});
    inactive.GetObject().SetActive(false);
    // Without a renderer it covers no area, so it must not turn up at any point.
    world.CreateObject("Bare").AddComponent<Clickable>();

    struct Case {
        Vec3 point;
        std::vector<Clickable*> found;
    };
    // First spans x from -1 to 1 and Second from 0.5 to 2.5, so 0.8 lies in both and 2.4 only in
    // Second. Inactive would cover 0.8 too but is skipped. A depth of -10 still hits, so z does
    // not count.
    for (const Case& c : {Case{{0.8f, 0.5f, -10}, {&first, &second}}, Case{{-0.9f, -0.9f, 0}, {&first}},
                          Case{{2.4f, 0, 0}, {&second}}, Case{{5, 5, 0}, {}}}) {
        EXPECT_EQ(Utils::FindObjectsOnPosition<Clickable>(c.point), c.found) << c.point.x << " " << c.point.y;
        // The single search gives the first entry of the list, or null when the list is empty.
        EXPECT_EQ(Utils::FindObjectOnPosition<Clickable>(c.point), c.found.empty() ? nullptr : c.found[0]);
    }
}

/// Copied by field; records what it held when its creation hook ran.
class CopySource : public Component {
public:
    static void Describe(Schema<CopySource>& schema) {
        schema.Field("count", &CopySource::count).Field("target", &CopySource::target);
    }
    int count = 0;
    Ref<Object> target;
    // Starts at -1 so that a hook that never ran differs from one that ran too early and saw 0. It
    // is not in the schema, so a copy's value comes from its own hook.
    int countAtCreate = -1;

protected:
    void OnCreate() override { countAtCreate = count; }
};

class CopyDerived : public CopySource {
public:
    // Names only its own field; count and target reach the copy through the base class given at
    // registration.
    static void Describe(Schema<CopyDerived>& schema) { schema.Field("label", &CopyDerived::label); }
    std::string label;
};

TEST_F(UtilsSceneTest, CopiesAreOfTheSourcesExactClassWithItsFieldsBeforeTheirHooks) {
    // The base goes in before the class that names it as its base.
    Registry::Add<CopySource>("UtilsTestCopySource");
    Registry::Add<CopyDerived, CopySource>("UtilsTestCopyDerived");
    Object& target = world.CreateObject("Target");
    CopyDerived& source = *world.CreateObject("Source").AddComponent<CopyDerived>();
    source.count = 7;
    source.target = target;
    source.label = "seven";
    Object& destination = world.CreateObject("Destination");

    // Asked for through the base type, yet the copy must be of the source's real class, or label
    // would be lost.
    CopySource* copy = Utils::CopyComponent<CopySource>(&source, &destination);
    auto* derived = dynamic_cast<CopyDerived*>(copy);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(&derived->GetObject(), &destination);
    EXPECT_EQ(derived->count, 7);
    EXPECT_EQ(derived->target.Get(), &target);
    EXPECT_EQ(derived->label, "seven");
    // Seven proves the fields were filled before OnCreate() ran.
    EXPECT_EQ(derived->countAtCreate, 7);

    // Host was never registered, so there is no schema to copy by: the result is null and the log
    // says why.
    EXPECT_EQ(Utils::CopyComponent<Host>(world.CreateObject("H").AddComponent<Host>(), &destination),
              nullptr);
    EXPECT_TRUE(log.Has({"not registered"}));
    EXPECT_EQ(Utils::CopyComponent<CopySource>(nullptr, &destination), nullptr);
    // The failed calls left nothing behind; the destination holds just the one good copy.
    EXPECT_EQ(destination.ComponentCount(), 1u);
}

/// Texts measured with the game's own font.
class UtilsTextTest : public UtilsSceneTest {
protected:
    void SetUp() override {
        const std::filesystem::path font =
            std::filesystem::path(NELKA_BUILD_DATA) / "Fonts/Comfortaa-Bold.ttf";
        // Skipping here also skips the test body, so text tests need the built fonts to run at
        // all.
        if (!std::filesystem::exists(font))
            GTEST_SKIP() << "the data folder has no fonts yet";
        fonts.AddFile("Comfortaa-Bold", font.string());
        ui.fonts = &fonts;
        Object& object = world.CreateObject("Label");
        // Narrow on purpose, so that a size taken from the wrapped text would show.
        object.AddComponent<RectTransform>()->SetSizeDelta({50, 50});
        text = object.AddComponent<Text>();
        text->SetFont("Comfortaa-Bold");
        text->SetFontSize(20);
    }
    // Leaves the measured string in the label, so a test must set its own text afterwards.
    float WidthOf(const std::string& shown) {
        text->SetText(shown);
        return Utils::GetPixelSize(text).x;
    }

    // Declared before ui, which keeps a pointer to it, so that ui is destroyed first.
    FontLibrary fonts;
    UiContext ui{world};
    Text* text = nullptr;
};

TEST_F(UtilsTextTest, PixelSizeIsTheUnwrappedTextInWorldUnits) {
    text->SetText("a long line that the rectangle would wrap");
    const Vec2 size = Utils::GetPixelSize(text);
    EXPECT_GT(size.x, 50 * 3);  // not wrapped at the rectangle's 50 units
    text->SetText("one\ntwo");
    const float twoLines = Utils::GetPixelSize(text).y;
    text->SetText("one");
    const Vec2 one = Utils::GetPixelSize(text);
    // Explicit line breaks still count although wrapping does not.
    EXPECT_GT(twoLines, 1.5f * one.y);
    // Unequal factors show that width and height each follow their own axis.
    text->GetObject().SetLocalScale({2, 3});
    EXPECT_FLOAT_EQ(Utils::GetPixelSize(text).x, 2 * one.x);
    EXPECT_FLOAT_EQ(Utils::GetPixelSize(text).y, 3 * one.y);
    // With no font there is nothing to measure, and the size is zero.
    text->SetFont("");
    EXPECT_EQ(Utils::GetPixelSize(text), Vec2(0));
}

TEST_F(UtilsTextTest, SetTextBreaksBeforeTheWordThatOverflows) {
    // The leading space makes the limit fit two words with a space before each, so a third one
    // overflows and "aa aa aa aa" breaks into two lines of two.
    const float twoWords = WidthOf(" aa aa");
    struct Case {
        const char* text;
        float length;
        const char* laid;
        int lines;
    };
    // A length of 1 is narrower than any word: each gets its own line, no empty line comes before
    // the first and no word is split. Empty text still counts as one line.
    for (const Case& c : {Case{"aa aa aa aa", twoWords, "aa aa\naa aa", 2},
                          Case{"aa bb cc dd", 1000, "aa bb cc dd", 1}, Case{"aa bb cc", 1, "aa\nbb\ncc", 3},
                          Case{"unbreakable", 1, "unbreakable", 1}, Case{"", 10, "", 1}}) {
        EXPECT_EQ(Utils::SetText(text, c.text, c.length), c.lines) << c.text << " at " << c.length;
        EXPECT_EQ(text->GetText(), c.laid) << c.text << " at " << c.length;
    }
    text->GetObject().SetLocalScale({2, 2});  // the length scales with the text
    // At double scale the same length still gives two lines. If the length were not scaled, each
    // line would hold a single word and there would be four.
    EXPECT_EQ(Utils::SetText(text, "aa aa aa aa", twoWords), 2);
}

/// Decodes "picture W H" into a W x H image; anything else is not a picture.
class TestCodec : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t> bytes, std::string_view name) const override {
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string word;
        int width = 0, height = 0;
        // "garbage" fails because no numbers follow the word, which gives the tests a file that
        // can be read but not decoded.
        if (!(in >> word >> width >> height) || word != "picture")
            throw LoadError(std::string(name), "not a picture");
        return Image(width, height);
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// A running engine on the null platform over a data folder of its own.
class UtilsEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path fonts = std::filesystem::path(NELKA_BUILD_DATA) / "Fonts";
        if (!std::filesystem::exists(fonts))
            GTEST_SKIP() << "the data folder has no fonts yet";
        std::filesystem::create_directories(data);
        std::filesystem::copy(fonts, data / "Fonts", std::filesystem::copy_options::recursive);
        // The files hold text that TestCodec understands; "picture 200 100" yields an image of
        // that size.
        WriteFile(data / "Sprites/Objects/cup.png", "picture 200 100");
        WriteFile(data / "Sprites/Objects/100% juice.png", "picture 50 50");
        WriteFile(data / "Sprites/Objects/broken.png", "garbage");
        // Created once the folder is filled, so fonts and pictures are in place from its start.
        engine = std::make_unique<Engine>(
            Platform{&window, &graphics, nullptr, &codec, &clock},
            EngineOptions{.dataFolder = data, .userFolder = folder / "user", .deterministic = true});
        engine->SetDrawing(false);
    }
    void TearDown() override {
        // The engine goes first, while the devices it was given still exist.
        engine.reset();
        World::SetCurrent(nullptr);
        // The reader is static and would carry over into later tests, so it is replaced by one
        // that finds nothing.
        MotionAssets::SetReader([](std::string_view) { return std::optional<std::string>(); });
    }
    World& GetWorld() { return engine->GetWorld(); }

    TempFolder folder;
    std::filesystem::path data = folder / "data";
    NullWindow window;
    NullGraphicsDevice graphics;
    TestCodec codec;
    ManualClock clock;
    // Declared after the devices and the clock, so it is destroyed before them even if TearDown()
    // has not reset it.
    std::unique_ptr<Engine> engine;
    LogCapture log;
};

TEST_F(UtilsEngineTest, TimestampFollowsTheEngineClock) {
    EXPECT_EQ(Utils::UnixTimestamp(), ManualClock::kDefaultUnixStart);
    clock.Advance(61.9);
    // Fractions are cut off, not rounded: 61.9 seconds count as 61.
    EXPECT_EQ(Utils::UnixTimestamp(), ManualClock::kDefaultUnixStart + 61);
    clock.SetUnixStart(1000);
    // Moving the start keeps the elapsed time: 1000 + 61 = 1061.
    EXPECT_EQ(Utils::UnixTimestamp(&GetWorld()), 1061);
    World bare;
    // A world that no engine runs has no clock to ask, and the answer is 0.
    EXPECT_EQ(Utils::UnixTimestamp(&bare), 0);
}

TEST_F(UtilsEngineTest, PicturesLoadIntoImagesOnTheNextFrame) {
    Object& object = GetWorld().CreateObject("Icon");
    UiImage& image = *object.AddComponent<UiImage>();
    UiImage& duplicate = *GetWorld().CreateObject("Copy").AddComponent<UiImage>();
    int called = 0;
    // The path starts with a slash here and without one further down; both are taken from the data
    // folder.
    object.AddComponent<Host>()->StartRoutine(
        Utils::LoadImage(image, "/Sprites/Objects/cup.png", "cup", duplicate, [&] { ++called; }));
    // Starting the routine sets nothing yet; the picture arrives with the next frame.
    EXPECT_EQ(image.GetSprite(), nullptr);
    engine->RunFrame();
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->name, "cup");
    EXPECT_EQ(image.GetSprite()->size, Vec2(200, 100));
    EXPECT_EQ(image.GetSprite()->pivot, Vec2(0.5f));
    EXPECT_EQ(image.GetSprite()->pixelsPerUnit, 100);
    // Both images share one sprite object; the picture is not built twice.
    EXPECT_EQ(duplicate.GetSprite(), image.GetSprite());
    EXPECT_EQ(called, 1);

    // A name with "%" still names its file; a picture that is broken or missing sets nothing.
    UiImage& other = *GetWorld().CreateObject("Other").AddComponent<UiImage>();
    object.GetComponent<Host>()->StartRoutine(
        Utils::LoadImage(other, "Sprites/Objects/100% juice.png", "juice"));
    // Three kinds of failure: a file that does not decode, one that does not exist, and a path
    // leading out of the data folder. The last two are both logged as failed reads.
    for (const char* bad : {"Sprites/Objects/broken.png", "Sprites/Objects/none.png", "../outside.png"}) {
        object.GetComponent<Host>()->StartRoutine(Utils::LoadImage(image, bad, "bad", {}, [&] { ++called; }));
    }
    engine->RunFrame();
    ASSERT_NE(other.GetSprite(), nullptr);
    EXPECT_EQ(other.GetSprite()->size, Vec2(50, 50));
    // The failed loads aimed at this image, yet it keeps its earlier sprite, and called stays at 1
    // because the callback runs only on success.
    EXPECT_EQ(image.GetSprite()->name, "cup");
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Has({"Sprites/Objects/broken.png", "decoded"}));
    EXPECT_TRUE(log.Has({"Sprites/Objects/none.png", "read"}));
    EXPECT_TRUE(log.Has({"../outside.png", "read"}));
}

TEST_F(UtilsEngineTest, SpritesLoadWithALowerLeftPivotAndCentreOnTheParent) {
    struct Case {
        bool isBottomPivot;
        Vec3 position;
    };
    // The cup is 200 x 100 pixels, or 2 x 1 units. With its pivot at the lower left, centring it
    // on the parent means x = -1 and y = -0.5. With isBottomPivot the y of 7 is kept and only x is
    // centred; z stays 4 in both cases.
    for (const Case& c : {Case{false, {-1, -0.5f, 4}}, Case{true, {-1, 7, 4}}}) {
        Object& object = GetWorld().CreateObject("Cup");
        object.SetLocalPosition(Vec3(3, 7, 4));
        SpriteRenderer& renderer = *object.AddComponent<SpriteRenderer>();
        object.AddComponent<Host>()->StartRoutine(
            Utils::LoadSprite(renderer, "Sprites/Objects/cup.png", "cup", c.isBottomPivot));
        engine->RunFrame();
        ASSERT_NE(renderer.GetSprite(), nullptr);
        EXPECT_EQ(renderer.GetSprite()->pivot, Vec2(0));
        EXPECT_EQ(object.LocalPosition(), c.position) << "bottom pivot " << c.isBottomPivot;
    }
}

}  // namespace
}  // namespace nk
