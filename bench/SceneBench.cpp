// Building and drawing one frame of a busy scene through the engine: a camera, a
// 2048x1380 backdrop and 300 sprites cut from 30 small pictures packed in one atlas,
// in four materials, at 1280x800. The first benchmark is engine time alone (the null
// device); the second is the whole frame on the GL device, on the offscreen video
// driver unless SDL_VIDEODRIVER says otherwise.
#include "engine/render/Camera.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RawImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nk {
namespace {

constexpr int FrameWidth = 1280, FrameHeight = 800;
constexpr int BackdropWidth = 2048, BackdropHeight = 1380;
constexpr int PictureCount = 30;
constexpr int SpriteCount = 300;
constexpr ShaderKind SpriteShaders[] = {ShaderKind::Sprite, ShaderKind::Highlight, ShaderKind::Blink,
                                        ShaderKind::Sepia};

Image Pattern(int width, int height, int seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = image.Pixel(x, y);
            texel[0] = uint8_t(x * 255 / width);
            texel[1] = uint8_t(y * 255 / height);
            texel[2] = uint8_t(seed * 37);
            texel[3] = 255;
        }
    }
    return image;
}

/// The scene, built on whichever device is given.
struct Scene {
    MemoryAssets files;
    testing::RawImageCodec codec;
    World world;
    std::unique_ptr<SpriteLibrary> sprites;
    std::unique_ptr<RenderSystem> system;

    explicit Scene(GraphicsDevice& device) {
        files.Put("Backdrops/studio.png",
                  testing::RawImageCodec::Encode(Pattern(BackdropWidth, BackdropHeight, 0)));
        std::vector<std::string> paths;
        for (int i = 0; i < PictureCount; ++i) {
            paths.push_back("Sprites/Props/p" + std::to_string(i));
            files.Put(paths.back() + ".png",
                      testing::RawImageCodec::Encode(Pattern(48 + (i * 13) % 96, 40 + (i * 29) % 120, i)));
        }
        sprites = std::make_unique<SpriteLibrary>(files, codec, device);
        sprites->Preload(paths);
        sprites->WaitAll();
        system = std::make_unique<RenderSystem>(device);

        Object& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>()->SetSize(float(FrameHeight) / 200);

        auto* backdrop = world.CreateObject("Backdrop").AddComponent<SpriteRenderer>();
        backdrop->SetSprite(sprites->Get("Backdrops/studio"));
        backdrop->SetSortingLayer("Background");

        std::vector<MaterialRef> materials;
        for (ShaderKind shader : SpriteShaders) {
            auto material = std::make_shared<Material>();
            material->shader = shader;
            materials.push_back(material);
        }
        Object& props = world.CreateObject("Props");
        for (int i = 0; i < SpriteCount; ++i) {
            Object& object = world.CreateObject("Prop" + std::to_string(i), &props);
            object.SetLocalPosition(Vec2(float(i % 20) * 0.6f - 6, float(i / 20) * 0.5f - 3.5f));
            auto* renderer = object.AddComponent<SpriteRenderer>();
            renderer->SetSprite(sprites->Get(paths[size_t(i % PictureCount)]));
            renderer->SetSortingLayer("Characters");
            // Most props are plain; every tenth stands out in one of the other looks,
            // and those share an order in layer per look, as a scene would arrange them.
            const size_t look = i % 10 == 0 ? 1 + size_t(i / 10) % 3 : 0;
            renderer->SetSharedMaterial(materials[look]);
            renderer->SetSortingOrder(int(look));
        }
    }
};

void Report(benchmark::State& state, const Scene& scene) {
    state.counters["drawCalls"] = double(scene.system->List().commands.size());
    state.counters["quads"] = double(scene.system->List().indices.size() / 6);
    state.counters["renderers"] = double(scene.system->LastStats().renderers);
}

void BM_SceneDrawList(benchmark::State& state) {
    NullGraphicsDevice device;
    Scene scene(device);
    for (auto _ : state) {
        const DrawList& list = scene.system->Build(scene.world, FrameWidth, FrameHeight);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    Report(state, scene);
}
BENCHMARK(BM_SceneDrawList)->Unit(benchmark::kMicrosecond);

void BM_SceneFullFrameGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlGraphicsDevice> device;
    try {
        window = std::make_unique<SdlWindow>(WindowOptions{.size = {FrameWidth, FrameHeight}});
        device = std::make_unique<GlGraphicsDevice>(*window);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    {
        Scene scene(*device);
        for (auto _ : state) {
            scene.system->RenderFrame(scene.world, FrameWidth, FrameHeight);
            device->Finish();
        }
        Report(state, scene);
        state.counters["deviceDrawCalls"] = device->LastDrawCalls();
    }
}
BENCHMARK(BM_SceneFullFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nk
