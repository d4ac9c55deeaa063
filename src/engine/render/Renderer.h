#pragma once

#include "engine/render/DrawBuilder.h"
#include "engine/scene/Component.h"

#include <string>

namespace nk {

class Camera;
template <typename T>
class Schema;

/// What a renderer needs to know about the view it is drawn into.
struct RenderView {
    const Camera* camera = nullptr;  // null for screen-space overlays
    Mat3 worldToPixels{1};           // world units to framebuffer pixels (top-left origin, y down)
    int width = 0, height = 0;       // framebuffer pixels
    float time = 0;                  // scaled game time
};

/// The base of everything that draws: sprites, particles, canvases, text meshes.
/// Each frame the RenderSystem gathers the active, enabled renderers, sorts them by
/// sorting layer, then order in layer, then (for world renderers) by depth, farther
/// first (a larger world z is farther from the viewer), and finally by their place in
/// the hierarchy, and asks each to Draw. Subclasses register with this class as their
/// base to inherit the data fields `sortingLayer` and `sortingOrder`.
///
/// `enabled` of the component is the renderer's own on/off switch, separate from
/// its object's activity.
class Renderer : public Component {
public:
    static void Describe(Schema<Renderer>& schema);

    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer) { _sortingLayer = std::move(layer); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Appends this renderer's quads.
    virtual void Draw(DrawBuilder& builder, const RenderView& view) = 0;
    /// The area it covers in world units, for culling and picking by bounds.
    virtual Rect WorldBounds() const = 0;
    /// Whether it draws in screen space (canvases) rather than through a camera.
    virtual bool IsScreenSpace() const { return false; }

protected:
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
};

}  // namespace nk
