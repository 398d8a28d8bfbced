#include "engine/audio/synth/TrackRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <utility>

#include "engine/audio/synth/Effects.h"
#include "engine/audio/synth/Instruments.h"
#include "engine/audio/synth/Noise.h"

namespace engine::synth {

namespace {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// The semitones of a scale index from the tonic: index 0 is degree 1, 7 the tonic an octave up,
/// -1 the seventh below.
int semitones(const Scale& scale, int index) {
    const int octave = floorDiv(index, 7);
    return scale[static_cast<std::size_t>(index - 7 * octave)] + 12 * octave;
}

/// Adds a note into a voice's loop at `start`, wrapping what runs past the end to the front.
void addNote(std::vector<float>& loop, const std::vector<float>& note, std::size_t start,
             float gain) {
    const std::size_t n = loop.size();
    std::size_t at = start % n;
    // A note may run past the loop's end, and round again: add it in straight runs.
    for (std::size_t done = 0; done < note.size();) {
        const std::size_t run = std::min(note.size() - done, n - at);
        float* to = loop.data() + at;
        const float* from = note.data() + done;
        for (std::size_t i = 0; i < run; ++i) to[i] += gain * from[i];
        done += run;
        at = 0;
    }
}

/// Places a voice between the speakers, keeping its loudness wherever it stands.
void pan(Stereo& mix, const std::vector<float>& voice, float pan) {
    const double angle = (pan + 1) * std::numbers::pi / 4;
    const auto gl = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    const auto gr = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    const float* from = voice.data();
    float* left = mix.left.data();
    float* right = mix.right.data();
    for (std::size_t i = 0; i < voice.size(); ++i) left[i] += gl * from[i];
    for (std::size_t i = 0; i < voice.size(); ++i) right[i] += gr * from[i];
}

/// Brings every track to about the same loudness, well clear of full scale.
std::vector<std::int16_t> finish(const Stereo& mix) {
    constexpr double TARGET_RMS = 0.12;
    constexpr double PEAK_LIMIT = 0.8;
    double sum = 0, peak = 0;
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        sum += mix.left[i] * mix.left[i] + mix.right[i] * mix.right[i];
        peak = std::max({peak, std::abs(double(mix.left[i])), std::abs(double(mix.right[i]))});
    }
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(mix.frames())));
    double gain = rms > 0 ? TARGET_RMS / rms : 0;
    if (peak * gain > PEAK_LIMIT) gain = PEAK_LIMIT / peak;
    const auto scale = static_cast<float>(gain * 32767);
    // Rounds half away from zero; the limit keeps every value well inside 16 bits.
    auto toSample = [&](float x) {
        const float v = x * scale;
        return static_cast<std::int16_t>(v + (v < 0 ? -0.5f : 0.5f));
    };
    std::vector<std::int16_t> out(mix.frames() * 2);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        out[2 * i] = toSample(mix.left[i]);
        out[2 * i + 1] = toSample(mix.right[i]);
    }
    return out;
}

}  // namespace

TrackRenderer::TrackRenderer(const Track& track, int rate) : track_(track), rate_(rate) {}

std::vector<std::int16_t> TrackRenderer::render() const {
    const Track& t = track_;
    const auto frames =
        static_cast<std::size_t>(std::lround(t.beats() * t.secondsPerBeat() * rate_));
    Stereo mix(std::max<std::size_t>(frames, 1));
    Tables tables;
    std::uint32_t index = 0;
    for (const Voice& v : t.voices) renderVoice(v, index++, tables, mix);
    addEffects(t, rate_, mix);
    return finish(mix);
}

void TrackRenderer::renderVoice(const Voice& v, std::uint32_t voiceIndex, const Tables& tables,
                                Stereo& mix) const {
    const Track& t = track_;
    const int rate = rate_;
    const int repeats = static_cast<int>(std::round(t.beats() / v.beats));
    const double spb = t.secondsPerBeat();
    std::vector<float> loop(mix.frames(), 0.0f);
    // A voice plays the same few notes over and over: each is rendered once, on its first
    // playing, and sounds alike every time after, as a sampled instrument does.
    std::map<std::pair<double, double>, std::vector<float>> rendered;
    std::uint32_t count = 0;
    double beat = 0;
    for (int r = 0; r < repeats; ++r) {
        for (const Step& s : v.steps) {
            const double onset = swung(beat);
            const std::size_t start = static_cast<std::size_t>(std::lround(onset * spb * rate));
            auto play = [&](double frequency) {
                const std::uint32_t seed = hashPair(voiceIndex + 1, ++count);
                const double held = s.beats * v.legato * spb;
                auto [it, added] = rendered.try_emplace({frequency, held});
                if (added)
                    renderNote({v.instrument, frequency, held, seed}, tables, rate, it->second);
                addNote(loop, it->second, start, v.gain * accent(beat, seed));
            };
            if (s.hit) play(0);
            for (const Note& n : s.notes) play(frequencyOf(v, n, beat));
            beat += s.beats;
        }
    }
    pan(mix, loop, v.pan);
}

const Chord* TrackRenderer::chordAt(double beat) const {
    const Track& t = track_;
    if (t.chords.empty()) return nullptr;
    double pos = std::fmod(beat + BEAT_TOLERANCE, t.chordBeats);
    for (const Chord& c : t.chords) {
        if (pos < c.beats) return &c;
        pos -= c.beats;
    }
    return &t.chords.back();
}

float TrackRenderer::accent(double beat, std::uint32_t seed) const {
    const double inBar = std::fmod(beat + BEAT_TOLERANCE, track_.meter) - BEAT_TOLERANCE;
    float v = 0.72f;
    if (std::abs(inBar) < BEAT_TOLERANCE) {
        v = 1.0f;
    } else if (nearWhole(inBar)) {
        v = 0.85f;
    }
    const float jitter = static_cast<float>(seed % 1000) / 1000.0f - 0.5f;
    return v * (1.0f + 0.06f * jitter);
}

double TrackRenderer::swung(double beat) const {
    const double whole = std::floor(beat + BEAT_TOLERANCE);
    if (std::abs(beat - whole - 0.5) < BEAT_TOLERANCE) return whole + track_.swing;
    return beat;
}

double TrackRenderer::frequencyOf(const Voice& v, const Note& note, double beat) const {
    const Track& t = track_;
    int index = note.degree - 1;
    int shift = 0;
    if (v.followsChords) {
        const Chord* chord = chordAt(beat);
        const int root = chord ? chord->degree - 1 : 0;
        index += root;
        // The chord's root sits near the voice's tonic, so the harmony moves by small steps.
        shift = -12 * floorDiv(semitones(t.scale, root) + 5, 12);
    }
    const int midi =
        12 * (v.octave + 1) + t.tonic + semitones(t.scale, index) + note.accidental + shift;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace engine::synth
