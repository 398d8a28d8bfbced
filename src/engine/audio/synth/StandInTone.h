#pragma once

#include <cstdint>
#include <vector>

namespace engine::synth {

/// Two seconds of a soft low hum that swells and fades, for a name without a score:
/// interleaved stereo 16-bit samples.
std::vector<std::int16_t> standInTone(int rate);

}  // namespace engine::synth
