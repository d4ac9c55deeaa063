/*
 * Builds a frame's DrawList from a world and hands it to the device. Gather collects the enabled
 * renderers into a world list and a screen list and sorts both; Build then draws the world list
 * once per camera in depth order and the screen list last, over everything. The list and the
 * statistics are members reset by each Build, so the reference it returns shows the next frame's
 * content after the next call.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr float kPhaseRate = 5;  // the global pulse is sin(5 t)

// Lower layer first, then lower order, then greater z, so that smaller z ends up on top. With
// equal layer and order, z 5 is drawn before z 2. The sequence number is unique within a Gather,
// so ties fall back to walk order and the unstable std::sort still gives a repeatable result.
bool DrawsBefore(const auto& a, const auto& b) {
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.order != b.order)
        return a.order < b.order;
    if (a.z != b.z)
        return a.z > b.z;
    return a.sequence < b.sequence;
}

}  // namespace

void RegisterRenderClasses() {
    Registry::Add<Renderer>("Renderer");
    Registry::Add<SpriteRenderer, Renderer>("SpriteRenderer");
    Registry::Add<Camera>("Camera");
}

void RenderSystem::Gather(const World& world) {
    _world.clear();
    _screen.clear();
    int sequence = 0;
    world.Walk([&](Object& object) {
        for (size_t i = 0, count = object.ComponentCount(); i < count; ++i) {
            auto* renderer = dynamic_cast<Renderer*>(object.ComponentAt(i));
            if (!renderer || !renderer->IsEnabled() || !renderer->IsCreated())
                continue;
            const bool screen = renderer->IsScreenSpace();
            // Screen-space items all get z 0, so position never affects their order; only layer,
            // order and walk sequence do.
            Item item{renderer, _layers.Order(renderer->SortingLayer()), renderer->SortingOrder(),
                      screen ? 0.f : object.WorldPosition().z, sequence++};
            (screen ? _screen : _world).push_back(item);
        }
        return true;
    });
    std::sort(_world.begin(), _world.end(), DrawsBefore<Item, Item>);
    std::sort(_screen.begin(), _screen.end(), DrawsBefore<Item, Item>);
    _stats.renderers = int(_world.size() + _screen.size());
}

const DrawList& RenderSystem::Build(const World& world, int width, int height) {
    _list.Clear();
    _list.width = std::max(width, 0);
    _list.height = std::max(height, 0);
    _list.clearColor = Color::Black();
    _time = float(world.GetTime().time);
    _list.time = _time;
    _list.phase = std::sin(kPhaseRate * _time);
    // Must come before Gather, which writes the renderer count.
    _stats = {};

    Gather(world);
    _cameras.clear();
    // Camera::Enabled can hold cameras of other worlds, so they are filtered here, as is the main
    // camera below.
    for (Camera* camera : Camera::Enabled()) {
        if (&camera->GetWorld() == &world && camera->IsActiveAndEnabled())
            _cameras.push_back(camera);
    }
    // A stable sort keeps cameras of equal depth in the order Camera::Enabled gave them.
    std::stable_sort(_cameras.begin(), _cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    Camera* main = Camera::Main();
    if (main && &main->GetWorld() != &world)
        main = nullptr;
    for (size_t i = 0; i < _cameras.size(); ++i) {
        // The size is set before DrawCamera asks the camera for its pixel viewport and transform.
        _cameras[i]->SetPixelSize(_list.width, _list.height);
        DrawCamera(*_cameras[i], i == 0);
        if (_cameras[i] == main && main->Effect().enabled) {
            _list.effect = main->Effect();
            // Taken right after the main camera has drawn: if the list then holds 7 commands, the
            // effect covers those 7. LastCommandOpen is false while the count is still 7, which
            // marks the last command as closed to quads that belong above the effect.
            _list.effect.commandCount = uint32_t(_list.commands.size());
        }
    }
    _stats.cameras = int(_cameras.size());
    DrawScreenSpace(_list.width, _list.height);
    return _list;
}

void RenderSystem::DrawCamera(Camera& camera, bool first) {
    DrawBuilder builder(_list);
    const ClipRect viewport = camera.PixelViewport();
    const bool whole = camera.CoversFrame();
    // Needs no matching PopClip, since the builder and its clip stack end with this call.
    if (!whole)
        builder.PushClip(viewport);
    // The first camera, when it covers the frame, sets the clear colour and needs no background
    // quad. Others paint a rectangle over what is already drawn, and only if they clear.
    if (first && whole) {
        _list.clearColor = camera.Background();
    } else if (camera.Clears()) {
        DrawRect(
            builder,
            PixelRect{float(viewport.x), float(viewport.y), float(viewport.width), float(viewport.height)},
            camera.Background());
    }
    RenderView view;
    view.camera = &camera;
    view.worldToPixels = camera.WorldToPixels();
    view.width = _list.width;
    view.height = _list.height;
    view.time = _time;
    const Rect seen = camera.WorldView();
    // The list is already sorted, so skipping items keeps the order. An item seen by two cameras
    // is drawn twice and adds 2 to the drawn count.
    for (const Item& item : _world) {
        if (!camera.Sees(item.renderer->GetObject().Layer()))
            continue;
        if (!seen.Overlaps(item.renderer->WorldBounds()))
            continue;
        item.renderer->Draw(builder, view);
        ++_stats.drawn;
    }
}

void RenderSystem::DrawScreenSpace(int width, int height) {
    if (_screen.empty())
        return;
    DrawBuilder builder(_list);
    RenderView view;
    view.width = width;
    view.height = height;
    view.time = _time;
    // No layer or bounds test applies here, and the view's camera and transform keep their initial
    // values.
    for (const Item& item : _screen) {
        item.renderer->Draw(builder, view);
        ++_stats.drawn;
    }
}

bool RenderSystem::RenderFrame(const World& world, int width, int height) {
    // Returns before Build, so an unwanted frame leaves the previous list and statistics
    // untouched.
    if (!_wanted)
        return false;
    _device.Render(Build(world, width, height));
    return true;
}

}  // namespace nk
