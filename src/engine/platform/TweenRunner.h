#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class VirtualClock;

using TweenId = std::uint64_t;

/// Animates numbers linearly over game time, one step per frame tick. Each step hands the new
/// value to the tween's callback; the last step lands exactly on the target and then the tween
/// ends. A tween started during a pass takes its first step at the next one.
class TweenRunner {
public:
    using Step = std::function<void(double value)>;
    using Done = std::function<void()>;

    explicit TweenRunner(const VirtualClock& clock) : clock_(clock) {}

    TweenId start(double from, double to, double durationMs, Step onStep, Done onDone = {});
    void cancel(TweenId id);
    bool running(TweenId id) const;
    std::size_t size() const;

    /// Steps every tween by the time passed since it started.
    void step();

private:
    struct Entry {
        TweenId id;
        std::int64_t startMicros;
        double from;
        double to;
        double durationMs;
        Step onStep;
        Done onDone;
        bool cancelled = false;
    };
    const VirtualClock& clock_;
    // Entries stay in place while their callbacks run, even if those start new tweens.
    std::vector<std::unique_ptr<Entry>> tweens_;
    TweenId nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
