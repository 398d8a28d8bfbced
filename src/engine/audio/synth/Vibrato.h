#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/audio/synth/Tables.h"
#include "engine/audio/synth/Wavetable.h"

namespace engine::synth {

/// A slow periodic wobble of pitch that fades in after the note has begun.
class Vibrato {
public:
    Vibrato(const Tables& t, double hz, double depth, double delaySeconds, int rate)
        : table_(t.sine),
          step_(phaseStep(hz / rate)),
          depthStep_(static_cast<float>(depth / (0.3 * rate))),
          depthEnd_(static_cast<float>(depth)),
          delay_(static_cast<std::size_t>(delaySeconds * rate)) {}

    /// The factor on the frequency at the next sample.
    float next() {
        if (n_ < delay_) {
            ++n_;
            return 1.0f;
        }
        depth_ = std::min(depthEnd_, depth_ + depthStep_);
        const float v = table_.at(phase_);
        phase_ += step_;
        return 1.0f + depth_ * v;
    }

private:
    const Wavetable& table_;
    Phase phase_ = 0;
    Phase step_;
    float depthStep_;
    float depthEnd_;
    float depth_ = 0;
    std::size_t delay_;
    std::size_t n_ = 0;
};

}  // namespace engine::synth
