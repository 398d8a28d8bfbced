#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Scores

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

struct InstrumentName {
    std::string_view name;
    Instrument instrument;
    bool pitched;
};

constexpr InstrumentName INSTRUMENTS[] = {
    {"piano", Instrument::Piano, true},       {"epiano", Instrument::EPiano, true},
    {"bell", Instrument::Bell, true},         {"harp", Instrument::Harp, true},
    {"marimba", Instrument::Marimba, true},   {"flute", Instrument::Flute, true},
    {"organ", Instrument::Organ, true},       {"strings", Instrument::Strings, true},
    {"clarinet", Instrument::Clarinet, true}, {"choir", Instrument::Choir, true},
    {"pad", Instrument::Pad, true},           {"pulse", Instrument::Pulse, true},
    {"bass", Instrument::Bass, true},         {"synthbass", Instrument::SynthBass, true},
    {"kick", Instrument::Kick, false},        {"hihat", Instrument::HiHat, false},
    {"shaker", Instrument::Shaker, false},    {"tick", Instrument::Tick, false},
};

using Scale = std::array<int, 7>;

struct ModeName {
    std::string_view name;
    Scale steps;
};

constexpr ModeName MODES[] = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},   {"ionian", {0, 2, 4, 5, 7, 9, 11}},
    {"dorian", {0, 2, 3, 5, 7, 9, 10}},  {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"lydian", {0, 2, 4, 6, 7, 9, 11}},  {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
    {"minor", {0, 2, 3, 5, 7, 8, 10}},   {"aeolian", {0, 2, 3, 5, 7, 8, 10}},
    {"locrian", {0, 1, 3, 5, 6, 8, 10}}, {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}},
};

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

constexpr double BEAT_TOLERANCE = 1e-3;

bool nearWhole(double x) { return std::abs(x - std::round(x)) < BEAT_TOLERANCE; }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseWhole(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> pitchClassOf(std::string_view key) {
    static constexpr int NATURAL[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (key.empty() || key.size() > 2 || key[0] < 'A' || key[0] > 'G') return std::nullopt;
    int pc = NATURAL[key[0] - 'A'];
    if (key.size() == 2) {
        if (key[1] == '#') {
            ++pc;
        } else if (key[1] == 'b') {
            --pc;
        } else {
            return std::nullopt;
        }
    }
    return (pc + 12) % 12;
}

std::vector<std::string_view> splitBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t\r\n", pos)) != std::string_view::npos) {
        std::size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

std::string formatBeats(double beats) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", beats);
    return buf;
}

}  // namespace

struct MusicSynth::Track {
    std::string name;
    int tonic = 0;
    Scale scale{};
    double tempo = 100;
    int meter = 4;
    int bars = 4;
    std::vector<Chord> chords;
    double chordBeats = 0;
    float reverb = 0.2f;
    float echo = 0;
    double echoBeats = 0.75;
    double swing = 0.5;
    std::vector<Voice> voices;

    double beats() const { return static_cast<double>(bars) * meter; }
    double secondsPerBeat() const { return 60.0 / tempo; }
};

namespace {

using Track = MusicSynth::Track;

// ---------------------------------------------------------------------------------------------
// Reading a music file

/// Checked access to one element, collecting every fault as "file:line: context: what".
class Element {
public:
    Element(pugi::xml_node node, std::string context, std::string where,
            std::vector<std::string>& errors)
        : node_(node), context_(std::move(context)), where_(std::move(where)), errors_(errors) {}

    void fail(const std::string& what) const {
        errors_.push_back(where_ + ": " + (context_.empty() ? "" : context_ + ": ") + what);
    }

