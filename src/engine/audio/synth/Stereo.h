#pragma once

#include <cstddef>
#include <vector>

namespace engine::synth {

/// A loop of sound being mixed, one buffer per side.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
};

}  // namespace engine::synth
