#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Painter.h"
#include "engine/core/Transform.h"

namespace engine {

class DisplayObject;
class Stage;

/// Draws the display tree through a painter.
///
/// Parents are drawn before their children and children in order, so the last child is on top.
/// An invisible object is skipped with everything in it, and so is one whose inherited opacity
/// is 0 or whose bounds lie wholly outside what is left of the clip. A mask rectangle clips the
/// object and its children. The renderer does not clear: the painter's frame does that.
class Renderer {
public:
    /// The whole stage, clipped to the stage's rectangle so nothing reaches the letterbox.
    void render(const Stage& stage, Painter& painter) const;
    /// One object and its children as they sit in the tree (under their ancestors' transform),
    /// clipped to `clip` in stage coordinates.
    void renderSubtree(const DisplayObject& root, Painter& painter, const Rect& clip) const;

private:
    void draw(const DisplayObject& object, const Transform& parent, const Rect& clip,
              Painter& painter) const;
};

}  // namespace engine
