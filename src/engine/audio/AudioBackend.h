#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// Names one source of one backend. The default value names no source; a backend ignores
/// operations on an id it did not make, and answers queries about it with 0 and false.
struct SourceId {
    std::uint32_t value = 0;

    bool valid() const { return value != 0; }
    friend bool operator==(SourceId, SourceId) = default;
};

/// Plays looping music, one source per piece, each with its own volume under one master volume.
///
/// The game fades music by setting volumes on every tween step, so a backend only has to apply
/// a volume at once; it never fades by itself. Volumes are clamped to 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A looping source of the named music track, not started, at own volume 0. A name without
    /// music still makes a source (it plays a quiet tone).
    virtual SourceId createSource(std::string_view trackName) = 0;
    /// Starts the source from the beginning of its track, looping for ever. A source that is
    /// already playing plays on undisturbed.
    virtual void start(SourceId source) = 0;
    /// Silences the source; its own volume is kept, and a later start begins the track anew.
    virtual void stop(SourceId source) = 0;
    /// The source's own level, 0 to 1.
    virtual void setVolume(SourceId source, double volume) = 0;
    /// The level over every source, 0 to 1.
    virtual void setMasterVolume(double volume) = 0;
    /// What the player hears of the source: own volume times master volume while it plays,
    /// 0 while it does not.
    virtual double audibleLevel(SourceId source) const = 0;
    virtual bool playing(SourceId source) const = 0;
    /// Called by the front end once per frame. The backends of today do their work at once and
    /// need no frame; the hook is for one that streams.
    virtual void update() {}
};

}  // namespace engine
