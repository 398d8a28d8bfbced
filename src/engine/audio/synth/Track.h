#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/MusicSynth.h"

namespace engine {

namespace synth {

enum class Instrument {
    Piano,
    EPiano,
    Bell,
    Harp,
    Marimba,
    Flute,
    Organ,
    Strings,
    Clarinet,
    Choir,
    Pad,
    Pulse,
    Bass,
    SynthBass,
    Kick,
    HiHat,
    Shaker,
    Tick,
};

/// The semitones of the seven degrees of a mode above its tonic.
using Scale = std::array<int, 7>;

/// One note of a step: a scale degree from 1, moved by sharps (+1) and flats (-1).
struct Note {
    int degree;
    int accidental;
};

/// One token of a pattern: notes sounding together, a drum hit, or a rest.
struct Step {
    std::vector<Note> notes;
    bool hit = false;
    double beats = 1;
};

struct Voice {
    Instrument instrument = Instrument::Piano;
    bool followsChords = false;
    int octave = 4;
    double legato = 1;
    float gain = 0.5f;
    float pan = 0;
    std::vector<Step> steps;
    double beats = 0;
};

struct Chord {
    int degree;
    double beats;
};

/// How far apart two lengths in beats may be and still count as the same.
constexpr double BEAT_TOLERANCE = 1e-3;

inline bool nearWhole(double x) { return std::abs(x - std::round(x)) < BEAT_TOLERANCE; }

}  // namespace synth

struct MusicSynth::Track {
    std::string name;
    int tonic = 0;
    synth::Scale scale{};
    double tempo = 100;
    int meter = 4;
    int bars = 4;
    std::vector<synth::Chord> chords;
    double chordBeats = 0;
    float reverb = 0.2f;
    float echo = 0;
    double echoBeats = 0.75;
    double swing = 0.5;
    std::vector<synth::Voice> voices;

    double beats() const { return static_cast<double>(bars) * meter; }
    double secondsPerBeat() const { return 60.0 / tempo; }
};

namespace synth {

using Track = MusicSynth::Track;

}  // namespace synth

}  // namespace engine
