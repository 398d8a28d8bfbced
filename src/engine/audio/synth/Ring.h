#pragma once

#include <cstddef>

namespace engine::synth {

/// The order in which an effect hears a loop of n frames: the last `preroll` frames (round
/// the loop more than once if the loop is shorter), then the whole loop.
struct Ring {
    std::size_t n;
    std::size_t preroll;
    std::size_t length() const { return preroll + n; }
    std::size_t at(std::size_t k) const {
        return k < preroll ? (n - preroll % n + k) % n : k - preroll;
    }
};

}  // namespace engine::synth
