#pragma once

#include "engine/platform/TweenRunner.h"

namespace engine {

/// A running tween that belongs to whoever holds it: destroying or cancelling it stops it.
class Tween {
public:
    Tween();
    explicit Tween(TweenRunner& runner) : runner_(&runner) {}
    ~Tween() { cancel(); }
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Starts (or restarts) the tween.
    void start(double from, double to, double durationMs, TweenRunner::Step onStep,
               TweenRunner::Done onDone = {});
    void cancel();
    bool running() const { return id_ != 0 && runner_->running(id_); }

private:
    TweenRunner* runner_;
    TweenId id_ = 0;
};

}  // namespace engine
