#include "engine/FrameTiming.h"

#include "engine/EngineClock.h"

namespace frametiming {

uint32_t fixedIntervalFor(int frameRate) {
    return frameRate > 0 ? static_cast<uint32_t>(1000 / frameRate) : 0u;
}

bool frameDue(uint32_t rawStep, uint32_t fixedInterval, uint32_t extraDelay) {
    return rawStep >= fixedInterval + extraDelay;
}

uint32_t creditedStep(uint32_t rawStep, uint32_t fixedInterval) {
    const uint32_t longestStep = 200;
    const uint32_t nominalStep = 10;
    if (rawStep <= longestStep) {
        return rawStep;
    }
    return fixedInterval != 0 ? fixedInterval : nominalStep;
}

float frameStepFor(uint32_t rawStep, uint32_t fixedInterval) {
    return static_cast<float>(creditedStep(rawStep, fixedInterval)) / 1000.0f;
}

float ElapsedClock::advance(uint32_t rawStep, uint32_t fixedInterval) {
    elapsed += creditedStep(rawStep, fixedInterval);
    return frameStepFor(rawStep, fixedInterval);
}

float ElapsedClock::seconds() const {
    return static_cast<float>(static_cast<double>(elapsed) / 1000.0);
}

bool shouldIdle(uint32_t rawStep, uint32_t fixedInterval) {
    return fixedInterval != 0 && rawStep + 3 < fixedInterval;
}

} // namespace frametiming

namespace frametiming {

void DisplayPacer::setRefreshRate(int hertz) {
    const int next = isKnownRefreshRate(hertz) ? hertz : fallbackRefreshRate;
    if (next != rate) {
        rate = next;
        started = false; // the remainder was counted in the old rate's units
    }
}

uint32_t DisplayPacer::longestPeriod() const {
    const uint32_t hertz = static_cast<uint32_t>(rate);
    return (1000u + hertz - 1) / hertz;
}

bool DisplayPacer::deadlineAhead(uint32_t now, uint32_t& ahead) const {
    // Unsigned, so that a deadline 24.8 days or more behind never reads as
    // one far ahead: anything beyond a period is behind.
    ahead = dueMs - now;
    return started && ahead <= longestPeriod();
}

uint32_t DisplayPacer::waitAt(uint32_t now) const {
    uint32_t ahead = 0;
    return deadlineAhead(now, ahead) ? ahead : 0u;
}

void DisplayPacer::frameBegan(uint32_t now) {
    // The timer reads whole milliseconds, so a frame at `dueMs` is on time
    // whatever the remainder; only a later one restarts the rhythm.
    uint32_t ahead = 0;
    if (!deadlineAhead(now, ahead)) {
        dueMs = now;
        dueRemainder = 0;
        started = true;
    }
    const uint32_t hertz = static_cast<uint32_t>(rate);
    dueRemainder += 1000u % hertz;
    dueMs += 1000u / hertz + dueRemainder / hertz;
    dueRemainder %= hertz;
}

IdleRequest idleRequestFor(int frameWait, uint32_t frameStart) {
    IdleRequest request;
    if (frameWait < 0) {
        request.active = true;
        request.forever = true;
    } else if (frameWait > 0) {
        request.active = true;
        request.length = static_cast<uint32_t>(frameWait);
        request.until = frameStart + request.length;
    }
    return request;
}

uint32_t idleLeft(const IdleRequest& request, uint32_t now, bool messageSinceFrame) {
    if (!request.active || messageSinceFrame) {
        return 0;
    }
    if (request.forever) {
        return EngineClock::forever;
    }
    // Unsigned: an end that lies further ahead than asked has passed long ago.
    const uint32_t left = request.until - now;
    return left <= request.length ? left : 0u;
}

} // namespace frametiming
