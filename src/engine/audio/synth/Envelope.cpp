#include "engine/audio/synth/Envelope.h"

#include <cmath>
#include <limits>

namespace engine::synth {

double ringSeconds(double heldSeconds) { return std::max(0.3, 4 * heldSeconds); }

Envelope::Envelope(const Shape& s, double heldSeconds, int rate) {
    const double attack = std::max(1.0, s.attack * rate);
    attackEnd_ = static_cast<std::size_t>(attack);
    attackStep_ = 1.0f / static_cast<float>(attack);
    coef_ = s.decayTau > 0 ? static_cast<float>(std::exp(-1.0 / (s.decayTau * rate))) : 1.0f;
    sustain_ = s.decayTau > 0 ? static_cast<float>(s.sustain) : 1.0f;
    // A level that decays to nothing is done 60 dB down.
    const double tail = (s.decayTau > 0 && s.sustain <= 0)
                            ? attack + s.decayTau * rate * std::log(1000.0)
                            : std::numeric_limits<double>::infinity();
    const double written = (s.rings ? ringSeconds(heldSeconds) : heldSeconds) * rate;
    const double hold = std::min({written, tail, s.maxSeconds * rate});
    hold_ = static_cast<std::size_t>(std::max(hold, 1.0));
    const double release = std::max(1.0, (s.rings ? DAMPING_SECONDS : s.release) * rate);
    releaseStep_ = 1.0f / static_cast<float>(release);
    length_ = hold_ + static_cast<std::size_t>(release);
}

}  // namespace engine::synth
