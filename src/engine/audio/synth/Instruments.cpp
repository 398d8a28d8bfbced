#include "engine/audio/synth/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Vibrato.h"
#include "engine/audio/synth/Wavetable.h"

namespace engine::synth {

namespace {

/// A sustained instrument: one to three slightly detuned copies of one waveform under an
/// envelope, with a gentle vibrato.
void renderDetuned(const NoteEvent& e, const Wavetable& table, const Shape& shape,
                   std::initializer_list<double> detunes, double vibratoDepth, const Tables& t,
                   int rate, std::vector<float>& out) {
    // The vibrato moves slowly: it sets the pitch once per block of samples.
    constexpr std::size_t BLOCK = 32;
    Envelope env(shape, e.heldSeconds, rate);
    out.assign(env.length(), 0.0f);
    Vibrato vibrato(t, 5.2, vibratoDepth, 0.2, rate / static_cast<int>(BLOCK));
    const std::size_t count = std::min<std::size_t>(detunes.size(), 3);
    std::array<Phase, 3> phases{};
    std::array<double, 3> steps{};
    Noise start(e.seed);
    for (std::size_t i = 0; i < count; ++i) {
        steps[i] = e.frequency * detunes.begin()[i] / rate * 4294967296.0;
        // Copies start at different points of the cycle so that they do not add up in step.
        phases[i] = start.bits();
    }
    for (std::size_t b = 0; b < out.size(); b += BLOCK) {
        const std::size_t end = std::min(out.size(), b + BLOCK);
        const double f = vibratoDepth > 0 ? vibrato.next() : 1.0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto step = static_cast<Phase>(static_cast<std::int64_t>(steps[i] * f));
            Phase p = phases[i];
            for (std::size_t n = b; n < end; ++n) {
                out[n] += table.at(p);
                p += step;
            }
            phases[i] = p;
        }
    }
    const float scale = 1.0f / static_cast<float>(count);
    for (float& sample : out) sample *= env.next() * scale;
}

void renderPiano(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    // Low strings ring longer than high ones.
    const double tau = std::clamp(1.1 * std::pow(262.0 / e.frequency, 0.35), 0.4, 2.0);
    Envelope env({0.003, tau, 0, 0.12, false, 4}, e.heldSeconds, rate);
    out.resize(env.length());
    // The high partials die first.
    const auto brightCoef = static_cast<float>(std::exp(-1.0 / (0.3 * rate)));
    float bright = 1;
    Phase p = 0;
    const Phase step = phaseStep(e.frequency / rate);
    for (float& sample : out) {
        const float v = bright * t.pianoBright.at(p) + (1 - bright) * t.pianoDull.at(p);
        p += step;
        bright *= brightCoef;
        sample = env.next() * v;
    }
}

/// Two-operator frequency modulation: a carrier whose phase is pushed by a modulator at `ratio`
/// times its frequency, by an index (in radians) that falls from `index + indexFloor` to
/// `indexFloor`.
void renderFm(const NoteEvent& e, const Shape& shape, double ratio, double index, double indexTau,
              double indexFloor, const Tables& t, int rate, std::vector<float>& out) {
    Envelope env(shape, e.heldSeconds, rate);
    out.resize(env.length());
    const auto indexCoef = static_cast<float>(std::exp(-1.0 / (indexTau * rate)));
    // The index in phase units: radians to cycles, cycles to the 32-bit phase.
    constexpr float PHASE_PER_RADIAN = static_cast<float>(4294967296.0 / TAU);
    float indexNow = static_cast<float>(index) * PHASE_PER_RADIAN;
    const float floor = static_cast<float>(indexFloor) * PHASE_PER_RADIAN;
    Phase carrier = 0, modulator = 0;
    const Phase step = phaseStep(e.frequency / rate);
    const Phase modulatorStep = phaseStep(e.frequency * ratio / rate);
    for (float& sample : out) {
        const float push = (indexNow + floor) * t.sine.at(modulator);
        modulator += modulatorStep;
        indexNow *= indexCoef;
        sample =
            env.next() * t.sine.at(carrier + static_cast<Phase>(static_cast<std::int64_t>(push)));
        carrier += step;
    }
}

void renderBell(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    const Shape shape{0.002, 1.0, 0, 0, true, 4};
    renderFm(e, shape, 3.5, 1.6, 0.5, 0.1, t, rate, out);
    // A pure fundamental under the metallic partials keeps the pitch clear.
    Envelope env(shape, e.heldSeconds, rate);
    Phase p = 0;
    const Phase step = phaseStep(e.frequency / rate);
    for (float& sample : out) {
        sample = 0.6f * sample + 0.4f * env.next() * t.sine.at(p);
        p += step;
    }
}

/// The first `burst` samples of a plucked string: twice low-passed noise, a felt-soft pluck
/// rather than a scrape, under a window that takes it from zero back to zero, so that the
/// string's first shape, repeated, has no jump in it.
void pluck(std::uint32_t seed, std::size_t burst, std::vector<float>& out) {
    Noise noise(seed);
    float smooth = 0, smoother = 0;
    double mean = 0;
    for (std::size_t n = 0; n < burst; ++n) {
        smooth += 0.3f * (noise.next() - smooth);
        smoother += 0.3f * (smooth - smoother);
        const double w = std::sin(std::numbers::pi * static_cast<double>(n) / burst);
        out[n] = static_cast<float>(w * w) * smoother;
        mean += out[n];
    }
    // Without its average the string does not drift off zero; at a fixed strength every pluck
    // sounds alike in loudness.
    mean /= static_cast<double>(burst);
    double power = 0;
    for (std::size_t n = 0; n < burst; ++n) {
        out[n] -= static_cast<float>(mean);
        power += out[n] * out[n];
    }
    const double rms = std::sqrt(power / static_cast<double>(burst));
    const auto strength = static_cast<float>(rms > 0 ? 0.5 / rms : 0);
    for (std::size_t n = 0; n < burst; ++n) out[n] *= strength;
}

/// A plucked string: a burst of noise circulating in a delay line one period long, each pass
/// averaged with its neighbour, which dulls and dampens it as a real string does.
void renderHarp(const NoteEvent& e, int rate, std::vector<float>& out) {
    const double frequency = std::clamp(e.frequency, 30.0, 3000.0);
    const double t60 = std::clamp(2.2 * std::pow(220.0 / frequency, 0.4), 0.6, 4.0);
    const auto ringing = static_cast<std::size_t>(std::min(t60, ringSeconds(e.heldSeconds)) * rate);
    const auto damping = static_cast<std::size_t>(Envelope::DAMPING_SECONDS * rate);
    const std::size_t length = ringing + damping;
    out.assign(length, 0.0f);
    const double period = static_cast<double>(rate) / frequency;
    // The two-point average delays by half a sample; the read position makes up for it.
    const double delay = period - 0.5;
    const auto whole = static_cast<std::size_t>(delay);
    const auto f = static_cast<float>(delay - static_cast<double>(whole));
    const auto loss = static_cast<float>(0.5 * std::pow(10.0, -3.0 * period / (t60 * rate)));
    const std::size_t burst = std::min(length, static_cast<std::size_t>(std::ceil(period)) + 2);
    pluck(e.seed, burst, out);
    for (std::size_t n = burst; n < length; ++n) {
        // The sample `delay` back, and the one before it, read between whole samples.
        const std::size_t i = n - whole;
        const float a = out[i] + f * (out[i - 1] - out[i]);
        const float b = out[i - 1] + f * (out[i - 2] - out[i - 1]);
        out[n] = loss * (a + b);
    }
    // The string is damped at its end.
    for (std::size_t k = 0; k < std::min(damping, length); ++k)
        out[length - 1 - k] *= static_cast<float>(k) / static_cast<float>(damping);
}

void renderMarimba(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    Envelope env({0.001, 0.45, 0, 0, true, 2}, e.heldSeconds, rate);
    out.resize(env.length());
    // A struck bar's second mode lies near four times the first and dies quickly.
    const auto overtoneCoef = static_cast<float>(std::exp(-1.0 / (0.06 * rate)));
    float overtone = 0.35f;
    Phase p1 = 0, p4 = 0;
    const Phase step = phaseStep(e.frequency / rate);
    for (float& sample : out) {
        const float v = t.sine.at(p1) + overtone * t.sine.at(p4);
        p1 += step;
        p4 += 4 * step;
        overtone *= overtoneCoef;
        sample = env.next() * v * 0.8f;
    }
}

void renderFlute(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    Envelope env({0.06, 0, 1, 0.1, false, 30}, e.heldSeconds, rate);
    out.resize(env.length());
    Vibrato vibrato(t, 5.0, 0.005, 0.2, rate);
    Phase p = 0;
    const auto step = static_cast<float>(e.frequency / rate * 4294967296.0);
    // A little breath on the tone, strongest as the note begins.
    Noise noise(e.seed);
    float breath = 0;
    const auto puffCoef = static_cast<float>(std::exp(-1.0 / (0.15 * rate)));
    float puff = 0.08f;
    for (float& sample : out) {
        breath += 0.1f * (noise.next() - breath);
        const float tone = t.flute.at(p);
        p += static_cast<Phase>(static_cast<std::int64_t>(step * vibrato.next()));
        sample = env.next() * (tone + (puff + 0.015f) * breath);
        puff *= puffCoef;
    }
}

void renderKick(const Tables& t, int rate, std::vector<float>& out) {
    const auto length = static_cast<std::size_t>(0.45 * rate);
    out.resize(length);
    const auto ampCoef = static_cast<float>(std::exp(-1.0 / (0.16 * rate)));
    const auto sweepCoef = static_cast<float>(std::exp(-1.0 / (0.035 * rate)));
    const float phasePerHz = static_cast<float>(4294967296.0 / rate);
    const float fadeStep = static_cast<float>(1.0 / (0.02 * rate));
    float amp = 1, sweep = 1;
    Phase p = 0;
    for (std::size_t n = 0; n < length; ++n) {
        // The pitch falls quickly from a thud to a low hum.
        const float hz = 45 + 75 * sweep;
        const float fade = std::min(1.0f, static_cast<float>(length - n) * fadeStep);
        out[n] = amp * fade * t.sine.at(p);
        p += static_cast<Phase>(hz * phasePerHz);
        amp *= ampCoef;
        sweep *= sweepCoef;
    }
}

/// Noise under an attack and a decay, brightened by a high-pass and softened by a low-pass.
void renderNoiseHit(const NoteEvent& e, double seconds, double tau, float highPass, float lowPass,
                    int rate, std::vector<float>& out) {
    Envelope env({0.002, tau, 0, 0, true, seconds}, seconds, rate);
    out.resize(env.length());
    Noise noise(e.seed);
    float low = 0, band = 0;
    for (float& sample : out) {
        const float x = noise.next();
        low += highPass * (x - low);
        band += lowPass * ((x - low) - band);
        // Filtered noise is faint beside a tone of the same peak; bring it level.
        sample = 3.0f * env.next() * band;
    }
}

void renderTick(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    Envelope env({0.001, 0.012, 0, 0, true, 0.1}, e.heldSeconds, rate);
    out.resize(env.length());
    Phase a = 0, b = 0;
    const Phase stepA = phaseStep(1500.0 / rate), stepB = phaseStep(3950.0 / rate);
    for (float& sample : out) {
        const float v = t.sine.at(a) + 0.4f * t.sine.at(b);
        a += stepA;
        b += stepB;
        sample = env.next() * v * 0.7f;
    }
}

}  // namespace

