/*
 * Decides when the frame loop runs a frame, idles or sleeps, and keeps the time the application
 * reads. The loop passes a clock reading to next(). It hands any step that is not a frame to
 * waitOut(). A due frame runs between beginFrame() and endFrame(). beginFrame() credits the step
 * to the running time, moves the display rhythm on and counts frames per second. endFrame() turns
 * FrameWait into an idle request and, with pacing on, updates the delay next() adds to the fixed
 * interval.
 */
#include "engine/FrameClock.h"

FrameClock::FrameClock(EngineClock& systemClock) : system(systemClock), source(&systemClock) {}

void FrameClock::setClock(EngineClock* replacement) {
    // Null returns to the system clock, so `source` is never null.
    source = replacement != nullptr ? replacement : &system;
}

void FrameClock::idle(uint32_t milliseconds, bool childWindow) {
    if (childWindow) {
        // A child window cannot wait on its own messages, so an endless idle becomes 1 ms and the
        // loop asks again.
        source->sleep(milliseconds == EngineClock::forever ? 1 : milliseconds);
    } else {
        source->waitForMessage(milliseconds);
    }
}

void FrameClock::restart() {
    elapsed.restart();
    lastFrameTick = lastRateTick = source->now();
    frameCounter = 0;
    lastRawStep = 0;
    perSecond = 0;
}

FrameClock::Step FrameClock::next(uint32_t now) const {
    // Unsigned subtraction still gives the right difference after the timer wraps.
    const uint32_t rawStep = now - lastFrameTick;
    uint32_t idleLeft = frametiming::idleLeft(idleAfterFrame, now, messageSinceFrame);
    if (idleLeft == 0 && interval != 0) {
        if (!frametiming::frameDue(rawStep, interval, pacingDelay)) {
            // Example: at interval 16, a raw step of 10 sleeps 1 ms (10+3 < 16), while a raw step
            // of 14 asks again at once.
            return {Step::Recheck, frametiming::shouldIdle(rawStep, interval) ? 1u : 0u};
        }
    } else if (idleLeft == 0) {
        // -1 follows the display; 0 only needs the timer to move on.
        idleLeft = followDisplay ? displayPacer.waitAt(now) : (rawStep < 1 ? 1u : 0u);
    }
    if (idleLeft > 0) {
        return {Step::Idle, idleLeft};
    }
    return {Step::Frame, 0};
}

void FrameClock::waitOut(const Step& step, bool childWindow) {
    if (step.kind == Step::Idle) {
        idle(step.milliseconds, childWindow);
    } else if (step.kind == Step::Recheck && step.milliseconds > 0) {
        source->sleep(step.milliseconds);
    }
}

FrameClock::FrameStart FrameClock::beginFrame(uint32_t now) {
    const uint32_t rawStep = now - lastFrameTick;
    lastRawStep = rawStep;
    stepSeconds = elapsed.advance(rawStep, interval);

    // The tick is read again rather than taken from `now`, so it counts from when the frame
    // actually began.
    FrameStart start = {source->now(), false};
    lastFrameTick = start.tick;
    displayPacer.frameBegan(start.tick);
    if (start.tick - lastRateTick > 1000) {
        perSecond = frameCounter;
        frameCounter = 0;
        lastRateTick = start.tick;
        start.secondPassed = true;
    } else {
        ++frameCounter;
    }
    wait = 0;
    messageSinceFrame = false;
    return start;
}

void FrameClock::endFrame(uint32_t frameStart) {
    idleAfterFrame = frametiming::idleRequestFor(wait, frameStart);
    if (paced) {
        if (!rateEstimator) {
            rateEstimator.emplace();
        }
        pacingDelay = rateEstimator->pace(source->now() - lastFrameTick, interval);
    }
}

void FrameClock::setFrameRate(int rate) {
    interval = frametiming::fixedIntervalFor(rate);
    followDisplay = rate < 0;
}

void FrameClock::setFrameWait(int milliseconds) {
    wait = milliseconds;
    // The request counts from the last frame's start. For example, 50 ms set 20 ms after that
    // start leaves 30 ms.
    idleAfterFrame = frametiming::idleRequestFor(milliseconds, lastFrameTick);
}

void FrameClock::setPacing(bool on) {
    paced = on;
    if (!on) {
        pacingDelay = 0;
    }
}
