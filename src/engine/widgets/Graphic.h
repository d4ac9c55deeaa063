#pragma once

#include "engine/render/DrawBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/RectTransform.h"

#include <optional>

namespace nk {

class UiContext;

/// How a graphic is to be drawn this time: own space to pixels, the alpha of the
/// canvas groups above it, and the services of the world.
struct UiDrawContext {
    DrawBuilder& builder;
    const RenderView& view;
    Mat3 localToPixels{1};
    float alpha = 1;
    UiContext& ui;
    /// Set while an outline draws its copies: the colour that replaces the graphic's.
    std::optional<Color> effectColor{};
};

/// The base of the widgets that draw inside their rectangle: images and texts.
/// Its colour is multiplied by a tint that selectables set for their states, and by
/// the canvas groups' alpha. A raycast target is what the pointer can hit.
class Graphic : public Component, public RectListener {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// Set by widget state transitions; white when nothing tints the graphic.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// The shared material, or the private copy once one was asked for; may be null.
    const Material* GetMaterial() const { return _material.get(); }
    /// The material as held, to be given back later; may be null.
    const MaterialRef& SharedMaterial() const { return _material; }
    void SetMaterial(MaterialRef material) { _material = std::move(material); }
    /// A copy of the material that this graphic alone uses, made on first call.
    Material& PrivateMaterial();

    RectTransform* GetRect() const { return GetComponent<RectTransform>(); }

    virtual void DrawGraphic(UiDrawContext& context) = 0;
    /// The size the content would like, in canvas units (0 where it has no opinion).
    virtual Vec2 PreferredSize() { return Vec2(0); }
    void OnRectResized() override {}

    static void Describe(Schema<Graphic>& schema);

protected:
    Color DrawColor(const UiDrawContext& context) const;

    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    MaterialRef _material;
    bool _privateMaterial = false;
};

}  // namespace nk
