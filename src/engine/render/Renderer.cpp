#include "engine/render/Renderer.h"

#include "engine/core/Container.h"
#include "engine/core/Stage.h"

namespace engine {

namespace {

// Under a negative scale a mapped rectangle has a negative size; bounds tests want it upright.
Rect upright(Rect r) {
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

}  // namespace

void Renderer::render(const Stage& stage, Painter& painter) const {
    const Rect area{0, 0, stage.width(), stage.height()};
    painter.pushClip(area);
    draw(stage, Transform{}, area, painter);
    painter.popClip();
}

void Renderer::renderSubtree(const DisplayObject& root, Painter& painter, const Rect& clip) const {
    const Transform parent = root.parent() ? root.parent()->stageTransform() : Transform{};
    painter.pushClip(clip);
    draw(root, parent, clip, painter);
    painter.popClip();
}

void Renderer::draw(const DisplayObject& object, const Transform& parent, const Rect& clip,
                    Painter& painter) const {
    if (!object.visible()) return;
    const Transform t = object.composeWith(parent);
    // Opacity only ever multiplies down the tree: nothing beneath a clear object can show.
    if (t.alpha <= 0) return;
    Rect visibleArea = clip;
    const auto& mask = object.maskRect();
    if (mask) {
        visibleArea = clip.intersected(upright(t.apply(*mask)));
        if (visibleArea.empty()) return;
    }
    // Empty bounds say nothing (an object may draw without declaring them), so only known
    // bounds cull.
    const Rect bounds = upright(t.apply(object.localBounds()));
    if (!bounds.empty() && bounds.intersected(visibleArea).empty()) return;

    if (mask) painter.pushClip(visibleArea);
    object.paint(painter, t);
    if (const Container* container = object.asContainer()) {
        const auto& children = container->children();
        for (std::size_t i = 0; i < children.size(); ++i)
            draw(*children[i], t, visibleArea, painter);
    }
    if (mask) painter.popClip();
}

}  // namespace engine
