/*
 * Each read advances time by the next scripted step if one is queued, otherwise by advancePerRead.
 * Sleeps and finite waits advance time by their whole length.
 */
#include "tests/support/ScriptedClock.h"

namespace testsupport {

uint32_t ScriptedClock::now() {
    ++reads;
    if (!scriptedSteps.empty()) {
        // Scripted steps come first. For example, steps {5, 7} with advancePerRead 1 return
        // 100005, 100012, then 100013.
        time += scriptedSteps.front();
        scriptedSteps.pop_front();
    } else {
        time += advancePerRead;
    }
    return time;
}

void ScriptedClock::sleep(uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    time += milliseconds;
}

void ScriptedClock::waitForMessage(uint32_t milliseconds) {
    waits.push_back(milliseconds);
    if (milliseconds != forever) {
        time += milliseconds;
    } else if (onEndlessWait) {
        onEndlessWait();
    }
}

} // namespace testsupport
