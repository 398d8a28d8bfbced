#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// Makes the game's music from scores: each track is a short loop of a few bars, played by
/// simple synthesised instruments over a chord progression, written down in a music file
/// (assets/music/tracks.xml; the file documents its own notation).
///
/// A rendered track is one loop of interleaved stereo 16-bit samples. The loop is a whole number
/// of bars, and the notes sounding at its end carry on into its beginning, so that it repeats
/// without a seam. The same score renders to the same samples on every run.
class MusicSynth {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    /// A synth without scores: every name renders the quiet stand-in tone.
    MusicSynth();
    ~MusicSynth();
    MusicSynth(const MusicSynth&);
    MusicSynth& operator=(const MusicSynth&);
    MusicSynth(MusicSynth&&) noexcept;
    MusicSynth& operator=(MusicSynth&&) noexcept;

    /// Reads a music file. Every fault of the file is listed in the error, one per line, as
    /// "file:line: track NAME: what".
    static Result<MusicSynth> load(const std::filesystem::path& file);
    /// Reads music from text, as if from a file of that name.
    static Result<MusicSynth> parse(std::string fileName, std::string_view text);
    /// load(), but a faulty or missing file is reported in one line on the console and gives a
    /// synth without scores, so that the game plays on.
    static MusicSynth loadOrReport(const std::filesystem::path& file);

    bool has(std::string_view trackName) const;
    std::vector<std::string> trackNames() const;

    /// One loop of the named track, or of the stand-in tone (two seconds of a soft hum about
    /// 30 dB below full scale) when there is no score of that name.
    std::vector<std::int16_t> render(std::string_view trackName,
                                     int sampleRate = DEFAULT_SAMPLE_RATE) const;

    /// The score of one track, as read from a music file.
    struct Track;

private:
    explicit MusicSynth(std::vector<Track> tracks);

    // Shared, since scores never change once read.
    std::shared_ptr<const std::vector<Track>> tracks_;
};

}  // namespace engine
