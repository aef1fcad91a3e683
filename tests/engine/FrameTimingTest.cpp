/*
 * Tests the frame timing pieces on a scripted clock: the interval and step rules, the due and idle
 * checks, ElapsedClock's running seconds, FrameRateEstimator's extra delay, DisplayPacer's rhythm
 * and the idle hold built from FrameWait. PacedLoop drives the pacer the way the loop does at
 * FrameRate -1. It asks waitAt for the current time, waits that long for a message, reports
 * frameBegan and then spends the frame's cost. Many tests start near the 32-bit timer's wrap or
 * after weeks of uptime, where tick differences must still come out right.
 */
#include "engine/FrameTiming.h"
#include "engine/FrameRateEstimator.h"
#include "tests/support/ScriptedClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace frametiming;

// The interval is 1000 divided by the rate, truncated: 1000/60 = 16.67 gives 16, and 1000/30 =
// 33.3 gives 33. Rates 0 and -1 have no fixed interval.
TEST(FrameTiming, FrameRateGivesTruncatedFixedInterval) {
    EXPECT_EQ(16u, fixedIntervalFor(60));
    EXPECT_EQ(33u, fixedIntervalFor(30));
    EXPECT_EQ(0u, fixedIntervalFor(0));
    EXPECT_EQ(0u, fixedIntervalFor(-1));
}

// Steps up to 200 ms stand as they are. A longer step is replaced by the fixed interval, or by 10
// ms when there is none. 17 ms against an interval of 16 stays 0.017, so short steps are not
// rounded to the interval.
TEST(FrameTiming, LongStepsBecomeOneNominalFrame) {
    EXPECT_FLOAT_EQ(0.2f, frameStepFor(200, 0));
    EXPECT_FLOAT_EQ(0.01f, frameStepFor(201, 0));
    EXPECT_FLOAT_EQ(0.016f, frameStepFor(5000, 16));
    EXPECT_FLOAT_EQ(0.017f, frameStepFor(17, 16));
}

// The running time after weeks of frames: the scripted uptime starts the
// clock there instead of summing millions of steps.
TEST(ElapsedClock, KeepsAdvancingAfterWeeksOfUptime) {
    struct Case {
        const char* name;
        uint64_t startMs;
        float resolution; // of a float at that uptime
    };
    // 64-bit, since a year is 31,536,000,000 ms, past 32 bits.
    const uint64_t day = 24ull * 60 * 60 * 1000;
    const Case cases[] = {
        {"FreshStart", 0, 0.0001f},
        {"TwelveDays", 12 * day, 0.125f},
        {"FourWeeks", 28 * day, 0.25f},
        {"OneYear", 365 * day, 4.0f},
    };
    // The tolerance is the float spacing near that uptime. Four weeks is 2,419,200 s, between 2^21
    // and 2^22, where floats lie 0.25 apart. A year is 31,536,000 s, between 2^24 and 2^25, where
    // they lie 4 apart, so adding 0.04 to such a float would round straight back to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElapsedClock clock(c.startMs);
        const float before = clock.seconds();
        for (int frame = 0; frame < 250; ++frame) { // 25 frames a second for ten seconds
            EXPECT_FLOAT_EQ(0.04f, clock.advance(40, 0));
        }
        // The ten seconds must still show up, which a plain float sum would lose at a year.
        EXPECT_NEAR(10.0f, clock.seconds() - before, c.resolution);
    }
}

// 5000 ms with no interval counts 10 ms, with an interval of 33 it counts 33, and 200 ms counts in
// full: 0.010 + 0.033 + 0.200 = 0.243 s.
TEST(ElapsedClock, CreditsLongStepsAsOneNominalFrame) {
    ElapsedClock clock;
    clock.advance(5000, 0);  // 10 ms
    clock.advance(5000, 33); // the fixed interval
    clock.advance(200, 0);   // still a step of its own
    EXPECT_FLOAT_EQ(0.243f, clock.seconds());
    clock.restart();
    EXPECT_EQ(0.0f, clock.seconds());
}

