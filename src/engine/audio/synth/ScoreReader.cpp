#include "engine/audio/synth/ScoreReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/audio/synth/Notation.h"

namespace engine::synth {

namespace {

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

}  // namespace

ScoreReader::ScoreReader(std::string fileName, std::string_view text)
    : fileName_(std::move(fileName)), text_(text), lines_(text_) {}

Result<std::vector<Track>> ScoreReader::read() {
    pugi::xml_parse_result parsed = document_.load_buffer(text_.data(), text_.size());
    if (!parsed) {
        return Error{fileName_ + ":" + std::to_string(lineAt(parsed.offset)) +
                     ": malformed XML: " + parsed.description()};
    }
    pugi::xml_node root = document_.document_element();
    if (std::string_view(root.name()) != "music")
        return Error{where(root) + ": the root element must be <music>"};
    std::vector<Track> tracks;
    readTracks(root, tracks);
    if (!errors_.empty()) {
        std::string message;
        for (const std::string& line : errors_) message += (message.empty() ? "" : "\n") + line;
        return Error{message};
    }
    return tracks;
}

int ScoreReader::lineAt(std::ptrdiff_t offset) const { return lines_.lineAt(offset); }

std::string ScoreReader::where(pugi::xml_node node) const {
    return fileName_ + ":" + std::to_string(lineAt(node.offset_debug()));
}

void ScoreReader::readTracks(pugi::xml_node root, std::vector<Track>& tracks) {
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
}

Track ScoreReader::readTrack(pugi::xml_node node) {
    Track t;
    t.name = node.attribute("name").value();
    Element te(node, t.name.empty() ? "track" : "track " + t.name, where(node), errors_);
    readTrackAttributes(te, t);
    readTrackParts(node, t);
    if (t.voices.empty()) te.fail("a track needs at least one <voice>");
    return t;
}

void ScoreReader::readTrackAttributes(const Element& e, Track& t) {
    e.allowOnly(
        {"name", "key", "mode", "tempo", "meter", "bars", "reverb", "echo", "echoBeats", "swing"});
    e.required("name");
    readKey(e, t);
    t.tempo = e.number("tempo", 100, 30, 300);
    if (!e.has("tempo")) e.fail("<track> needs tempo");
    t.meter = e.whole("meter", 4, 2, 12);
    t.bars = e.whole("bars", 4, 1, 64);
    if (!e.has("bars")) e.fail("<track> needs bars");
    t.reverb = static_cast<float>(e.number("reverb", 0.2, 0, 1));
    t.echo = static_cast<float>(e.number("echo", 0, 0, 1));
    t.echoBeats = e.number("echoBeats", 0.75, 0.125, 4);
    t.swing = e.number("swing", 0.5, 0.5, 0.75);
}

void ScoreReader::readTrackParts(pugi::xml_node node, Track& t) {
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
}

void ScoreReader::readKey(const Element& e, Track& t) {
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

void ScoreReader::readChords(pugi::xml_node node, Track& t) {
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

void ScoreReader::readVoice(pugi::xml_node node, Track& t) {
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

void ScoreReader::readPattern(const Element& e, std::string_view text, double step, bool pitched,
                              const Track& t, Voice& v) {
    bool barred = false;
    int bar = 1;
    double inBar = 0;
    auto closeBar = [&] {
        if (std::abs(inBar - t.meter) > BEAT_TOLERANCE) {
            e.fail("bar " + std::to_string(bar) + " holds " + formatBeats(inBar) + " beats, not " +
                   std::to_string(t.meter));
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

std::optional<Step> ScoreReader::readStep(const Element& e, std::string_view word, double step,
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
    if (!readNotes(e, word, head, s)) return std::nullopt;
    return s;
}

/// The notes of a step, such as 5, #4 or 1+3+5; false, and reported, if they are not notes.
bool ScoreReader::readNotes(const Element& e, std::string_view word, std::string_view head,
                            Step& s) {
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
            return false;
        }
        n.degree = *degree;
        s.notes.push_back(n);
        pos = plus + 1;
    }
    return true;
}

void ScoreReader::checkFits(const Element& e, const char* what, double beats, const Track& t) {
    if (!nearWhole(beats / t.meter)) {
        e.fail(std::string(what) + " lasts " + formatBeats(beats) +
               " beats, which is not a whole number of bars of " + std::to_string(t.meter));
    } else if (!nearWhole(t.beats() / beats)) {
        e.fail(std::string(what) + " lasts " + formatBeats(beats / t.meter) +
               " bars, which does not go into the track's " + std::to_string(t.bars));
    }
}

}  // namespace engine::synth
