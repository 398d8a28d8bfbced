/*
 * Keeps one-shot timers in one sorted list, where start() inserts each at its place and runDue()
 * takes them from the front.
 */
#include "engine/platform/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/VirtualClock.h"

namespace engine {

TimerId Scheduler::start(double delayMs, std::function<void()> action) {
    TimerId id = nextId_++;
    // A negative delay counts as 0; 1.5 ms becomes 1500 microseconds.
    auto delay = static_cast<std::int64_t>(std::llround(std::max(0.0, delayMs) * 1000.0));
    const std::int64_t due = clock_.micros() + delay;
    // Kept in order of due time, then of starting (ids grow), so the earliest is the first.
    auto at = std::upper_bound(timers_.begin(), timers_.end(), due,
                               [](std::int64_t d, const Entry& e) { return d < e.due; });
    timers_.insert(at, Entry{due, id, std::move(action)});
    return id;
}

void Scheduler::cancel(TimerId id) {
    std::erase_if(timers_, [id](const Entry& e) { return e.id == id; });
}

bool Scheduler::pending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; });
}

void Scheduler::runDue() {
    const TimerId lastWaiting = nextId_ - 1;
    const std::int64_t now = clock_.micros();
    for (;;) {
        auto it = timers_.begin();
        // A timer started during this pass is due no earlier than `now`, so it sorts behind the
        // older due ones and stopping at it skips none.
        if (it == timers_.end() || it->due > now || it->id > lastWaiting) return;
        // Taken off the list before it runs, since the action may start or cancel timers and so
        // invalidate `it`.
        auto action = std::move(it->action);
        timers_.erase(it);
        action();
    }
}

}  // namespace engine