// A frame is due once the elapsed time reaches the interval plus the extra delay: 16 + 13 = 29, so
// 28 is not yet due. With no interval, one millisecond is enough.
TEST(FrameTiming, FrameIsDueAtIntervalPlusExtraDelay) {
    EXPECT_FALSE(frameDue(15, 16, 0));
    EXPECT_TRUE(frameDue(16, 16, 0));
    EXPECT_FALSE(frameDue(28, 16, 13));
    EXPECT_TRUE(frameDue(29, 16, 13));
    EXPECT_TRUE(frameDue(1, 0, 0));
}

// Idles only while at least 4 ms remain: 12 of 16 leaves 4, and 13 leaves 3, which is spun out.
// With no interval there is nothing to idle before.
TEST(FrameTiming, IdlesOnlyWellBeforeTheNextFixedFrame) {
    EXPECT_TRUE(shouldIdle(12, 16));
    EXPECT_FALSE(shouldIdle(13, 16));
    EXPECT_FALSE(shouldIdle(1, 0));
}

// The smoothed time climbs toward 30 without reaching it and truncates to 29, and 29 - 16 gives
// the 13 ms delay.
TEST(FrameRateEstimator, SteadyThirtyAgainstSixteenSettlesAtThirteen) {
    FrameRateEstimator estimator;
    uint32_t delay = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        delay = estimator.pace(30, 16);
    }
    EXPECT_EQ(13u, delay);
    EXPECT_LT(estimator.smoothed(), 30.0f);
    EXPECT_GT(estimator.smoothed(), 29.9f);
}

// From 0, one 30 ms frame moves the smoothed time 5% of the way, to 1.5.
TEST(FrameRateEstimator, FirstFrameMovesFivePercentAndFastFramesNeedNoDelay) {
    FrameRateEstimator estimator;
    EXPECT_EQ(0u, estimator.pace(30, 16)); // smoothed 1.5 truncates to 1, below 16
    EXPECT_FLOAT_EQ(1.5f, estimator.smoothed());
    FrameRateEstimator idle;
    EXPECT_EQ(0u, idle.pace(0, 0));
}

// A frame slower than the smoothed time moves it 40% of the gap: from about 20, a 40 ms frame
// lifts it to about 28.
TEST(FrameRateEstimator, SuddenSlowFrameIsFollowedQuickly) {
    FrameRateEstimator estimator;
    for (int frame = 0; frame < 500; ++frame) {
        estimator.pace(20, 0);
    }
    const float before = estimator.smoothed();
    estimator.pace(40, 0);
    EXPECT_NEAR(before + 0.4f * (40.0f - before), estimator.smoothed(), 0.001f);
}

// Display pacing ----------------------------------------------------------

// The engine loop's shape for FrameRate -1: wait for the pacer (for a
// message, as the loop does), begin the frame, then let its work and its
// present take `cost(start)` milliseconds of the scripted clock.
class PacedLoop {
public:
    explicit PacedLoop(int refreshRate) { pacer.setRefreshRate(refreshRate); }

    // For each frame, a nonzero wait from waitAt is spent as waitForMessage on the scripted clock.
    // The wait is recorded even when it is 0. The start read after the wait is reported to the
    // pacer before cost is added.
    void run(int frames, const std::function<uint32_t(uint32_t start)>& cost) {
        for (int i = 0; i < frames; ++i) {
            const uint32_t wait = pacer.waitAt(clock.now());
            if (wait > 0) {
                clock.waitForMessage(wait);
            }
            addedWaits.push_back(wait);
            const uint32_t start = clock.now();
            pacer.frameBegan(start);
            starts.push_back(start);
            clock.time += cost(start);
        }
    }

    // Gaps between consecutive starts; uint32 subtraction keeps them right across the timer's
    // wrap.
    std::vector<uint32_t> intervals() const {
        std::vector<uint32_t> result;
        for (size_t i = 1; i < starts.size(); ++i) {
            result.push_back(starts[i] - starts[i - 1]);
        }
        return result;
    }

