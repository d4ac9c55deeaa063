/*
 * Converts between world units, framebuffer pixels and viewport fractions for an orthographic
 * camera, and keeps the list of enabled cameras that Main and Enabled read. The point conversions
 * rest on MapIn, directly or through WorldView, with the frame size last given to SetPixelSize
 * unless the caller passes one. World and viewport y point up while pixel y points down, so
 * conversions to and from pixels flip y.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Registry.h"

#include <algorithm>

namespace nk {

namespace {

std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Called on disable and again from the destructor, as the list holds raw pointers that must not
// outlive their cameras. A camera not in the list changes nothing.
void Forget(Camera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

void Camera::Describe(Schema<Camera>& schema) {
    schema.Field("size", &Camera::_size)
        .Field("background", &Camera::_background)
        .Field("clear", &Camera::_clear)
        .Field("depth", &Camera::_depth)
        .Field("viewport", &Camera::_viewport)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("effectEnabled", &Camera::_effectEnabled)
        .Field("effectValue", &Camera::_effectValue)
        .Field("effectZoom", &Camera::_effectZoom);
}

Camera::~Camera() {
    Forget(this);
}

Camera* Camera::Main() {
    const auto& cameras = EnabledCameras();
    for (Camera* camera : cameras) {
        if (camera->GetObject().Tag() == "MainCamera")
            return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

std::span<Camera* const> Camera::Enabled() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    // Removing first keeps the camera in the list once at most, and enabling puts it last.
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

void Camera::SetEffect(const ScreenEffect& effect) {
    _effectEnabled = effect.enabled;
    _effectValue = effect.value;
    _effectZoom = effect.zoom;
}

// Layers outside 0..31 are rejected before the shift, which is undefined for them on a 32-bit
// mask. A mask of 5 shows layers 0 and 2 but not 1.
bool Camera::Sees(int objectLayer) const {
    return objectLayer >= 0 && objectLayer < 32 && (CullingMask() >> objectLayer & 1u) != 0;
}

void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

Vec2 Camera::ViewportPixels() const {
    return ViewportPixelsIn(FramePixels());
}

Vec2 Camera::ViewportPixelsIn(Vec2 framePixels) const {
    // At least one pixel each way, so the scale in MapIn stays above 0 and ScreenToWorld can
    // divide by it.
    return {std::max(_viewport.z * framePixels.x, 1.f), std::max(_viewport.w * framePixels.y, 1.f)};
}

ClipRect Camera::PixelViewport() const {
    const Vec2 size = ViewportPixels();
    const float left = _viewport.x * float(_pixelWidth);
    // Turns the lower-left origin into a top-left one: y 0.5 with height 0.5 is the upper half, so
    // top is 0.
    const float top = (1 - _viewport.y - _viewport.w) * float(_pixelHeight);
    return ClipRect{int(std::lround(left)), int(std::lround(top)), int(std::lround(size.x)),
                    int(std::lround(size.y))};
}

bool Camera::CoversFrame() const {
    return _viewport.x <= 0 && _viewport.y <= 0 && _viewport.x + _viewport.z >= 1 &&
           _viewport.y + _viewport.w >= 1;
}

Camera::Mapping Camera::Map() const {
    return MapIn(FramePixels());
}

Camera::Mapping Camera::MapIn(Vec2 framePixels) const {
    const Vec2 size = ViewportPixelsIn(framePixels);
    const Vec2 topLeft(_viewport.x * framePixels.x, (1 - _viewport.y - _viewport.w) * framePixels.y);
    const Vec3 eye = GetObject().WorldPosition();
    // The viewport's height spans twice the size: 800 pixels at size 5 give 80 per unit. With the
    // camera at the origin and a full 1280x800 frame, world (1, 1) lands on pixel (720, 320). The
    // lower bound on the size prevents a division by zero.
    return Mapping{size.y / (2 * std::max(_size, 1e-6f)), topLeft + size / 2.f, Vec2(eye)};
}

Rect Camera::WorldView() const {
    const Mapping map = Map();
    const Vec2 half = ViewportPixels() / (2 * map.scale);
    return Rect::FromMinMax(map.eye - half, map.eye + half);
}

Mat3 Camera::WorldToPixels() const {
    const Mapping map = Map();
    // Given by columns, with the translation last; it maps points as WorldToScreen does.
    return Mat3(Vec3(map.scale, 0, 0), Vec3(0, -map.scale, 0),
                Vec3(map.centre.x - map.eye.x * map.scale, map.centre.y + map.eye.y * map.scale, 1));
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    return WorldToScreen(world, FramePixels());
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 framePixels) const {
    const Mapping map = MapIn(framePixels);
    return {map.centre.x + (world.x - map.eye.x) * map.scale,
            map.centre.y - (world.y - map.eye.y) * map.scale};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const Mapping map = Map();
    return {map.eye.x + (screen.x - map.centre.x) / map.scale,
            map.eye.y - (screen.y - map.centre.y) / map.scale};
}

Vec2 Camera::WorldToViewport(Vec2 world) const {
    const Rect view = WorldView();
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
    const Rect view = WorldView();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height};
}

}  // namespace nk
