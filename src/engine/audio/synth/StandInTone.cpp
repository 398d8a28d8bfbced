/*
 * Mixes a 220 Hz sine with a quieter octave above it, under one slow swell, and writes every
 * sample to both channels.
 */
#include "engine/audio/synth/StandInTone.h"

#include <cmath>
#include <cstddef>

#include "engine/audio/synth/Wavetable.h"

namespace engine::synth {

std::vector<std::int16_t> standInTone(int rate) {
    const std::size_t frames = 2 * static_cast<std::size_t>(rate);
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises from 0 to 1 at one second and returns to 0 at two, so the tone starts and ends in
        // silence.
        const double swell = 0.5 - 0.5 * std::cos(TAU * t / 2.0);
        const double v = (std::sin(TAU * 220 * t) + 0.25 * std::sin(TAU * 440 * t)) / 1.25;
        const auto s = static_cast<std::int16_t>(std::lround(0.03 * swell * v * 32767));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    return out;
}

}  // namespace engine::synth
