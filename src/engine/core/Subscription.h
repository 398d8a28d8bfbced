#pragma once

#include <memory>

#include "engine/core/EventDispatcher.h"

namespace engine {

/// One listener on one dispatcher, owned by whoever listens: it is removed when the
/// subscription is cancelled, replaced or destroyed, so a listener never outlives its owner.
/// A dispatcher that goes first leaves the subscription harmlessly empty.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(EventDispatcher& dispatcher, std::string_view type, Listener listener);
    ~Subscription() { cancel(); }
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    /// Removes the listener now; safe to call again, and during the listener's own delivery.
    void cancel();
    /// Whether the listener is still in place on a living dispatcher.
    bool active() const { return id_ != 0 && !life_.expired(); }

private:
    EventDispatcher* dispatcher_ = nullptr;
    ListenerId id_ = 0;
    std::weak_ptr<const bool> life_;
};

}  // namespace engine
