#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class VirtualClock;

using TimerId = std::uint64_t;

/// One-shot timers on game time. Timers fall due in order of their due time, then of their
/// starting; a timer started while others run waits for the next pass even if already due.
class Scheduler {
public:
    explicit Scheduler(const VirtualClock& clock) : clock_(clock) {}

    TimerId start(double delayMs, std::function<void()> action);
    void cancel(TimerId id);
    bool pending(TimerId id) const;
    /// When the earliest timer falls due, in microseconds of game time.
    std::optional<std::int64_t> nextDue() const {
        if (timers_.empty()) return std::nullopt;
        return timers_.front().due;
    }
    /// Runs every timer due at or before the clock's time that was waiting when the pass began.
    void runDue();
    std::size_t size() const { return timers_.size(); }

private:
    struct Entry {
        std::int64_t due;
        TimerId id;
        std::function<void()> action;
    };
    const VirtualClock& clock_;
    // In order of due time, then of id.
    std::vector<Entry> timers_;
    TimerId nextId_ = 1;
};

}  // namespace engine