    void allowOnly(std::initializer_list<std::string_view> names) const {
        for (pugi::xml_attribute a : node_.attributes()) {
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                if (std::string_view(a.name()) == b.name())
                    fail(std::string("attribute ") + a.name() + " is given twice");
            }
            if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end())
                fail("<" + std::string(node_.name()) + "> has no attribute " + a.name());
        }
    }

    bool has(const char* name) const { return !node_.attribute(name).empty(); }

    std::string text(const char* name, std::string fallback = {}) const {
        pugi::xml_attribute a = node_.attribute(name);
        return a ? std::string(a.value()) : fallback;
    }

    std::string required(const char* name) const {
        std::string value = text(name);
        if (value.empty()) fail("<" + std::string(node_.name()) + "> needs " + name);
        return value;
    }

    /// A number within [low, high]; absent, the fallback; faulty, reported and the fallback.
    double number(const char* name, double fallback, double low, double high) const {
        if (!has(name)) return fallback;
        std::string value = text(name);
        auto parsed = parseNumber(value);
        if (!parsed) {
            fail(std::string(name) + " \"" + value + "\" is not a number");
            return fallback;
        }
        if (*parsed < low || *parsed > high) {
            fail(std::string(name) + " " + value + " is outside " + formatBeats(low) + " to " +
                 formatBeats(high));
            return fallback;
        }
        return *parsed;
    }

    int whole(const char* name, int fallback, int low, int high) const {
        if (!has(name)) return fallback;
        std::string value = text(name);
        auto parsed = parseWhole(value);
        if (!parsed) {
            fail(std::string(name) + " \"" + value + "\" is not a whole number");
            return fallback;
        }
        if (*parsed < low || *parsed > high) {
            fail(std::string(name) + " " + value + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high));
            return fallback;
        }
        return *parsed;
    }

private:
    pugi::xml_node node_;
    std::string context_;
    std::string where_;
    std::vector<std::string>& errors_;
};

class ScoreReader {
public:
    ScoreReader(std::string fileName, std::string_view text)
        : fileName_(std::move(fileName)), text_(text) {
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }

