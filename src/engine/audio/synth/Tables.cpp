/*
 * Builds the instrument waveforms by summing harmonics of one shared sine table, with amplitudes
 * listed from the fundamental up. The other initializers read `sine`, so it must stay the first
 * member declared in the header, whose order decides the order of construction.
 */
#include "engine/audio/synth/Tables.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine::synth {

namespace {

/// The harmonics of a pulse wave high for `duty` of each cycle.
std::vector<float> pulseHarmonics(int count, double duty) {
    std::vector<float> h;
    // The constant factor of the pulse series is left out because Wavetable::harmonics rescales
    // the peak to 1. At a duty of 0.25, harmonics 4, 8 and 12 come out practically zero.
    for (int n = 1; n <= count; ++n)
        h.push_back(static_cast<float>(std::sin(std::numbers::pi * n * duty) / n));
    return h;
}

}  // namespace

Tables::Tables()
    : sine(Wavetable::sine()),
      pianoBright(Wavetable::harmonics(sine, {1, 0.55f, 0.35f, 0.22f, 0.15f, 0.1f, 0.07f, 0.05f})),
      pianoDull(Wavetable::harmonics(sine, {1, 0.25f, 0.06f})),
      flute(Wavetable::harmonics(sine, {1, 0.18f, 0.07f, 0.03f})),
      organ(Wavetable::harmonics(sine, {1, 0.6f, 0.35f, 0.25f, 0, 0.15f, 0, 0.1f})),
      saw(Wavetable::harmonics(sine,
                               {1, 0.41f, 0.24f, 0.16f, 0.12f, 0.09f, 0.08f, 0.06f, 0.05f, 0.04f})),
      clarinet(Wavetable::harmonics(sine, {1, 0, 0.45f, 0, 0.25f, 0, 0.12f, 0, 0.06f})),
      choir(Wavetable::harmonics(sine, {1, 0.7f, 0.5f, 0.25f, 0.1f, 0.05f})),
      pad(Wavetable::harmonics(sine, {1, 0.25f, 0.08f})),
      bass(Wavetable::harmonics(sine, {1, 0.45f, 0.2f, 0.1f})),
      pulse(Wavetable::harmonics(sine, pulseHarmonics(12, 0.25))) {}

}  // namespace engine::synth
