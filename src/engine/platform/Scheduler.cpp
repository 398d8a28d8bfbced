#include "engine/platform/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/VirtualClock.h"

namespace engine {

TimerId Scheduler::start(double delayMs, std::function<void()> action) {
    TimerId id = nextId_++;
    auto delay = static_cast<std::int64_t>(std::llround(std::max(0.0, delayMs) * 1000.0));
    timers_.push_back(Entry{clock_.micros() + delay, id, std::move(action)});
    return id;
}

void Scheduler::cancel(TimerId id) {
    std::erase_if(timers_, [id](const Entry& e) { return e.id == id; });
}

bool Scheduler::pending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; });
}

std::optional<std::int64_t> Scheduler::nextDue() const {
    if (timers_.empty()) return std::nullopt;
    return std::min_element(timers_.begin(), timers_.end(),
                            [](const Entry& a, const Entry& b) { return a.due < b.due; })
        ->due;
}

void Scheduler::runDue() {
    const TimerId lastWaiting = nextId_ - 1;
    const std::int64_t now = clock_.micros();
    for (;;) {
        auto it =
            std::min_element(timers_.begin(), timers_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.id < b.id;
            });
        if (it == timers_.end() || it->due > now || it->id > lastWaiting) return;
        auto action = std::move(it->action);
        timers_.erase(it);
        action();
    }
}

}  // namespace engine
