#include "engine/FrameTiming.h"
#include "engine/FrameRateEstimator.h"
#include "tests/support/ScriptedClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace frametiming;

TEST(FrameTiming, FrameRateGivesTruncatedFixedInterval) {
    EXPECT_EQ(16u, fixedIntervalFor(60));
    EXPECT_EQ(33u, fixedIntervalFor(30));
    EXPECT_EQ(0u, fixedIntervalFor(0));
    EXPECT_EQ(0u, fixedIntervalFor(-1));
}

TEST(FrameTiming, LongStepsBecomeOneNominalFrame) {
    EXPECT_FLOAT_EQ(0.2f, frameStepFor(200, 0));
    EXPECT_FLOAT_EQ(0.01f, frameStepFor(201, 0));
    EXPECT_FLOAT_EQ(0.016f, frameStepFor(5000, 16));
    EXPECT_FLOAT_EQ(0.017f, frameStepFor(17, 16));
}

TEST(FrameTiming, FrameIsDueAtIntervalPlusExtraDelay) {
    EXPECT_FALSE(frameDue(15, 16, 0));
    EXPECT_TRUE(frameDue(16, 16, 0));
    EXPECT_FALSE(frameDue(28, 16, 13));
    EXPECT_TRUE(frameDue(29, 16, 13));
    EXPECT_TRUE(frameDue(1, 0, 0));
}

TEST(FrameTiming, IdlesOnlyWellBeforeTheNextFixedFrame) {
    EXPECT_TRUE(shouldIdle(12, 16));
    EXPECT_FALSE(shouldIdle(13, 16));
    EXPECT_FALSE(shouldIdle(1, 0));
}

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

TEST(FrameRateEstimator, FirstFrameMovesFivePercentAndFastFramesNeedNoDelay) {
    FrameRateEstimator estimator;
    EXPECT_EQ(0u, estimator.pace(30, 16)); // smoothed 1.5 truncates to 1, below 16
    EXPECT_FLOAT_EQ(1.5f, estimator.smoothed());
    FrameRateEstimator idle;
    EXPECT_EQ(0u, idle.pace(0, 0));
}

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
    const uint64_t base = testsupport::ScriptedClock().time;
    const uint64_t k = ((t - base) * 60ull) / 1000ull + 1;
    return uint32_t(base + k * 1000ull / 60ull);
}

TEST(DisplayPacing, PresentThatWaitsForTheDisplayGetsNoAddedWait) {
    PacedLoop loop(60);
    loop.clock.time = refreshAfter(loop.clock.time); // the first frame starts on a refresh
    loop.run(120, [](uint32_t start) { return refreshAfter(start + 3) - start; });
    for (size_t i = 0; i < loop.addedWaits.size(); ++i) {
        EXPECT_EQ(0u, loop.addedWaits[i]) << "frame " << i;
    }
    for (uint32_t interval : loop.intervals()) {
        EXPECT_TRUE(interval == 16 || interval == 17) << interval;
    }
}

TEST(DisplayPacing, PresentThatReturnsAtOnceWaitsOutThePeriod) {
    PacedLoop loop(60);
    loop.run(61, [](uint32_t) { return 2u; });
    EXPECT_EQ(0u, loop.addedWaits[0]) << "the first frame has nothing to wait for";
    for (size_t i = 1; i < loop.addedWaits.size(); ++i) {
        EXPECT_TRUE(loop.addedWaits[i] == 14 || loop.addedWaits[i] == 15) << loop.addedWaits[i];
    }
    // Sixty periods are exactly one second: never faster than the display.
    EXPECT_EQ(1000u, loop.starts.back() - loop.starts.front());
}

TEST(DisplayPacing, SlowFrameStartsTheNextAtOnceWithoutCatchingUp) {
    PacedLoop loop(60);
    int frame = 0;
    loop.run(4, [&frame](uint32_t) { return ++frame == 2 ? 40u : 2u; });
    EXPECT_EQ(0u, loop.addedWaits[2]) << "after the slow frame";
    EXPECT_EQ(40u, loop.intervals()[1]);
    EXPECT_TRUE(loop.intervals()[2] == 16 || loop.intervals()[2] == 17)
        << "frames after an overrun keep the period: " << loop.intervals()[2];
}

TEST(DisplayPacing, RefreshRateSetsTheRhythmAndZeroMeansSixty) {
    struct Case {
        int refreshRate;
        uint32_t millisecondsForAllPeriods; // between the first and the last frame
    };
    const Case cases[] = {{60, 1000}, {0, 1000}, {-5, 1000}, {75, 1000}, {144, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        const int periods = c.refreshRate > 0 ? c.refreshRate : 60;
        PacedLoop loop(c.refreshRate);
        loop.run(periods + 1, [](uint32_t) { return 1u; });
        EXPECT_EQ(c.millisecondsForAllPeriods, loop.starts.back() - loop.starts.front());
    }
}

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
        const uint32_t frameEnd = 0xFFFFFFF0u; // across the timer's wrap
        const IdleRequest request = idleRequestFor(c.frameWait, frameEnd);
        EXPECT_EQ(c.left, idleLeft(request, frameEnd + c.at, c.messageSince));
    }
}

} // namespace
