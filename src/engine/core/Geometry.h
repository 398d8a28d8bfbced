#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

/// A point in some object's coordinate space, in stage units.
struct Point {
    float x = 0;
    float y = 0;
};

/// An axis-aligned rectangle; the display tree has no rotation, so every bounds is one.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Point center() const { return {x + w / 2, y + h / 2}; }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        float l = std::min(x, o.x), t = std::min(y, o.y);
        float r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
};

/// An 8-bit RGBA colour.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool transparent() const { return a == 0; }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
