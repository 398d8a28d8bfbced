#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine::synth {

constexpr double TAU = 2 * std::numbers::pi;

/// A phase as a fraction of a cycle in 32 bits, so that it wraps by itself.
using Phase = std::uint32_t;

inline Phase phaseStep(double cyclesPerSample) {
    return static_cast<Phase>(static_cast<std::int64_t>(cyclesPerSample * 4294967296.0));
}

/// One cycle of a waveform, read with linear interpolation.
class Wavetable {
public:
    static constexpr int BITS = 11;
    static constexpr std::size_t SIZE = std::size_t{1} << BITS;

    /// One cycle of a sine.
    static Wavetable sine();

    /// The sum of harmonics 1, 2, 3, ... with the given amplitudes, scaled to a peak of 1.
    static Wavetable harmonics(const Wavetable& sine, const std::vector<float>& amplitudes);

    float at(Phase phase) const {
        constexpr int FRACTION_BITS = 32 - BITS;
        const std::size_t i = phase >> FRACTION_BITS;
        const float f = static_cast<float>(phase & ((Phase{1} << FRACTION_BITS) - 1)) *
                        (1.0f / static_cast<float>(Phase{1} << FRACTION_BITS));
        const float a = samples_[i];
        return a + f * (samples_[i + 1] - a);
    }

private:
    explicit Wavetable(std::vector<float> samples);
    std::vector<float> samples_;
};

}  // namespace engine::synth
