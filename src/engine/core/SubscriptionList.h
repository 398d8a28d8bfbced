#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

/// The listeners one owner holds on several dispatchers, each remembered with its dispatcher so
/// that those on one of them can be dropped alone (a request that has answered).
class SubscriptionList {
public:
    /// Listens on `on`, if there is one.
    void listen(EventDispatcher* on, std::string_view type, Listener listener) {
        if (on) entries_.emplace_back(on, Subscription(*on, type, std::move(listener)));
    }
    /// Drops every listener on that dispatcher; safe during the delivery of one of them.
    void dropFrom(const EventDispatcher* on) {
        std::erase_if(entries_, [on](const auto& entry) { return entry.first == on; });
    }
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<const EventDispatcher*, Subscription>> entries_;
};

}  // namespace engine
