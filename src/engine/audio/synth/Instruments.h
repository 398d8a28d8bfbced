#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/synth/Tables.h"
#include "engine/audio/synth/Track.h"

namespace engine::synth {

/// One note to be played: what plays it, at what pitch (0 for a drum), for how long.
struct NoteEvent {
    Instrument instrument;
    double frequency;
    double heldSeconds;
    /// Seeds whatever noise the note makes.
    std::uint32_t seed;
};

/// The whole sound of one note, from its onset until it has died away, into `out`.
void renderNote(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out);

}  // namespace engine::synth
