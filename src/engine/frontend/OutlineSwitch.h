#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

/// Decides when the hotspot outlines show: while Tab is held, and on a touch screen from a press
/// held still for about a second until the finger lifts. Times are the front end's real
/// milliseconds; positions are in any one unit (the front end uses stage units).
class OutlineSwitch {
public:
    /// How long a press must be held to show the outlines.
    static constexpr double LONG_PRESS_MS = 900;
    /// How far a held finger may wander and still count as held still.
    static constexpr float STILL_DISTANCE = 12;

    void keyDown() { keyHeld_ = true; }
    void keyUp() { keyHeld_ = false; }

    void pressStarted(Point at, double nowMs);
    void pressMoved(Point to);
    /// Returns whether the press had turned into showing the outlines (so it is no tap).
    bool pressEnded();
    /// Lets time pass; a press held long enough shows the outlines from now on.
    void update(double nowMs);

    bool shown() const { return keyHeld_ || longPressShowing_; }

private:
    bool keyHeld_ = false;
    bool longPressShowing_ = false;
    std::optional<Point> pressAt_;
    double pressStartMs_ = 0;
};

}  // namespace engine
