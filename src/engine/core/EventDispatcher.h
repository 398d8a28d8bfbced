#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// Names one listener of one dispatcher.
using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

/// Holds listeners by event type and delivers events to them.
///
/// Listeners may add or remove listeners (their own included) while an event is delivered: a
/// removed listener is skipped at once and compacted away when delivery ends, and a listener
/// added during a delivery first hears the next event. Delivery allocates nothing.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(std::string_view type, Listener listener);
    void removeEventListener(ListenerId id);
    void removeEventListeners(std::string_view type);
    void removeAllEventListeners();
    bool hasEventListener(std::string_view type) const;
    /// hasEventListener(Event::ENTER_FRAME), asked of every object at every tick.
    bool hearsEnterFrame() const { return enterFrameListeners_ > 0; }

    /// Delivers the event to this object's listeners (and, for bubbling events sent to a display
    /// object, to its ancestors'). Returns false if a listener stopped propagation.
    virtual bool dispatchEvent(Event& event);

    /// Convenience: sends a plain event of this type.
    void dispatch(std::string_view type);

    /// Expires when the dispatcher is destroyed; subscriptions hold it to know whether their
    /// dispatcher still lives. Made on first use, so dispatchers nobody subscribes to pay nothing.
    std::weak_ptr<const bool> lifeToken();

protected:
    /// Runs this object's own listeners for the event; used by bubbling.
    void deliverHere(Event& event);

private:
    struct Entry {
        ListenerId id;
        std::string type;
        std::shared_ptr<const Listener> fn;
        bool removed = false;
    };
    void compact();
    void markRemoved(Entry& e);

    std::vector<Entry> listeners_;
    int delivering_ = 0;
    bool needsCompaction_ = false;
    // The stage asks every object at every tick whether it hears "enterFrame"; a count answers
    // without comparing type names.
    int enterFrameListeners_ = 0;
    ListenerId nextId_ = 1;
    std::shared_ptr<const bool> life_;
};

}  // namespace engine