    testsupport::ScriptedClock clock;
    DisplayPacer pacer;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> addedWaits;
};

// The timer's reading at the first 60 Hz refresh after `t`, refreshes counted
// from the clock's start.
uint32_t refreshAfter(uint32_t t) {
    // k is the number of the first refresh strictly after t. For t 20 ms after base: 20*60/1000 =
    // 1, so k = 2, and 2*1000/60 = 33, putting that refresh at base + 33. The products are 64-bit
    // so they cannot overflow.
    const uint64_t base = testsupport::ScriptedClock().time;
    const uint64_t k = ((t - base) * 60ull) / 1000ull + 1;
    return uint32_t(base + k * 1000ull / 60ull);
}

TEST(DisplayPacing, PresentThatWaitsForTheDisplayGetsNoAddedWait) {
    PacedLoop loop(60);
    loop.clock.time = refreshAfter(loop.clock.time); // the first frame starts on a refresh
    // Each frame ends at the first refresh at least 3 ms after it began, like a present that
    // blocks until the display refreshes.
    loop.run(120, [](uint32_t start) { return refreshAfter(start + 3) - start; });
    for (size_t i = 0; i < loop.addedWaits.size(); ++i) {
        EXPECT_EQ(0u, loop.addedWaits[i]) << "frame " << i;
    }
    for (uint32_t interval : loop.intervals()) {
        // 60 Hz refreshes in whole milliseconds fall 16 or 17 apart.
        EXPECT_TRUE(interval == 16 || interval == 17) << interval;
    }
}

TEST(DisplayPacing, PresentThatReturnsAtOnceWaitsOutThePeriod) {
    PacedLoop loop(60);
    // With 2 ms frames, the pacer fills each 16 or 17 ms period with a 14 or 15 ms wait.
    loop.run(61, [](uint32_t) { return 2u; });
    EXPECT_EQ(0u, loop.addedWaits[0]) << "the first frame has nothing to wait for";
    for (size_t i = 1; i < loop.addedWaits.size(); ++i) {
        EXPECT_TRUE(loop.addedWaits[i] == 14 || loop.addedWaits[i] == 15) << loop.addedWaits[i];
    }
    // Sixty periods are exactly one second: never faster than the display.
    EXPECT_EQ(1000u, loop.starts.back() - loop.starts.front());
}

// The second frame takes 40 ms. The frame after it starts with no wait, and the one after that
// comes a full period later rather than sooner.
TEST(DisplayPacing, SlowFrameStartsTheNextAtOnceWithoutCatchingUp) {
    PacedLoop loop(60);
    int frame = 0;
    loop.run(4, [&frame](uint32_t) { return ++frame == 2 ? 40u : 2u; });
    EXPECT_EQ(0u, loop.addedWaits[2]) << "after the slow frame";
    EXPECT_EQ(40u, loop.intervals()[1]);
    EXPECT_TRUE(loop.intervals()[2] == 16 || loop.intervals()[2] == 17)
        << "frames after an overrun keep the period: " << loop.intervals()[2];
}

TEST(DisplayPacing, RefreshRateSetsTheRhythmAndNoRateMeansSixty) {
    struct Case {
        int refreshRate;
        int periodsPerSecond;
    };
    // 0 and 1 are Windows' "default rate"; nothing under 20 Hz is a rate.
    const Case cases[] = {{60, 60}, {0, 60},  {1, 60},    {19, 60},  {-5, 60},
                          {20, 20}, {75, 75}, {144, 144}, {240, 240}};
    // Running periodsPerSecond + 1 frames spans periodsPerSecond periods, which must take exactly
    // 1000 ms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        PacedLoop loop(c.refreshRate);
        EXPECT_EQ(c.periodsPerSecond, loop.pacer.refreshRate());
        loop.run(c.periodsPerSecond + 1, [](uint32_t) { return 1u; });
        EXPECT_EQ(1000u, loop.starts.back() - loop.starts.front());
    }
}

