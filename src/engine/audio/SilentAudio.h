#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VirtualClock;

/// The backend of headless runs: plays nothing, but keeps every source's state and a history of
/// its audible level over game time, so that tests and the automation driver can see fades.
class SilentAudio final : public AudioBackend {
public:
    /// One step of a source's audible level.
    struct LevelChange {
        /// Game time of the change, in milliseconds (0 without a clock).
        double timeMs;
        /// The audible level from then on, 0 to 1.
        double level;

        friend bool operator==(const LevelChange&, const LevelChange&) = default;
    };
    /// The most changes kept per source; older ones are dropped first. A 2-second fade at 30
    /// frames per second takes 60.
    static constexpr std::size_t HISTORY_LIMIT = 1024;

    /// Times the history by the clock, if one is given; the clock must outlive the backend.
    explicit SilentAudio(const VirtualClock* clock = nullptr) : clock_(clock) {}

    SourceId createSource(std::string_view trackName) override;
    void start(SourceId source) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, double volume) override;
    void setMasterVolume(double volume) override;
    double audibleLevel(SourceId source) const override;
    bool playing(SourceId source) const override;

    double volume(SourceId source) const;
    double masterVolume() const { return master_; }
    /// The track the source was made for ("" for an id this backend did not make).
    std::string_view trackName(SourceId source) const;
    /// The first source made for the track.
    std::optional<SourceId> find(std::string_view trackName) const;
    std::size_t sourceCount() const { return sources_.size(); }
    /// Every change of the source's audible level, oldest first. The level before the first
    /// change is 0. Several changes at one instant are kept as the last of them, and a change
    /// to the level already recorded is not kept.
    std::span<const LevelChange> history(SourceId source) const;

private:
    struct Source {
        std::string track;
        double volume = 0;
        bool playing = false;
        std::vector<LevelChange> history;
    };

    bool isOurs(SourceId id) const;
    Source* find(SourceId id);
    const Source* find(SourceId id) const;
    double levelOf(const Source& source) const;
    void record(Source& source);
    double now() const;

    const VirtualClock* clock_;
    std::vector<Source> sources_;
    double master_ = 1;
};

}  // namespace engine
