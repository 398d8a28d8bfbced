#pragma once

#include "engine/core/Painter.h"

namespace engine {

class DisplayObject;
class Stage;

/// Draws, over a rendered stage, an outline around everything that takes a tap (see
/// Stage::takesTaps): a help for finding the hotspots of a screen. It reads the tree and changes
/// nothing, and knows nothing of what the objects are.
class HotspotOutlines {
public:
    void draw(const Stage& stage, Painter& painter) const;

private:
    void drawBelow(const Stage& stage, const DisplayObject& object, Painter& painter) const;
    static void outline(const Rect& area, Painter& painter);
};

}  // namespace engine
