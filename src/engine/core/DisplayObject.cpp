#include "engine/core/DisplayObject.h"

#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Stage.h"

namespace engine {

DisplayObject::~DisplayObject() { Stage::noteDestroyed(this); }

bool DisplayObject::visibleOnStage() const {
    if (!stage_) return false;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->visible_) return false;
    }
    return true;
}

Transform DisplayObject::stageTransform() const {
    return composeWith(parent_ ? parent_->stageTransform() : Transform{});
}

Transform DisplayObject::composeWith(const Transform& parent) const {
    Transform t = parent;
    t.tx += (x_ + animDx_) * t.sx;
    t.ty += (y_ + animDy_) * t.sy;
    t.sx *= scaleX_;
    t.sy *= scaleY_;
    t.alpha *= alpha_ * animAlpha_;
    if (tint_) t.tint = tint_;
    return t;
}

void DisplayObject::paint(Painter&, const Transform&) const {}

bool DisplayObject::dispatchEvent(Event& event) {
    if (!event.bubbles()) {
        // Keep the target alive while its listeners run; one may remove it from the tree.
        auto self = weak_from_this().lock();
        event.target_ = this;
        deliverHere(event);
        return !event.propagationStopped();
    }
    // The path is fixed before delivery: ancestors hear the event even if a listener below
    // takes the target off the tree.
    struct Stop {
        DisplayObject* object;
        std::shared_ptr<DisplayObject> holder;
    };
    std::vector<Stop> path;
    for (DisplayObject* o = this; o; o = o->parent_)
        path.push_back({o, o->weak_from_this().lock()});
    event.target_ = this;
    for (auto& stop : path) {
        stop.object->deliverHere(event);
        if (event.propagationStopped()) break;
    }
    return !event.propagationStopped();
}

}  // namespace engine