    Result<std::vector<Track>> read() {
        pugi::xml_parse_result parsed = document_.load_buffer(text_.data(), text_.size());
        if (!parsed) {
            return Error{fileName_ + ":" + std::to_string(lineAt(parsed.offset)) +
                         ": malformed XML: " + parsed.description()};
        }
        pugi::xml_node root = document_.document_element();
        if (std::string_view(root.name()) != "music")
            return Error{where(root) + ": the root element must be <music>"};
        std::vector<Track> tracks;
        for (pugi::xml_node node : root.children()) {
            Element e(node, "", where(node), errors_);
            if (node.type() == pugi::node_pcdata) e.fail("text is not allowed inside <music>");
            if (node.type() != pugi::node_element) continue;
            if (std::string_view(node.name()) != "track") {
                e.fail("unknown element <" + std::string(node.name()) + ">");
                continue;
            }
            Track track = readTrack(node);
            for (const Track& other : tracks) {
                if (other.name == track.name && !track.name.empty())
                    e.fail("track " + track.name + " is defined twice");
            }
            tracks.push_back(std::move(track));
        }
        if (!errors_.empty()) {
            std::string message;
            for (const std::string& line : errors_) message += (message.empty() ? "" : "\n") + line;
            return Error{message};
        }
        return tracks;
    }

private:
    int lineAt(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(),
                                      static_cast<std::size_t>(offset));
        return static_cast<int>(after - lineStarts_.begin()) + 1;
    }

    std::string where(pugi::xml_node node) const {
        return fileName_ + ":" + std::to_string(lineAt(node.offset_debug()));
    }

    Track readTrack(pugi::xml_node node) {
        Track t;
        t.name = node.attribute("name").value();
        Element te(node, t.name.empty() ? "track" : "track " + t.name, where(node), errors_);
        te.allowOnly({"name", "key", "mode", "tempo", "meter", "bars", "reverb", "echo",
                      "echoBeats", "swing"});
        te.required("name");
        readKey(te, t);
        t.tempo = te.number("tempo", 100, 30, 300);
        if (!te.has("tempo")) te.fail("<track> needs tempo");
        t.meter = te.whole("meter", 4, 2, 12);
        t.bars = te.whole("bars", 4, 1, 64);
        if (!te.has("bars")) te.fail("<track> needs bars");
        t.reverb = static_cast<float>(te.number("reverb", 0.2, 0, 1));
        t.echo = static_cast<float>(te.number("echo", 0, 0, 1));
        t.echoBeats = te.number("echoBeats", 0.75, 0.125, 4);
        t.swing = te.number("swing", 0.5, 0.5, 0.75);
        bool sawChords = false;
        for (pugi::xml_node child : node.children()) {
            Element ce(child, "track " + t.name, where(child), errors_);
            if (child.type() == pugi::node_pcdata) ce.fail("text is not allowed inside <track>");
            if (child.type() != pugi::node_element) continue;
            std::string_view kind = child.name();
            if (kind == "chords") {
                if (sawChords) ce.fail("<chords> is given twice");
                sawChords = true;
                readChords(child, t);
            } else if (kind == "voice") {
                readVoice(child, t);
            } else {
                ce.fail("unknown element <" + std::string(kind) + ">");
            }
        }
        if (t.voices.empty()) te.fail("a track needs at least one <voice>");
        return t;
    }

    void readKey(const Element& e, Track& t) {
        std::string key = e.required("key");
        if (!key.empty()) {
            if (auto pc = pitchClassOf(key)) {
                t.tonic = *pc;
            } else {
                e.fail("key \"" + key + "\" is not a note name such as C, F# or Bb");
            }
        }
        std::string mode = e.text("mode", "major");
        auto found = std::find_if(std::begin(MODES), std::end(MODES),
                                  [&](const ModeName& m) { return m.name == mode; });
        if (found == std::end(MODES)) {
            e.fail("no mode " + mode);
        } else {
            t.scale = found->steps;
        }
    }

    void readChords(pugi::xml_node node, Track& t) {
        Element e(node, "track " + t.name + ": chords", where(node), errors_);
        e.allowOnly({});
        for (std::string_view word : splitBlanks(node.text().get())) {
            std::size_t colon = word.find(':');
            auto degree = parseWhole(word.substr(0, colon));
            std::optional<double> beats = static_cast<double>(t.meter);
            if (colon != std::string_view::npos) beats = parseNumber(word.substr(colon + 1));
            if (!degree || !beats || *beats <= 0) {
                e.fail("\"" + std::string(word) + "\" is not a chord (a degree, or degree:beats)");
                continue;
            }
            t.chords.push_back({*degree, *beats});
            t.chordBeats += *beats;
        }
        if (t.chords.empty()) {
            e.fail("<chords> holds no chord");
        } else {
            checkFits(e, "the chord progression", t.chordBeats, t);
        }
    }

    void readVoice(pugi::xml_node node, Track& t) {
        const std::string context =
            "track " + t.name + ": voice " + std::to_string(t.voices.size() + 1);
        Element e(node, context, where(node), errors_);
        e.allowOnly({"instrument", "follow", "octave", "step", "legato", "gain", "pan"});
        Voice v;
        std::string name = e.required("instrument");
        auto found = std::find_if(std::begin(INSTRUMENTS), std::end(INSTRUMENTS),
                                  [&](const InstrumentName& i) { return i.name == name; });
        bool pitched = true;
        if (found == std::end(INSTRUMENTS)) {
            if (!name.empty()) e.fail("no instrument " + name);
        } else {
            v.instrument = found->instrument;
            pitched = found->pitched;
        }
        std::string follow = e.text("follow", "scale");
        if (follow != "scale" && follow != "chord") {
            e.fail("follow \"" + follow + "\" is neither scale nor chord");
        }
        v.followsChords = follow == "chord";
        v.octave = e.whole("octave", 4, 0, 8);
        double step = e.number("step", 1, 0.0625, 16);
        v.legato = e.number("legato", 1, 0.05, 1);
        v.gain = static_cast<float>(e.number("gain", 0.5, 0, 1));
        v.pan = static_cast<float>(e.number("pan", 0, -1, 1));
        readPattern(e, node.text().get(), step, pitched, t, v);
        t.voices.push_back(std::move(v));
    }

    void readPattern(const Element& e, std::string_view text, double step, bool pitched,
                     const Track& t, Voice& v) {
        bool barred = false;
        int bar = 1;
        double inBar = 0;
        auto closeBar = [&] {
            if (std::abs(inBar - t.meter) > BEAT_TOLERANCE) {
                e.fail("bar " + std::to_string(bar) + " holds " + formatBeats(inBar) +
                       " beats, not " + std::to_string(t.meter));
            }
            ++bar;
            inBar = 0;
        };
        for (std::string_view word : splitBlanks(text)) {
            if (word == "|") {
                barred = true;
                closeBar();
                continue;
            }
            std::optional<Step> s = readStep(e, word, step, pitched);
            if (!s) continue;
            inBar += s->beats;
            v.beats += s->beats;
            v.steps.push_back(std::move(*s));
        }
        if (barred && inBar > BEAT_TOLERANCE) closeBar();
        if (v.steps.empty()) {
            e.fail("the voice plays nothing");
            return;
        }
        checkFits(e, "the pattern", v.beats, t);
    }

    std::optional<Step> readStep(const Element& e, std::string_view word, double step,
                                 bool pitched) {
        Step s;
        s.beats = step;
        std::size_t colon = word.find(':');
        std::string_view head = word.substr(0, colon);
        if (colon != std::string_view::npos) {
            auto beats = parseNumber(word.substr(colon + 1));
            if (!beats || *beats <= 0) {
                e.fail("\"" + std::string(word) + "\" has no length in beats after the colon");
                return std::nullopt;
            }
            s.beats = *beats;
        }
        if (head == "-") return s;
        if (head == "x") {
            if (pitched) {
                e.fail("\"x\" is a drum hit, but this instrument plays notes");
                return std::nullopt;
            }
            s.hit = true;
            return s;
        }
        if (!pitched) {
            e.fail("\"" + std::string(word) + "\" is a note, but a drum plays only x or -");
            return std::nullopt;
        }
        std::size_t pos = 0;
        while (pos <= head.size()) {
            std::size_t plus = std::min(head.find('+', pos), head.size());
            std::string_view part = head.substr(pos, plus - pos);
            Note n{0, 0};
            while (!part.empty() && (part[0] == '#' || part[0] == 'b')) {
                n.accidental += part[0] == '#' ? 1 : -1;
                part.remove_prefix(1);
            }
            auto degree = parseWhole(part);
            if (!degree) {
                e.fail("\"" + std::string(word) + "\" is not a note (a degree such as 5, #4 or " +
                       "1+3+5, then :beats)");
                return std::nullopt;
            }
            n.degree = *degree;
            s.notes.push_back(n);
            pos = plus + 1;
        }
        return s;
    }

    /// Reports a part of the score that does not repeat a whole number of times in the track.
    void checkFits(const Element& e, const char* what, double beats, const Track& t) {
        if (!nearWhole(beats / t.meter)) {
            e.fail(std::string(what) + " lasts " + formatBeats(beats) +
                   " beats, which is not a whole number of bars of " + std::to_string(t.meter));
        } else if (!nearWhole(t.beats() / beats)) {
            e.fail(std::string(what) + " lasts " + formatBeats(beats / t.meter) +
                   " bars, which does not go into the track's " + std::to_string(t.bars));
        }
    }

    std::string fileName_;
    std::string_view text_;
    std::vector<std::size_t> lineStarts_;
    pugi::xml_document document_;
    std::vector<std::string> errors_;
};

