#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace nk {

template <typename T>
class Schema;

/// An orthographic view of the world: it shows `size` world units above and below
/// its object's position, over its viewport (a part of the framebuffer given in 0..1
/// from the lower-left corner). Cameras draw in order of depth, lowest first; the
/// first fills the frame with its background, later ones only when they `clear`.
/// The camera's rotation and scale are not applied.
///
/// Conversions: screen points are framebuffer pixels from the top-left corner, y
/// down; viewport points are 0..1 across the camera's viewport from its lower-left.
/// They use the framebuffer size of the last frame drawn (SetPixelSize), 1280x800
/// before the first.
class Camera : public Component {
public:
    static void Describe(Schema<Camera>& schema);

    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera;
    /// null when there is none.
    static Camera* Main();
    /// The enabled cameras, in the order they were enabled.
    static std::span<Camera* const> Enabled();

    float Size() const { return _size; }
    void SetSize(float halfHeight) { _size = halfHeight; }
    Color Background() const { return _background; }
    void SetBackground(Color color) { _background = color; }
    bool Clears() const { return _clear; }
    void SetClears(bool clear) { _clear = clear; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// x, y, width, height in 0..1 of the framebuffer, from its lower-left corner.
    Rect Viewport() const { return {_viewport.x, _viewport.y, _viewport.z, _viewport.w}; }
    void SetViewport(Rect rect) { _viewport = {rect.x, rect.y, rect.width, rect.height}; }
    /// Bit n stands for object layer n; objects on layers outside the mask are not drawn.
    uint32_t CullingMask() const { return uint32_t(_cullingMask); }
    void SetCullingMask(uint32_t mask) { _cullingMask = int64_t(mask); }
    bool Sees(int objectLayer) const;
    /// The screen effect handed to the graphics device while this is the main camera.
    ScreenEffect Effect() const { return {_effectEnabled, _effectValue, _effectZoom}; }
    void SetEffect(const ScreenEffect& effect);

    void SetPixelSize(int width, int height);
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }

    /// The viewport in framebuffer pixels (top-left origin).
    ClipRect PixelViewport() const;
    bool CoversFrame() const;
    /// The world rectangle it shows.
    Rect WorldView() const;
    /// World units to framebuffer pixels.
    Mat3 WorldToPixels() const;
    Vec2 WorldToScreen(Vec2 world) const;
    /// The same on a frame of `framePixels`, whatever size the camera last drew at.
    Vec2 WorldToScreen(Vec2 world, Vec2 framePixels) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Pixels per world unit, the viewport's centre in pixels and the camera's position.
    struct Mapping {
        float scale;
        Vec2 centre;
        Vec2 eye;
    };
    Mapping Map() const;
    Mapping MapIn(Vec2 framePixels) const;
    Vec2 FramePixels() const { return Vec2(float(_pixelWidth), float(_pixelHeight)); }
    Vec2 ViewportPixels() const;
    Vec2 ViewportPixelsIn(Vec2 framePixels) const;

    float _size = 5;
    Color _background{0.19f, 0.3f, 0.47f, 1};
    bool _clear = true;
    float _depth = 0;
    Vec4 _viewport{0, 0, 1, 1};
    int64_t _cullingMask = 0xffffffff;
    bool _effectEnabled = false;
    float _effectValue = 0;
    float _effectZoom = 0;
    int _pixelWidth = 1280, _pixelHeight = 800;
};

}  // namespace nk
