#pragma once

#include "game/core/SheetFixture.h"
#include "level/products/SlotItem.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nk::testing {

/// A world of its own, made current, with one scene for the level's objects.
class ProductsTest : public ::testing::Test {
protected:
    ProductsTest() { World::SetCurrent(&world); }
    ~ProductsTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    /// A product slot on a new object of that name (under `parent` when given).
    SlotItem& Slot(const std::string& name, const std::string& category, const std::string& group = "",
                   Object* parent = nullptr) {
        SlotItem* slot = world.CreateObject(name, parent).AddComponent<SlotItem>();
        slot->category = category;
        slot->group = group;
        return *slot;
    }

    /// A sprite that stands for a loaded picture of that name.
    static SpriteRef Picture(const std::string& name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        return sprite;
    }

    void Frame() { world.Step(1.0 / 60); }

    World world;
    Scene& scene = world.CreateScene("Level");
    LogCapture log;
};

}  // namespace nk::testing
