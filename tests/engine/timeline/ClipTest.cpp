/*
 * Drives clips tick by tick and checks the frame they stand on, the cues they send and the
 * children they hold. Each test describes its clips with TestClip, hands them to a test platform,
 * and puts an instance on the stage, where ticks, jumps and listeners act on it. A clip starts on
 * frame 1 and moves one frame a tick, so three ticks of free play bring it to frame 4.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/timeline/Clip.h"
#include "support/TestClip.h"
#include "support/TestPlatform.h"

using namespace engine;
using testing_support::TestClip;
using testing_support::TestPlatform;

namespace {

// A clip that records every cue it sends, with the frame it was sent on.
struct CueLog {
    // Each entry reads name@frame, with the frame taken as the cue arrives. The listeners hold
    // this object's address, so it must stay in place for as long as the clip can send cues.
    explicit CueLog(Clip& clip, std::vector<std::string> names) : clip(clip) {
        for (const auto& n : names) {
            clip.addEventListener(n, [this, n](Event&) {
                // The constructor's parameter hides the member and is not captured, so the member
                // has to be named through this.
                log.push_back(n + "@" + std::to_string(this->clip.currentFrame()));
            });
        }
    }
    Clip& clip;
    std::vector<std::string> log;
};

// The stage holds the clip as well as the returned pointer, so both have to let go before it is
// destroyed.
std::shared_ptr<Clip> onStage(TestPlatform& tp, const char* name) {
    auto clip = Clip::create(tp.platform().assets(), name);
    tp.stage().addChild(clip);
    return clip;
}

}  // namespace

TEST(ClipTimeline, PlayingEmitsEachCueOnceAndHonoursStops) {
    TestPlatform tp({TestClip("A", 6).cue(2, "two").cue(4, "four").stop(4).cue(6, "six").build()});
    auto clip = onStage(tp, "A");
    CueLog cues(*clip, {"two", "four", "six"});
    EXPECT_TRUE(clip->isPlaying());
    // Three ticks reach the stop on frame 4; the other seven must neither move the clip nor send
    // "four" again.
    tp.ticks(10);
    EXPECT_EQ(cues.log, (std::vector<std::string>{"two@2", "four@4"}));
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    clip->play();
    tp.ticks(3);  // 5, 6, then back to 1
    EXPECT_EQ(cues.log.back(), "six@6");
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(ClipTimeline, JumpsEmitTheTargetFramesCuesAndHonourItsStop) {
    TestPlatform tp(
        {TestClip("A", 20).stop(1).label("IN", 5).cue(5, "five").stop(8).cue(8, "eight").build()});
    auto clip = onStage(tp, "A");
    CueLog cues(*clip, {"five", "eight"});
    tp.ticks(5);
    EXPECT_EQ(clip->currentFrame(), 1) << "frame 1 holds the clip still";

    clip->gotoAndPlay("IN");
    // No tick has passed since the jump, so the cue has to be sent within the call itself.
    EXPECT_EQ(cues.log, (std::vector<std::string>{"five@5"}));
    tp.ticks(1);
    EXPECT_EQ(clip->currentFrame(), 6);
    tp.ticks(5);
    EXPECT_EQ(clip->currentFrame(), 8);
    // The clip already stands on 8, yet the jump sends the frame's cue again. That is why
    // "eight@8" appears twice: once from playing, once from the jump.
    clip->gotoAndPlay(8);  // arriving on a stop by a jump stops there too
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(cues.log, (std::vector<std::string>{"five@5", "eight@8", "eight@8"}));
    clip->gotoAndStop(5);
    EXPECT_EQ(cues.log.back(), "five@5");
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->hasLabel("IN"));
    EXPECT_FALSE(clip->hasLabel("OUT"));
}

TEST(ClipTimeline, ListenerJumpingAwayCutsTheRestOfTheFramesCues) {
    TestPlatform tp({TestClip("A", 12)
                         .cue(3, "first")
                         .cue(3, "second")
                         .label("AWAY", 10)
                         .cue(10, "away")
                         .stop(10)
                         .build()});
    auto clip = onStage(tp, "A");
    // The log is registered before the listener that jumps, so "first" is noted while the clip is
    // still on frame 3.
    CueLog cues(*clip, {"first", "second", "away"});
    clip->addEventListener("first", [&](Event&) { clip->gotoAndPlay("AWAY"); });
    tp.ticks(4);
    EXPECT_EQ(cues.log, (std::vector<std::string>{"first@3", "away@10"}));
    EXPECT_EQ(clip->currentFrame(), 10);
}

TEST(ClipTimeline, JumpShowsItsFrameForTheRestOfTheTick) {
    // B's cue on frame 2 jumps A; A, stepped later in the same tick, must not move on from there.
    TestPlatform tp({TestClip("B", 3).cue(2, "go").stop(2).build(),
                     TestClip("A", 10).stop(1).label("X", 5).build()});
    // B has to be put on the stage before A, so that its cue comes before A's own step in the
    // tick.
    auto b = onStage(tp, "B");
    auto a = onStage(tp, "A");
    b->addEventListener("go", [&](Event&) { a->gotoAndPlay("X"); });
    tp.ticks(1);
    EXPECT_EQ(a->currentFrame(), 5);
    tp.ticks(1);
    EXPECT_EQ(a->currentFrame(), 6);
}

TEST(ClipTimeline, LargeTimeStepPassesEveryFrameInOrder) {
    TestClip spec("A", 40);
    for (int f = 1; f <= 40; ++f) spec.cue(f, "f");
    TestPlatform tp({spec.stop(40).build()});
    auto clip = onStage(tp, "A");
    std::vector<int> frames;
    clip->addEventListener("f", [&](Event&) { frames.push_back(clip->currentFrame()); });
    tp.ms(2000);
    // The clip already stands on frame 1 when the listener is added, so the cues heard are those
    // of frames 2 to 40: entry 0 is 2 and entry 38 is 40.
    ASSERT_EQ(frames.size(), 39u);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)], i + 2);
}

TEST(ClipTimeline, SpanChildrenAreNewEachTimeTheirSpanIsEntered) {
    TestPlatform tp({TestClip("A", 6)
                         .child(ChildKind::Button, "skip", {0, 0, 10, 10}, "", 2, 3)
                         .child(ChildKind::Button, "always", {20, 0, 10, 10})
                         .build()});
    auto clip = onStage(tp, "A");
    EXPECT_EQ(clip->childByName("skip"), nullptr);
    ASSERT_NE(clip->childByName("always"), nullptr);
    tp.ticks(1);
    auto* first = clip->childByName("skip");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->onStage());
    // "skip" is described before "always", so it has to go in front of a child that is already
    // there.
    EXPECT_EQ(clip->childIndex(first), 0) << "children keep the order of their descriptions";
    // A weak pointer does not keep the child alive, so its expiry shows that the clip dropped the
    // instance. The raw pointer must not be followed once the span is left.
    std::weak_ptr<DisplayObject> firstInstance = first->weak_from_this();
    tp.ticks(1);
    EXPECT_EQ(clip->childByName("skip"), first);
    // Now on frame 4, just past the span of 2 to 3.
    tp.ticks(1);
    EXPECT_EQ(clip->childByName("skip"), nullptr);
    EXPECT_TRUE(firstInstance.expired());
    clip->gotoAndStop(2);
    ASSERT_NE(clip->childByName("skip"), nullptr);
    EXPECT_TRUE(firstInstance.expired()) << "re-entering the span makes a new instance";
}

TEST(ClipTimeline, ChildClipsPlayTheirOwnTimelines) {
    TestPlatform tp(
        {TestClip("Fan", 4).build(),
         TestClip("Room", 2).stop(1).child(ChildKind::Clip, "fan", {0, 0, 10, 10}, "Fan").build()});
    auto room = onStage(tp, "Room");
    auto* fan = room->childAs<Clip>("fan");
    ASSERT_NE(fan, nullptr);
    // The room is held on frame 1 while the fan goes through 2, 3, 4, 1 and 2.
    tp.ticks(5);
    EXPECT_EQ(room->currentFrame(), 1);
    EXPECT_EQ(fan->currentFrame(), 2) << "the fan loops 1..4 by itself";
}

TEST(ClipTimeline, CueListenerMayTakeTheClipOffTheStage) {
    TestPlatform tp({TestClip("A", 4).cue(2, "bye").cue(2, "after").build()});
    auto clip = onStage(tp, "A");
    std::weak_ptr<Clip> watch = clip;
    int after = 0;
    // Gives up both owning pointers while the clip is still sending the cues of this frame, so the
    // clip has to stay alive by other means until that is done.
    clip->addEventListener("bye", [&](Event&) {
        tp.stage().removeChild(clip.get());
        clip.reset();
    });
    // The pointer from lock() lasts only for this statement, so it does not keep the clip alive
    // and spoil the check for expiry.
    watch.lock()->addEventListener("after", [&](Event&) { ++after; });
    tp.ticks(3);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0) << "a clip taken off the stage sends no more of its frame's cues";
}
