/*
 * Checks that FramePacer::delayAfterFrame returns millisecond waits that hold frames to a fixed
 * schedule counted from the clock reading at construction. The wait has frame time taken off it,
 * fractional intervals are carried so no drift builds, and the schedule restarts after a far-late
 * frame, survives the timer wrapping and refuses bad rates.
 */
#include "platform/window/FramePacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/ManualClock.hpp"

using aster::FramePacer;
using aster::ManualClock;

namespace {
// Frames that take no time: the clock moves only by the waits.
std::vector<int> idleWaits(ManualClock& clock, FramePacer& pacer, double frameRate, int frames) {
    std::vector<int> waits;
    for (int i = 0; i < frames; ++i) {
        waits.push_back(pacer.delayAfterFrame(frameRate));
        clock.advance(waits.back());
    }
    return waits;
}

// A clock a test can set anywhere, backwards included (as a wrapped timer reads).
class SetClock : public aster::Clock {
public:
    [[nodiscard]] int getTimer() const override { return now; }
    int now = 0;
};
}  // namespace

TEST(FramePacer, SixtyFramesAtSixtyPerSecondTakeOneSecondWithoutDrift) {
    ManualClock clock;
    FramePacer pacer(clock);
    // At 60 per second the interval is 16.67 ms, so 600 frames must end at exactly 10000; waits of
    // only 16 would fall 400 short.
    const auto waits = idleWaits(clock, pacer, 60, 600);
    EXPECT_EQ(clock.getTimer(), 10000);
    for (int wait : waits) {
        EXPECT_TRUE(wait == 16 || wait == 17) << wait;
    }
}

TEST(FramePacer, TimeSpentInTheFrameIsTakenOffTheWait) {
    ManualClock clock;
    FramePacer pacer(clock);
    clock.advance(10);
    EXPECT_EQ(pacer.delayAfterFrame(50), 10);
    clock.advance(10 + 15);
    // Rate 50 means 20 ms steps: the second deadline is 40 and the clock reads 10 + 10 + 15 = 35.
    EXPECT_EQ(pacer.delayAfterFrame(50), 5);
}

TEST(FramePacer, ANewRateTakesEffectFromTheNextInterval) {
    ManualClock clock;
    FramePacer pacer(clock);
    idleWaits(clock, pacer, 60, 3);
    const auto slower = idleWaits(clock, pacer, 20, 3);
    EXPECT_EQ(slower, (std::vector<int>{50, 50, 50}));
}

TEST(FramePacer, ALongFrameMovesTheScheduleInsteadOfCausingABurst) {
    ManualClock clock;
    FramePacer pacer(clock);
    clock.advance(500);
    EXPECT_EQ(pacer.delayAfterFrame(50), 0);
    // Plain 20 ms waits afterwards show the schedule restarts from 500 instead of waiting 0 until
    // it catches up.
    const auto after = idleWaits(clock, pacer, 50, 3);
    EXPECT_EQ(after, (std::vector<int>{20, 20, 20}));
}

TEST(FramePacer, ASlightlyLateFrameIsMadeUpByTheNextWait) {
    ManualClock clock;
    FramePacer pacer(clock);
    clock.advance(25);
    EXPECT_EQ(pacer.delayAfterFrame(50), 0);
    // The missed 5 ms leaves the schedule alone: the next deadline stays at 40, so from 25 the
    // wait is 15.
    EXPECT_EQ(pacer.delayAfterFrame(50), 15);
}

TEST(FramePacer, TheScheduleSurvivesTheTimerWrappingAround) {
    SetClock clock;
    clock.now = std::numeric_limits<int>::max() - 5;
    FramePacer pacer(clock);
    // 10 ms later the 32-bit timer reads a large negative number.
    clock.now = std::numeric_limits<int>::min() + 4;
    // The 20 ms deadline wraps the same way, so 10 ms remain.
    EXPECT_EQ(pacer.delayAfterFrame(50), 10);
}

TEST(FramePacer, ARateThatIsNotPositiveAndFiniteIsRefused) {
    ManualClock clock;
    FramePacer pacer(clock);
    for (double rate : {0.0, -30.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW((void)pacer.delayAfterFrame(rate), aster::Error);
    }
}

TEST(FramePacer, AVerySlowRateWaitsLongButWithinRange) {
    ManualClock clock;
    FramePacer pacer(clock);
    // 1e-9 per second is an interval of 1e12 ms, clamped to the largest int.
    EXPECT_EQ(pacer.delayAfterFrame(1e-9), std::numeric_limits<int>::max());
}
