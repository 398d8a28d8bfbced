/*
 * Holds the id of one tween in a runner, with 0 for none, and cancels that tween before starting
 * another.
 */
#include "engine/platform/Tween.h"

#include "engine/platform/Platform.h"

namespace engine {

Tween::Tween() : runner_(&Platform::get().tweens()) {}

void Tween::start(double from, double to, double durationMs, TweenRunner::Step onStep,
                  TweenRunner::Done onDone) {
    cancel();
    id_ = runner_->start(from, to, durationMs, std::move(onStep), std::move(onDone));
}

void Tween::cancel() {
    if (id_ != 0) runner_->cancel(id_);
    id_ = 0;
}

}  // namespace engine
