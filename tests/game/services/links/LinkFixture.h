#pragma once

#include "engine/app/NullPlatform.h"
#include "engine/app/WebRequests.h"
#include "engine/scene/World.h"
#include "services/links/OVLinkGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace nk::testing {

/// A world with a browser that writes down what it opens and web requests answered by
/// the null platform's table, with the redirect service on a test host. Frames hand the
/// requests their answers where the engine does, before the updates.
class LinkFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;
    static constexpr const char* kHost = "links.test";

    LinkFixture() {
        World::SetCurrent(&world);
        world.SetService<Window>(&window);
        world.SetService<WebRequests>(&requests);
        LinkSettings::Current() = {kHost, "2.5.1"};
    }
    ~LinkFixture() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
        LinkSettings::Current() = LinkSettings::Built();
    }

    void Frame() {
        world.BeginFrame(kStep);
        world.RunStarts();
        requests.Poll();
        world.RunUpdates();
        world.RunLateUpdates();
        world.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Run(double seconds) { Frames(int(seconds / kStep + 0.5)); }
    const std::vector<std::string>& Opened() const { return window.OpenedUrls(); }

    World world;
    NullWindow window;
    NullWebClient web;
    WebRequests requests{&web};
};

}  // namespace nk::testing
