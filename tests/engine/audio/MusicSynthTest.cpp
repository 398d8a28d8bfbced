/*
 * Checks the score parser and renderer by measuring the samples they produce, not by comparing
 * them with stored audio. A synth comes either from the shipped XML file or from a small score
 * built in the test, and its render is an interleaved stereo loop of 16-bit samples. Helpers then
 * turn that loop into numbers: level, sharpness of the seam, share of energy per pitch class,
 * strongest frequency. Tests hold those numbers against limits or against values worked out from
 * the score. The last group feeds faulty files and looks at the messages that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/MusicSynth.h"

using namespace engine;

namespace {

// The music clips the game registers at start-up.
const char* const GAME_TRACKS[] = {"StartSound",    "SceneSound05", "SceneSound01", "SceneSound02",
                                   "SceneSound04",  "SceneSound03", "EndingSound",  "DoctorSound01",
                                   "DoctorSound02", "OldGuySound01"};

// The shipped tracks are checked at a lower rate than the device's: every property below is
// one of the music, not of the rate, and the suite runs under the sanitizers.
constexpr int CHECK_RATE = 16000;
// The magnitude of the lowest 16-bit sample, so a level of 1 (0 dB) is the most a sample can
// reach.
constexpr double FULL_SCALE = 32768;

// Built from the source directory that the build defines as a string, so the path does not hang on
// the directory the tests are started from.
std::filesystem::path shippedMusic() {
    return std::filesystem::path(CORVANE_SOURCE_DIR) / "assets/music/tracks.xml";
}

// A failed load is recorded as a failure but does not end the test: the caller gets a synth
// without scores and goes on, so more failures will follow the first message.
MusicSynth loadShipped() {
    Result<MusicSynth> loaded = MusicSynth::load(shippedMusic());
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    return loaded.ok() ? std::move(loaded).value() : MusicSynth();
}

/// A score of one track "T" in a <music> file.
MusicSynth score(const std::string& trackAttributes, const std::string& body) {
    // The attributes and the body go in as raw XML, so callers must write well-formed text. On a
    // parse failure the whole text is printed, because the caller only holds its pieces.
    const std::string text =
        "<music><track name=\"T\" " + trackAttributes + ">" + body + "</track></music>";
    Result<MusicSynth> parsed = MusicSynth::parse("test.xml", text);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message) << "\n" << text;
    return parsed.ok() ? std::move(parsed).value() : MusicSynth();
}

// Samples are interleaved left, right, so two of them make one frame.
std::size_t frames(const std::vector<std::int16_t>& s) { return s.size() / 2; }

/// One channel of an interleaved loop, read round the loop.
double at(const std::vector<std::int16_t>& s, long frame, int channel) {
    // The length is made signed so that negative frames wrap too: for frame -1 the inner remainder
    // is -1, adding n gives n - 1, the last frame. An empty loop would divide by zero, so callers
    // need at least one frame.
    const long n = static_cast<long>(frames(s));
    return s[static_cast<std::size_t>(2 * (((frame % n) + n) % n) + channel)];
}

// Takes a half-open range of frames and averages over both channels together, hence the factor of
// two in the bounds and in the divisor. The range must not be empty or run past the end, since
// nothing here wraps or checks.
double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(2 * (to - from))) / FULL_SCALE;
}

// For amplitudes, not powers: 0.5 gives about -6 dB. A level of 0 gives minus infinity, which
// fails a lower limit as a silent stretch should.
double dB(double level) { return 20 * std::log10(level); }

/// The step from the last frame of the loop to the first, and the sharpest step of the
/// `around` frames either side of it.
struct Seam {
    double step = 0;
    double sharpestNearby = 0;
};

// Works on one channel, since a jump in one could be hidden by averaging it with the other.
Seam seamOf(const std::vector<std::int16_t>& s, int channel, long around) {
    Seam seam{std::abs(at(s, 0, channel) - at(s, -1, channel)), 0};
    // Step i runs from frame i - 1 to frame i, so i = 0 is the seam itself and is left out of its
    // own yardstick. With `around` at 0 nothing else is visited and sharpestNearby stays 0.
    for (long i = -around; i <= around; ++i) {
        if (i != 0)
            seam.sharpestNearby =
                std::max(seam.sharpestNearby, std::abs(at(s, i, channel) - at(s, i - 1, channel)));
    }
    return seam;
}

/// The step between neighbouring frames that only one in a thousand exceeds.
double rareStep(const std::vector<std::int16_t>& s, int channel) {
    // One step fewer than there are frames, as the step across the seam is not counted: it is what
    // the result gets compared with. The loop must have at least two frames.
    std::vector<int> steps(frames(s) - 1);
    for (std::size_t i = 1; i < frames(s); ++i)
        steps[i - 1] = std::abs(s[2 * i + channel] - s[2 * i - 2 + channel]);
    // Multiplying before dividing keeps the integer arithmetic accurate. For 128000 frames there
    // are 127999 steps, the index is 127871, and 127 steps rank above it.
    auto rare = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
    // Puts only the wanted rank in its place, which is cheaper than sorting the steps. The
    // iterator stays valid because elements move but the vector does not grow.
    std::nth_element(steps.begin(), rare, steps.end());
    return *rare;
}

// An in-place forward radix-2 transform without scaling. The size must be a power of two, or the
// halving and doubling below do not cover the array.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by reversed index bits. j counts upwards with its carry running from the
    // top bit down, so for n = 8 it goes 4, 2, 6, 1 and so on. Swapping only when i < j exchanges
    // each pair once: 1 and 4 swap at i = 1, and i = 4 leaves them alone.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins finished transforms of half the length into ones of length len, so the lengths have to
    // grow from 2 upwards.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            // The twiddle factor starts again at 1 for each block and is turned by w for each k.
            std::complex<double> wn(1);
            for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                // Both values are taken as copies first, because the next two lines overwrite the
                // places they come from.
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

/// How the energy between 80 Hz and 2 kHz falls on the twelve pitch classes (0 is C), from
/// every other stretch of a quarter of a second or so.
std::array<double, 12> pitchClassEnergy(const std::vector<std::int16_t>& s, int rate) {
    // A power of two, as fft requires. At 16000 frames a second it spans 0.256 s and puts the
    // frequency bins about 3.9 Hz apart.
    constexpr std::size_t N = 4096;
    std::array<double, 12> energy{};
    std::vector<std::complex<double>> frame(N);
    // Moving on by 2 * N skips every second stretch, which halves the work. A remainder shorter
    // than N is not looked at, and a loop shorter than N leaves the energies at zero.
    for (std::size_t offset = 0; offset + N <= frames(s); offset += 2 * N) {
        for (std::size_t i = 0; i < N; ++i) {
            // A Hann window fades the stretch in and out. Cutting it off sharply would smear each
            // note's energy over neighbouring frequencies and so into wrong pitch classes.
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / N);
            frame[i] = window * (double(s[2 * (offset + i)]) + s[2 * (offset + i) + 1]);
        }
        fft(frame);
        // Bin 0 is the constant offset, and the upper half mirrors the lower one because the input
        // is real.
        for (std::size_t k = 1; k < N / 2; ++k) {
            const double hz = double(k) * rate / N;
            if (hz < 80 || hz > 2000) continue;
            // Semitones from A at 440 Hz, moved by 9 because A lies nine above C. 440 Hz gives 9,
            // and 261.63 Hz gives -9 + 9 = 0.
            const long semitone = std::lround(12 * std::log2(hz / 440.0)) + 9;  // from C
            // Low notes give negative semitones, so the remainder is lifted before use: an E near
            // 82 Hz gives -20, then -8, then 4. std::norm is the squared magnitude, so energies
            // are summed.
            energy[static_cast<std::size_t>(((semitone % 12) + 12) % 12)] += std::norm(frame[k]);
        }
    }
    return energy;
}

/// The seven-note scale (a major scale's notes, or a harmonic minor's, on any tonic) that
/// holds most of the energy, and the share it holds.
struct ScaleFit {
    // Also serves as the key by which the tracks' scales are told apart, so two fits to the same
    // scale must spell it alike.
    std::string scale;
    double share = 0;
};

// Tries each of the 24 scales and keeps the one with the largest share. A natural minor has the
// same notes as its relative major, so music in A minor without a G sharp counts as C major here.
ScaleFit bestScale(const std::array<double, 12>& energy) {
    static constexpr int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int HARMONIC_MINOR[] = {0, 2, 3, 5, 7, 8, 11};
    static constexpr const char* NAMES[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                            "F#", "G",  "G#", "A",  "A#", "B"};
    // If there is no energy at all, the shares become NaN, no comparison below succeeds, and the
    // result keeps its empty name and share 0.
    double total = 0;
    for (double e : energy) total += e;
    ScaleFit best;
    // Majors come first and only a larger share replaces the best, so a tie goes to the earlier
    // candidate.
    for (bool minor : {false, true}) {
        for (int tonic = 0; tonic < 12; ++tonic) {
            double share = 0;
            for (int step : minor ? HARMONIC_MINOR : MAJOR)
                share += energy[static_cast<std::size_t>((tonic + step) % 12)] / total;
            if (share > best.share)
                best = {std::string(NAMES[tonic]) + (minor ? " harmonic minor" : " major"), share};
        }
    }
    return best;
}

/// The strongest frequency between `low` and `high` Hz in the left channel of one second from
/// `fromFrame`, to a tenth of a percent.
double strongestFrequency(const std::vector<std::int16_t>& s, int rate, std::size_t fromFrame,
                          double low, double high) {
    // Starts below any real power so that the first candidate is taken even from silence. The
    // second that is read must lie inside the loop, as this does not wrap.
    double bestHz = 0, bestPower = -1;
    // Steps by ratio, so the resolution is the same at any pitch. From 0.9 to 1.1 times a
    // frequency that makes about 200 candidates.
    for (double hz = low; hz <= high; hz *= 1.001) {
        // Goertzel's recurrence: the power of one frequency.
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / rate);
        // The recurrence's memory has to start from zero for each frequency, or one candidate
        // would leak into the next.
        double s1 = 0, s2 = 0;
        for (std::size_t i = fromFrame; i < fromFrame + static_cast<std::size_t>(rate); ++i) {
            const double v = s[2 * i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = v;
        }
        // The last two states are enough to give the power, so no complex numbers are needed.
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

}  // namespace

// The checks do not stop at the first failure, so one run names each track that lacks a score.
TEST(ShippedMusic, HasAScoreForEveryTrackOfTheGame) {
    MusicSynth music = loadShipped();
    for (const char* name : GAME_TRACKS) EXPECT_TRUE(music.has(name)) << name;
}

// One test for all that is asked of a shipped track, so that each is rendered only once.
TEST(ShippedMusic, EveryTrackIsAModerateSeamlessLoopInAScaleOfItsOwn) {
    MusicSynth music = loadShipped();
    // Remembers which track first claimed a scale, so that a clash can name both.
    std::map<std::string, std::string> trackOfScale;
    for (const char* name : GAME_TRACKS) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> s = music.render(name, CHECK_RATE);
        const double seconds = double(frames(s)) / CHECK_RATE;
        EXPECT_GE(seconds, 8);
        EXPECT_LE(seconds, 20);
        // The length checks above have already failed by now. Going on with an empty loop would
        // dereference the end iterator and divide by zero in the helpers.
        if (seconds < 2) continue;

        const auto [low, high] = std::minmax_element(s.begin(), s.end());
        // Whichever side swings further counts. The limit of -1 dB is about 0.891 of full scale, a
        // sample of about 29204.
        const double peak = std::max(-double(*low), double(*high)) / FULL_SCALE;
        EXPECT_LT(dB(peak), -1) << "the peak comes too close to clipping";
        const double rms = rmsOf(s, 0, frames(s));
        // The two limits are levels of about 0.063 and 0.2 of full scale, taken over the whole
        // loop.
        EXPECT_GT(dB(rms), -24);
        EXPECT_LT(dB(rms), -14);
        // No stretch of a second falls silent.
        for (std::size_t from = 0; from + CHECK_RATE <= frames(s); from += CHECK_RATE / 2)
            EXPECT_GT(dB(rmsOf(s, from, from + CHECK_RATE)), -40) << "at frame " << from;

        // Only the seam's own step is needed, hence `around` 0. The limit comes from the whole
        // channel, so a track with sharp attacks is allowed a sharper seam than a soft one.
        for (int channel : {0, 1}) {
            // The seam is not a place where anything starts or stops: it is no sharper than
            // the music is elsewhere.
            EXPECT_LE(seamOf(s, channel, 0).step, rareStep(s, channel)) << "channel " << channel;
        }

        // The notes are in tune and in key, and each track in a key of its own.
        const ScaleFit fit = bestScale(pitchClassEnergy(s, CHECK_RATE));
        // Energy spread evenly over the twelve classes would give any seven notes 7/12, about
        // 0.58, so 0.8 takes music that really keeps to a scale.
        EXPECT_GT(fit.share, 0.8) << "most of the music lies on the notes of " << fit.scale;
        // emplace leaves an existing entry alone, so on a clash `it` points to the earlier track.
        auto [it, added] = trackOfScale.emplace(fit.scale, name);
        EXPECT_TRUE(added) << "sounds in " << fit.scale << " as " << it->second << " does";
    }
}

// Two synths are parsed from the same text and render the two tracks in opposite orders. Noise or
// effect state carried over from one render to the next would make the samples differ.
TEST(MusicSynth, RendersTheSameSamplesWhateverWasRenderedBefore) {
    // Every instrument, including those made from noise, and both effects.
    const std::string tracks = R"(<music>
      <track name="A" key="D" mode="dorian" tempo="150" bars="2" reverb="0.4" echo="0.3">
        <chords>1 4</chords>
        <voice instrument="harp" follow="chord" step="0.5">1 5 8 5 3 5 8 5</voice>
        <voice instrument="flute">5:2 3:2</voice>
        <voice instrument="hihat" step="0.5">x x x x x x x x</voice>
        <voice instrument="shaker" step="0.5">- x - x - x - x</voice>
        <voice instrument="kick">x:2 x:2</voice>
      </track>
      <track name="B" key="G" tempo="130" bars="1" swing="0.6">
        <voice instrument="piano" step="0.5">1 2 3 4 5 6 7 8</voice>
        <voice instrument="epiano">1+3+5:4</voice>
        <voice instrument="bell">5:4</voice>
        <voice instrument="marimba" step="0.5">8 5 3 1 8 5 3 1</voice>
        <voice instrument="organ">1:2 5:2</voice>
        <voice instrument="strings">3:4</voice>
        <voice instrument="clarinet">2:4</voice>
        <voice instrument="choir">1+5:4</voice>
        <voice instrument="pad">1+3+5:4</voice>
        <voice instrument="pulse" step="0.25">1 3 5 8 1 3 5 8 1 3 5 8 1 3 5 8</voice>
        <voice instrument="bass" octave="2">1:2 5:2</voice>
        <voice instrument="synthbass" octave="2">1:1 1:1 5:2</voice>
        <voice instrument="tick">x x x x</voice>
      </track>
    </music>)";
    Result<MusicSynth> first = MusicSynth::parse("a.xml", tracks);
    Result<MusicSynth> second = MusicSynth::parse("a.xml", tracks);
    ASSERT_TRUE(first.ok()) << first.error().message;
    const std::vector<std::int16_t> a1 = first.value().render("A");
    const std::vector<std::int16_t> b1 = first.value().render("B");
    const std::vector<std::int16_t> b2 = second.value().render("B");
    const std::vector<std::int16_t> a2 = second.value().render("A");
    EXPECT_TRUE(a1 == a2);
    EXPECT_TRUE(b1 == b2);
    // Two silent loops would be equal as well, so each must also reach a level above 0.01, or -40
    // dB.
    EXPECT_GT(rmsOf(a1, 0, frames(a1)), 0.01);
    EXPECT_GT(rmsOf(b1, 0, frames(b1)), 0.01);
}

// Each case renders one long organ note and looks for its frequency within a tenth either side of
// the expected one. A semitone is about 6 percent, so a neighbouring note falls inside that range
// and is found at the wrong place.
TEST(MusicSynth, PitchFollowsKeyModeDegreeAndChord) {
    struct Case {
        const char* key;
        const char* mode;
        int octave;
        const char* chords;  // "" for none
        const char* note;
        double hz;
    };
    // Frequencies are equal-tempered from A4 = 440 Hz, and octave numbers change at C. For
    // example, the seventh of G mixolydian is F, ten semitones above G4, which is 698.46 Hz. In
    // the last case chord 6 of C has its root on A2, so its fifth is E3 at 164.81 Hz.
    const Case cases[] = {
        {"A", "major", 4, "", "1", 440.00},
        {"C", "major", 4, "", "1", 261.63},
        {"F#", "major", 3, "", "1", 185.00},
        {"Bb", "major", 3, "", "1", 233.08},
        {"C", "major", 4, "", "8", 523.25},
        {"C", "major", 4, "", "0", 246.94},   // the seventh below
        {"C", "major", 4, "", "-1", 220.00},  // the sixth below
        {"C", "major", 4, "", "#4", 369.99},
        {"C", "major", 4, "", "b7", 466.16},
        {"D", "dorian", 4, "", "3", 349.23},
        {"E", "phrygian", 4, "", "2", 349.23},
        {"C", "lydian", 4, "", "4", 369.99},
        {"G", "mixolydian", 4, "", "7", 698.46},
        {"A", "minor", 4, "", "6", 698.46},
        {"A", "harmonicMinor", 4, "", "7", 830.61},
        // A chord's root lies near the voice's tonic: G below C, F above it.
        {"C", "major", 3, "5", "1", 98.00},
        {"C", "major", 3, "4", "3", 220.00},
        {"C", "major", 3, "6", "5", 164.81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.mode + " " + c.chords + " " + c.note);
        // A case without chords gets neither the element nor the follow attribute, so its degree
        // counts from the key's tonic.
        const std::string chords =
            *c.chords ? std::string("<chords>") + c.chords + "</chords>" : "";
        const std::string follow = *c.chords ? " follow=\"chord\"" : "";
        MusicSynth music =
            score(std::string("key=\"") + c.key + "\" mode=\"" + c.mode +
                      "\" tempo=\"60\" bars=\"1\" reverb=\"0\"",
                  chords + "<voice instrument=\"organ\" octave=\"" + std::to_string(c.octave) +
                      "\"" + follow + ">" + c.note + ":4</voice>");
        const std::vector<std::int16_t> s = music.render("T", CHECK_RATE);
        // Has to stop the test: the search below reads frames 16000 to 31999 without checking the
        // length.
        ASSERT_EQ(frames(s), 4u * CHECK_RATE) << "one bar of four beats at 60 a minute";
        // Begins one second in, clear of the note's onset and well before its end.
        const double found = strongestFrequency(s, CHECK_RATE, CHECK_RATE, c.hz * 0.9, c.hz * 1.1);
        // A tolerance of 0.3 percent is about 5 hundredths of a semitone. It leaves room for the
        // search's own grid of 0.1 percent.
        EXPECT_NEAR(found / c.hz, 1.0, 0.003) << found << " Hz";
    }
}

TEST(MusicSynth, LoopLastsExactlyItsBars) {
    struct Case {
        const char* track;
        const char* pattern;
        int rate;
        std::size_t frames;
    };
    // Frames are bars * meter * 60 / tempo * rate, to the nearest whole frame. The second case is
    // 2 * 3 * 60 / 90 = 4 s, or 88200 at 22050. Its pattern fills only one bar, yet the loop keeps
    // both. The third comes to 160363.6 and rounds up.
    const Case cases[] = {
        {"tempo=\"120\" meter=\"4\" bars=\"2\"", "1 5 1 5", 44100, 176400},
        {"tempo=\"90\" meter=\"3\" bars=\"2\"", "1 5 5", 22050, 88200},
        {"tempo=\"132\" meter=\"4\" bars=\"2\"", "1:8", 44100, 160364},  // 3.636... s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        MusicSynth music =
            score(std::string("key=\"C\" reverb=\"0\" ") + c.track,
                  std::string("<voice instrument=\"bass\">") + c.pattern + "</voice>");
        EXPECT_EQ(frames(music.render("T", c.rate)), c.frames);
    }
}

TEST(MusicSynth, WhatSoundsAtTheEndCarriesOnIntoTheBeginning) {
    // Something sounds across the seam in each case: a note's release, echoes of a chord
    // whose own sound has ended, a room's tail. Smooth instruments only, so that any jump
    // would stand out.
    struct Case {
        const char* what;
        const char* effects;
        const char* voice;
    };
    // The loop is four beats of half a second. In the echo case the chord sounds from beat 2 to 3;
    // delayed by twice 0.75 beats it spans 3.5 to 4.5 and so crosses the seam at beat 4.
    const Case cases[] = {
        {"a note", "reverb=\"0\"", "<voice instrument=\"pad\">-:3 1+3+5:1</voice>"},
        {"echoes", "reverb=\"0\" echo=\"0.6\" echoBeats=\"0.75\"",
         "<voice instrument=\"organ\" octave=\"3\">-:2 1+3+5:1 -:1</voice>"},
        {"the room", "reverb=\"1\"",
         "<voice instrument=\"organ\" octave=\"3\">-:3 1+3+5:0.5 -:0.5</voice>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MusicSynth music =
            score(std::string("key=\"C\" tempo=\"120\" bars=\"1\" ") + c.effects, c.voice);
        const std::vector<std::int16_t> s = music.render("T");
        // Looks at 100 frames on either side of the seam, in both channels; the negative frames
        // wrap to the loop's end.
        double heard = 0;
        for (long i = -100; i < 100; ++i)
            heard = std::max({heard, std::abs(at(s, i, 0)), std::abs(at(s, i, 1))});
        EXPECT_GT(heard, 1000) << "loud at the seam, so that a cut there would be a jump";
        for (int channel : {0, 1}) {
            SCOPED_TRACE(channel);
            // The yardstick is taken from 2000 frames either side, about 45 ms, so the seam is
            // compared with the same sound and not with a louder part elsewhere.
            const Seam seam = seamOf(s, channel, 2000);
            // The margin of a fifth allows the seam to be slightly the steepest place. The next
            // check limits the yardstick, as a rough sound would let a real jump pass.
            EXPECT_LE(seam.step, 1.2 * seam.sharpestNearby);
            EXPECT_LT(seam.sharpestNearby, 1500) << "the test's sound itself should be smooth";
        }
    }
}

TEST(MusicSynth, AnUnknownNameRendersAQuietHumThatLoops) {
    MusicSynth music =
        score("key=\"C\" tempo=\"100\" bars=\"1\"", "<voice instrument=\"bass\">1:4</voice>");
    const std::vector<std::int16_t> s = music.render("NoSuchSound");
    // Two seconds at the default rate, whatever the length of the scored track, which here is 2.4
    // s.
    EXPECT_EQ(frames(s), 2u * 44100);
    const double rms = rmsOf(s, 0, frames(s));
    EXPECT_GT(dB(rms), -50) << "it is heard";
    EXPECT_LT(dB(rms), -30) << "but it is quiet";
    // Both ends lie within 2 of zero, so the step across the seam is at most 4.
    EXPECT_LE(std::abs(at(s, 0, 0)), 2);
    EXPECT_LE(std::abs(at(s, -1, 0)), 2);
    EXPECT_TRUE(MusicSynth().render("StartSound") == s) << "a synth without scores hums too";
}

TEST(MusicFile, EveryFaultIsReportedWithItsLine) {
    struct Case {
        // A part of the expected message, not necessarily all of it.
        std::string text;
        std::string message;
    };
    auto track = [](const std::string& attributes, const std::string& body) {
        return "<music>\n<track name=\"T\" key=\"C\" tempo=\"100\" bars=\"2\" " + attributes +
               ">\n" + body + "\n</track>\n</music>";
    };
    const std::string voice = "<voice instrument=\"piano\">1:4</voice>";
    // The helper's tracks last two bars of four beats. The shared voice fills one bar and goes
    // into that twice, while 1:12 fills three and does not. Apart from the fault it is there to
    // show, a case should be valid.
    const Case cases[] = {
        {"<music>\n<track name=\"T\">\n</music>", "f.xml:3: malformed XML"},
        {"<tracks/>", "f.xml:1: the root element must be <music>"},
        {track("tempi=\"9\"", voice), "f.xml:2: track T: <track> has no attribute tempi"},
        {track("mode=\"blues\"", voice), "f.xml:2: track T: no mode blues"},
        {"<music>\n<track name=\"T\" key=\"H\" tempo=\"80\" bars=\"1\">" + voice +
             "</track></music>",
         "f.xml:2: track T: key \"H\" is not a note name"},
        {track("", "<voice instrument=\"kazoo\">1:4</voice>"),
         "f.xml:3: track T: voice 1: no instrument kazoo"},
        {track("", "<voice instrument=\"piano\">1 2 3 4 | 1 2 3</voice>"),
         "f.xml:3: track T: voice 1: bar 2 holds 3 beats, not 4"},
        {track("", "<voice instrument=\"piano\">1 2 3</voice>"),
         "f.xml:3: track T: voice 1: the pattern lasts 3 beats, which is not a whole number of "
         "bars of 4"},
        {track("", "<voice instrument=\"piano\">1:12</voice>"),
         "f.xml:3: track T: voice 1: the pattern lasts 3 bars, which does not go into the "
         "track's 2"},
        {track("", "<chords>1 4 5</chords>" + voice),
         "f.xml:3: track T: chords: the chord progression lasts 3 bars, which does not go into "
         "the track's 2"},
        {track("", "<voice instrument=\"kick\">1:4</voice>"),
         "f.xml:3: track T: voice 1: \"1:4\" is a note, but a drum plays only x or -"},
        {track("", "<voice instrument=\"piano\">x:4</voice>"),
         "f.xml:3: track T: voice 1: \"x\" is a drum hit"},
        {track("", "<voice instrument=\"piano\">1:0 3:4</voice>"),
         "\"1:0\" has no length in beats"},
        {track("", "<voice instrument=\"piano\" gain=\"2\">1:4</voice>"),
         "f.xml:3: track T: voice 1: gain 2 is outside 0 to 1"},
        {track("", ""), "f.xml:2: track T: a track needs at least one <voice>"},
        {"<music>\n<track name=\"T\" key=\"C\" tempo=\"80\" bars=\"1\">" + voice +
             "</track>\n<track name=\"T\" key=\"C\" tempo=\"80\" bars=\"1\">" + voice +
             "</track></music>",
         "f.xml:3: track T is defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<MusicSynth> parsed = MusicSynth::parse("f.xml", c.text);
        // Stops here if the text was accepted, because there would be no error to read below.
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().message.find(c.message), std::string::npos)
            << parsed.error().message;
    }
}

TEST(MusicFile, ReportsAllItsFaultsAtOnce) {
    Result<MusicSynth> parsed = MusicSynth::parse("f.xml", R"(<music>
      <track name="A" key="C" tempo="100" bars="1"><voice instrument="kazoo">1:4</voice></track>
      <track name="B" key="C" tempo="1000" bars="1"><voice instrument="piano">1:4</voice></track>
    </music>)");
    ASSERT_FALSE(parsed.ok());
    // Refers into `parsed`, which must outlive it.
    const std::string& message = parsed.error().message;
    EXPECT_NE(message.find("f.xml:2: track A: voice 1: no instrument kazoo"), std::string::npos)
        << message;
    EXPECT_NE(message.find("f.xml:3: track B: tempo 1000 is outside 30 to 300"), std::string::npos)
        << message;
    // One line break means exactly two lines with none trailing, so no further fault is reported
    // and neither is repeated.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST(MusicFile, AMissingFileLeavesAHummingSynthAndOneLineOnTheConsole) {
    ::testing::internal::CaptureStderr();
    MusicSynth music = MusicSynth::loadOrReport("/nonexistent/tracks.xml");
    // Ends the capture as well as returning the text, so it comes before the checks, whose own
    // output should not be swallowed.
    const std::string console = ::testing::internal::GetCapturedStderr();
    // Compares the whole output, so an extra line would fail too.
    EXPECT_EQ(console, "music off: /nonexistent/tracks.xml: cannot be read\n");
    EXPECT_FALSE(music.has("StartSound"));
    EXPECT_EQ(frames(music.render("StartSound")), 2u * 44100);
}
