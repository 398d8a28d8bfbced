#pragma once

#include "engine/audio/synth/Wavetable.h"

namespace engine::synth {

/// The waveforms of the instruments, made once per render (well under a millisecond's work).
struct Tables {
    Tables();

    Wavetable sine;
    Wavetable pianoBright;
    Wavetable pianoDull;
    Wavetable flute;
    Wavetable organ;
    Wavetable saw;
    Wavetable clarinet;
    Wavetable choir;
    Wavetable pad;
    Wavetable bass;
    Wavetable pulse;
};

}  // namespace engine::synth
