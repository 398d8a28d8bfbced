/*
 * Keeps a list of scores and turns one into samples on request. load() reads a file and passes its
 * text to parse(), where a ScoreReader yields either the tracks or an error; loadOrReport()
 * replaces that error with an empty synth. The list is constant and shared, so copying a synth
 * copies no scores.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/synth/ScoreReader.h"
#include "engine/audio/synth/StandInTone.h"
#include "engine/audio/synth/Track.h"
#include "engine/audio/synth/TrackRenderer.h"

namespace engine {

// An empty list rather than a null pointer, because the lookups dereference tracks_ unchecked.
MusicSynth::MusicSynth() : tracks_(std::make_shared<const std::vector<Track>>()) {}
MusicSynth::MusicSynth(std::vector<Track> tracks)
    : tracks_(std::make_shared<const std::vector<Track>>(std::move(tracks))) {}
MusicSynth::~MusicSynth() = default;
MusicSynth::MusicSynth(const MusicSynth&) = default;
MusicSynth& MusicSynth::operator=(const MusicSynth&) = default;
// Moving takes the list away, so the synth moved from must be assigned anew before it is asked for
// tracks.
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
    synth::ScoreReader reader(std::move(fileName), text);
    Result<std::vector<Track>> tracks = reader.read();
    if (!tracks) return tracks.error();
    return MusicSynth(std::move(tracks).value());
}

MusicSynth MusicSynth::loadOrReport(const std::filesystem::path& file) {
    Result<MusicSynth> loaded = load(file);
    if (loaded) return std::move(loaded).value();
    // Only the first fault: the console gets one line, and the test suite reads the whole list.
    const std::string& message = loaded.error().message;
    // For a message of one line find() returns npos, and substr() then keeps all of it.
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

// Renders anew on each call and caches nothing, so callers should keep the samples. If two scores
// share a name, the first is played.
std::vector<std::int16_t> MusicSynth::render(std::string_view trackName, int sampleRate) const {
    for (const Track& t : *tracks_) {
        if (t.name == trackName) return synth::TrackRenderer(t, sampleRate).render();
    }
    return synth::standInTone(sampleRate);
}

}  // namespace engine
