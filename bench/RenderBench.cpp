// Drawing one frame of a busy scene on the GL device: a backdrop picture scaled to the
// window plus 300 sprites from one atlas in a few materials. Runs on the offscreen
// video driver unless SDL_VIDEODRIVER says otherwise.
#include "platform/GlGraphicsDevice.h"
#include "platform/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nk {
namespace {

constexpr DisplayMode Screen{1280, 800};
constexpr DisplayMode Backdrop{2048, 1380};
constexpr int AtlasSize = 1024;
constexpr int AtlasCells = 8;  // per side
constexpr int SpriteCount = 300;
// SpriteCount must stay a multiple of this, since Build adds whole runs. 300 / 25 gives 12 runs,
// so each entry of RunShaders is used twice.
constexpr int SpritesPerRun = 25;
constexpr ShaderKind RunShaders[] = {ShaderKind::Sprite, ShaderKind::Sprite, ShaderKind::Highlight,
                                     ShaderKind::Blink,  ShaderKind::Sepia,  ShaderKind::Burned};

// Makes tightly packed RGBA rows, four bytes per texel. Alpha alternates between 255 and 160 in
// squares of 16 texels, so a sprite's area has both opaque and translucent parts.
std::vector<uint8_t> Gradient(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t((x ^ y) & 0xff);
            p[3] = uint8_t(((x / 16 + y / 16) % 2) ? 255 : 160);
        }
    }
    return pixels;
}

// The base is taken before the vertices are added, as indices count from the start of the whole
// list. The second quad has base 4 and so gets the indices 4, 5, 6, 4, 6, 7.
void AddQuad(DrawList& list, Rect at, Rect uv, uint32_t color, float fill) {
    uint32_t base = uint32_t(list.vertices.size());
    list.vertices.push_back({at.x, at.y, uv.x, uv.y, color, fill});
    list.vertices.push_back({at.x + at.width, at.y, uv.x + uv.width, uv.y, color, fill});
    list.vertices.push_back(
        {at.x + at.width, at.y + at.height, uv.x + uv.width, uv.y + uv.height, color, fill});
    list.vertices.push_back({at.x, at.y + at.height, uv.x, uv.y + uv.height, color, fill});
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
        list.indices.push_back(base + corner);
}

// The range is half open: `end` is the size of the index list after the run's last quad.
DrawCommand Run(TextureId texture, ShaderKind shader, size_t firstIndex, size_t end) {
    return {.texture = texture,
            .shader = shader,
            .params = Vec4(1, 0, 0, 0),
            .firstIndex = uint32_t(firstIndex),
            .indexCount = uint32_t(end - firstIndex)};
}

// The device is declared after its window so that it is destroyed first. If either cannot be made,
// `device` stays null and `unavailable` holds the reason, which the benchmarks check before
// drawing.
struct Scene {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlGraphicsDevice> device;
    DrawList list;
    std::string unavailable;

    Scene() {
        // Must come before the window is made. The final 0 keeps a driver already set in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            window = std::make_unique<SdlWindow>(WindowOptions{.size = Screen});
            device = std::make_unique<GlGraphicsDevice>(*window);
        } catch (const std::runtime_error& error) {
            unavailable = error.what();
            return;
        }
        TextureId backdrop = device->CreateTexture(Backdrop.width, Backdrop.height,
                                                   Gradient(Backdrop.width, Backdrop.height).data(), {});
        TextureId atlas =
            device->CreateTexture(AtlasSize, AtlasSize, Gradient(AtlasSize, AtlasSize).data(), {});
        Build(backdrop, atlas);
    }

    void Build(TextureId backdrop, TextureId atlas) {
        list.width = Screen.width;
        list.height = Screen.height;
        // Phase and time are fixed, so each measured frame draws the same thing.
        list.phase = 0.5f;
        list.time = 1.25f;
        AddQuad(list, {0, 0, float(Screen.width), float(Screen.height)}, {0, 0, 1, 1},
                Color::White().Packed(), 0);
        list.commands.push_back(Run(backdrop, ShaderKind::Sprite, 0, list.indices.size()));
        const float cell = 1.f / AtlasCells;
        // Each pass adds one command for 25 quads. With the backdrop that makes 13 commands and
        // 301 quads.
        for (int i = 0; i < SpriteCount; i += SpritesPerRun) {
            size_t first = list.indices.size();
            for (int j = i; j < i + SpritesPerRun; ++j) {
                // Sizes run from 48 to 143, and the 150 taken off the screen size below keeps each
                // sprite inside: the furthest right edge is at most 1129 + 143 = 1272 of 1280.
                float size = float(48 + (j * 37) % 96);
                Rect at{float((j * 211) % (Screen.width - 150)), float((j * 97) % (Screen.height - 150)),
                        size, size};
                // Walks the atlas cells row by row: sprite 9 takes column 1 of row 1, and sprite
                // 64 starts again at the first cell.
                Rect uv{float(j % AtlasCells) * cell, float((j / AtlasCells) % AtlasCells) * cell, cell,
                        cell};
                AddQuad(list, at, uv, Color{1, 1, 1, 0.9f}.Packed(), float(j % 10) / 10);
            }
            ShaderKind shader = RunShaders[(i / SpritesPerRun) % std::size(RunShaders)];
            list.commands.push_back(Run(atlas, shader, first, list.indices.size()));
        }
    }
};

Scene& TheScene() {
    // Built on first use and shared by both benchmarks, so making the window and uploading the
    // textures stay outside the timed loops.
    static Scene scene;
    return scene;
}

// Arg 0: screen effect off or on. The GPU is waited for each frame, so the time is the
// whole frame's drawing and not only its submission.
void BM_RenderFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.device) {
        state.SkipWithError(scene.unavailable.c_str());
        return;
    }
    DrawList& list = scene.list;
    list.effect = {.enabled = state.range(0) != 0, .value = 0.5f, .zoom = 1.05f};
    for (auto _ : state) {
        scene.device->Render(list);
        scene.device->Finish();
    }
    state.counters["draw_calls"] = scene.device->LastDrawCalls();
    state.counters["quads"] = double(list.vertices.size() / 4);
}
BENCHMARK(BM_RenderFrame)->ArgName("effect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The CPU side alone: checking the list, streaming it and issuing the commands.
void BM_SubmitFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.device) {
        state.SkipWithError(scene.unavailable.c_str());
        return;
    }
    // The list is shared with BM_RenderFrame, whose last run leaves its screen effect in it.
    scene.list.effect = {};
    for (auto _ : state) {
        scene.device->Render(scene.list);
        // The wait is kept out of the time but still done each round; otherwise queued GPU work
        // could pile up and stall a later Render inside the measurement.
        state.PauseTiming();
        scene.device->Finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = scene.device->LastDrawCalls();
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nk
