#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"
#include "engine/core/Painter.h"
#include "engine/core/Transform.h"

namespace engine {

class Container;
class Stage;

/// A node of the display tree. Objects are held by shared_ptr: a container owns its children,
/// and anyone else who keeps an object (a scene its clip, a manager its scene) shares it.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The asset-library class this object was created from, "" for plain objects.
    const std::string& className() const { return className_; }
    void setClassName(std::string className) { className_ = std::move(className); }

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    void setPosition(float x, float y) { x_ = x, y_ = y; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    /// Opacity from 0 to 1. An object at opacity 0 is still hit by the pointer.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    /// An invisible object is neither drawn nor hit.
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    /// Whether the object itself takes pointer input.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool on) { mouseEnabled_ = on; }
    /// Whether the pointer shows a hand over this object.
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool on) { handCursor_ = on; }

    /// A rectangle in local coordinates outside of which nothing of the object is drawn or hit.
    const std::optional<Rect>& maskRect() const { return mask_; }
    void setMaskRect(std::optional<Rect> mask) { mask_ = mask; }
    /// A full colour tint: every drawn pixel takes this colour (keeping its alpha).
    const std::optional<Color>& tint() const { return tint_; }
    void setTint(std::optional<Color> tint) { tint_ = tint; }
    /// Asks the painter to keep a rendered picture of the object until it changes.
    bool cacheAsPicture() const { return cacheAsPicture_; }
    void setCacheAsPicture(bool on) { cacheAsPicture_ = on; }

    Container* parent() const { return parent_; }
    /// The stage while the object is on it, else null.
    Stage* stage() const { return stage_; }
    bool onStage() const { return stage_ != nullptr; }
    /// Visible itself and through every ancestor up to the stage.
    bool visibleOnStage() const;

    /// The local-to-stage mapping, including ancestors' scale, opacity and tint.
    Transform stageTransform() const;
    /// This object's mapping given its parent's.
    Transform composeWith(const Transform& parent) const;
    Point localToGlobal(Point p) const { return stageTransform().apply(p); }
    Point globalToLocal(Point p) const { return stageTransform().invert(p); }

    /// Bounds of what the object draws, children included, in its own coordinates.
    virtual Rect localBounds() const { return ownBounds(); }
    /// Bounds in stage coordinates.
    Rect stageBounds() const { return stageTransform().apply(localBounds()); }
    /// Bounds of the object's own drawing, children excluded.
    virtual Rect ownBounds() const { return {}; }
    /// Whether the object's own drawing covers the local point.
    virtual bool hitsOwnContent(Point local) const { return ownBounds().contains(local); }

    /// Draws the object's own content; the renderer walks children, masks and opacity.
    virtual void paint(Painter& painter, const Transform& transform) const;

    /// This object as a container, or null. The walks of every frame use this rather than a
    /// dynamic_cast, which costs a comparison of type names per object.
    virtual Container* asContainer() { return nullptr; }
    virtual const Container* asContainer() const { return nullptr; }

    /// Whether typed text goes to this object while it has the focus (an editable text field).
    virtual bool takesTyping() const { return false; }
    /// One typed character, or "\b" for the key that removes one; only typing objects take it.
    virtual void typeCharacter(std::string_view /*utf8*/) {}

    /// Steps the object's own timeline by one frame tick; only clips have one.
    virtual void advanceTimeline(std::uint64_t /*tick*/) {}
    /// Whether advanceTimeline would change nothing.
    virtual bool standsStill() const { return true; }

    /// Delivers to this object and, for bubbling events, on up through its ancestors.
    bool dispatchEvent(Event& event) override;

    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    /// What the object's own timeline does to it on top of its properties: an offset and an
    /// opacity factor. Kept apart so that code setting x or alpha and the timeline do not fight.
    void setTimelineOffset(float dx, float dy, float alpha) {
        animDx_ = dx, animDy_ = dy, animAlpha_ = alpha;
    }

    /// Hook run when the object joins or leaves the stage, before listeners hear of it.
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

private:
    friend class Container;
    friend class Stage;

    std::string name_;
    std::string className_;
    float x_ = 0;
    float y_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float alpha_ = 1;
    float animDx_ = 0;
    float animDy_ = 0;
    float animAlpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool handCursor_ = false;
    bool cacheAsPicture_ = false;
    std::optional<Rect> mask_;
    std::optional<Color> tint_;
    Container* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

}  // namespace engine
