#include "engine/DeviceRecovery.h"

bool DeviceRecovery::mayTry(uint32_t now) const {
    // Unsigned, like the timer: a try weeks ago is long enough ago.
    return !failing || now - lastTry >= retryInterval;
}

void DeviceRecovery::tried(uint32_t now, bool restored) {
    ++attemptCount;
    failing = !restored;
    lastTry = now;
}
