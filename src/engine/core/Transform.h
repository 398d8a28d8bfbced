#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

/// Maps an object's local coordinates to stage coordinates, with the opacity and tint it inherits.
/// The tree has translation and scale only, so rectangles stay rectangles.
struct Transform {
    float tx = 0;
    float ty = 0;
    float sx = 1;
    float sy = 1;
    float alpha = 1;
    std::optional<Color> tint;

    Point apply(Point p) const { return {tx + p.x * sx, ty + p.y * sy}; }
    Rect apply(const Rect& r) const { return {tx + r.x * sx, ty + r.y * sy, r.w * sx, r.h * sy}; }
    Point invert(Point p) const {
        return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0};
    }
};

}  // namespace engine
