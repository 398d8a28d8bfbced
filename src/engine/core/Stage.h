#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"

namespace engine {

/// The root of the display tree: the fixed-size stage on which everything is drawn, the door
/// through which pointer input enters the tree, and the place where a frame tick is carried out.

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
    /// Whether the pointer should show a hand at its last position: only over something that
    /// takes taps (a tap there reaches a tap listener) and that, or an ancestor, asks for the hand.
    bool wantsHandCursor() const;
    /// Whether a tap can reach a tap listener of the object somewhere on its bounds: it is
    /// visible, input gets to it through every ancestor, and nothing lies on top everywhere.
    bool takesTaps(const DisplayObject& object) const;
    /// Forgets the press under way, so that its release is no tap (a long press that did
    /// something else).
    void cancelPress() { pressed_.reset(); }
    Point pointer() const { return pointer_; }

    /// The text input that typed text goes to: an editable field gets it when pressed, and
    /// loses it when something else is pressed or it leaves the stage.
    /// The object that takes typed text now (a pressed editable field), or null.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);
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
    void appendSubtree(DisplayObject& object);
    /// Whether an object of the tick's snapshot has been destroyed since it was taken.
    bool destroyedThisTick(const DisplayObject* object) const {
        return !destroyedThisTick_.empty() && destroyedEarlierThisTick(object);
    }
    bool destroyedEarlierThisTick(const DisplayObject* object) const;
    friend class DisplayObject;
    /// Called by every object as it is destroyed, so that a tick under way skips it.
    static void noteDestroyed(const DisplayObject* object);
    static bool subtreeStandsStill(const DisplayObject& object);

    float width_;
    float height_;
    std::uint64_t ticks_ = 0;
    Point pointer_{-1, -1};
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hovered_;
    std::weak_ptr<DisplayObject> focus_;
    // Reused so that a frame allocates nothing once the tree has been seen. The tick's snapshot
    // holds plain pointers: sharing every object would cost two atomic counts per object per
    // tick. A listener that frees objects is rare, and those objects are noted in
    // destroyedThisTick_ and skipped. The snapshot is kept from tick to tick while no
    // container's children change (snapshotChanges_ is the count it was taken at).
    std::vector<DisplayObject*> snapshot_;
    std::uint64_t snapshotChanges_ = 0;
    std::vector<const DisplayObject*> destroyedThisTick_;
    std::vector<std::shared_ptr<DisplayObject>> hoverChain_;
    /// The stage whose tick is under way, if any.
    static Stage* ticking_;
};

}  // namespace engine
