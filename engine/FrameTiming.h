#pragma once
// The frame loop's timing decisions, kept apart from the loop so they can be
// checked on their own. Times are milliseconds of the system timer.

#include <cstdint>

#include "engine/DisplayModes.h"

namespace frametiming {

// The fixed frame interval for a `FrameRate` setting: 1000 / rate for a
// positive rate, else none (0).
uint32_t fixedIntervalFor(int frameRate);

// A frame runs once the raw step reaches the fixed interval plus the pacing
// delay (unsigned, like the timer).
bool frameDue(uint32_t rawStep, uint32_t fixedInterval, uint32_t extraDelay);

// Milliseconds credited for a raw step: steps over 0.2 s (a stall, a
// debugger break) count as one nominal frame instead, the fixed interval or
// 10 ms.
uint32_t creditedStep(uint32_t rawStep, uint32_t fixedInterval);
// The same in seconds: the frame step the callbacks read.
float frameStepFor(uint32_t rawStep, uint32_t fixedInterval);

// The engine's running time (`Clock_GetTime`): the credited steps summed in
// whole milliseconds, so it keeps advancing however long the program runs.
// Read as float seconds it only loses resolution (a quarter second after a
// month), where a float sum of the steps would stop after about ten days.
class ElapsedClock {
public:
    // Starts at `milliseconds`: 0 in the engine, weeks in for tests.
    explicit ElapsedClock(uint64_t milliseconds = 0) : elapsed(milliseconds) {}

    void restart() { elapsed = 0; }
    // Credits a frame's raw step; answers the frame step in seconds.
    float advance(uint32_t rawStep, uint32_t fixedInterval);
    float seconds() const;

private:
    uint64_t elapsed;
};

// Sleep 1 ms only while the next fixed-interval frame is more than 3 ms away.
bool shouldIdle(uint32_t rawStep, uint32_t fixedInterval);

// The display's rhythm for `FrameRate` -1: no frame starts sooner than one
// refresh period after the previous one began. Periods are kept exactly (as
// whole milliseconds and a remainder in 1/rate ms), so a loop whose present
// already waits for the display is never held back, and one whose present
// returns at once runs at the refresh rate, to the timer's millisecond.
class DisplayPacer {
public:
    static const int fallbackRefreshRate = 60;

    // The refresh rate of the mode in use; one that is no rate (see
    // isKnownRefreshRate) counts as 60 Hz. A new rate holds from the next
    // frame on: that one need not wait out the old period.
    void setRefreshRate(int hertz);
    int refreshRate() const { return rate; }
    // Milliseconds a frame must still wait at `now`; 0 when it may start.
    // Never more than one period, whatever time passed since the last frame.
    uint32_t waitAt(uint32_t now) const;
    // A frame began at `now`. One that began late (a slow frame overran, or
    // the loop idled for days) moves the rhythm on instead of letting the
    // next frames catch up.
    void frameBegan(uint32_t now);

private:
    // The longest a period lasts in whole milliseconds: 1000 / rate rounded up.
    uint32_t longestPeriod() const;
    // Milliseconds from `now` to the deadline, when it lies within one
    // period ahead; false when the deadline passed or is stale.
    bool deadlineAhead(uint32_t now, uint32_t& ahead) const;

    int rate = fallbackRefreshRate;
    bool started = false;
    uint32_t dueMs = 0;        // earliest start of the next frame, whole ms (wraps like the timer)
    uint32_t dueRemainder = 0; // and its part of a millisecond, in 1/rate ms
};

// What the application asked of the loop's idle time after a frame
// (`FrameWait`): up to a moment, or until a message comes.
struct IdleRequest {
    bool active = false;
    bool forever = false;
    uint32_t until = 0;  // timer value; meaningful unless `forever`
    uint32_t length = 0; // milliseconds asked for: no wait is ever longer
};

// The request of a `FrameWait` value set by the frame that began at
// `frameStart`; 0 asks for nothing.
IdleRequest idleRequestFor(int frameWait, uint32_t frameStart);

// Milliseconds the request still holds at `now` (EngineClock::forever for a
// request without end); 0 once it ran out or a message arrived since.
uint32_t idleLeft(const IdleRequest& request, uint32_t now, bool messageSinceFrame);

} // namespace frametiming
