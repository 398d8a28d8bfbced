#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/DisplayObject.h"

namespace engine {

/// A display object with ordered children, the last drawn on top.
///
/// Adding or removing a subtree while the container is on the stage sends "addedToStage" or
/// "removedFromStage" to every object of the subtree, parents first. Listeners may change the
/// tree while these run: an object already taken off again is skipped.
class Container : public DisplayObject {
public:
    using Ptr = std::shared_ptr<DisplayObject>;

    Container() = default;
    /// Children that others still hold are left without a parent (and without a stage, when
    /// the stage itself goes), so none keeps pointing at a container that is gone. Nothing is
    /// announced: a container that goes is off the stage already, unless it is the stage.
    ~Container() override;

    /// Adds on top; an object that has a parent is taken from it first.
    DisplayObject& addChild(Ptr child);
    DisplayObject& addChildAt(Ptr child, std::size_t index);
    /// Takes the child off; does nothing if it is not a child. Returns it (or null).
    Ptr removeChild(DisplayObject* child);
    Ptr removeChildAt(std::size_t index);
    void removeChildren();

    std::size_t numChildren() const { return children_.size(); }
    DisplayObject* childAt(std::size_t index) const;
    Ptr sharedChildAt(std::size_t index) const;
    /// The first child of that name, or null.
    DisplayObject* childByName(std::string_view name) const;
    template <typename T>
    T* childAs(std::string_view name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    int childIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, std::size_t index);
    /// Whether the object is this container or lies anywhere beneath it.
    bool contains(const DisplayObject* object) const;
    const std::vector<Ptr>& children() const { return children_; }

    /// Whether children take pointer input. When they do not, the container takes a hit on any
    /// of them itself.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on) { mouseChildren_ = on; }

    /// Counts every change to the children of any container (added, removed, reordered), so
    /// that a walk over a tree can be kept while the count stands.
    static std::uint64_t structureChanges() { return structureChanges_; }

    Rect localBounds() const override;
    Container* asContainer() override { return this; }
    const Container* asContainer() const override { return this; }

private:
    friend class Stage;
    void attach(Ptr child, std::size_t index);
    static void announceAdded(DisplayObject& root, Stage* stage);
    static void announceRemoved(DisplayObject& root);
    static void forgetStage(DisplayObject& root);

    std::vector<Ptr> children_;
    bool mouseChildren_ = true;
    static inline std::uint64_t structureChanges_ = 0;
};

}  // namespace engine
