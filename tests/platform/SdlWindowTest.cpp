/*
 * Opens a real SDL window and checks its size, its events and the languages it reports. Tests that
 * look at events call Poll first to empty the queue, then cause the events and poll again. Where
 * no window can be opened the tests skip.
 */
#include "platform/KeepLibraries.h"
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace nk {
namespace {

// Each test gets a window of its own, so a changed mode or leftover state doesn't reach the next
// one.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            _window = std::make_unique<SdlWindow>(WindowOptions{.size = {160, 120}});
            KeepLoadedLibraries();
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << "no window here: " << error.what();
        }
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        _window->PollEvents(events);
        return events;
    }

    std::unique_ptr<SdlWindow> _window;
};

TEST_F(SdlWindowTest, OpensAtTheAskedSize) {
    EXPECT_EQ(_window->Size(), (DisplayMode{160, 120}));
    EXPECT_EQ(_window->PixelSize(), (DisplayMode{160, 120}));
    EXPECT_FALSE(_window->IsFullscreen());
    EXPECT_FALSE(_window->IsMinimized());
}

TEST_F(SdlWindowTest, ResizingReportsTheNewFramebufferSize) {
    // Drops the events from opening the window, so a Resized found later comes from SetMode.
    Poll();
    _window->SetMode({200, 100}, false);
    std::vector<InputEvent> events = Poll();
    auto resized = std::find_if(events.begin(), events.end(),
                                [](const InputEvent& e) { return e.type == InputEvent::Type::Resized; });
    ASSERT_NE(resized, events.end());
    EXPECT_EQ(resized->width, 200);
    EXPECT_EQ(resized->height, 100);
    EXPECT_EQ(_window->PixelSize(), (DisplayMode{200, 100}));
}

TEST_F(SdlWindowTest, QueuedSystemEventsComeOutTranslated) {
    Poll();
    SDL_Event click{};
    click.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 12, .y = 34};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 once the event is queued; 0 would mean a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<InputEvent> events = Poll();
    // The exact count depends on the queue having been emptied first.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[0].position, Vec2(12, 34));
    EXPECT_EQ(events[1].type, InputEvent::Type::QuitRequested);
}

// The system's locale settings, given for one test and put back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, since the setenv below may invalidate the pointer from getenv.
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            // A variable that was not set before is removed, which differs from leaving it empty.
            unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(SdlWindowTest, PreferredLanguagesFollowTheLocaleSettingsInOrder) {
    ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    ScopedEnvironment language("LANGUAGE", "ja_JP:fr");
    // LANG comes first, then the LANGUAGE entries split at the colon. The encoding is dropped and
    // the underscore becomes a hyphen: de_DE.UTF-8 turns into de-DE.
    EXPECT_EQ(_window->PreferredLanguages(), (std::vector<std::string>{"de-DE", "ja-JP", "fr"}));
}

}  // namespace
}  // namespace nk