// ---------------------------------------------------------------------------------------------
// Instruments

constexpr double TAU = 2 * std::numbers::pi;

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

std::uint32_t hashPair(std::uint32_t a, std::uint32_t b) {
    std::uint64_t z = (static_cast<std::uint64_t>(a) << 32) ^ b ^ 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

/// A phase as a fraction of a cycle in 32 bits, so that it wraps by itself.
using Phase = std::uint32_t;

Phase phaseStep(double cyclesPerSample) {
    return static_cast<Phase>(static_cast<std::int64_t>(cyclesPerSample * 4294967296.0));
}

/// One cycle of a waveform, read with linear interpolation.
class Wavetable {
public:
    static constexpr int BITS = 11;
    static constexpr std::size_t SIZE = std::size_t{1} << BITS;

    /// One cycle of a sine.
    static Wavetable sine() {
        std::vector<float> s(SIZE + 1);
        for (std::size_t i = 0; i <= SIZE; ++i)
            s[i] = static_cast<float>(std::sin(TAU * static_cast<double>(i) / SIZE));
        return Wavetable(std::move(s));
    }

    /// The sum of harmonics 1, 2, 3, ... with the given amplitudes, scaled to a peak of 1.
    static Wavetable harmonics(const Wavetable& sine, const std::vector<float>& amplitudes) {
        std::vector<float> s(SIZE + 1, 0.0f);
        float peak = 0;
        for (std::size_t i = 0; i < SIZE; ++i) {
            float v = 0;
            for (std::size_t h = 0; h < amplitudes.size(); ++h)
                v += amplitudes[h] * sine.samples_[(i * (h + 1)) % SIZE];
            s[i] = v;
            peak = std::max(peak, std::abs(v));
        }
        for (float& v : s) v /= peak;
        s[SIZE] = s[0];
        return Wavetable(std::move(s));
    }

    float at(Phase phase) const {
        constexpr int FRACTION_BITS = 32 - BITS;
        const std::size_t i = phase >> FRACTION_BITS;
        const float f = static_cast<float>(phase & ((Phase{1} << FRACTION_BITS) - 1)) *
                        (1.0f / static_cast<float>(Phase{1} << FRACTION_BITS));
        const float a = samples_[i];
        return a + f * (samples_[i + 1] - a);
    }

private:
    explicit Wavetable(std::vector<float> samples) : samples_(std::move(samples)) {}
    std::vector<float> samples_;
};

std::vector<float> pulseHarmonics(int count, double duty) {
    std::vector<float> h;
    for (int n = 1; n <= count; ++n)
        h.push_back(static_cast<float>(std::sin(std::numbers::pi * n * duty) / n));
    return h;
}

/// The waveforms of the instruments, made once per render (well under a millisecond's work).
struct Tables {
    Wavetable sine = Wavetable::sine();
    Wavetable pianoBright =
        Wavetable::harmonics(sine, {1, 0.55f, 0.35f, 0.22f, 0.15f, 0.1f, 0.07f, 0.05f});
    Wavetable pianoDull = Wavetable::harmonics(sine, {1, 0.25f, 0.06f});
    Wavetable flute = Wavetable::harmonics(sine, {1, 0.18f, 0.07f, 0.03f});
    Wavetable organ = Wavetable::harmonics(sine, {1, 0.6f, 0.35f, 0.25f, 0, 0.15f, 0, 0.1f});
    Wavetable saw = Wavetable::harmonics(
        sine, {1, 0.41f, 0.24f, 0.16f, 0.12f, 0.09f, 0.08f, 0.06f, 0.05f, 0.04f});
    Wavetable clarinet = Wavetable::harmonics(sine, {1, 0, 0.45f, 0, 0.25f, 0, 0.12f, 0, 0.06f});
    Wavetable choir = Wavetable::harmonics(sine, {1, 0.7f, 0.5f, 0.25f, 0.1f, 0.05f});
    Wavetable pad = Wavetable::harmonics(sine, {1, 0.25f, 0.08f});
    Wavetable bass = Wavetable::harmonics(sine, {1, 0.45f, 0.2f, 0.1f});
    Wavetable pulse = Wavetable::harmonics(sine, pulseHarmonics(12, 0.25));
};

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
double ringSeconds(double heldSeconds) { return std::max(0.3, 4 * heldSeconds); }

class Envelope {
public:
    static constexpr double DAMPING_SECONDS = 0.08;

    Envelope(const Shape& s, double heldSeconds, int rate) {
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

/// A slow periodic wobble of pitch that fades in after the note has begun.
class Vibrato {
public:
    Vibrato(const Tables& t, double hz, double depth, double delaySeconds, int rate)
        : table_(t.sine),
          step_(phaseStep(hz / rate)),
          depthStep_(static_cast<float>(depth / (0.3 * rate))),
          depthEnd_(static_cast<float>(depth)),
          delay_(static_cast<std::size_t>(delaySeconds * rate)) {}

    /// The factor on the frequency at the next sample.
    float next() {
        if (n_ < delay_) {
            ++n_;
            return 1.0f;
        }
        depth_ = std::min(depthEnd_, depth_ + depthStep_);
        const float v = table_.at(phase_);
        phase_ += step_;
        return 1.0f + depth_ * v;
    }

private:
    const Wavetable& table_;
    Phase phase_ = 0;
    Phase step_;
    float depthStep_;
    float depthEnd_;
    float depth_ = 0;
    std::size_t delay_;
    std::size_t n_ = 0;
};

struct NoteEvent {
    Instrument instrument;
    double frequency;
    double heldSeconds;
    std::uint32_t seed;
};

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
    Noise noise(e.seed);
    const std::size_t burst = std::min(length, static_cast<std::size_t>(std::ceil(period)) + 2);
    // Twice low-passed noise, a felt-soft pluck rather than a scrape, under a window that
    // takes it from zero back to zero: the string's first shape, repeated, has no jump in it.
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

// ---------------------------------------------------------------------------------------------
// Effects. Each runs over the loop as a ring: it first hears the last stretch of the loop, so
// that what rings on into the beginning is what the end leaves behind.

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

/// A small room: four damped comb filters (each an echo every few hundredths of a second,
/// darkened by a low-pass in its loop) and two all-passes per side, the right side a little
/// longer than the left for width. Returns what the room adds, in ring order.
std::array<std::vector<float>, 2> reverb(const std::vector<float>& mono, int rate) {
    constexpr std::size_t COMBS = 8;  // four per side, left first
    constexpr std::array<int, 4> COMB_SIZES = {1116, 1188, 1277, 1356};
    constexpr float FEEDBACK = 0.8f, DAMPING = 0.3f;
    const double scale = rate / 44100.0;
    auto sized = [&](int samples) {
        return std::max<std::size_t>(1, static_cast<std::size_t>(samples * scale));
    };
    std::array<std::vector<float>, COMBS> buffers;
    std::array<float*, COMBS> lines;
    std::array<std::size_t, COMBS> sizes;
    for (std::size_t c = 0; c < COMBS; ++c) {
        sizes[c] = sized(COMB_SIZES[c % 4] + 23 * static_cast<int>(c / 4));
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
    for (std::size_t side = 0; side < 2; ++side) {
        for (int size : {556, 441}) allpass(out[side], sized(size + 23 * static_cast<int>(side)));
    }
    return out;
}

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
};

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

void addEffects(const Track& track, int rate, Stereo& mix) {
    if (track.echo > 0) {
        const double delaySeconds = track.echoBeats * track.secondsPerBeat();
        addEcho(mix, std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * rate)),
                track.echo);
    }
    if (track.reverb > 0) addReverb(mix, rate, track.reverb);
}

// ---------------------------------------------------------------------------------------------
// Scores to sound

/// The semitones of a scale index from the tonic: index 0 is degree 1, 7 the tonic an octave up,
/// -1 the seventh below.
int semitones(const Scale& scale, int index) {
    const int octave = floorDiv(index, 7);
    return scale[static_cast<std::size_t>(index - 7 * octave)] + 12 * octave;
}

const Chord* chordAt(const Track& t, double beat) {
    if (t.chords.empty()) return nullptr;
    double pos = std::fmod(beat + BEAT_TOLERANCE, t.chordBeats);
    for (const Chord& c : t.chords) {
        if (pos < c.beats) return &c;
        pos -= c.beats;
    }
    return &t.chords.back();
}

/// Stronger on the bar, weaker off the beat, with a little deterministic unevenness.
float accent(const Track& t, double beat, std::uint32_t seed) {
    const double inBar = std::fmod(beat + BEAT_TOLERANCE, t.meter) - BEAT_TOLERANCE;
    float v = 0.72f;
    if (std::abs(inBar) < BEAT_TOLERANCE) {
        v = 1.0f;
    } else if (nearWhole(inBar)) {
        v = 0.85f;
    }
    const float jitter = static_cast<float>(seed % 1000) / 1000.0f - 0.5f;
    return v * (1.0f + 0.06f * jitter);
}

double swung(const Track& t, double beat) {
    const double whole = std::floor(beat + BEAT_TOLERANCE);
    if (std::abs(beat - whole - 0.5) < BEAT_TOLERANCE) return whole + t.swing;
    return beat;
}

double frequencyOf(const Track& t, const Voice& v, const Note& note, double beat) {
    int index = note.degree - 1;
    int shift = 0;
    if (v.followsChords) {
        const Chord* chord = chordAt(t, beat);
        const int root = chord ? chord->degree - 1 : 0;
        index += root;
        // The chord's root sits near the voice's tonic, so the harmony moves by small steps.
        shift = -12 * floorDiv(semitones(t.scale, root) + 5, 12);
    }
    const int midi =
        12 * (v.octave + 1) + t.tonic + semitones(t.scale, index) + note.accidental + shift;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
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

void renderVoice(const Track& t, const Voice& v, std::uint32_t voiceIndex, const Tables& tables,
                 int rate, Stereo& mix) {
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
            const double onset = swung(t, beat);
            const std::size_t start = static_cast<std::size_t>(std::lround(onset * spb * rate));
            auto play = [&](double frequency) {
                const std::uint32_t seed = hashPair(voiceIndex + 1, ++count);
                const double held = s.beats * v.legato * spb;
                auto [it, added] = rendered.try_emplace({frequency, held});
                if (added)
                    renderNote({v.instrument, frequency, held, seed}, tables, rate, it->second);
                addNote(loop, it->second, start, v.gain * accent(t, beat, seed));
            };
            if (s.hit) play(0);
            for (const Note& n : s.notes) play(frequencyOf(t, v, n, beat));
            beat += s.beats;
        }
    }
    pan(mix, loop, v.pan);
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

std::vector<std::int16_t> renderTrack(const Track& t, int rate) {
    const auto frames =
        static_cast<std::size_t>(std::lround(t.beats() * t.secondsPerBeat() * rate));
    Stereo mix(std::max<std::size_t>(frames, 1));
    Tables tables;
    std::uint32_t index = 0;
    for (const Voice& v : t.voices) renderVoice(t, v, index++, tables, rate, mix);
    addEffects(t, rate, mix);
    return finish(mix);
}

/// Two seconds of a soft low hum that swells and fades, for a name without a score.
std::vector<std::int16_t> standInTone(int rate) {
    const std::size_t frames = 2 * static_cast<std::size_t>(rate);
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double swell = 0.5 - 0.5 * std::cos(TAU * t / 2.0);
        const double v = (std::sin(TAU * 220 * t) + 0.25 * std::sin(TAU * 440 * t)) / 1.25;
        const auto s = static_cast<std::int16_t>(std::lround(0.03 * swell * v * 32767));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    return out;
}

}  // namespace

