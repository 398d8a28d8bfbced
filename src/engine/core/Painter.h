#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Transform.h"

namespace engine {

struct TextLayout;

/// What display objects draw with. Coordinates are stage units; the painter maps them to pixels.
/// Implementations may cache what a cache key names until its version changes.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void fillRect(const Rect& stageRect, Color color) = 0;
    virtual void strokeRect(const Rect& stageRect, Color color, float width) = 0;
    /// A filled convex polygon (arrows, markers).
    virtual void fillPolygon(const Point* stagePoints, int count, Color color) = 0;
    /// Text laid out by the text engine, its origin at the layout's top left.
    virtual void drawText(const TextLayout& layout, const Transform& transform,
                          const void* cacheKey, std::uint64_t version) = 0;
    /// A picture file of the asset library, stretched over the rectangle.
    virtual void drawImage(const std::string& path, const Rect& stageRect, float alpha,
                           std::optional<Color> tint) = 0;
    /// Rectangular clipping in stage coordinates; pushes intersect with the current clip.
    virtual void pushClip(const Rect& stageRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
