/*
 * Pairs a listener's id with a token that expires with its dispatcher, so that cancelling follows
 * the raw pointer only while it is valid.
 */
#include "engine/core/Subscription.h"

namespace engine {

Subscription::Subscription(EventDispatcher& dispatcher, std::string_view type, Listener listener)
    : dispatcher_(&dispatcher),
      id_(dispatcher.addEventListener(type, std::move(listener))),
      life_(dispatcher.lifeToken()) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        dispatcher_ = other.dispatcher_;
        id_ = other.id_;
        life_ = std::move(other.life_);
        // Leaves the source empty, so its destructor does not remove the listener just taken over.
        other.dispatcher_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::cancel() {
    if (id_ != 0 && !life_.expired()) dispatcher_->removeEventListener(id_);
    dispatcher_ = nullptr;
    id_ = 0;
    life_.reset();
}

}  // namespace engine