// The first 144 Hz frame comes within 7 ms of the last 60 Hz frame, about one 144 Hz period
// (1000/144 = 6.9). The 144 periods from it take 1000 ms.
TEST(DisplayPacing, NewRefreshRateHoldsFromTheNextFrame) {
    PacedLoop loop(60);
    loop.run(10, [](uint32_t) { return 2u; });
    const uint32_t lastAt60 = loop.starts.back();
    loop.pacer.setRefreshRate(144);
    loop.run(145, [](uint32_t) { return 2u; });
    const uint32_t firstAt144 = loop.starts[10];
    EXPECT_LE(firstAt144 - lastAt60, 7u) << "waited out the old period";
    EXPECT_EQ(1000u, loop.starts.back() - firstAt144);
}

// Starting at 7 days, the 49 day gap also passes the 32-bit wrap. The first frame after each gap
// waits at most one period, and sixty periods from it still take 1000 ms.
TEST(DisplayPacing, WeeksWithoutAFrameNeverHoldTheNextOneBack) {
    const uint32_t day = 24u * 60 * 60 * 1000;
    // Idle (display off) for longer than the timer's signed half, and for
    // just under its whole turn.
    const uint32_t gaps[] = {25 * day, 40 * day, 49 * day};
    for (uint32_t gap : gaps) {
        SCOPED_TRACE(gap / day);
        PacedLoop loop(60);
        loop.clock.time = 7 * day; // weeks of uptime before
        loop.run(3, [](uint32_t) { return 2u; });
        loop.clock.time += gap;
        loop.run(61, [](uint32_t) { return 2u; });
        EXPECT_LE(loop.addedWaits[3], 17u) << "the first frame after the gap";
        EXPECT_EQ(1000u, loop.starts.back() - loop.starts[3]) << "the rhythm from it on";
    }
}

// Starts 16 ms before the wrap, so the four frames cross zero.
TEST(DisplayPacing, TimerWrapDoesNotStallTheLoop) {
    PacedLoop loop(60);
    loop.clock.time = 0xFFFFFFF0u;
    loop.run(4, [](uint32_t) { return 1u; });
    for (uint32_t interval : loop.intervals()) {
        EXPECT_TRUE(interval == 16 || interval == 17) << interval;
    }
}

// Idle time the application asks for ------------------------------------------

TEST(IdleRequest, HoldsForItsTimeUntilAMessageComes) {
    struct Case {
        const char* name;
        int frameWait;
        uint32_t at; // milliseconds after the frame
        bool messageSince;
        uint32_t left;
    };
    const uint32_t forever = EngineClock::forever;
    const Case cases[] = {
        {"NoRequest", 0, 0, false, 0},
        {"FreshRequest", 40, 0, false, 40},
        {"PartlyWaited", 40, 25, false, 15},
        {"RunOut", 40, 40, false, 0},
        {"LongRunOut", 40, 5000, false, 0},
        {"MessageEndsIt", 40, 5, true, 0},
        {"UntilAMessage", -1, 100000, false, forever},
        {"MessageEndsTheEndless", -1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The times asked about run from here past zero.
        const uint32_t frameEnd = 0xFFFFFFF0u; // across the timer's wrap
        // The request is made at the frame's end, and idleLeft gives what remains of it. With 40
        // asked and 25 passed, 15 are left. A message since the frame ends the request, and -1
        // holds forever until a message comes.
        const IdleRequest request = idleRequestFor(c.frameWait, frameEnd);
        EXPECT_EQ(c.left, idleLeft(request, frameEnd + c.at, c.messageSince));
    }
}

// 25 days is past 2^31 ms and 49 days just under 2^32; either gap must read as run out, not as a
// time before the frame.
TEST(IdleRequest, EndsWhenWeeksPassedSinceTheFrame) {
    const uint32_t day = 24u * 60 * 60 * 1000;
    const uint32_t frameEnd = 7 * day;
    const IdleRequest request = idleRequestFor(40, frameEnd);
    for (uint32_t gap : {25 * day, 49 * day}) {
        SCOPED_TRACE(gap / day);
        EXPECT_EQ(0u, idleLeft(request, frameEnd + gap, false));
    }
}

} // namespace
