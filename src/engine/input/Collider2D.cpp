/*
 * Answers two questions about box, circle and polygon shapes: whether a world point lies inside,
 * and which world rectangle encloses them. Box and polygon tests pull the point into shape space
 * with ToShape, while their bounds push corners out through BoundsOf. The circle does both in
 * world space.
 */
#include "engine/input/Collider2D.h"

#include <cmath>

namespace nk {

void Collider2D::Describe(Schema<Collider2D>& schema) {
    schema.Field("offset", &Collider2D::offset).Field("relayToParent", &Collider2D::relayToParent);
}

Object& Collider2D::Receiver() const {
    Object& object = GetObject();
    return relayToParent && object.Parent() ? *object.Parent() : object;
}

Vec2 Collider2D::ToShape(Vec2 world) const {
    return GetObject().WorldToLocal(world) - offset;
}

// Adds offset before LocalToWorld, the reverse of ToShape. The result is axis-aligned in the
// world: a 1 by 1 square turned 45 degrees gives about 1.41 by 1.41.
Rect Collider2D::BoundsOf(const std::vector<Vec2>& shapePoints) const {
    if (shapePoints.empty())
        return {};
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 point : shapePoints) {
        Vec2 world = GetObject().LocalToWorld(point + offset);
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return Rect::FromMinMax(lo, hi);
}

void BoxCollider2D::Describe(Schema<BoxCollider2D>& schema) {
    schema.Field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 local = glm::abs(ToShape(world));
    return local.x <= size.x / 2 && local.y <= size.y / 2;
}

Rect BoxCollider2D::Bounds() const {
    Vec2 h = size / 2.f;
    return BoundsOf({{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}});
}

void CircleCollider2D::Describe(Schema<CircleCollider2D>& schema) {
    schema.Field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 scale = GetObject().WorldScale();
    // Radius 0.5 at scale (2, 3) gives 1.5; Bounds must keep the same rule.
    float r = radius * std::max(scale.x, scale.y);
    Vec2 centre = GetObject().LocalToWorld(offset);
    return glm::length(world - centre) <= r;
}

Rect CircleCollider2D::Bounds() const {
    Vec2 scale = GetObject().WorldScale();
    float r = radius * std::max(scale.x, scale.y);
    Vec2 centre = GetObject().LocalToWorld(offset);
    return {centre.x - r, centre.y - r, 2 * r, 2 * r};
}

void PolygonCollider2D::Describe(Schema<PolygonCollider2D>& schema) {
    schema.Field("points", &PolygonCollider2D::points);
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
    if (points.size() < 3)
        return false;
    Vec2 p = ToShape(world);
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vec2 a = points[i], b = points[j];
        // Flips for each edge crossed to the right of p. The y test rejects horizontal edges, so
        // the divisor is never zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Rect PolygonCollider2D::Bounds() const {
    return BoundsOf(points);
}

}  // namespace nk
