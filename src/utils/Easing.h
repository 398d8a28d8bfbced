#pragma once

#include <cmath>

/// The one easing rule of every widget glide: each frame tick a value moves a fixed share of its
/// remaining distance to its target, and a glide counts as settled within a small tolerance.
class Easing {
public:
    /// The share is one over this.
    static constexpr float DIVISION = 3;
    /// Scales and opacities closer than this to their target have arrived.
    static constexpr float SETTLED = 0.01f;

    /// One tick of the glide from `value` towards `target`.
    static float toward(float value, float target, float division = DIVISION) {
        return value + (target - value) / division;
    }
    static bool settled(float value, float target, float tolerance = SETTLED) {
        return std::fabs(value - target) < tolerance;
    }
};
