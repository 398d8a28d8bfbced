/*
 * Routes pointer and typed input into the display tree and runs frame ticks. Each pointer call
 * first stores the position and updates the hover chain, then looks up the target again, because
 * over and out listeners may have changed the tree, and sends the event. The pressed, hovered and
 * focused objects are held weakly, so the stage does not keep them alive through these. tick()
 * works through a flat snapshot of raw pointers and relies on noteDestroyed() to tell which have
 * died meanwhile.
 */
#include "engine/core/Stage.h"

#include <algorithm>

#include "engine/core/PointerEvent.h"

namespace engine {

namespace {

// Whether the point falls on anything visible the object draws, children included, whatever
// their input switches say.
bool coversPoint(const DisplayObject& o, Point p, const Transform& parent) {
    if (!o.visible()) return false;
    Transform t = o.composeWith(parent);
    Point local = t.invert(p);
    if (o.maskRect() && !o.maskRect()->contains(local)) return false;
    if (o.hitsOwnContent(local)) return true;
    if (const Container* c = o.asContainer()) {
        for (const auto& child : c->children()) {
            if (coversPoint(*child, p, t)) return true;
        }
    }
    return false;
}

// Tries the last child first, so a later sibling wins over an earlier one, and the object itself
// after its children. A container with mouseChildren off answers for its whole subtree, if it
// takes input itself.
DisplayObject* pickFrom(DisplayObject& o, Point p, const Transform& parent) {
    if (!o.visible()) return nullptr;
    Transform t = o.composeWith(parent);
    Point local = t.invert(p);
    if (o.maskRect() && !o.maskRect()->contains(local)) return nullptr;
    Container* c = o.asContainer();
    if (c && !c->mouseChildren()) {
        // Takes `parent`, not `t`: coversPoint() composes the object's own transform again.
        return o.mouseEnabled() && coversPoint(o, p, parent) ? &o : nullptr;
    }
    if (c) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (DisplayObject* hit = pickFrom(**it, p, t)) return hit;
        }
    }
    return o.mouseEnabled() && o.hitsOwnContent(local) ? &o : nullptr;
}

}  // namespace

Stage::Stage(float width, float height) : width_(width), height_(height) {
    stage_ = this;
    setName("stage");
}

DisplayObject* Stage::hitTarget(Point p) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* hit = pickFrom(**it, p, Transform{})) return hit;
    }
    return nullptr;
}

bool Stage::reaches(const DisplayObject& object, Point p) const {
    const DisplayObject* hit = hitTarget(p);
    for (const DisplayObject* o = hit; o; o = o->parent()) {
        if (o == &object) return true;
    }
    return false;
}

bool Stage::wantsHandCursor() const {
    const DisplayObject* o = hitTarget(pointer_);
    // A tap bubbles: the first listener up the chain is the one that would hear it.
    while (o && !o->hasEventListener(PointerEvent::TAP)) o = o->parent();
    // Starts at the listening object, so a hand asked for by something below it does not count;
    // with no listener, o is null and the answer is false.
    for (; o; o = o->parent()) {
        if (o->handCursor()) return true;
    }
    return false;
}

bool Stage::takesTaps(const DisplayObject& object) const {
    if (!object.visibleOnStage() || !object.hasEventListener(PointerEvent::TAP)) return false;
    const Rect bounds = object.stageBounds();
    if (bounds.empty()) return false;
    // The centre first, then a grid over the bounds, for shapes that leave their centre open.
    if (reaches(object, bounds.center())) return true;
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            // The fractions run 0.05, 0.275, 0.5, 0.725, 0.95, so a width of 100 is probed at 5,
            // 27.5, 50, 72.5 and 95, clear of the edges.
            const Point p{bounds.x + bounds.w * (0.05f + 0.9f * static_cast<float>(i) / kSteps),
                          bounds.y + bounds.h * (0.05f + 0.9f * static_cast<float>(j) / kSteps)};
            if (reaches(object, p)) return true;
        }
    }
    return false;
}

void Stage::deliverPointer(std::string_view type, DisplayObject* target, Point p) {
    PointerEvent e(type, p);
    if (target) {
        target->dispatchEvent(e);
    } else {
        dispatchEvent(e);
    }
}

