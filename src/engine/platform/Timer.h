#pragma once

#include <functional>

#include "engine/platform/Scheduler.h"

namespace engine {

/// A one-shot timer that belongs to whoever holds it: destroying or stopping it cancels it.
class Timer {
public:
    Timer();
    explicit Timer(Scheduler& scheduler) : scheduler_(&scheduler) {}
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Starts (or restarts) the timer; the action runs once, `delayMs` of game time from now.
    void start(double delayMs, std::function<void()> action);
    void stop();
    bool running() const;

private:
    Scheduler* scheduler_;
    TimerId id_ = 0;
};

}  // namespace engine
