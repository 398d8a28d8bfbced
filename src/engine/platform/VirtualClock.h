#pragma once

#include <cstdint>

namespace engine {

/// Game time. It moves only when the front end advances it, so a run is the same however fast
/// the machine is. Kept in whole microseconds so that frame ticks do not drift.
class VirtualClock {
public:
    /// Frames per second of every clip and every per-tick animation.
    static constexpr int FRAME_RATE = 30;

    std::int64_t micros() const { return micros_; }
    /// The application clock in milliseconds since start.
    double millis() const { return static_cast<double>(micros_) / 1000.0; }
    void setMicros(std::int64_t micros) { micros_ = micros; }

    /// When frame tick number n (from 1) falls due.
    static std::int64_t tickTime(std::uint64_t n) {
        return static_cast<std::int64_t>(n * 1'000'000 / FRAME_RATE);
    }

private:
    std::int64_t micros_ = 0;
};

}  // namespace engine
