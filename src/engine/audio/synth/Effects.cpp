#include "engine/audio/synth/Effects.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/audio/synth/Ring.h"

namespace engine::synth {

namespace {

/// A delay of `samples` at 44100 Hz, at the rate that `scale` makes of it.
std::size_t scaledDelay(int samples, double scale) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(samples * scale));
}

/// An all-pass filter, in place: smears the sound in time without colouring it.
void allpass(std::vector<float>& io, std::size_t size) {
    std::vector<float> buffer(size, 0.0f);
    std::size_t j = 0;
    for (float& x : io) {
        const float b = buffer[j];
        buffer[j] = x + b * 0.5f;
        if (++j == size) j = 0;
        x = b - x;
    }
}

/// Four damped comb filters per side (each an echo every few hundredths of a second, darkened
/// by a low-pass in its loop), the right side a little longer than the left for width.
std::array<std::vector<float>, 2> combs(const std::vector<float>& mono, double scale) {
    constexpr std::size_t COMBS = 8;  // four per side, left first
    constexpr std::array<int, 4> COMB_SIZES = {1116, 1188, 1277, 1356};
    constexpr float FEEDBACK = 0.8f, DAMPING = 0.3f;
    std::array<std::vector<float>, COMBS> buffers;
    std::array<float*, COMBS> lines;
    std::array<std::size_t, COMBS> sizes;
    for (std::size_t c = 0; c < COMBS; ++c) {
        sizes[c] = scaledDelay(COMB_SIZES[c % 4] + 23 * static_cast<int>(c / 4), scale);
        buffers[c].assign(sizes[c], 0.0f);
        lines[c] = buffers[c].data();
    }
    std::array<std::size_t, COMBS> positions{};
    std::array<float, COMBS> stores{};
    std::array<std::vector<float>, 2> out{std::vector<float>(mono.size()),
                                          std::vector<float>(mono.size())};
    // All eight combs step together, so that their filter chains overlap in the processor;
    // unrolled, their states stay in registers.
    for (std::size_t k = 0; k < mono.size(); ++k) {
        const float x = mono[k];
        std::array<float, COMBS> y;
#pragma GCC unroll 8
        for (std::size_t c = 0; c < COMBS; ++c) {
            float& slot = lines[c][positions[c]];
            y[c] = slot;
            stores[c] = y[c] * (1 - DAMPING) + stores[c] * DAMPING;
            slot = x + stores[c] * FEEDBACK;
            positions[c] = positions[c] + 1 == sizes[c] ? 0 : positions[c] + 1;
        }
        out[0][k] = y[0] + y[1] + y[2] + y[3];
        out[1][k] = y[4] + y[5] + y[6] + y[7];
    }
    return out;
}

/// A small room: the combs, then two all-passes per side. Returns what the room adds, in ring
/// order.
std::array<std::vector<float>, 2> reverb(const std::vector<float>& mono, int rate) {
    const double scale = rate / 44100.0;
    std::array<std::vector<float>, 2> out = combs(mono, scale);
    for (std::size_t side = 0; side < 2; ++side) {
        for (int size : {556, 441})
            allpass(out[side], scaledDelay(size + 23 * static_cast<int>(side), scale));
    }
    return out;
}

/// Echoes that bounce between the sides, each a little duller than the last; mixed into `mix`.
void addEcho(Stereo& mix, std::size_t delay, float level) {
    constexpr float FEEDBACK = 0.38f;
    const std::size_t n = mix.frames();
    // Enough bounces for the echoes to die away 60 dB.
    const Ring ring{n, 8 * delay};
    std::vector<float> left(delay, 0.0f), right(delay, 0.0f);
    Stereo echoes(n);
    float dullLeft = 0, dullRight = 0;
    std::size_t j = 0;
    for (std::size_t k = 0; k < ring.length(); ++k) {
        const std::size_t i = ring.at(k);
        const float outLeft = left[j], outRight = right[j];
        dullLeft += 0.4f * (outLeft - dullLeft);
        dullRight += 0.4f * (outRight - dullRight);
        left[j] = 0.5f * (mix.left[i] + mix.right[i]) + FEEDBACK * dullRight;
        right[j] = FEEDBACK * dullLeft;
        if (++j == delay) j = 0;
        if (k >= ring.preroll) {
            echoes.left[i] = outLeft;
            echoes.right[i] = outRight;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        mix.left[i] += level * echoes.left[i];
        mix.right[i] += level * echoes.right[i];
    }
}

void addReverb(Stereo& mix, int rate, float level) {
    const std::size_t n = mix.frames();
    // The room dies away 60 dB in well under a second.
    const Ring ring{n, static_cast<std::size_t>(1.5 * rate)};
    // The room is dull, so it is worked out at half the rate, for half the cost: in from
    // the average of each pair of frames, out by interpolating between its frames.
    std::vector<float> mono((ring.length() + 1) / 2);
    for (std::size_t k = 0; k < ring.length(); ++k) {
        const std::size_t i = ring.at(k);
        mono[k / 2] += (mix.left[i] + mix.right[i]) * 0.02f;
    }
    std::array<std::vector<float>, 2> room = reverb(mono, rate / 2);
    for (std::size_t side = 0; side < 2; ++side) {
        const std::vector<float>& r = room[side];
        float* to = (side == 0 ? mix.left : mix.right).data();
        for (std::size_t k = ring.preroll; k < ring.length(); ++k) {
            const std::size_t j = k / 2;
            const float v = (k % 2 == 0 || j + 1 == r.size()) ? r[j] : 0.5f * (r[j] + r[j + 1]);
            to[ring.at(k)] += level * v;
        }
    }
}

}  // namespace

void addEffects(const Track& track, int rate, Stereo& mix) {
    if (track.echo > 0) {
        const double delaySeconds = track.echoBeats * track.secondsPerBeat();
        addEcho(mix, std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * rate)),
                track.echo);
    }
    if (track.reverb > 0) addReverb(mix, rate, track.reverb);
}

}  // namespace engine::synth
