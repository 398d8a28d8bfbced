#include "engine/frontend/OutlineSwitch.h"

#include <cmath>

namespace engine {

void OutlineSwitch::pressStarted(Point at, double nowMs) {
    pressAt_ = at;
    pressStartMs_ = nowMs;
    longPressShowing_ = false;
}

void OutlineSwitch::pressMoved(Point to) {
    // A finger that drags is not holding still; a long press already showing stays.
    if (pressAt_ && !longPressShowing_ &&
        std::hypot(to.x - pressAt_->x, to.y - pressAt_->y) > STILL_DISTANCE) {
        pressAt_.reset();
    }
}

bool OutlineSwitch::pressEnded() {
    const bool wasShowing = longPressShowing_;
    pressAt_.reset();
    longPressShowing_ = false;
    return wasShowing;
}

void OutlineSwitch::update(double nowMs) {
    if (pressAt_ && !longPressShowing_ && nowMs - pressStartMs_ >= LONG_PRESS_MS)
        longPressShowing_ = true;
}

}  // namespace engine
