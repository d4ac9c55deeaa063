#pragma once

#include "engine/base/Math.h"

namespace nk {

/// A point of a drawn graph: a bend of an arrow, or where it leaves or reaches a node.
/// The graph file gives it in the editor's units, y growing downwards.
struct YedPoint {
    float y = 0;
    float x = 0;

    constexpr YedPoint() = default;
    constexpr YedPoint(float x, float y) : y(y), x(x) {}

    static constexpr YedPoint zero() { return {}; }

    operator Vec2() const { return {x, y}; }
    constexpr YedPoint operator+(const YedPoint& other) const { return {x + other.x, y + other.y}; }
    constexpr bool operator==(const YedPoint&) const = default;
};

/// The box a node of a drawn graph fills, from its corner of least x and y.
struct YedRect {
    float xMin = 0;
    float yMin = 0;
    float width = 0;
    float height = 0;

    constexpr YedRect() = default;
    constexpr YedRect(float xMin, float yMin, float width, float height)
        : xMin(xMin), yMin(yMin), width(width), height(height) {}
    constexpr YedRect(const Rect& rect) : YedRect(rect.x, rect.y, rect.width, rect.height) {}

    constexpr float xMax() const { return xMin + width; }
    constexpr float yMax() const { return yMin + height; }
    /// Whether the two boxes share some area; boxes that only touch do not.
    constexpr bool Overlaps(const YedRect& other) const {
        return xMin < other.xMax() && other.xMin < xMax() && yMin < other.yMax() && other.yMin < yMax();
    }

    operator Rect() const { return {xMin, yMin, width, height}; }
    constexpr bool operator==(const YedRect&) const = default;
};

}  // namespace nk
