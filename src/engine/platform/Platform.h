#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpResponse.h"

namespace engine {

class AssetLibrary;
class ContentFaults;
class AudioBackend;
class HttpClient;
class NamedStore;
class Application;
class FontSet;
class Scheduler;
class Stage;
class TweenRunner;
class Random;
class VirtualClock;

/// Where the platform finds its data and what kind of device it pretends to be.
struct PlatformConfig {
    /// Where the packaged files lie: the asset library in assets/, the game's documents beside.
    std::filesystem::path resourceDir;
    /// Where the named stores live.
    std::filesystem::path dataDir;
    std::uint64_t seed = 0;
    /// The size of the stage in stage units, as the program running on the platform needs it.
    float stageWidth = 600;
    float stageHeight = 400;
    /// Whether the device has a finger touch screen; unset: ask the device.
    std::optional<bool> touch;
    /// The bounds of every network request.
    HttpLimits network;
};

/// The services of the machine the game runs on: clock, timers, tweens, random numbers, the asset
/// library, fonts and the stage. The front end makes one and installs it for the run (tests make
/// their own); game code reaches it through get(), as it would reach the operating system.
class Platform {
public:
    /// Builds the services and installs the platform; it stays installed until destroyed.
    Platform(PlatformConfig config, AssetLibrary assets);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The installed platform. Installing a second one while one is installed is an error.
    static Platform& get();
    static bool installed();

    const PlatformConfig& config() const { return config_; }
    VirtualClock& clock() { return *clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    TweenRunner& tweens() { return *tweens_; }
    Random& random() { return *random_; }
    AssetLibrary& assets() { return *assets_; }
    FontSet& fonts() { return *fonts_; }
    Stage& stage() { return *stage_; }
    Application& application() { return *application_; }
    /// The sound device: silent until a front end with sound installs its own.
    AudioBackend& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioBackend> audio);

    /// The network client, made on first use. Its answers are delivered at frame ticks.
    HttpClient& http();
    /// Whether a network request is still waiting for its answer.
    bool networkBusy() const;

    /// Whether the device has a finger touch screen: as configured, else as the video system
    /// reports it (no when it is not running).
    bool hasTouchScreen() const;

    /// The named store of local storage, opened on first use from the data directory. Stores
    /// with unsaved changes are written out when the platform ends.
    NamedStore& store(std::string_view name);

    /// Faults of the program's own content, reported once each.
    ContentFaults& faults() { return *faults_; }

    /// The longest step of game time that advance() takes: a day.
    static constexpr double LONGEST_ADVANCE_MS = 86'400'000;

    /// Advances game time by `ms`, running every timer and frame tick that falls due, in order.
    /// Time that is not a positive number, or more than LONGEST_ADVANCE_MS, is ignored, so that
    /// the clock never overflows nor goes back. While nothing on the stage moves, the ticks up to
    /// the next timer pass at once.
    void advance(double ms);

private:
    /// Whether the frame ticks now due would change nothing: no object listens for them, no clip
    /// plays, no tween runs and no network answer waits.
    bool atRest() const;
    /// Passes, at once, every frame tick due before `before` and not after `until`; answers
    /// whether there was one.
    bool skipTicks(std::int64_t before, std::int64_t until);

    PlatformConfig config_;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<ContentFaults> faults_;
    std::unique_ptr<FontSet> fonts_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<HttpClient> http_;
    std::map<std::string, std::unique_ptr<NamedStore>, std::less<>> stores_;
};

}  // namespace engine
