/*
 * These tests drive MixerAudio against SDL drivers that need no sound card and read the outcome
 * back from SDL_mixer, from captured stderr or from the mixed samples on disk. An environment
 * guard picks the driver first, then a player is built from a small synthesised chord, and sources
 * are created, set and started on it. The environment has to be in place before the player is
 * constructed, because SDL reads it when audio starts. SDL audio and the environment are shared by
 * the whole process, so the tests skip when audio is already running, and players are scoped so
 * that the device is released in time.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MixerAudio.h"
#include "engine/platform/VirtualClock.h"

using namespace engine;

namespace {

/// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards. Only the pointer of the name is kept, so the name must outlive the guard,
    // as a string literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that was unset before is removed again, not left as an empty string.
            unsetenv(name_);
        }
    }
    // A copy would put the old value back a second time, possibly while another guard still relies
    // on the new one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty means the variable did not exist, which differs from existing with an empty value.
    std::optional<std::string> old_;
};

/// One second of one steady organ chord, quick to make.
MusicSynth chordMusic() {
    Result<MusicSynth> parsed = MusicSynth::parse("test.xml", R"(<music>
      <track name="Chord" key="A" tempo="240" bars="1" reverb="0">
        <voice instrument="organ">1+3+5:4</voice>
      </track></music>)");
    // ASSERT_TRUE cannot be used here, since it returns nothing and this function returns a value.
    // A failed parse is therefore recorded and the caller gets a default MusicSynth.
    EXPECT_TRUE(parsed.ok());
    return parsed.ok() ? std::move(parsed).value() : MusicSynth();
}

/// The driver picks up SDL_AUDIODRIVER when the audio subsystem starts; if something else in
/// this process keeps it running, a test cannot choose the driver.
bool audioIdle() { return SDL_WasInit(SDL_INIT_AUDIO) == 0; }

class MixerAudioOnDummy : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no player is built on a driver
        // the test did not choose.
        if (!audioIdle()) GTEST_SKIP() << "SDL audio is already running in this process";
    }
    // As a member, the guard takes effect before SetUp and lasts until the fixture is destroyed,
    // after any player local to the test body is gone.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

}  // namespace

TEST_F(MixerAudioOnDummy, PlaysEachSourceOnItsOwnChannelAtOwnVolumeTimesMaster) {
    MixerAudio audio(chordMusic());
    ASSERT_TRUE(audio.soundOn());
    const SourceId first = audio.createSource("Chord");
    const SourceId second = audio.createSource("Chord");
    const int a = audio.channelOf(first), b = audio.channelOf(second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(Mix_Playing(a)) << "made, not started";

    audio.start(first);
    EXPECT_TRUE(Mix_Playing(a));
    EXPECT_FALSE(Mix_Playing(b));
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    EXPECT_EQ(Mix_Volume(a, -1), 0) << "a source starts silent";
    audio.setVolume(first, 0.5);
    // SDL_mixer volumes run from 0 to 128, so 0.5 × 128 = 64. With the master at 0.5 as well, the
    // next check expects 0.5 × 0.5 × 128 = 32.
    EXPECT_EQ(Mix_Volume(a, -1), 64);
    audio.setMasterVolume(0.5);
    EXPECT_EQ(Mix_Volume(a, -1), 32);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(first), 0.25);
    audio.setVolume(second, 1);
    EXPECT_EQ(Mix_Volume(b, -1), 64);

    audio.stop(first);
    EXPECT_FALSE(Mix_Playing(a));
    EXPECT_EQ(audio.audibleLevel(first), 0);
    audio.start(first);
    EXPECT_TRUE(Mix_Playing(a)) << "a stopped source starts again";
}

TEST_F(MixerAudioOnDummy, ADeviceOpenedAtTheFirstUpdateCatchesUpWithEverySource) {
    MixerAudio audio(chordMusic(), nullptr, std::nullopt, MixerAudio::Opening::AtFirstUpdate);
    EXPECT_FALSE(audio.soundOn());
    const SourceId playing = audio.createSource("Chord");
    const SourceId stopped = audio.createSource("Chord");
    audio.start(playing);
    audio.setVolume(playing, 0.5);
    audio.setVolume(stopped, 1);
    // Started and stopped again before the device exists, this source must be silent once it
    // opens, yet still get its full volume of 128. Replaying the start alone would fail the checks
    // below.
    audio.start(stopped);
    audio.stop(stopped);
    EXPECT_EQ(audio.channelOf(playing), -1);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(playing), 0.5) << "levels are kept before the device opens";

    audio.update();
    ASSERT_TRUE(audio.soundOn());
    const int a = audio.channelOf(playing), b = audio.channelOf(stopped);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(Mix_Playing(a));
    EXPECT_EQ(Mix_Volume(a, -1), 64);
    EXPECT_FALSE(Mix_Playing(b));
    EXPECT_EQ(Mix_Volume(b, -1), 128);

    audio.update();
    EXPECT_TRUE(Mix_Playing(a)) << "later updates leave the device as it is";
    const SourceId later = audio.createSource("Chord");
    audio.start(later);
    EXPECT_TRUE(Mix_Playing(audio.channelOf(later)));
}

TEST_F(MixerAudioOnDummy, ANameWithoutMusicPlaysAQuietToneAndIsReported) {
    MixerAudio audio(chordMusic());
    ASSERT_TRUE(audio.soundOn());
    ::testing::internal::CaptureStderr();
    // The capture spans both creation and start, and the whole text is compared, so the report
    // must appear exactly once.
    const SourceId id = audio.createSource("NoSuchSound");
    audio.start(id);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, "no music named NoSuchSound: a quiet tone plays instead\n");
    EXPECT_TRUE(Mix_Playing(audio.channelOf(id)));
}

TEST_F(MixerAudioOnDummy, OnlyOneOpensTheDeviceAtATime) {
    {
        MixerAudio first(chordMusic());
        ASSERT_TRUE(first.soundOn());
        ::testing::internal::CaptureStderr();
        MixerAudio second(chordMusic());
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(second.soundOn());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(console.rfind("sound off: ", 0), 0u) << console;
        const SourceId id = second.createSource("Chord");
        second.start(id);
        EXPECT_EQ(second.channelOf(id), -1);
        // A source counts as playing even though it has no channel, so callers see the same state
        // with or without sound.
        EXPECT_TRUE(second.playing(id));
    }
    MixerAudio again(chordMusic());
    EXPECT_TRUE(again.soundOn()) << "the device is free once its player is gone";
}

// A plain test, not the fixture, because the fixture would select the dummy driver.
TEST(MixerAudioWithoutDevice, SaysSoInOneLineAndKeepsEveryLevel) {
    if (!audioIdle()) GTEST_SKIP() << "SDL audio is already running in this process";
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    VirtualClock clock;
    ::testing::internal::CaptureStderr();
    MixerAudio audio(chordMusic(), &clock);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.soundOn());
    ASSERT_EQ(console.rfind("sound off: ", 0), 0u) << console;
    // The first newline must also be the last character. Empty output would pass too, since npos
    // equals size() - 1 when the size is 0, so the assertion before this one has to stop the test
    // first.
    EXPECT_EQ(console.find('\n'), console.size() - 1) << "one line: " << console;

    const SourceId id = audio.createSource("Chord");
    audio.setVolume(id, 0.8);
    audio.setMasterVolume(0.5);
    audio.start(id);
    EXPECT_TRUE(audio.playing(id));
    EXPECT_DOUBLE_EQ(audio.audibleLevel(id), 0.4);
    EXPECT_EQ(audio.channelOf(id), -1);
    clock.setMicros(500'000);
    audio.stop(id);
    EXPECT_EQ(audio.audibleLevel(id), 0);
    ASSERT_EQ(audio.levels().history(id).size(), 2u);
    // The clock is set in microseconds and the history holds milliseconds: 500'000 becomes 500. Of
    // the four calls that touch this source's level, just two leave an entry, and the last is the
    // stop.
    EXPECT_EQ(audio.levels().history(id)[1], (SilentAudio::LevelChange{500, 0}));
}

// SDL's disk driver writes the mixed samples to a file from its own thread; this waits for
// that thread to have written a stretch after the start, not for any length of time.
TEST(MixerAudioOnDisk, WritesTheMusicAtOwnVolumeTimesMaster) {
    if (!audioIdle()) GTEST_SKIP() << "SDL audio is already running in this process";
    struct Case {
        double own;
        double master;
    };
    // The first case is the reference that the later ones are divided by, so it must stay first.
    // The products are 1, 0.5, 0.5, 0 and 0.
    const Case cases[] = {{1, 1}, {0.5, 1}, {1, 0.5}, {1, 0}, {0, 1}};
    // One whole loop of the chord, so that where in the loop the stretch begins does not matter.
    constexpr std::uintmax_t STRETCH = 2 * 2 * 44100;
    // One mixing buffer may hold what was mixed just before the start.
    constexpr std::uintmax_t SKIP = 4096;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("corvane-disk-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A failed assertion returns from the test at once, so the directory is removed by a
    // destructor. The error_code overload is used because an exception leaving a destructor would
    // end the process.
    struct RemoveOnExit {
        std::filesystem::path dir;
        ~RemoveOnExit() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dir};
    std::vector<double> heard;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " x " + std::to_string(c.master));
        const auto file = dir / ("mix" + std::to_string(heard.size()) + ".raw");
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        // A millisecond per buffer: about twenty times faster than it would play.
        ScopedEnv pace("SDL_DISKAUDIODELAY", "1");
        std::uintmax_t from = 0;
        {
            // The inner block destroys the player before the file is read, and before the guards
            // of this round restore the environment for the next driver choice.
            MixerAudio audio(chordMusic());
            ASSERT_TRUE(audio.soundOn());
            ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
            const SourceId id = audio.createSource("Chord");
            audio.setVolume(id, c.own);
            audio.setMasterVolume(c.master);
            audio.start(id);
            // Measured after the start, so everything past this offset was mixed with the source
            // playing at its final volume.
            from = std::filesystem::file_size(file) + SKIP;
            // The limit turns a stalled driver into a failed byte count below instead of an
            // endless wait.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::filesystem::file_size(file) < from + STRETCH &&
                   std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<std::int16_t> samples(STRETCH / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(STRETCH));
        ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(STRETCH))
            << "the driver wrote too little";
        // The root mean square grows in proportion to volume, so half the volume gives half the
        // result. The sum is a double because squares reach about 1.07e9 each and 88200 of them
        // would overflow an int.
        double sum = 0;
        for (std::int16_t v : samples) sum += double(v) * v;
        heard.push_back(std::sqrt(sum / double(samples.size())));
    }
    ASSERT_EQ(heard.size(), std::size(cases));
    EXPECT_GT(heard[0], 1000) << "the chord is heard at full volume";
    EXPECT_NEAR(heard[1] / heard[0], 0.5, 0.02);
    EXPECT_NEAR(heard[2] / heard[0], 0.5, 0.02);
    EXPECT_EQ(heard[3], 0) << "master at 0 is silence";
    EXPECT_EQ(heard[4], 0) << "own volume 0 is silence";
}

namespace {

// The decoded length of a chunk, in seconds of the device's 16-bit stereo.
double secondsOf(int channel) {
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    return chunk ? chunk->alen / (4.0 * MixerAudio::SAMPLE_RATE) : 0;
}

}  // namespace

TEST_F(MixerAudioOnDummy, AMusicFileOfTheTracksNameReplacesTheSynthesisedTrackAndLoops) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("corvane-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path samples = std::filesystem::path(CORVANE_TEST_DATA) / "music";
    // Half a second of tone each; the synthesised chord is a second long.
    std::filesystem::copy_file(samples / "Tone.ogg", dir / "Chord.ogg");
    std::filesystem::copy_file(samples / "Tone.flac", dir / "Other.flac");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // player looks for it.
    std::ofstream(dir / "Broken.ogg") << "not music at all";
    {
        MixerAudio audio(chordMusic(), nullptr, dir);
        ASSERT_TRUE(audio.soundOn());
        const SourceId chord = audio.createSource("Chord");
        ::testing::internal::CaptureStderr();
        const SourceId other = audio.createSource("Other");
        const SourceId broken = audio.createSource("Broken");
        audio.start(chord);
        audio.start(other);
        audio.start(broken);
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NEAR(secondsOf(audio.channelOf(chord)), 0.5, 0.01) << "the OGG file plays";
        EXPECT_NEAR(secondsOf(audio.channelOf(other)), 0.5, 0.05) << "the FLAC file plays";
        EXPECT_TRUE(Mix_Playing(audio.channelOf(chord)));
        // Loops for ever, as a synthesised track: after its length it still plays.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_TRUE(Mix_Playing(audio.channelOf(chord)));
        // The synthesiser has no track of this name, so the absence of the report shows that a
        // file alone is enough to provide one.
        EXPECT_EQ(console.find("no music named Other"), std::string::npos) << console;
        EXPECT_NE(console.find("Broken.ogg cannot be played"), std::string::npos) << console;
        EXPECT_TRUE(Mix_Playing(audio.channelOf(broken))) << "the stand-in plays instead";
    }
    // By now the player is gone, so nothing it might hold open in the directory stands in the way.
    std::filesystem::remove_all(dir);
}
