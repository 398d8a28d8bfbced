#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Timer.h"
#include "engine/platform/VirtualClock.h"
#include "support/IdleGame.h"
#include "support/TestPlatform.h"

namespace engine {
namespace {

using testing_support::IdleGame;

class ScriptTime : public ::testing::Test {
protected:
    ScriptRunner runner() {
        return ScriptRunner(
            tp.platform(), game,
            {[this](double ms) { tp.platform().advance(ms); },
             [](const std::string&) -> Result<bool> { return true; }, [] { return false; }},
            out);
    }
    std::int64_t now() { return tp.platform().clock().micros(); }

    testing_support::TestPlatform tp;
    IdleGame game;
    std::ostringstream out;
};

TEST_F(ScriptTime, AdvanceBeyondADayIsRefusedAndTimeNeverGoesBack) {
    ScriptRunner r = runner();
    ASSERT_TRUE(r.step("advance 1000").ok());
    for (const char* step : {"advance 1e300", "advance 9.3e15", "advance 86400001", "wait 1e300"}) {
        SCOPED_TRACE(step);
        Result<bool> refused = r.step(step);
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find("86400"), std::string::npos)
            << refused.error().message;
        EXPECT_EQ(now(), 1'000'000);
    }
    // The platform itself never lets the clock overflow, whoever asks.
    for (double ms : {1e300, 9.3e15, std::numeric_limits<double>::max()}) {
        tp.platform().advance(ms);
        EXPECT_EQ(now(), 1'000'000) << ms;
    }
}

// Something on the stage that never moves, counting the ticks that reach it.
class StillThing : public DisplayObject {
public:
    void advanceTimeline(std::uint64_t) override { ++stepped; }
    int stepped = 0;
};

TEST_F(ScriptTime, ADayOfAStageAtRestCostsLittleAndKeepsTimersAndTicksInOrder) {
    auto still = std::make_shared<StillThing>();
    tp.stage().addChild(still);
    // A timer half-way through the day falls on a frame tick; it runs after that tick.
    std::uint64_t ticksWhenTimerRan = 0;
    std::int64_t timeWhenTimerRan = 0;
    Timer timer(tp.platform().scheduler());
    timer.start(43'200'000, [&] {
        ticksWhenTimerRan = tp.stage().tickCount();
        timeWhenTimerRan = now();
    });
    ScriptRunner r = runner();
    ASSERT_TRUE(r.step("advance 86400000").ok());

    EXPECT_EQ(now(), 86'400'000'000);
    EXPECT_EQ(tp.stage().tickCount(), 86'400ull * VirtualClock::FRAME_RATE);
    EXPECT_EQ(timeWhenTimerRan, 43'200'000'000);
    EXPECT_EQ(ticksWhenTimerRan, 43'200ull * VirtualClock::FRAME_RATE);
    // The 2.6 million ticks of a stage at rest pass without stepping it one by one.
    EXPECT_LT(still->stepped, 100);
}

}  // namespace
}  // namespace engine
