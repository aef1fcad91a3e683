// The frame loop's time on a scripted clock: whether a frame is due or how
// the loop waits, FrameWait and messages, display pacing, frames per second,
// frame pacing and weeks of uptime.
#include "engine/FrameClock.h"
#include "tests/support/ScriptedClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Step = FrameClock::Step;
const uint32_t forever = EngineClock::forever;

// The facade's loop without a window: ask, wait as told, or run a frame whose
// callbacks take `cost` milliseconds.
struct Loop {
    // Restarts once the members exist, so the clock starts at the same scripted time that
    // startedAt read.
    Loop() { clock.restart(); }

    struct Frame {
        uint32_t sinceStart; // the frame's tick, from the clock's start
        // Read right after beginFrame, so it is this frame's step in seconds.
        float step;
        bool secondPassed;
        int perSecond;
    };

    // Runs until frames holds count entries in total, not count more, so callers add frames.size()
    // to extend a run. Each pass reads the clock once and gives that same reading to next and
    // beginFrame. A Recheck or Idle step is waited out as a top-level window would wait it. A
    // Frame step records the frame, spends cost milliseconds, runs duringFrame at the frame's end
    // time and closes the frame with its start tick.
    void run(size_t count, uint32_t cost, const std::function<void()>& duringFrame = {}) {
        for (int asked = 0; frames.size() < count; ++asked) {
            // ASSERT in a void function returns from run. If waiting never moved the scripted
            // time, the same step would repeat, and the cap of a million asks stops it.
            ASSERT_LT(asked, 1000000) << "the loop stopped moving";
            const uint32_t now = clock.now();
            const Step step = clock.next(now);
            if (step.kind != Step::Frame) {
                clock.waitOut(step, false);
                continue;
            }
            const FrameClock::FrameStart start = clock.beginFrame(now);
            frames.push_back({start.tick - startedAt, clock.frameStep(), start.secondPassed,
                              clock.framesPerSecond()});
            // Time moves before duringFrame, so a FrameWait set there is set cost milliseconds
            // after the frame's tick.
            source.time += cost;
            if (duringFrame) {
                duringFrame();
            }
            clock.endFrame(start.tick);
        }
    }

    testsupport::ScriptedClock source;
    // Read before clock is built, which depends on source being declared above startedAt and
    // clock.
    uint32_t startedAt = source.time;
    FrameClock clock{source};
    std::vector<Frame> frames;
};

