#pragma once

#include "engine/audio/synth/Stereo.h"
#include "engine/audio/synth/Track.h"

namespace engine::synth {

/// Adds the track's echo and then its reverb to a mixed loop. Each runs over the loop as a
/// ring: it first hears the last stretch of the loop, so that what rings on into the beginning
/// is what the end leaves behind.
void addEffects(const Track& track, int rate, Stereo& mix);

}  // namespace engine::synth
