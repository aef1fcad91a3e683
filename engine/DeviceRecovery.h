#pragma once
// When the engine tries to bring back a device that needs a reset: at once
// the first time, then no more than once a second while resets keep failing,
// so that a device that cannot be reset costs nothing on every frame. Times
// are the frame clock's milliseconds. Used by the engine's scene start.

#include <cstdint>

class DeviceRecovery {
public:
    static const uint32_t retryInterval = 1000;

    bool mayTry(uint32_t now) const;
    // A restore was tried at `now`; `restored` tells whether it succeeded.
    void tried(uint32_t now, bool restored);
    // Restores tried so far, for tests and diagnostics.
    unsigned attempts() const { return attemptCount; }

private:
    bool failing = false;
    uint32_t lastTry = 0;
    unsigned attemptCount = 0;
};
