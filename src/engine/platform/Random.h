#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one source of random draws, seeded at start so that a run can be replayed.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    /// Uniform in [0, 1), the same on every machine for the same seed.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
