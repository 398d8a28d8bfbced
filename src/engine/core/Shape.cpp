/*
 * Draws the rectangle in stage space, fill before outline so the outline lies on top; its width
 * stays unscaled.
 */
#include "engine/core/Shape.h"

#include "engine/core/Paint.h"

namespace engine {

void Shape::paint(Painter& painter, const Transform& transform) const {
    Rect r = transform.apply(rect_);
    painter.fillRect(r, paint::shade(fill_, transform));
    if (strokeWidth_ > 0) painter.strokeRect(r, paint::shade(stroke_, transform), strokeWidth_);
}

}  // namespace engine
