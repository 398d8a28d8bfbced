#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SilentAudio.h"

struct Mix_Chunk;

namespace engine {

class VirtualClock;

/// The backend of the window: plays each source on its own SDL_mixer channel, looping, at its
/// own volume times the master volume. The music is synthesised on a track's first start, unless
/// a music file of the track's name lies in the drop-in folder (NAME.ogg, NAME.flac, NAME.mid or
/// NAME.midi, tried in that order): then that file is decoded by the mixer and loops instead. A
/// file the mixer cannot decode is reported in one line and the synthesised track plays.
///
/// When the sound device cannot be opened (no sound card, no driver), it says so in one line on
/// the console and carries on silent: the game does not notice, and every level is kept as the
/// silent backend keeps it.
///
/// SDL_mixer has one device per process, so only one MixerAudio plays at a time; another made
/// while one is open is silent.
class MixerAudio final : public AudioBackend {
public:
    static constexpr int SAMPLE_RATE = MusicSynth::DEFAULT_SAMPLE_RATE;

    /// The endings of the music files that replace a synthesised track, in the order tried.
    static constexpr const char* DROP_IN_ENDINGS[] = {".ogg", ".flac", ".mid", ".midi"};

    /// When the sound device opens: at once, or at the first update(), which the window calls
    /// once it has shown a frame, so that the window does not wait for the sound system.
    /// Until the device opens every level is kept, and the sources that play then start.
    enum class Opening { Now, AtFirstUpdate };

    /// Opens the sound device, or readies it to open. The clock, if given, times the level
    /// history and must outlive the backend. `dropInDir`, if given, is searched for files that
    /// replace tracks.
    explicit MixerAudio(MusicSynth music, const VirtualClock* clock = nullptr,
                        std::optional<std::filesystem::path> dropInDir = std::nullopt,
                        Opening opening = Opening::Now);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    SourceId createSource(std::string_view trackName) override;
    void start(SourceId source) override;
    void stop(SourceId source) override;
    void setVolume(SourceId source, double volume) override;
    void setMasterVolume(double volume) override;
    double audibleLevel(SourceId source) const override { return levels_.audibleLevel(source); }
    bool playing(SourceId source) const override { return levels_.playing(source); }
    /// Opens the device if it waits for its first update.
    void update() override;

    /// Whether the device is open and sound is heard.
    bool soundOn() const { return open_; }
    /// The SDL_mixer channel of the source, or -1 when sound is off or the id is not ours.
    int channelOf(SourceId source) const;
    /// Every source's state and level history, as the silent backend keeps them.
    const SilentAudio& levels() const { return levels_; }

private:
    /// A track's samples and the SDL_mixer chunk that plays them in place (or, for a dropped-in
    /// file, a chunk that holds its own decoded samples).
    struct Sound {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };

    bool openDevice();
    /// Gives the channels of an opened device the state every source has by now.
    void catchUp();
    void reserveChannels(SourceId upTo);
    void play(SourceId source);
    Mix_Chunk* chunkFor(std::string_view trackName);
    std::optional<std::filesystem::path> dropInFile(std::string_view trackName) const;
    Mix_Chunk* droppedInChunk(std::string_view trackName) const;
    void applyVolume(SourceId source);

    MusicSynth music_;
    std::optional<std::filesystem::path> dropInDir_;
    SilentAudio levels_;
    bool open_ = false;
    bool waitsForUpdate_ = false;
    int sampleRate_ = SAMPLE_RATE;
    int allocatedChannels_ = 0;
    std::map<std::string, Sound, std::less<>> sounds_;
};

}  // namespace engine