// Moving from child B to child C of the same parent sends out to B and over to C; the shared
// parent hears neither.
void Stage::updateHover(Point p) {
    DisplayObject* now = hitTarget(p);
    auto before = hovered_.lock();
    if (before.get() == now) return;
    // Leave every object of the old chain that is not in the new one, innermost first, then
    // enter the new chain's objects that the pointer was not already over.
    auto inChain = [](const DisplayObject* chainEnd, const DisplayObject* o) {
        for (const DisplayObject* c = chainEnd; c; c = c->parent()) {
            if (c == o) return true;
        }
        return false;
    };
    for (DisplayObject* o = before.get(); o && o != this; o = o->parent()) {
        // The first shared ancestor ends the walk, since everything above it is shared too.
        if (inChain(now, o)) break;
        PointerEvent out(PointerEvent::OUT, p, false);
        o->dispatchEvent(out);
    }
    hovered_ = now ? now->weak_from_this() : std::weak_ptr<DisplayObject>{};
    hoverChain_.clear();
    for (DisplayObject* o = now; o && o != this; o = o->parent()) {
        if (inChain(before.get(), o)) break;
        // Shared ownership keeps the chain alive while over listeners run; the walk is innermost
        // first, so it is delivered in reverse.
        hoverChain_.push_back(o->shared_from_this());
    }
    for (auto it = hoverChain_.rbegin(); it != hoverChain_.rend(); ++it) {
        PointerEvent over(PointerEvent::OVER, p, false);
        (*it)->dispatchEvent(over);
    }
    hoverChain_.clear();
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    updateHover(p);
    DisplayObject* target = hitTarget(p);
    // Focus moves before the event goes out, so a listener for the press already sees the new
    // focus.
    setFocus(target && target->takesTyping() ? target : nullptr);
    pressed_ = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
    deliverPointer(PointerEvent::DOWN, target, p);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    updateHover(p);
    deliverPointer(PointerEvent::MOVE, hitTarget(p), p);
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    updateHover(p);
    DisplayObject* target = hitTarget(p);
    auto pressed = pressed_.lock();
    // Cleared before delivery, so one press yields at most one tap.
    pressed_.reset();
    // Keep the target alive: the release may make a listener take it off the stage.
    auto keep = target ? target->shared_from_this() : nullptr;
    deliverPointer(PointerEvent::UP, target, p);
    if (pressed && pressed.get() == target && target->onStage()) {
        deliverPointer(PointerEvent::TAP, target, p);
    }
}

// Checked at every call, as the object may have died, left the stage or stopped taking typing
// since it was focused.
DisplayObject* Stage::focus() const {
    auto held = focus_.lock();
    return held && held->onStage() && held->takesTyping() ? held.get() : nullptr;
}

void Stage::setFocus(DisplayObject* object) {
    focus_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

bool Stage::typeText(std::string_view utf8) {
    DisplayObject* field = focus();
    if (!field) return false;
    auto keep = field->shared_from_this();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        // The lead byte gives the length of the UTF-8 sequence: 0xC3 means 2 bytes. substr() cuts
        // a sequence short at the end of the text, and a stray continuation byte passes alone.
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        field->typeCharacter(utf8.substr(i, length));
        i += length;
    }
    return true;
}

Stage* Stage::ticking_ = nullptr;

// Parents come before their children, which gives the tick its order. The stage itself is left
// out.
void Stage::snapshotTree() {
    // Every object of an unchanged tree is still alive: its parent holds it, up to the stage.
    if (snapshot_.size() > 0 && snapshotChanges_ == structureChanges()) return;
    snapshot_.clear();
    for (const auto& c : children()) appendSubtree(*c);
    snapshotChanges_ = structureChanges();
}

void Stage::appendSubtree(DisplayObject& object) {
    snapshot_.push_back(&object);
    if (Container* c = object.asContainer()) {
        for (const auto& child : c->children()) appendSubtree(*child);
    }
}

// The pointer is only compared later, never followed, since its object is going away.
void Stage::noteDestroyed(const DisplayObject* object) {
    if (ticking_) ticking_->destroyedThisTick_.push_back(object);
}

bool Stage::destroyedEarlierThisTick(const DisplayObject* object) const {
    return std::find(destroyedThisTick_.begin(), destroyedThisTick_.end(), object) !=
           destroyedThisTick_.end();
}

bool Stage::subtreeStandsStill(const DisplayObject& object) {
    if (object.hearsEnterFrame() || !object.standsStill()) return false;
    if (const Container* c = object.asContainer()) {
        for (const auto& child : c->children()) {
            if (!subtreeStandsStill(*child)) return false;
        }
    }
    return true;
}

bool Stage::standsStill() const {
    for (const auto& c : children()) {
        if (!subtreeStandsStill(*c)) return false;
    }
    return true;
}

void Stage::tick() {
    ++ticks_;
    snapshotTree();
    ticking_ = this;
    // Hold an object while its listeners run: they may drop the last other reference to it.
    for (DisplayObject* o : snapshot_) {
        // The destroyed check must come first: the other two calls would follow a dead pointer.
        // onStage() drops objects that were taken off but live on.
        if (destroyedThisTick(o) || !o->onStage() || !o->hearsEnterFrame()) continue;
        auto keep = o->shared_from_this();
        o->dispatch(Event::ENTER_FRAME);
    }
    for (DisplayObject* o : snapshot_) {
        if (destroyedThisTick(o) || !o->onStage()) continue;
        o->advanceTimeline(ticks_);
    }
    ticking_ = nullptr;
    destroyedThisTick_.clear();
}

}  // namespace engine
