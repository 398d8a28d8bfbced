/*
 * Walks the stage's tree depth first and draws a wash and three strokes over each visible object
 * that takes taps. draw() clips to the stage's rectangle, drawBelow() picks the objects and
 * recurses, and outline() paints. A hidden object ends the walk for its whole subtree, and
 * children are outlined after, so over, their parent.
 */
#include "engine/render/HotspotOutlines.h"

#include "engine/core/Container.h"
#include "engine/core/Stage.h"

namespace engine {

namespace {

// A light line between two dark ones, with a faint wash inside, reads on light and dark art.
constexpr Color kWash{255, 255, 255, 48};
constexpr Color kDark{20, 20, 20, 220};
constexpr Color kLight{255, 236, 64, 255};
constexpr float kLine = 2;

Rect upright(Rect r) {
    // The corner moves before the sign flips: x 10 with w -4 becomes x 6 with w 4, the same area.
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

void HotspotOutlines::draw(const Stage& stage, Painter& painter) const {
    painter.pushClip({0, 0, stage.width(), stage.height()});
    drawBelow(stage, stage, painter);
    painter.popClip();
}

void HotspotOutlines::drawBelow(const Stage& stage, const DisplayObject& object,
                                Painter& painter) const {
    if (!object.visible()) return;
    if (&object != &stage && stage.takesTaps(object)) outline(upright(object.stageBounds()), painter);
    if (const auto* container = dynamic_cast<const Container*>(&object)) {
        for (const auto& child : container->children()) drawBelow(stage, *child, painter);
    }
}

void HotspotOutlines::outline(const Rect& area, Painter& painter) {
    painter.fillRect(area, kWash);
    painter.strokeRect(grown(area, kLine), kDark, kLine);
    painter.strokeRect(area, kLight, kLine);
    // A negative growth insets: an area 100 wide gives a line around 96, at half the width of the
    // others.
    painter.strokeRect(grown(area, -kLine), kDark, kLine / 2);
}

}  // namespace engine
