/*
 * Runs timers, tweens and the stage's frame ticks against a clock that the tests move by hand, and
 * checks what fires and in which order. A test creates its TestPlatform first, arms timers or
 * listeners that write to local variables, advances time with ms() or ticks(), and then compares
 * what was written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Stage.h"
#include "engine/platform/Timer.h"
#include "engine/platform/Tween.h"
#include "support/TestPlatform.h"

using namespace engine;
using testing_support::TestPlatform;

TEST(Timers, FireInDueOrderAndOnlyWhenTimeReachesThem) {
    TestPlatform tp;
    std::vector<std::string> log;
    Timer late, early, same;
    late.start(100, [&] { log.push_back("late"); });
    early.start(50, [&] { log.push_back("early"); });
    same.start(100, [&] { log.push_back("same"); });
    // 99.9 ms is past the 50 ms timer and just short of the other two. The next 0.1 brings the
    // clock to 100, where the two that are due together fire in the order they were started.
    tp.ms(99.9);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    tp.ms(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "same"}));
    EXPECT_FALSE(late.running());
}

TEST(Timers, DestroyingOrRestartingCancels) {
    TestPlatform tp;
    int fired = 0;
    {
        // Goes out of scope with its 10 ms still to run, so the callback must never add its 1.
        Timer t;
        t.start(10, [&] { ++fired; });
    }
    Timer again;
    again.start(10, [&] { fired += 10; });
    // Starting again replaces the pending 10 ms callback: nothing is added at 20 ms, and 30 ms
    // adds 100, not 110.
    again.start(30, [&] { fired += 100; });
    tp.ms(20);
    EXPECT_EQ(fired, 0);
    tp.ms(10);
    EXPECT_EQ(fired, 100);
}

TEST(Timers, ZeroDelayTimerStartedByATimerRunsInTheNextPassAtTheSameTime) {
    TestPlatform tp;
    std::vector<std::string> log;
    Timer outer, inner;
    outer.start(10, [&] {
        inner.start(0, [&] { log.push_back("inner"); });
        log.push_back("outer");
    });
    tp.ms(10);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(FrameOrder, TimerDueWithATickRunsAfterTheTick) {
    TestPlatform tp;
    std::vector<std::string> log;
    auto probe = std::make_shared<Container>();
    tp.stage().addChild(probe);
    probe->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("tick"); });
    Timer t;
    t.start(100, [&] { log.push_back("timer"); });  // tick 3 falls due at 100 ms too
    tp.ms(100);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "tick", "timer"}));
    EXPECT_EQ(tp.stage().tickCount(), 3u);
}

// The stage keeps its walk of the tree from tick to tick; every change of the tree between
// ticks, however deep, must show at the next one, and an object gone since must not be touched.
TEST(FrameOrder, EachTickFollowsTheTreeAsItIsThen) {
    TestPlatform tp;
    std::vector<std::string> log;
    auto hearing = [&](const std::string& name) {
        auto o = std::make_shared<Container>();
        // The name is captured by copy because the listener outlives this call.
        o->addEventListener(Event::ENTER_FRAME, [&log, name](Event&) { log.push_back(name); });
        return o;
    };
    auto a = hearing("a"), c = hearing("c");
    tp.stage().addChild(a);
    // No pointer to b is kept here, so removing it from the stage later ends its life.
    tp.stage().addChild(hearing("b"));
    tp.stage().addChild(c);
    tp.ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    log.clear();
    tp.stage().removeChildAt(1);  // b goes and is destroyed
    tp.stage().setChildIndex(c.get(), 0);
    a->addChild(hearing("deep"));
    tp.ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "deep"}));

    log.clear();
    a->removeChildren();
    tp.ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
}

TEST(Tweens, StepLinearlyPerTickAndLandOnTheTarget) {
    TestPlatform tp;
    std::vector<double> values;
    bool done = false;
    Tween tween;
    tween.start(
        0, 1, 100, [&](double v) { values.push_back(v); }, [&] { done = true; });
    // Three ticks fit into the tween's 100 ms, giving 1/3, 2/3 and 1. The other 900 ms must add no
    // value.
    tp.ms(1000);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 1.0 / 3, 1e-3);
    EXPECT_NEAR(values[1], 2.0 / 3, 1e-3);
    EXPECT_DOUBLE_EQ(values[2], 1.0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tween.running());
}

TEST(Tweens, CancelledTweenStepsNoMore) {
    TestPlatform tp;
    int steps = 0;
    Tween tween;
    tween.start(0, 1, 1000, [&](double) {
        // Cancels from inside the tween's own step callback, at the second tick.
        if (++steps == 2) tween.cancel();
    });
    tp.ms(500);
    EXPECT_EQ(steps, 2);
}
