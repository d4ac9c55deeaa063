#pragma once

#include "engine/scene/Registry.h"

#include <vector>

namespace nk {

/// A shape in the world that the pointer can hit. Shapes follow their object's
/// pose (position, rotation, scale); `offset` moves them in the object's space.
/// A disabled collider is not hit, so clicks pass through to what lies below.
/// With relayToParent the hits go to the parent object instead (a child shape
/// standing for a piece of the parent).
class Collider2D : public Component {
public:
    Vec2 offset{0};
    bool relayToParent = false;

    virtual bool OverlapPoint(Vec2 world) const = 0;
    /// The world-space bounding box.
    virtual Rect Bounds() const = 0;
    /// The object that receives the pointer events of this shape.
    Object& Receiver() const;

    static void Describe(Schema<Collider2D>& schema);

protected:
    /// A world point in the shape's space (object space less the offset).
    Vec2 ToShape(Vec2 world) const;
    Rect BoundsOf(const std::vector<Vec2>& shapePoints) const;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1};

    bool OverlapPoint(Vec2 world) const override;
    Rect Bounds() const override;

    static void Describe(Schema<BoxCollider2D>& schema);
};

/// A circle whose radius grows with the larger of the object's two scales.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vec2 world) const override;
    Rect Bounds() const override;

    static void Describe(Schema<CircleCollider2D>& schema);
};

/// A polygon by its corners in the object's space (even-odd rule, any winding).
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points;

    bool OverlapPoint(Vec2 world) const override;
    Rect Bounds() const override;

    static void Describe(Schema<PolygonCollider2D>& schema);
};

}  // namespace nk
