#pragma once
// The frame loop's clock for tests: time moves only when the test says so,
// by `advancePerRead` (or the next scripted step) on each read, and by the
// asked amount on each sleep or wait for a message.

#include "engine/EngineClock.h"

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class ScriptedClock : public EngineClock {
public:
    uint32_t now() override;
    void sleep(uint32_t milliseconds) override;
    // Waits out the whole time (no message ever comes); a wait without end
    // lets no time pass and runs `onEndlessWait`, where a test can deliver
    // the message it waits for.
    void waitForMessage(uint32_t milliseconds) override;

    uint32_t time = 100000;
    uint32_t advancePerRead = 0;
    std::deque<uint32_t> scriptedSteps; // consumed one per read before advancePerRead applies
    unsigned reads = 0;
    std::vector<uint32_t> sleeps;
    std::vector<uint32_t> waits; // EngineClock::forever for a wait without end
    std::function<void()> onEndlessWait;
};

} // namespace testsupport
