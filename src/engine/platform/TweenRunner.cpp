/*
 * Entries are added by start(), moved on by step() and dropped once flagged as cancelled, a flag
 * that also marks a finished tween. While step() walks the vector nothing is erased, so its index
 * and reference hold. The sweep at its end removes what was flagged meanwhile.
 */
#include "engine/platform/TweenRunner.h"

#include <algorithm>

#include "engine/platform/VirtualClock.h"

namespace engine {

TweenId TweenRunner::start(double from, double to, double durationMs, Step onStep, Done onDone) {
    TweenId id = nextId_++;
    tweens_.push_back(std::make_unique<Entry>(
        Entry{id, clock_.micros(), from, to, durationMs, std::move(onStep), std::move(onDone)}));
    return id;
}

void TweenRunner::cancel(TweenId id) {
    for (auto& t : tweens_) {
        if (t->id == id) t->cancelled = true;
    }
    if (!stepping_) std::erase_if(tweens_, [](const auto& e) { return e->cancelled; });
}

bool TweenRunner::running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const auto& e) { return e->id == id && !e->cancelled; });
}

std::size_t TweenRunner::size() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return !e->cancelled; }));
}

void TweenRunner::step() {
    stepping_ = true;
    // Ids rise with each start, so a larger one belongs to a tween that a callback started during
    // this pass.
    const TweenId lastWaiting = nextId_ - 1;
    const std::int64_t now = clock_.micros();
    // Index loop: callbacks may start tweens, which appends to the vector.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Entry& t = *tweens_[i];
        if (t.cancelled || t.id > lastWaiting) continue;
        double elapsed = static_cast<double>(now - t.startMicros) / 1000.0;
        bool done = elapsed >= t.durationMs;
        // From 10 to 20 over 200 ms, 50 ms in gives 10 + 10 * 0.25 = 12.5. With a duration of 0
        // and no time passed, done is already true, so nothing is divided by zero.
        double value = done ? t.to : t.from + (t.to - t.from) * (elapsed / t.durationMs);
        // Flagged before the callbacks, so running() is already false inside them.
        if (done) t.cancelled = true;
        if (t.onStep) t.onStep(value);
        if (done && t.onDone) t.onDone();
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const auto& e) { return e->cancelled; });
}

}  // namespace engine
