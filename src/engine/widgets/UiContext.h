#pragma once

#include "engine/base/Math.h"

#include <functional>
#include <string_view>

namespace nk {

class FontLibrary;
class GlyphAtlas;
class World;

/// What widgets need from the rest of the engine: the fonts and glyph atlas for
/// text, the order of sorting layers, and the framebuffer size. (Sprites and
/// materials come through RenderAssets.) The engine makes one per World and fills it
/// in; while it lives, UiContext::Of(world) returns it. Worlds without one (tests)
/// get a shared default: no fonts, no assets, a 1280x800 screen.
class UiContext {
public:
    static constexpr Vec2 kDefaultScreen{1280, 800};

    explicit UiContext(World& world);
    ~UiContext();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    static UiContext& Of(const World& world);
    /// The world's own context, or null when the engine made none.
    static UiContext* Find(const World& world);

    const FontLibrary* fonts = nullptr;
    GlyphAtlas* atlas = nullptr;
    /// The place of a sorting layer in drawing order; unknown layers and no function give 0.
    std::function<int(std::string_view layer)> sortingLayerIndex;
    /// Framebuffer pixels. Canvases lay out against it; the input system keeps it current.
    Vec2 screenSize = kDefaultScreen;

    int SortingLayerIndex(std::string_view layer) const;

private:
    UiContext() = default;
    const World* _world = nullptr;
};

}  // namespace nk
