/*
 * Keeps the listeners of one object in the order they were added and calls those whose type
 * matches an event. Removal only flags an entry; compact() erases the flagged ones once no
 * delivery is running, so indexes stay valid inside deliverHere(). The count of "enterFrame"
 * listeners is adjusted in addEventListener() and markRemoved() and nowhere else.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

namespace engine {

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener) {
    ListenerId id = nextId_++;
    if (type == Event::ENTER_FRAME) ++enterFrameListeners_;
    listeners_.push_back(
        Entry{id, std::string(type), std::make_shared<const Listener>(std::move(listener))});
    return id;
}

std::weak_ptr<const bool> EventDispatcher::lifeToken() {
    if (!life_) life_ = std::make_shared<const bool>(true);
    return life_;
}

// An unknown id, or one already removed, changes nothing.
void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& e : listeners_) {
        if (e.id == id && !e.removed) markRemoved(e);
    }
    compact();
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    for (auto& e : listeners_) {
        if (e.type == type && !e.removed) markRemoved(e);
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : listeners_) {
        if (!e.removed) markRemoved(e);
    }
    compact();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    if (type == Event::ENTER_FRAME) return hearsEnterFrame();
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return !e.removed && e.type == type; });
}

// Callers check that the entry is not yet removed; a second call for one entry would lower
// enterFrameListeners_ twice.
void EventDispatcher::markRemoved(Entry& e) {
    e.removed = true;
    needsCompaction_ = true;
    if (e.type == Event::ENTER_FRAME) --enterFrameListeners_;
}

// delivering_ counts nested deliveries: when a listener dispatches on the same object, the inner
// call gets here with 1 left, and erasing would shift entries under the outer loop.
void EventDispatcher::compact() {
    if (delivering_ > 0 || !needsCompaction_) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    needsCompaction_ = false;
}

void EventDispatcher::deliverHere(Event& event) {
    event.currentTarget_ = this;
    ++delivering_;
    // Listeners added during delivery sit beyond `count` and wait for the next event.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (listeners_[i].removed || listeners_[i].type != event.type()) continue;
        // Hold the function: the vector may grow (and move) while it runs.
        std::shared_ptr<const Listener> fn = listeners_[i].fn;
        (*fn)(event);
        if (event.immediateStopped()) break;
    }
    --delivering_;
    compact();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    deliverHere(event);
    return !event.propagationStopped();
}

void EventDispatcher::dispatch(std::string_view type) {
    Event e{std::string(type)};
    dispatchEvent(e);
}

}  // namespace engine
