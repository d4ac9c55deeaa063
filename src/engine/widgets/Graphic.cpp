/*
 * Registers a graphic's colour, hit flag and material for its schema, and works out the material
 * and colour it draws with.
 */
#include "engine/widgets/Graphic.h"

namespace nk {

void Graphic::Describe(Schema<Graphic>& schema) {
    schema.Field("color", &Graphic::_color)
        .Field("raycastTarget", &Graphic::_raycastTarget)
        .Field("material", &Graphic::_material);
}

Material& Graphic::PrivateMaterial() {
    if (!_privateMaterial) {
        _material = _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
        _privateMaterial = true;
    }
    return *_material;
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    if (context.effectColor) {
        Color color = *context.effectColor;
        // The effect's own alpha is scaled, not replaced: 0.5 with _color.a 0.5, white tint and
        // context alpha 1 gives 0.25.
        color.a *= _color.a * _tint.a * context.alpha;
        return color;
    }
    Color color = _color * _tint;
    color.a *= context.alpha;
    return color;
}

}  // namespace nk
