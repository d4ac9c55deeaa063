#pragma once

#include "engine/app/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TestFolders.h"

#include "game/LoaderFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace nk::testing {

/// A world with a scene loader over a folder of scene files, made current for the
/// game's managers, and frames run as the engine runs them as far as loads are concerned.
/// Loads are deterministic: one asked for between frames completes in the next frame.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        World::SetCurrent(&world);
        world.SetService<SceneLoader>(&loader);
        world.SetService<const AssetFolder>(&assets);
    }
    ~SceneFixture() override { World::SetCurrent(nullptr); }

    /// A scene file holding one root object named `root` with the given inner XML.
    void WriteScene(const std::string& name, const std::string& root, const std::string& inner = "") {
        WriteFile(folder / "scenes" / (name + ".xml"),
                  "<scene><object name=\"" + root + "\">" + inner + "</object></scene>");
    }

    void Frame() { RunLoaderFrame(world, loader, 1.0 / 60); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    int FrameNumber() const { return int(world.GetTime().frameCount); }

    TempFolder folder;
    World world;
    AssetFolder assets{folder.Path()};
    SceneLoader loader{world, assets, true};
};

}  // namespace nk::testing
