/*
 * Keeps at most one pending callback in the scheduler, named by id_, where 0 means none.
 */
#include "engine/platform/Timer.h"

#include "engine/platform/Platform.h"

namespace engine {

Timer::Timer() : scheduler_(&Platform::get().scheduler()) {}

void Timer::start(double delayMs, std::function<void()> action) {
    stop();
    id_ = scheduler_->start(delayMs, [this, action = std::move(action)] {
        // Cleared before the action runs, so an action that restarts this timer keeps its new id.
        id_ = 0;
        action();
    });
}

void Timer::stop() {
    if (id_ != 0) scheduler_->cancel(id_);
    id_ = 0;
}

bool Timer::running() const { return id_ != 0 && scheduler_->pending(id_); }

}  // namespace engine
