/*
 * Fills one-cycle tables with SIZE samples plus a closing one that lets at() interpolate past the
 * last sample without wrapping its index.
 */
#include "engine/audio/synth/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::synth {

Wavetable::Wavetable(std::vector<float> samples) : samples_(std::move(samples)) {}

Wavetable Wavetable::sine() {
    std::vector<float> s(SIZE + 1);
    for (std::size_t i = 0; i <= SIZE; ++i)
        s[i] = static_cast<float>(std::sin(TAU * static_cast<double>(i) / SIZE));
    return Wavetable(std::move(s));
}

Wavetable Wavetable::harmonics(const Wavetable& sine, const std::vector<float>& amplitudes) {
    std::vector<float> s(SIZE + 1, 0.0f);
    float peak = 0;
    for (std::size_t i = 0; i < SIZE; ++i) {
        float v = 0;
        // Harmonic h + 1 runs through the sine h + 1 times as fast: for h = 2, i = 1000 reads
        // index 3000 % 2048 = 952.
        for (std::size_t h = 0; h < amplitudes.size(); ++h)
            v += amplitudes[h] * sine.samples_[(i * (h + 1)) % SIZE];
        s[i] = v;
        peak = std::max(peak, std::abs(v));
    }
    // At least one amplitude must be non-zero, since the peak is the divisor.
    for (float& v : s) v /= peak;
    s[SIZE] = s[0];
    return Wavetable(std::move(s));
}

}  // namespace engine::synth
