#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SortingLayers.h"

#include <vector>

namespace nk {

class Camera;
class Renderer;
class World;

/// Registers Renderer, SpriteRenderer and Camera with the class registry.
void RegisterRenderClasses();

/// Draws a world each frame. It gathers the active, enabled renderers, sorts them
/// (sorting layer, order in layer, then for world renderers larger z first, then
/// their place in a depth-first walk of the hierarchy), draws them through each
/// enabled camera in order of depth (culled by the camera's layer mask and view),
/// then draws the screen-space renderers over everything, and hands the list to the
/// device. The list's storage is reused from frame to frame.
class RenderSystem {
public:
    struct Stats {
        int renderers = 0;  // gathered
        int drawn = 0;      // Draw calls made, over all cameras
        int cameras = 0;
    };

    explicit RenderSystem(GraphicsDevice& device) : _device(device) {}

    SortingLayers& Layers() { return _layers; }
    /// While false, RenderFrame does nothing (nobody looks at the window).
    void SetFrameWanted(bool wanted) { _wanted = wanted; }
    bool FrameWanted() const { return _wanted; }

    /// Builds the frame's list for a framebuffer of width x height pixels, drawing nothing.
    const DrawList& Build(const World& world, int width, int height);
    /// Builds the list and renders it, when a frame is wanted. Returns whether it rendered.
    bool RenderFrame(const World& world, int width, int height);

    const DrawList& List() const { return _list; }
    const Stats& LastStats() const { return _stats; }

private:
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        int sequence;
    };

    void Gather(const World& world);
    void DrawCamera(Camera& camera, bool first);
    void DrawScreenSpace(int width, int height);

    GraphicsDevice& _device;
    SortingLayers _layers;
    DrawList _list;
    std::vector<Item> _world, _screen;
    std::vector<Camera*> _cameras;
    Stats _stats;
    float _time = 0;
    bool _wanted = true;
};

}  // namespace nk
