/*
 * Checks the audio device that plays nothing but keeps account of what would be heard. Tests set
 * volumes, start and stop sources, and read back the resulting level, which is the source's own
 * volume times the master while it plays. Each change in that level goes into a per-source
 * history, timed by a virtual clock that the tests move by hand. The clock therefore has to be set
 * before the change it is meant to time. Changes made at one instant count as one, and the history
 * has a limited length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/platform/VirtualClock.h"

using namespace engine;

namespace {

// Each test gets a new fixture, so no volume, history or clock time carries over between them.
class SilentAudioTest : public ::testing::Test {
protected:
    // Rounds to the nearest microsecond, since a plain conversion would cut fractions off.
    void at(double ms) { clock.setMicros(static_cast<std::int64_t>(std::llround(ms * 1000))); }

    // Returns a copy, which can be compared with a vector and is not affected by later changes to
    // the audio.
    std::vector<SilentAudio::LevelChange> historyOf(SourceId id) const {
        auto h = audio.history(id);
        return {h.begin(), h.end()};
    }

    // The order of these members matters: the audio is given the clock's address, and the two
    // sources are made from the audio.
    VirtualClock clock;
    SilentAudio audio{&clock};
    SourceId house = audio.createSource("SceneSound02");
    SourceId hospital = audio.createSource("SceneSound01");
};

}  // namespace

namespace engine {
// Has to be in the namespace of the type it prints, as GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const SilentAudio::LevelChange& c, std::ostream* os) {
    *os << "{" << c.timeMs << " ms, " << c.level << "}";
}
}  // namespace engine

TEST_F(SilentAudioTest, HeardLevelIsOwnVolumeTimesMasterAndOnlyWhilePlaying) {
    audio.setVolume(house, 0.8);
    audio.setVolume(hospital, 1);
    EXPECT_FALSE(audio.playing(house));
    EXPECT_EQ(audio.audibleLevel(house), 0) << "a source is silent until it starts";

    audio.start(house);
    EXPECT_TRUE(audio.playing(house));
    EXPECT_DOUBLE_EQ(audio.audibleLevel(house), 0.8);
    EXPECT_EQ(audio.audibleLevel(hospital), 0) << "starting one source starts no other";

    audio.setMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(house), 0.4);

    // Turning the master down silences everything without losing the sources' own levels.
    audio.setMasterVolume(0);
    EXPECT_EQ(audio.audibleLevel(house), 0);
    EXPECT_DOUBLE_EQ(audio.volume(house), 0.8);
    audio.setMasterVolume(1);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(house), 0.8);
}

TEST_F(SilentAudioTest, StopSilencesAndKeepsTheOwnVolumeForTheNextStart) {
    audio.setVolume(house, 0.6);
    audio.start(house);
    // Starts are not counted: after two of them, the single stop below is enough to silence the
    // source.
    audio.start(house);  // plays on
    EXPECT_TRUE(audio.playing(house));
    audio.stop(house);
    EXPECT_FALSE(audio.playing(house));
    EXPECT_EQ(audio.audibleLevel(house), 0);
    EXPECT_DOUBLE_EQ(audio.volume(house), 0.6);
    audio.start(house);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(house), 0.6);
}

// NaN is the special case. It compares false with both limits, so a clamp made only of comparisons
// could let it through; here it must end up as 0.
TEST_F(SilentAudioTest, VolumesOutsideTheUnitRangeAreClamped) {
    struct Case {
        double given;
        double kept;
    };
    const Case cases[] = {
        {-0.5, 0}, {1.5, 1}, {0.25, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    audio.start(house);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The round before left the master at its own test value. With it back at 1, and later the
        // source at 1, the heard level at the end depends on the master alone.
        audio.setMasterVolume(1);
        audio.setVolume(house, c.given);
        EXPECT_EQ(audio.volume(house), c.kept);
        audio.setVolume(house, 1);
        audio.setMasterVolume(c.given);
        EXPECT_EQ(audio.masterVolume(), c.kept);
        EXPECT_EQ(audio.audibleLevel(house), c.kept);
    }
}

TEST_F(SilentAudioTest, HistoryFollowsAFadeStepByStepInGameTime) {
    audio.start(house);
    EXPECT_TRUE(historyOf(house).empty()) << "starting at volume 0 changes nothing heard";
    // A two-second fade-in as the game's tweens drive it: one step per frame.
    for (std::uint64_t frame = 1; frame <= 60; ++frame) {
        // The clock moves first, so that the step is timed at its own frame. Sixty frames take
        // 2000 ms.
        clock.setMicros(VirtualClock::tickTime(frame));
        audio.setVolume(house, static_cast<double>(frame) / 60);
    }
    auto h = historyOf(house);
    // Must stop the test on a mismatch, as front and back need a history that is not empty.
    ASSERT_EQ(h.size(), 60u);
    // The expected values use the same divisions as the steps above, so exact equality is fair.
    EXPECT_EQ(h.front(), (SilentAudio::LevelChange{VirtualClock::tickTime(1) / 1000.0, 1 / 60.0}));
    EXPECT_EQ(h.back(), (SilentAudio::LevelChange{2000, 1}));
    for (std::size_t i = 1; i < h.size(); ++i) {
        EXPECT_GT(h[i].timeMs, h[i - 1].timeMs);
        EXPECT_GT(h[i].level, h[i - 1].level);
    }
    EXPECT_TRUE(historyOf(hospital).empty());
}

TEST_F(SilentAudioTest, HistoryKeepsWhatHoldsAtTheEndOfEachInstant) {
    audio.setVolume(house, 1);
    // The volume set at time 0 leaves no entry because the source is not yet playing; the first
    // entry is the start at 100 ms.
    at(100);
    audio.start(house);
    // The master and the source change in one frame: one entry, the level they leave.
    at(200);
    // Level 0.5 is passed through on the way to 0.5 * 0.5 = 0.25, and only the latter is kept for
    // 200 ms.
    audio.setMasterVolume(0.5);
    audio.setVolume(house, 0.5);
    // Down and back within one instant, and a repeat of the level already heard: nothing.
    at(300);
    // The level dips to 0.05 and returns to 0.25, which equals the entry before it, so 300 ms does
    // not appear.
    audio.setVolume(house, 0.1);
    audio.setVolume(house, 0.5);
    audio.setMasterVolume(0.5);
    at(400);
    audio.stop(house);
    EXPECT_EQ(historyOf(house),
              (std::vector<SilentAudio::LevelChange>{{100, 1}, {200, 0.25}, {400, 0}}));
}

TEST_F(SilentAudioTest, HistoryDropsTheOldestChangesBeyondItsLimit) {
    audio.start(house);
    // Ten changes too many, one per millisecond from 1, so those at 1 to 10 drop out and 11
    // becomes the oldest.
    const std::size_t changes = SilentAudio::HISTORY_LIMIT + 10;
    for (std::size_t i = 1; i <= changes; ++i) {
        at(static_cast<double>(i));
        // Alternates between two levels because repeating one would add no entry.
        audio.setVolume(house, i % 2 ? 1.0 : 0.5);
    }
    auto h = historyOf(house);
    ASSERT_EQ(h.size(), SilentAudio::HISTORY_LIMIT);
    EXPECT_EQ(h.front().timeMs, 11);
    EXPECT_EQ(h.back().timeMs, static_cast<double>(changes));
}

TEST_F(SilentAudioTest, IdsItDidNotMakeAreIgnored) {
    // A default id and one far beyond the two that the fixture created.
    for (SourceId stranger : {SourceId{}, SourceId{99}}) {
        audio.setVolume(stranger, 1);
        audio.start(stranger);
        EXPECT_FALSE(audio.playing(stranger));
        EXPECT_EQ(audio.audibleLevel(stranger), 0);
        EXPECT_TRUE(audio.history(stranger).empty());
        EXPECT_EQ(audio.trackName(stranger), "");
        audio.stop(stranger);
    }
    // Using a strange id must neither create a source nor touch an existing one.
    EXPECT_EQ(audio.sourceCount(), 2u);
    EXPECT_FALSE(audio.playing(house));
}

TEST_F(SilentAudioTest, FindsTheFirstSourceOfATrack) {
    // A second source of the same track, which find must pass over in favour of the earlier one.
    audio.createSource("SceneSound02");
    EXPECT_EQ(audio.find("SceneSound02"), house);
    EXPECT_EQ(audio.find("SceneSound01"), hospital);
    EXPECT_FALSE(audio.find("StartSound").has_value());
    EXPECT_EQ(audio.trackName(hospital), "SceneSound01");
}

// Without a clock all changes share one instant, so the two volumes merge into a single entry
// holding the last.
TEST(SilentAudioWithoutClock, TimesEveryChangeAtZero) {
    SilentAudio audio;
    SourceId id = audio.createSource("StartSound");
    audio.start(id);
    audio.setVolume(id, 0.5);
    audio.setVolume(id, 0.7);
    ASSERT_EQ(audio.history(id).size(), 1u);
    EXPECT_EQ(audio.history(id)[0].timeMs, 0);
    EXPECT_EQ(audio.history(id)[0].level, 0.7);
}
