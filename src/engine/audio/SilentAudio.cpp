/*
 * Keeps each source's playing flag, own volume and timed list of audible levels. An id is the
 * source's position in sources_ plus one, and sources are never removed, so ids stay valid. Every
 * change of state ends in record(), which notes the resulting level only if it differs from the
 * last; queries go through find().
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/VirtualClock.h"

namespace engine {

namespace {

// NaN, which a broken tween could hand over, counts as silence.
double clampVolume(double volume) {
    // NaN needs its own test because std::clamp would return it unchanged.
    return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

}  // namespace

SourceId SilentAudio::createSource(std::string_view trackName) {
    sources_.push_back(Source{std::string(trackName), 0, false, {}});
    // Taken after the push, so the first source gets 1 and 0 remains the id that names no source.
    return SourceId{static_cast<std::uint32_t>(sources_.size())};
}

void SilentAudio::start(SourceId id) {
    if (Source* s = find(id)) {
        s->playing = true;
        record(*s);
    }
}

void SilentAudio::stop(SourceId id) {
    if (Source* s = find(id)) {
        s->playing = false;
        record(*s);
    }
}

void SilentAudio::setVolume(SourceId id, double volume) {
    if (Source* s = find(id)) {
        s->volume = clampVolume(volume);
        record(*s);
    }
}

void SilentAudio::setMasterVolume(double volume) {
    master_ = clampVolume(volume);
    // A stopped source stays at level 0 whatever the master volume, so nothing is added to its
    // history.
    for (Source& s : sources_) record(s);
}

double SilentAudio::audibleLevel(SourceId id) const {
    const Source* s = find(id);
    return s ? levelOf(*s) : 0.0;
}

bool SilentAudio::playing(SourceId id) const {
    const Source* s = find(id);
    return s && s->playing;
}

double SilentAudio::volume(SourceId id) const {
    const Source* s = find(id);
    return s ? s->volume : 0.0;
}

// The view points into the source's own string, which may move when createSource() grows sources_,
// so it must not be kept across that call.
std::string_view SilentAudio::trackName(SourceId id) const {
    const Source* s = find(id);
    return s ? std::string_view(s->track) : std::string_view();
}

std::optional<SourceId> SilentAudio::find(std::string_view trackName) const {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].track == trackName) return SourceId{static_cast<std::uint32_t>(i + 1)};
    }
    return std::nullopt;
}

std::span<const SilentAudio::LevelChange> SilentAudio::history(SourceId id) const {
    const Source* s = find(id);
    return s ? std::span<const LevelChange>(s->history) : std::span<const LevelChange>();
}

SilentAudio::Source* SilentAudio::find(SourceId id) {
    return isOurs(id) ? &sources_[id.value - 1] : nullptr;
}

const SilentAudio::Source* SilentAudio::find(SourceId id) const {
    return isOurs(id) ? &sources_[id.value - 1] : nullptr;
}

// Refusing 0 here keeps id.value - 1 in find() from wrapping around.
bool SilentAudio::isOurs(SourceId id) const { return id.valid() && id.value <= sources_.size(); }

double SilentAudio::levelOf(const Source& s) const { return s.playing ? s.volume * master_ : 0.0; }

// Must run after the state has changed. Say the history ends with 0.2 at 50 ms: going to 0.6 at
// 100 ms appends an entry, and returning to 0.2 still at 100 ms removes it again and adds none.
void SilentAudio::record(Source& s) {
    const double level = levelOf(s);
    const double time = now();
    std::vector<LevelChange>& h = s.history;
    const double previous = h.empty() ? 0.0 : h.back().level;
    if (level == previous) return;
    if (!h.empty() && h.back().timeMs == time) {
        // Only what holds at the end of an instant is heard; an instant that ends where the one
        // before ended changed nothing.
        h.pop_back();
        const double before = h.empty() ? 0.0 : h.back().level;
        if (level != before) h.push_back({time, level});
        return;
    }
    // Only an entry for a new instant can lengthen the list, so the limit is checked only here.
    if (h.size() == HISTORY_LIMIT) h.erase(h.begin());
    h.push_back({time, level});
}

// Without a clock all changes share the instant 0, so a history holds at most one entry.
double SilentAudio::now() const { return clock_ ? clock_->millis() : 0.0; }

}  // namespace engine
