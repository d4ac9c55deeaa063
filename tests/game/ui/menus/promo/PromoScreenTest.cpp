/*
 * Runs the promotional screen inside a real engine on null platform parts and checks that it fades
 * in, that a press quits the application, and that its exit button is merely reported. Input is
 * pushed into the window and takes effect when a frame is run. Quitting is final for an engine, so
 * each kind of press gets a new one. The engine needs font files, which are copied from the system
 * into a temporary data folder; where one is not installed, the tests are skipped.
 */
#include "ui/menus/promo/PromoScreen.h"

#include "services/social/RegisterSocial.h"
#include "ui/menus/RegisterMenus.h"

#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/storage/TestFolders.h"
#include "engine/widgets/Canvas.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

/// Takes no picture: the screen draws nothing in these tests.
class PromoNoPictures final : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view name) const override {
        // Throws instead of returning an empty image, so an attempt to load a picture shows up as
        // a load error.
        throw LoadError(std::string(name), "no pictures here");
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// A running engine on the null platform with the promotional screen on a root object.
class PromoScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path system = "/usr/share/fonts/truetype";
        const std::filesystem::path fonts[] = {system / "comfortaa/Comfortaa-Bold.ttf",
                                               system / "comfortaa/Comfortaa-Regular.ttf",
                                               system / "wqy/wqy-microhei.ttc"};
        std::filesystem::create_directories(data / "Fonts");
        for (const std::filesystem::path& font : fonts) {
            if (!std::filesystem::exists(font))
                GTEST_SKIP() << font << " is not installed";
            std::filesystem::copy_file(font, data / "Fonts" / font.filename());
        }
        RegisterMenus();
        RegisterSocial();
        MakeEngine();
    }
    /// A fresh engine (quitting cannot be taken back) with the screen on a root object.
    void MakeEngine() {
        // Destroys the old engine before the new one is built. The assignment alone would
        // construct the second while the first still used the same window, graphics and clock.
        engine.reset();
        engine = std::make_unique<Engine>(
            Platform{&window, &graphics, nullptr, &codec, &clock},
            EngineOptions{.dataFolder = data, .userFolder = folder / "user", .deterministic = true});
        engine->SetDrawing(false);
        Object& object = engine->GetWorld().CreateObject("Promo");
        // The group whose alpha the tests read; it is added to the object before the screen that
        // fades it.
        group = object.AddComponent<CanvasGroup>();
        screen = object.AddComponent<PromoScreen>();
    }
    void TearDown() override {
        engine.reset();
        // The current world and the menu statics outlive the engine, so they are cleared after it
        // is gone, to give the next test a clean start.
        World::SetCurrent(nullptr);
        BaseMenu::AnimatingMenus.clear();
        BaseMenu::_changingState = false;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame();
    }

    testing::TempFolder folder;
    // Built from the folder member, so it must stay declared after it.
    std::filesystem::path data = folder / "data";
    NullWindow window;
    NullGraphicsDevice graphics;
    PromoNoPictures codec;
    ManualClock clock;
    // Declared after the window, graphics, codec and clock it holds pointers to. Members are
    // destroyed in reverse order, so the engine goes first.
    std::unique_ptr<Engine> engine;
    CanvasGroup* group = nullptr;
    PromoScreen* screen = nullptr;
    testing::LogCapture log;
};

TEST_F(PromoScreenTest, FadesInAndTheFirstPressEndsTheApplication) {
    engine->RunFrame();
    EXPECT_LT(group->alpha, 1) << "still fading in";
    // With the frame above, 41 frames have run by the time the fade must be complete.
    Frames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    struct Case {
        const char* what;
        InputEvent event;
    };
    const Case cases[] = {
        {"a key", {.type = InputEvent::Type::KeyDown, .key = Key::Space}},
        {"a button", {.type = InputEvent::Type::PointerDown, .button = PointerButton::Right}},
        {"a touch", {.type = InputEvent::Type::TouchDown, .touchId = 3}},
    };
    for (const Case& c : cases) {
        MakeEngine();
        // A pointer move and a key release come first, to prove that input other than a press does
        // not quit.
        window.Push({.type = InputEvent::Type::PointerMove, .position = Vec2(10, 10)});
        window.Push({.type = InputEvent::Type::KeyUp, .key = Key::Space});
        Frames(2);
        EXPECT_FALSE(engine->IsQuitting()) << c.what << ": moving and letting go end nothing";
        window.Push(c.event);
        // One frame is enough for the press to count, and it comes on the engine's third frame,
        // without waiting for the 41 frames allowed to the fade above.
        engine->RunFrame();
        EXPECT_TRUE(engine->IsQuitting()) << c.what;
    }
}

TEST_F(PromoScreenTest, TheExitButtonIsReportedAsUnsupported) {
    engine->RunFrame();
    // Drops the lines logged while starting up, so the count of one covers the call alone.
    log.lines.clear();
    // Calls the handler by its name, and the true result shows that the name was found on the
    // object.
    EXPECT_TRUE(Registry::Call(screen->GetObject(), "OnExitButton"));
    ASSERT_EQ(log.lines.size(), 1u);
    // Searches within the line, so the log may put its own text around the message.
    EXPECT_NE(log.lines[0].find("PromoScreen.OnExitButton: PromoScreen has no exit button"),
              std::string::npos)
        << log.lines[0];
    // Runs one more frame so that a quit requested by the handler would have had time to show.
    engine->RunFrame();
    EXPECT_FALSE(engine->IsQuitting());
}

}  // namespace
}  // namespace nk
