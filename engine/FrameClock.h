#pragma once
// The frame loop's time: the running time and frame step the application
// reads, the fixed interval of a frame rate, frames per second, the display's
// rhythm, the idle a frame asks for (FrameWait) and frame pacing. The loop
// asks it whether a frame is due and tells it when one begins and ends; it
// reads and waits on a replaceable EngineClock.

#include <cstdint>
#include <optional>

#include "engine/EngineClock.h"
#include "engine/FrameRateEstimator.h"
#include "engine/FrameTiming.h"

class FrameClock final {
public:
    // What the loop does next.
    struct Step {
        enum Kind {
            Frame,   // run one
            Recheck, // sleep `milliseconds` (maybe 0) and ask again
            Idle,    // idle until a message or `milliseconds` pass, then ask again
        };
        Kind kind;
        uint32_t milliseconds; // EngineClock::forever: an idle without end
    };
    struct FrameStart {
        uint32_t tick;     // the clock's reading as the frame began
        bool secondPassed; // frames per second were counted anew
    };

    // `system` is the clock in use until another is set, and again after.
    explicit FrameClock(EngineClock& system);
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Replaces the clock (null: back to the system's); not owned.
    void setClock(EngineClock* replacement);
    uint32_t now() { return source->now(); } // a read of the clock in use
    // Waits until a message comes or `milliseconds` pass; a child window's
    // messages are its parent's, so it only sleeps then.
    void idle(uint32_t milliseconds, bool childWindow);

    // Start-up: the running time from 0, frames counted from now.
    void restart();
    // A loop starts: an earlier loop's idle request no longer holds.
    void loopStarted() { idleAfterFrame = frametiming::IdleRequest(); }
    // A message was handled: it ends the idle the last frame asked for.
    void messageArrived() { messageSinceFrame = true; }

    // The decision at `now` (a reading of the clock); reads nothing itself.
    Step next(uint32_t now) const;
    // Waits as a step that is no frame says.
    void waitOut(const Step& step, bool childWindow);
    // The frame `next(now)` found due begins: credits its step and reads the clock.
    FrameStart beginFrame(uint32_t now);
    // The frame begun at `frameStart` ran its callbacks: the idle it asked
    // for, and with pacing the clock is read for how long it took.
    void endFrame(uint32_t frameStart);

    // State table
    // FrameRate: a positive rate runs at a fixed interval, -1 follows the display.
    void setFrameRate(int rate);
    // Set between frames it replaces the idle in progress at once; the loop
    // asks again after every wake.
    void setFrameWait(int milliseconds);
    int frameWait() const { return wait; }
    // Turned off, the delay it added goes at once.
    void setPacing(bool on);
    // The display's refresh rate for FrameRate -1, from the next frame on.
    void setRefreshRate(int hertz) { displayPacer.setRefreshRate(hertz); }

    // Clock_*
    float seconds() const { return elapsed.seconds(); }
    float frameStep() const { return stepSeconds; }
    int framesPerSecond() const { return perSecond; }

    // Observations for the loop's tests.
    uint32_t fixedInterval() const { return interval; } // 0: not a fixed rate
    uint32_t lastStep() const { return lastRawStep; }   // the last frame's, before crediting
    int refreshRate() const { return displayPacer.refreshRate(); }
    bool pacing() const { return paced; }
    uint32_t extraDelay() const { return pacingDelay; }
    const FrameRateEstimator* estimator() const {
        return rateEstimator ? &*rateEstimator : nullptr;
    }
    // Arranges the running time of an engine that has run that long.
    void setRunningTime(uint64_t milliseconds) {
        elapsed = frametiming::ElapsedClock(milliseconds);
    }

private:
    EngineClock& system;
    EngineClock* source;

    frametiming::ElapsedClock elapsed;
    float stepSeconds = 0.0f;
    uint32_t interval = 0;
    bool followDisplay = false;
    int perSecond = 0;
    int frameCounter = 0;
    uint32_t lastFrameTick = 0, lastRateTick = 0, lastRawStep = 0;
    frametiming::DisplayPacer displayPacer;
    int wait = 0;                            // FrameWait as set during the current frame
    frametiming::IdleRequest idleAfterFrame; // what the last frame asked for
    bool messageSinceFrame = false;

    bool paced = false;
    uint32_t pacingDelay = 0;
    std::optional<FrameRateEstimator> rateEstimator; // from the first paced frame on
};
