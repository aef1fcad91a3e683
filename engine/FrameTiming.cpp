#include "engine/FrameTiming.h"

#include "engine/EngineClock.h"

namespace frametiming {

uint32_t fixedIntervalFor(int frameRate) {
    return frameRate > 0 ? static_cast<uint32_t>(1000 / frameRate) : 0u;
}

bool frameDue(uint32_t rawStep, uint32_t fixedInterval, uint32_t extraDelay) {
    return rawStep >= fixedInterval + extraDelay;
}

float frameStepFor(uint32_t rawStep, uint32_t fixedInterval) {
    float step = static_cast<float>(rawStep) / 1000.0f;
    if (step > 0.2f) {
        step = fixedInterval != 0 ? static_cast<float>(fixedInterval) / 1000.0f : 0.01f;
    }
    return step;
}

bool shouldIdle(uint32_t rawStep, uint32_t fixedInterval) {
    return fixedInterval != 0 && rawStep + 3 < fixedInterval;
}

} // namespace frametiming

namespace frametiming {

namespace {

// Signed distance from `from` to `to` on the wrapping timer.
int32_t ticksBetween(uint32_t from, uint32_t to) {
    return static_cast<int32_t>(to - from);
}

} // namespace

void DisplayPacer::setRefreshRate(int hertz) {
    const int next = hertz > 0 ? hertz : fallbackRefreshRate;
    if (next != rate) {
        rate = next;
        started = false; // the remainder was counted in the old rate's units
    }
}

uint32_t DisplayPacer::waitAt(uint32_t now) const {
    if (!started) {
        return 0;
    }
    const int32_t left = ticksBetween(now, dueMs);
    return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

void DisplayPacer::frameBegan(uint32_t now) {
    // The timer reads whole milliseconds, so a frame at `dueMs` is on time
    // whatever the remainder; only a later one restarts the rhythm.
    if (!started || ticksBetween(dueMs, now) > 0) {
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
        request.until = frameStart + static_cast<uint32_t>(frameWait);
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
    const int32_t left = ticksBetween(now, request.until);
    return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

} // namespace frametiming
