#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"

namespace engine {

/// The root of the display tree: the fixed-size stage on which everything is drawn, the door
/// through which pointer input enters the tree, and the place where a frame tick is carried out.
class TextField;

class Stage : public Container {
public:
    Stage(float width, float height);

    float width() const { return width_; }
    float height() const { return height_; }

    // Pointer input, in stage coordinates.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    /// The object a press at the point would be delivered to, or null for the bare stage.
    DisplayObject* hitTarget(Point p) const;
    /// Whether a press at the point would reach the object (hit it or something inside it).
    bool reaches(const DisplayObject& object, Point p) const;
    /// Whether the pointer should show a hand at its last position.
    bool wantsHandCursor() const;
    Point pointer() const { return pointer_; }

    /// The text input that typed text goes to: an editable field gets it when pressed, and
    /// loses it when something else is pressed or it leaves the stage.
    TextField* focus() const;
    void setFocus(TextField* field);
    /// Types into the focused field, one change per character; "\b" removes one. Returns false
    /// when no field has the focus.
    bool typeText(std::string_view utf8);

    /// One frame. In this order: every object on the stage hears "enterFrame" (per-tick glides
    /// and fades), then every playing clip steps one frame, parents before children, emitting the
    /// cues of the frame it reaches. Objects added during the tick take part from the next one,
    /// and so does a glide that a cue starts.
    void tick();
    std::uint64_t tickCount() const { return ticks_; }
    /// Whether a tick would change nothing: no object on the stage hears "enterFrame" and every
    /// timeline stands still.
    bool standsStill() const;
    /// Counts `count` ticks at which nothing happens, without carrying them out.
    void skipTicks(std::uint64_t count) { ticks_ += count; }

private:
    DisplayObject* pick(DisplayObject& object, Point p) const;
    void deliverPointer(std::string_view type, DisplayObject* target, Point p);
    void updateHover(Point p);
    void snapshotTree();
    void appendSubtree(const std::shared_ptr<DisplayObject>& object);
    static bool subtreeStandsStill(const DisplayObject& object);

    float width_;
    float height_;
    std::uint64_t ticks_ = 0;
    Point pointer_{-1, -1};
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hovered_;
    std::weak_ptr<DisplayObject> focus_;
    // Reused every tick so that a frame allocates nothing once the tree has been seen.
    std::vector<std::shared_ptr<DisplayObject>> snapshot_;
};

}  // namespace engine
