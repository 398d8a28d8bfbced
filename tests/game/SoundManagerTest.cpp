/*
 * Checks how the sound registry combines the volume of the whole application with that of single
 * tracks. A fade changes a sound's own level over time, and what is heard is that level multiplied
 * by its parent's. The fixture registers the parent and two tracks, and the tests then move the
 * clock and compare own and audible levels.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Main.h"
#include "engine/audio/SilentAudio.h"
#include "engine/platform/Platform.h"
#include "support/TestPlatform.h"
#include "utils/MusicClipSource.h"
#include "utils/RootSoundSource.h"
#include "utils/SoundManager.h"

using testing_support::TestPlatform;

namespace {

// The registry as the shell builds it, with two tracks, on the silent device.
class Sound : public ::testing::Test {
protected:
    Sound() : tp(TestPlatform::withGameAssets()) {
        // The manager is a singleton, so the game is shut down before the sounds are registered,
        // not after.
        Main::shutDown();
        auto& sound = SoundManager::getInstance();
        // Registered first because both tracks name it as their parent.
        sound.registerSound(std::make_shared<RootSoundSource>(), "application", false, true, 1);
        for (auto [id, clip] :
             {std::pair{"house", "SceneSound02"}, std::pair{"hospital", "SceneSound01"}}) {
            auto source = std::make_shared<MusicClipSource>(clip);
            tracks[id] = source;
            sound.registerSound(source, id, false, true, 1, "application");
        }
    }
    ~Sound() override { Main::shutDown(); }

    SoundManager& sound() { return SoundManager::getInstance(); }
    // The level after the master volume is applied, as against own(), which ignores it.
    double heard(const char* id) {
        return static_cast<engine::SilentAudio&>(tp->platform().audio())
            .audibleLevel(tracks[id]->track());
    }
    double own(const char* id) { return sound().getSoundById(id)->ownST; }

    std::unique_ptr<TestPlatform> tp;
    std::map<std::string, std::shared_ptr<MusicClipSource>> tracks;
};

}  // namespace

TEST_F(Sound, TracksAreSilentAndStillUntilTheirFirstFade) {
    EXPECT_EQ(heard("house"), 0);
    EXPECT_FALSE(tp->platform().audio().playing(tracks["house"]->track()));
    // A start of -1 means the level the sound has now.
    sound().fade("application", -1, 1);
    sound().fade("house", -1, 0);  // even a fade to silence starts the clip
    EXPECT_TRUE(tp->platform().audio().playing(tracks["house"]->track()));
    EXPECT_FALSE(tracks["house"]->restingOnFirstFrame());
}

TEST_F(Sound, MasterVolumeScalesTheTracksWithoutTouchingTheirOwnLevels) {
    sound().fade("house", -1, 1);
    tp->ms(2000);
    EXPECT_EQ(own("house"), 1);
    // 1 * 0 = 0. Once the master is halfway up, the same track is heard at 1 * 0.5 = 0.5, and its
    // own level has not moved.
    EXPECT_EQ(heard("house"), 0) << "the application is still at 0";
    sound().fade("application", -1, 1);
    tp->ms(1000);
    EXPECT_NEAR(heard("house"), 0.5, 0.02);
    tp->ms(1000);
    EXPECT_DOUBLE_EQ(heard("house"), 1);
    EXPECT_EQ(own("house"), 1);
}

TEST_F(Sound, CrossFadesBetweenTracksAndToTheCurrentOneOnlyRaisesIt) {
    // A fade of a tenth of a second brings the master up quickly, so it no longer affects the
    // levels read later.
    sound().fade("application", 0, 1, SoundManager::FadeOptions{0.1});
    sound().cross("house");
    tp->ms(2000);
    EXPECT_EQ(sound().currentId, "house");
    EXPECT_DOUBLE_EQ(heard("house"), 1);
    // Lowers the current track, so that crossing to it again has something to raise.
    sound().fade("house", -1, 0.3, SoundManager::FadeOptions{0.1});
    tp->ms(200);
    sound().cross("house");
    EXPECT_EQ(sound().currentId, "house");
    tp->ms(2000);
    EXPECT_DOUBLE_EQ(heard("house"), 1) << "crossing to the current track brings it back up";
    sound().cross("hospital");
    tp->ms(1000);
    // Both fades run over the same two seconds, so at the halfway point one track has risen to 0.5
    // and the other has fallen to it.
    EXPECT_NEAR(own("hospital"), 0.5, 0.02);
    EXPECT_NEAR(own("house"), 0.5, 0.02);
    tp->ms(1000);
    EXPECT_EQ(sound().currentId, "hospital");
    EXPECT_DOUBLE_EQ(own("hospital"), 1);
    EXPECT_DOUBLE_EQ(own("house"), 0);
}

TEST_F(Sound, NewFadeReplacesARunningOneFromWhereItGot) {
    sound().fade("application", 0, 1, SoundManager::FadeOptions{0.1});
    sound().fade("house", -1, 1);
    tp->ms(1000);
    double reached = own("house");
    EXPECT_NEAR(reached, 0.5, 0.02);
    sound().fade("house", -1, 0);
    tp->ms(10);
    // A fade that restarted from 1 would still be near 1 after ten milliseconds, well above the
    // level reached.
    EXPECT_LE(own("house"), reached) << "goes down from the level it had reached";
    tp->ms(2000);
    EXPECT_EQ(own("house"), 0);
    EXPECT_EQ(heard("house"), 0);
}

TEST_F(Sound, UnknownIdsAndRegisteringTwiceAreHarmless) {
    sound().fade("nothing", -1, 1);
    sound().cross("nothing");
    // The id becomes the current one even though no sound is registered under it.
    EXPECT_EQ(sound().currentId, "nothing");
    auto again = std::make_shared<MusicClipSource>("SceneSound02");
    sound().registerSound(again, "house", false, true, 1, "application");
    EXPECT_EQ(sound().getSoundById("house")->ref, again) << "the newer source is kept";
}
