#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/synth/Stereo.h"
#include "engine/audio/synth/Tables.h"
#include "engine/audio/synth/Track.h"

namespace engine::synth {

/// Turns the score of one track into one loop of sound: every voice played through its
/// repeats, placed between the speakers, then the effects, then brought to a common loudness.
class TrackRenderer {
public:
    /// The track must outlive the renderer.
    TrackRenderer(const Track& track, int rate);

    /// One loop of interleaved stereo 16-bit samples.
    std::vector<std::int16_t> render() const;

private:
    void renderVoice(const Voice& v, std::uint32_t voiceIndex, const Tables& tables,
                     Stereo& mix) const;
    const Chord* chordAt(double beat) const;
    /// Stronger on the bar, weaker off the beat, with a little deterministic unevenness.
    float accent(double beat, std::uint32_t seed) const;
    /// When a note written at `beat` sounds: off-beat halves are pushed late by the swing.
    double swung(double beat) const;
    double frequencyOf(const Voice& v, const Note& note, double beat) const;

    const Track& track_;
    int rate_;
};

}  // namespace engine::synth