MusicSynth::MusicSynth() : tracks_(std::make_shared<const std::vector<Track>>()) {}
MusicSynth::MusicSynth(std::vector<Track> tracks)
    : tracks_(std::make_shared<const std::vector<Track>>(std::move(tracks))) {}
MusicSynth::~MusicSynth() = default;
MusicSynth::MusicSynth(const MusicSynth&) = default;
MusicSynth& MusicSynth::operator=(const MusicSynth&) = default;
MusicSynth::MusicSynth(MusicSynth&&) noexcept = default;
MusicSynth& MusicSynth::operator=(MusicSynth&&) noexcept = default;

Result<MusicSynth> MusicSynth::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(file.string(), text.str());
}

Result<MusicSynth> MusicSynth::parse(std::string fileName, std::string_view text) {
    ScoreReader reader(std::move(fileName), text);
    Result<std::vector<Track>> tracks = reader.read();
    if (!tracks) return tracks.error();
    return MusicSynth(std::move(tracks).value());
}

MusicSynth MusicSynth::loadOrReport(const std::filesystem::path& file) {
    Result<MusicSynth> loaded = load(file);
    if (loaded) return std::move(loaded).value();
    // Only the first fault: the console gets one line, and the test suite reads the whole list.
    const std::string& message = loaded.error().message;
    std::fprintf(stderr, "music off: %s\n", message.substr(0, message.find('\n')).c_str());
    return MusicSynth();
}

bool MusicSynth::has(std::string_view trackName) const {
    return std::any_of(tracks_->begin(), tracks_->end(),
                       [&](const Track& t) { return t.name == trackName; });
}

std::vector<std::string> MusicSynth::trackNames() const {
    std::vector<std::string> names;
    for (const Track& t : *tracks_) names.push_back(t.name);
    return names;
}

std::vector<std::int16_t> MusicSynth::render(std::string_view trackName, int sampleRate) const {
    for (const Track& t : *tracks_) {
        if (t.name == trackName) return renderTrack(t, sampleRate);
    }
    return standInTone(sampleRate);
}

}  // namespace engine