// Each case starts a fresh clock and moves it 16 ms so the first frame is due. It runs one frame
// with FrameWait set inside it, applies between after endFrame, and asks next at a time measured
// from the frame's tick. At 60 the interval is 16 ms: 12 ms on leaves 4 and sleeps 1 ms, while 13
// ms on leaves 3 and spins with 0. A FrameWait of 40 outlasts that interval, so at 20 ms it still
// idles for 20.
TEST(FrameClock, WhatTheLoopDoesAfterAFrame) {
    struct Case {
        const char* name;
        int frameRate;
        int frameWait; // set by the frame's callbacks
        std::function<void(FrameClock&)> between;
        uint32_t after; // milliseconds after the frame began
        Step::Kind kind;
        uint32_t milliseconds;
    };
    const auto message = [](FrameClock& clock) { clock.messageArrived(); };
    const auto waitBetween = [](int value) {
        return [value](FrameClock& clock) { clock.setFrameWait(value); };
    };
    const Case cases[] = {
        {"fixed rate, far from due: sleeps", 60, 0, {}, 0, Step::Recheck, 1},
        {"fixed rate, 4 ms left: sleeps", 60, 0, {}, 12, Step::Recheck, 1},
        {"fixed rate, 3 ms left: spins", 60, 0, {}, 13, Step::Recheck, 0},
        {"fixed rate, 1 ms left: spins", 60, 0, {}, 15, Step::Recheck, 0},
        {"fixed rate, due", 60, 0, {}, 16, Step::Frame, 0},
        {"fixed rate, late", 60, 0, {}, 500, Step::Frame, 0},
        {"unlimited, same millisecond", 0, 0, {}, 0, Step::Idle, 1},
        {"unlimited, a millisecond on", 0, 0, {}, 1, Step::Frame, 0},
        {"display paced at 60 Hz", -1, 0, {}, 0, Step::Idle, 16},
        {"display paced, part waited", -1, 0, {}, 10, Step::Idle, 6},
        {"display paced, due", -1, 0, {}, 16, Step::Frame, 0},
        {"display paced, a rate change ends the period", -1, 0,
         [](FrameClock& clock) { clock.setRefreshRate(144); }, 1, Step::Frame, 0},
        {"FrameWait holds", 0, 40, {}, 0, Step::Idle, 40},
        {"FrameWait partly waited", 0, 40, {}, 25, Step::Idle, 15},
        {"FrameWait over", 0, 40, {}, 40, Step::Frame, 0},
        {"FrameWait over a fixed rate", 60, 40, {}, 20, Step::Idle, 20},
        {"FrameWait then the fixed rate", 60, 40, {}, 40, Step::Frame, 0},
        {"FrameWait -1 holds until a message", 0, -1, {}, 100000, Step::Idle, forever},
        {"a message ends FrameWait -1", 0, -1, message, 5, Step::Frame, 0},
        {"a message ends FrameWait", 0, 40, message, 5, Step::Frame, 0},
        {"FrameWait 0 between frames ends the idle", 0, 40, waitBetween(0), 5, Step::Frame, 0},
        {"FrameWait between frames counts from the frame", 0, 0, waitBetween(100), 5, Step::Idle,
         95},
        {"FrameWait -1 between frames replaces the idle", 0, 40, waitBetween(-1), 5, Step::Idle,
         forever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedClock source;
        FrameClock clock(source);
        clock.setFrameRate(c.frameRate);
        clock.restart();
        source.time += 16;
        const FrameClock::FrameStart frame = clock.beginFrame(clock.now());
        // Set between beginFrame and endFrame, as a frame callback would set it.
        clock.setFrameWait(c.frameWait);
        clock.endFrame(frame.tick);
        if (c.between) {
            c.between(clock);
        }
        // next takes the time as an argument, so the scripted source is neither read nor moved
        // here.
        const Step step = clock.next(frame.tick + c.after);
        EXPECT_EQ(c.kind, step.kind);
        EXPECT_EQ(c.milliseconds, step.milliseconds);
    }
}

// waitOut spends a step on the scripted source: Recheck 1 is a sleep, Recheck 0 and Frame do
// nothing, and Idle waits for a message for its time. With a child window an Idle becomes a sleep,
// and an endless Idle becomes a 1 ms sleep, so the loop comes back to ask again.
TEST(FrameClock, WaitingOutAStep) {
    struct Case {
        const char* name;
        Step step;
        bool childWindow;
        std::vector<uint32_t> sleeps, waits;
    };
    const Case cases[] = {
        {"recheck after a sleep", {Step::Recheck, 1}, false, {1}, {}},
        {"recheck at once", {Step::Recheck, 0}, false, {}, {}},
        {"idle until a message", {Step::Idle, 40}, false, {}, {40}},
        {"idle without end", {Step::Idle, forever}, false, {}, {forever}},
        {"a child window only sleeps", {Step::Idle, 40}, true, {40}, {}},
        {"a child window never sleeps for ever", {Step::Idle, forever}, true, {1}, {}},
        {"a frame is no wait", {Step::Frame, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedClock source;
        FrameClock clock(source);
        clock.waitOut(c.step, c.childWindow);
        EXPECT_EQ(c.sleeps, source.sleeps);
        EXPECT_EQ(c.waits, source.waits);
        // No reads: waiting out a step never asks the clock for the time.
        EXPECT_EQ(0u, source.reads);
    }
}

// A message that comes before the first frame ends only the 40 ms idle set before that frame. The
// callback sets 40 again 2 ms into the frame. That wait counts from the frame's tick, so 40 - 2 =
// 38 ms are left after the frame, and the earlier message does not cut it short.
TEST(FrameClock, AMessageEndsOnlyTheIdleOfTheFrameBeforeIt) {
    Loop loop;
    loop.clock.setFrameWait(40); // between frames, before the first
    loop.clock.messageArrived();
    loop.run(1, 2, [&] { loop.clock.setFrameWait(40); });
    EXPECT_EQ(1u, loop.frames[0].sinceStart) << "the message ended the first idle";
    const Step step = loop.clock.next(loop.source.time);
    EXPECT_EQ(Step::Idle, step.kind);
    EXPECT_EQ(38u, step.milliseconds);
}

// Callbacks of 100 ms put frames 100 ms apart, so each roll-over publishes 10, frames before the
// first show 0, and each step is 0.1 s.
TEST(FrameClock, FramesPerSecondRollOverOnceASecondHasPassed) {
    Loop loop;
    loop.run(23, 100);
    std::vector<size_t> rolledOver;
    for (size_t i = 0; i < loop.frames.size(); ++i) {
        if (loop.frames[i].secondPassed) {
            rolledOver.push_back(i);
        }
    }
    // 100 ms apart: the frame 1100 ms on is the first more than a second on,
    // and the frame that publishes is not counted.
    EXPECT_EQ((std::vector<size_t>{10, 21}), rolledOver);
    EXPECT_EQ(0, loop.frames[9].perSecond);
    EXPECT_EQ(10, loop.frames[10].perSecond);
    EXPECT_EQ(10, loop.frames[21].perSecond);
    EXPECT_FLOAT_EQ(0.1f, loop.frames[5].step);

    // Start-up counts anew.
    loop.clock.restart();
    // restart clears both the published count and the running seconds.
    EXPECT_EQ(0, loop.clock.framesPerSecond());
    EXPECT_FLOAT_EQ(0.0f, loop.clock.seconds());
}

// At 60 the interval is 16 ms and every frame costs 30. Without pacing there is no estimator and
// no extra delay. With pacing, the smoothed frame time settles just under 30 and truncates to 29,
// and 29 - 16 = 13 ms of delay. The next frame is then due 16 + 13 = 29 ms after the last one
// began. Turning pacing off drops the delay, and the due time goes back to 16.
TEST(FrameClock, PacingAddsAnExtraDelayAndDropsItWhenTurnedOff) {
    Loop loop;
    loop.clock.setFrameRate(60);
    loop.source.time += 30;
    loop.run(50, 30); // callbacks of 30 ms: every frame is late
    EXPECT_EQ(nullptr, loop.clock.estimator()) << "not paced";
    EXPECT_EQ(0u, loop.clock.extraDelay());

    loop.clock.setPacing(true);
    // run counts frames in total, hence the current size plus 1500.
    loop.run(loop.frames.size() + 1500, 30);
    ASSERT_NE(nullptr, loop.clock.estimator());
    EXPECT_EQ(13u, loop.clock.extraDelay());
    // The next frame is due after the interval and the delay.
    const uint32_t began = loop.frames.back().sinceStart + loop.startedAt;
    EXPECT_EQ(Step::Recheck, loop.clock.next(began + 28).kind);
    EXPECT_EQ(Step::Frame, loop.clock.next(began + 29).kind);

    loop.clock.setPacing(false);
    EXPECT_EQ(0u, loop.clock.extraDelay());
    EXPECT_EQ(Step::Frame, loop.clock.next(began + 16).kind);
}

// Runs the same 70 frames from 100000, from just before the 32-bit timer wraps, and from 25 and 49
// days. Every frame field, the running seconds and the last step must match. 25 days
// (2,160,000,000 ms) is past 2^31, and 49 days (4,233,600,000 ms) is just under 2^32.
TEST(FrameClock, WeeksOfUptimeChangeNothing) {
    const uint32_t day = 24u * 60 * 60 * 1000;
    const uint32_t starts[] = {0xFFFFFF00u, 0xFFFFFFFFu, 25 * day, 49 * day};
    struct Run {
        std::vector<Loop::Frame> frames;
        float seconds;
        uint32_t lastStep;
    };
    const auto runFrom = [](uint32_t start) {
        Loop loop;
        // Time and startedAt move together, and the clock is restarted because the constructor
        // restarted it at the old time.
        loop.source.time = start;
        loop.startedAt = start;
        loop.clock.restart();
        loop.clock.setFrameRate(60);
        loop.source.advancePerRead = 1;
        loop.run(70, 3);
        return Run{loop.frames, loop.clock.seconds(), loop.clock.lastStep()};
    };
    const Run fresh = runFrom(100000);
    ASSERT_EQ(70u, fresh.frames.size());
    for (const Loop::Frame& frame : fresh.frames) {
        EXPECT_FLOAT_EQ(0.016f, frame.step);
    }
    // 70 steps of 0.016 s add up to 1.12 s, so a second has rolled over by the last frame.
    EXPECT_NEAR(70 * 0.016f, fresh.seconds, 0.0001f);
    EXPECT_EQ(16u, fresh.lastStep);
    EXPECT_TRUE(fresh.frames[69].perSecond > 0) << "a second rolled over";
    for (uint32_t start : starts) {
        SCOPED_TRACE(start);
        const Run loop = runFrom(start);
        ASSERT_EQ(fresh.frames.size(), loop.frames.size());
        for (size_t i = 0; i < loop.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fresh.frames[i].sinceStart, loop.frames[i].sinceStart);
            // Exact equality, not FLOAT_EQ: a start near the wrap must give the very same step.
            EXPECT_EQ(fresh.frames[i].step, loop.frames[i].step);
            EXPECT_EQ(fresh.frames[i].secondPassed, loop.frames[i].secondPassed);
            EXPECT_EQ(fresh.frames[i].perSecond, loop.frames[i].perSecond);
        }
        EXPECT_EQ(fresh.seconds, loop.seconds);
        EXPECT_EQ(fresh.lastStep, loop.lastStep);
    }
}

// setClock points the frame clock at another source, and nullptr returns it to the source it was
// built with. Each now() reads the active source once and leaves the other unread.
TEST(FrameClock, ReplacingTheClockAndPuttingTheSystemsBack) {
    testsupport::ScriptedClock system, replacement;
    FrameClock clock(system);
    clock.setClock(&replacement);
    clock.now();
    clock.setClock(nullptr);
    clock.now();
    EXPECT_EQ(1u, replacement.reads);
    EXPECT_EQ(1u, system.reads);
}

} // namespace
