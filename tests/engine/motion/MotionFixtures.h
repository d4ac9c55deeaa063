/*
 * Shared base for the motion tests: a world, a map of in-memory files that MotionAssets reads
 * from, and two components to animate. Journal turns handler calls into strings that tests
 * compare, and Swatch offers a colour and a number for tracks to write.
 */
#pragma once

#include "engine/motion/MotionAssets.h"
#include "engine/motion/PropertyBinding.h"
#include "engine/motion/RegisterMotion.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace nk::motion_test {

/// A file of the content folder, read whole; empty when missing.
inline std::string ContentFile(const std::string& path) {
    // Goes two levels up from the test data path to reach the folder that holds content. The
    // caller's path is relative to content/animations.
    std::filesystem::path root = std::filesystem::path(NELKA_TEST_DATA).parent_path().parent_path();
    std::ifstream file(root / "content" / "animations" / path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Records the handlers that clips, tweens and machines call on it.
class Journal : public Component {
public:
    std::vector<std::string> calls;

    // These names are what the handler attributes in clips and graphs refer to, so renaming one
    // breaks the XML in the tests.
    static void Describe(Schema<Journal>& schema) {
        schema.Handler("OnTick", &Journal::OnTick)
            .Handler("OnText", &Journal::OnText)
            .Handler("OnInt", &Journal::OnInt)
            .Handler("OnFloat", &Journal::OnFloat)
            .Handler("OnObject", &Journal::OnObject);
    }
    void OnTick() { calls.push_back("tick"); }
    void OnText(const std::string& text) { calls.push_back("text:" + text); }
    void OnInt(int value) { calls.push_back("int:" + std::to_string(value)); }
    void OnFloat(float value) { calls.push_back(fmt::format("float:{}", value)); }
    void OnObject(Object* object) {
        // A null object is recorded as object:null, so a failed lookup shows up in the comparison
        // and doesn't crash the test.
        calls.push_back("object:" + (object ? object->Name() : std::string("null")));
    }
    size_t Count(const std::string& call) const {
        // Compares whole strings: counting text: finds calls with empty text and not text:slid.
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
};

/// A coloured thing with a fill, standing in for a sprite renderer.
class Swatch : public Component {
public:
    Color color = Color::White();
    float fill = 0;
};

/// Motion data held in memory, served to MotionAssets for the fixture's lifetime.
class MotionTest : public ::testing::Test {
protected:
    MotionTest() {
        // Registration is process-wide, so the static runs it for the first test alone. The reader
        // below belongs to one fixture and is installed anew for each.
        static bool registered = [] {
            RegisterRenderClasses();
            RegisterMotion();
            Registry::Add<Journal>("MotionTestJournal");
            // Makes the property names color and fill in a track reach the fields of Swatch.
            PropertyBindings::BindColor<Swatch>(
                "color", [](Swatch& s) { return s.color; }, [](Swatch& s, Color c) { s.color = c; });
            PropertyBindings::BindFloat<Swatch>(
                "fill", [](Swatch& s) { return s.fill; }, [](Swatch& s, float v) { s.fill = v; });
            return true;
        }();
        (void)registered;
        // Captures this and looks into files at the time of the call, so tests may change the map
        // after construction.
        MotionAssets::SetReader([this](std::string_view path) -> std::optional<std::string> {
            auto found = files.find(std::string(path));
            if (found == files.end())
                return std::nullopt;
            return found->second;
        });
    }
    // Removes the reader before the map it refers to is destroyed; otherwise MotionAssets would
    // keep a dangling pointer to this fixture.
    ~MotionTest() override { MotionAssets::SetReader({}); }

    /// Runs `frames` frames of `seconds` of real time each.
    void Run(int frames, double seconds) {
        for (int i = 0; i < frames; ++i)
            world.Step(seconds);
    }

    std::map<std::string, std::string> files;
    World world{7};
};

}  // namespace nk::motion_test
