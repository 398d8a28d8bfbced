/*
 * Keeps the ordered child list of a display tree node and the parent and stage links that go with
 * it. Adding runs through attach, which links the child first and then announces it; removeChild
 * announces first and unlinks afterwards. Both announcements walk a copy of the subtree taken
 * beforehand, because listeners may change the tree while they run. Changes to a child list also
 * raise a counter shared by all containers.
 */
#include "engine/core/Container.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace engine {

namespace {

// Lists a parent before its children, an order announceAdded depends on. The shared pointers keep
// the objects alive even if a listener drops them.
void collectSubtree(const std::shared_ptr<DisplayObject>& root,
                    std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(root);
    if (auto* c = dynamic_cast<Container*>(root.get())) {
        for (const auto& child : c->children()) collectSubtree(child, out);
    }
}

}  // namespace

Container::~Container() {
    for (const auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_) forgetStage(*child);
    }
}

// Clears the stage pointers without hooks or events, for use while the stage is being destroyed
// and can no longer serve listeners.
void Container::forgetStage(DisplayObject& root) {
    root.stage_ = nullptr;
    if (auto* c = dynamic_cast<Container*>(&root)) {
        for (const auto& child : c->children_) forgetStage(*child);
    }
}

// For an object that is already a child this moves it to the top: of three children, index 3 is
// clamped to 2 once the child is taken out.
DisplayObject& Container::addChild(Ptr child) { return addChildAt(child, children_.size()); }

DisplayObject& Container::addChildAt(Ptr child, std::size_t index) {
    assert(child && child.get() != this);
    DisplayObject& ref = *child;
    if (Container* old = child->parent_) {
        if (old == this) {
            setChildIndex(child.get(), index);
            return ref;
        }
        old->removeChild(child.get());
    }
    // The index is clamped only now, since listeners run by the removal above may have changed
    // this list.
    attach(std::move(child), std::min(index, children_.size()));
    return ref;
}

void Container::attach(Ptr child, std::size_t index) {
    child->parent_ = this;
    DisplayObject& ref = *child;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // Raised before the announcement, so that a listener comparing the count already sees the
    // change.
    ++structureChanges_;
    if (stage()) announceAdded(ref, stage());
}

void Container::announceAdded(DisplayObject& root, Stage* stage) {
    std::vector<std::shared_ptr<DisplayObject>> nodes;
    collectSubtree(root.shared_from_this(), nodes);
    for (auto& n : nodes) {
        // A listener may already have taken this part of the subtree off again.
        bool attached = n->parent_ && n->parent_->stage_ == stage;
        // A set stage_ means that a nested add, made by a listener, has announced this object. The
        // parent's stage_ is set by now because parents come first in the list.
        if (!attached || n->stage_) continue;
        n->stage_ = stage;
        n->onAddedToStage();
        n->dispatch(Event::ADDED_TO_STAGE);
    }
}

void Container::announceRemoved(DisplayObject& root) {
    std::vector<std::shared_ptr<DisplayObject>> nodes;
    collectSubtree(root.shared_from_this(), nodes);
    for (auto& n : nodes) {
        // Objects that a listener already took off have heard of it then.
        if (!n->stage_) continue;
        // stage_ is cleared only after the hook and the listeners, so they can still reach the
        // stage.
        n->onRemovedFromStage();
        n->dispatch(Event::REMOVED_FROM_STAGE);
        n->stage_ = nullptr;
    }
}

Container::Ptr Container::removeChild(DisplayObject* child) {
    int index = childIndex(child);
    if (index < 0) return nullptr;
    // Holds the child through the listeners and the erase, which may drop the last other
    // reference.
    Ptr keep = children_[static_cast<std::size_t>(index)];
    if (keep->stage_) announceRemoved(*keep);
    // A listener may have moved the child meanwhile; take it off only if it is still ours.
    index = childIndex(child);
    if (index >= 0) {
        children_.erase(children_.begin() + index);
        child->parent_ = nullptr;
        ++structureChanges_;
    }
    return keep;
}

Container::Ptr Container::removeChildAt(std::size_t index) {
    if (index >= children_.size()) return nullptr;
    return removeChild(children_[index].get());
}

// Looks at the list afresh each time, so children that a listener adds meanwhile are removed too.
void Container::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

DisplayObject* Container::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Container::Ptr Container::sharedChildAt(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

DisplayObject* Container::childByName(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

int Container::childIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

// The index counts in the list without the child: moving a to 1 in a, b, c gives b, a, c. No stage
// events are sent, as the child never leaves.
void Container::setChildIndex(DisplayObject* child, std::size_t index) {
    int from = childIndex(child);
    if (from < 0) return;
    Ptr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
    ++structureChanges_;
}

bool Container::contains(const DisplayObject* object) const {
    // Climbs from the object, so the cost is its depth and not the size of this subtree; null
    // gives false.
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rect Container::localBounds() const {
    Rect r = ownBounds();
    for (const auto& c : children_) {
        if (!c->visible()) continue;
        Rect cb = c->localBounds();
        if (cb.empty()) continue;
        // Maps the child's box into this container's coordinates: x 3 and width 5 in a child at x
        // 10 with scale 2 become x 16 and width 10.
        Rect mapped{c->x() + cb.x * c->scaleX(), c->y() + cb.y * c->scaleY(), cb.w * c->scaleX(),
                    cb.h * c->scaleY()};
        r = r.united(mapped);
    }
    if (maskRect()) r = r.intersected(*maskRect());
    return r;
}

}  // namespace engine
