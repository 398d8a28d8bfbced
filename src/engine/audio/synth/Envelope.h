#pragma once

#include <algorithm>
#include <cstddef>

namespace engine::synth {

/// How loudness moves over one note: a linear attack, an exponential decay towards a sustain
/// level, and a linear release to exactly zero.
struct Shape {
    double attack;
    /// Time constant of the decay in seconds; 0 holds the level.
    double decayTau;
    double sustain;
    double release;
    /// Rings on after its written length, like a plucked string or a struck bar, until it dies
    /// away or is damped at four times its length.
    bool rings;
    double maxSeconds;
};

/// How long a ringing note sounds before it is damped: four times its written length, but at
/// least a third of a second, so that quick notes do not pile up into a blur.
double ringSeconds(double heldSeconds);

/// The loudness of one note of a Shape, sample by sample.
class Envelope {
public:
    static constexpr double DAMPING_SECONDS = 0.08;

    Envelope(const Shape& s, double heldSeconds, int rate);

    std::size_t length() const { return length_; }

    float next() {
        float v = sustain_ + (1 - sustain_) * decay_;
        if (n_ < attackEnd_) {
            v *= static_cast<float>(n_) * attackStep_;
        } else {
            decay_ *= coef_;
        }
        if (n_ >= hold_) {
            v *= releaseLeft_;
            releaseLeft_ = std::max(0.0f, releaseLeft_ - releaseStep_);
        }
        ++n_;
        return v;
    }

private:
    std::size_t attackEnd_;
    float attackStep_;
    float coef_;
    float sustain_;
    float releaseStep_;
    float releaseLeft_ = 1;
    float decay_ = 1;
    std::size_t hold_;
    std::size_t length_;
    std::size_t n_ = 0;
};

}  // namespace engine::synth