void renderNote(const NoteEvent& e, const Tables& t, int rate, std::vector<float>& out) {
    switch (e.instrument) {
        case Instrument::Piano:
            return renderPiano(e, t, rate, out);
        case Instrument::EPiano:
            return renderFm(e, {0.002, 1.4, 0, 0.15, false, 5}, 1.0, 1.4, 0.35, 0.25, t, rate, out);
        case Instrument::Bell:
            return renderBell(e, t, rate, out);
        case Instrument::Harp:
            return renderHarp(e, rate, out);
        case Instrument::Marimba:
            return renderMarimba(e, t, rate, out);
        case Instrument::Flute:
            return renderFlute(e, t, rate, out);
        case Instrument::Organ:
            return renderDetuned(e, t.organ, {0.012, 0, 1, 0.07, false, 30}, {1.0, 1.002}, 0, t,
                                 rate, out);
        case Instrument::Strings:
            return renderDetuned(e, t.saw, {0.25, 0, 1, 0.35, false, 30}, {0.997, 1.003}, 0.003, t,
                                 rate, out);
        case Instrument::Clarinet:
            return renderDetuned(e, t.clarinet, {0.04, 0, 1, 0.08, false, 30}, {1.0}, 0.002, t,
                                 rate, out);
        case Instrument::Choir:
            return renderDetuned(e, t.choir, {0.35, 0, 1, 0.45, false, 30}, {0.996, 1.0, 1.004},
                                 0.006, t, rate, out);
        case Instrument::Pad:
            return renderDetuned(e, t.pad, {0.5, 0, 1, 0.8, false, 30}, {0.9975, 1.0025}, 0, t,
                                 rate, out);
        case Instrument::Pulse:
            return renderDetuned(e, t.pulse, {0.005, 0.4, 0.6, 0.08, false, 30}, {1.0}, 0.004, t,
                                 rate, out);
        case Instrument::Bass:
            return renderDetuned(e, t.bass, {0.004, 0.5, 0.45, 0.08, false, 30}, {1.0}, 0, t, rate,
                                 out);
        case Instrument::SynthBass:
            return renderFm(e, {0.003, 0.35, 0.4, 0.06, false, 30}, 1.0, 2.2, 0.12, 0.6, t, rate,
                            out);
        case Instrument::Kick:
            return renderKick(t, rate, out);
        case Instrument::HiHat:
            return renderNoiseHit(e, 0.12, 0.035, 0.6f, 0.9f, rate, out);
        case Instrument::Shaker:
            return renderNoiseHit(e, 0.2, 0.05, 0.3f, 0.5f, rate, out);
        case Instrument::Tick:
            return renderTick(e, t, rate, out);
    }
}

}  // namespace engine::synth
