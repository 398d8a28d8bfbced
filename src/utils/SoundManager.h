#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/SingleInstance.h"
#include "utils/SoundItem.h"

/// The one registry of the game's sound sources, a tree of two levels under "application", and
/// the only place where loudness changes: every change is a linear fade on game time.
class SoundManager {
public:
    /// A music level for lowering rather than silencing.
    static constexpr double LOW_VOLUME = 0.2;
    static constexpr double DEFAULT_FADE_SECONDS = 2;

    struct FadeOptions {
        double time = DEFAULT_FADE_SECONDS;
    };

    static SoundManager& getInstance();
    /// Ends the run's registry. The game never resets it; the program's end and tests do.
    static void shutDown();

    void registerSound(std::shared_ptr<SoundSource> source, const std::string& id,
                       bool startPlaying = false, bool startSilent = true, double volume = 1,
                       const std::string& parentId = "");
    void removeSoundById(std::string_view id);
    SoundItem* getSoundById(std::string_view id);
    /// Fades the item from `from` (-1: its current level) to `to` times its super volume.
    void fade(std::string_view id, double from, double to,
              std::optional<FadeOptions> options = std::nullopt);
    /// Fades the music now meant to be heard down to silence, if there is one.
    void fadeOutCurrent(std::optional<FadeOptions> options = std::nullopt);
    /// Brings the target up and the source (default: the current music) down.
    void cross(std::string_view targetId, std::string_view sourceId = "",
               std::optional<FadeOptions> options = std::nullopt);
    /// Applies the item's volume (or the given one, which becomes its own) to it and its children.
    void update(SoundItem& item, std::optional<double> setting = std::nullopt);
    /// What the item's source is given: its own volume times its parent's audible volume.
    double audibleVolume(const SoundItem& item) const;

    /// The music now meant to be heard.
    std::string currentId;

private:
    friend class SingleInstance<SoundManager>;
    SoundManager() = default;
    std::vector<std::unique_ptr<SoundItem>> sounds_;
};
