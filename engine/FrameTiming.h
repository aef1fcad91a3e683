#pragma once
// The frame loop's timing decisions, kept apart from the loop so they can be
// checked on their own. Times are milliseconds of the system timer.

#include <cstdint>

namespace frametiming {

// The fixed frame interval for a `FrameRate` setting: 1000 / rate for a
// positive rate, else none (0).
uint32_t fixedIntervalFor(int frameRate);

// A frame runs once the raw step reaches the fixed interval plus the pacing
// delay (unsigned, like the timer).
bool frameDue(uint32_t rawStep, uint32_t fixedInterval, uint32_t extraDelay);

// Seconds credited for a raw step: steps over 0.2 s (a stall, a debugger
// break) count as one nominal frame instead.
float frameStepFor(uint32_t rawStep, uint32_t fixedInterval);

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

    // The refresh rate of the mode in use; 0 (unknown) and below count as 60 Hz.
    void setRefreshRate(int hertz);
    int refreshRate() const { return rate; }
    // Milliseconds a frame must still wait at `now`; 0 when it may start.
    uint32_t waitAt(uint32_t now) const;
    // A frame began at `now`. One that began late (a slow frame overran)
    // moves the rhythm on instead of letting the next frames catch up.
    void frameBegan(uint32_t now);

private:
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
    uint32_t until = 0; // timer value; meaningful unless `forever`
};

// The request of a `FrameWait` value set by the frame that began at
// `frameStart`; 0 asks for nothing.
IdleRequest idleRequestFor(int frameWait, uint32_t frameStart);

// Milliseconds the request still holds at `now` (EngineClock::forever for a
// request without end); 0 once it ran out or a message arrived since.
uint32_t idleLeft(const IdleRequest& request, uint32_t now, bool messageSinceFrame);

} // namespace frametiming
