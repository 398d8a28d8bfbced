#pragma once

#include <cstdint>

namespace engine::synth {

/// A deterministic noise source, seeded per note so that a note sounds the same whatever was
/// rendered before it.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    /// Uniform in [-1, 1).
    float next() { return static_cast<float>(bits()) / 2147483648.0f - 1.0f; }

private:
    std::uint32_t state_;
};

/// A well-mixed seed from two numbers, such as a voice and the count of its notes.
inline std::uint32_t hashPair(std::uint32_t a, std::uint32_t b) {
    std::uint64_t z = (static_cast<std::uint64_t>(a) << 32) ^ b ^ 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace engine::synth
