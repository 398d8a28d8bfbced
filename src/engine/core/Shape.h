/*
 * A display object that is one rectangle in local coordinates, which serves as its bounds and is
 * mapped to the stage when painted.
 */
#pragma once

#include "engine/core/DisplayObject.h"

namespace engine {

/// A plain filled (and optionally outlined) rectangle.
class Shape : public DisplayObject {
public:
    Shape() = default;
    Shape(Rect rect, Color fill) : rect_(rect), fill_(fill) {}

    const Rect& rect() const { return rect_; }
    void setRect(Rect rect) { rect_ = rect; }
    Color fill() const { return fill_; }
    void setFill(Color fill) { fill_ = fill; }
    void setStroke(Color stroke, float width) { stroke_ = stroke, strokeWidth_ = width; }

    // The outline does not count towards the bounds, however wide it is.
    Rect ownBounds() const override { return rect_; }
    void paint(Painter& painter, const Transform& transform) const override;

private:
    Rect rect_;
    Color fill_{0, 0, 0, 255};
    Color stroke_{0, 0, 0, 0};
    float strokeWidth_ = 0;
};

}  // namespace engine
