#pragma once
// Where the frame loop reads time and waits: the system's millisecond timer
// and the thread's message queue in the program, a scripted clock in tests.

#include <cstdint>

class EngineClock {
public:
    // `waitForMessage` without a time limit.
    static const uint32_t forever = 0xFFFFFFFFu;

    // Milliseconds since some fixed moment; wraps like the system timer.
    virtual uint32_t now() = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
    // Returns when a message is waiting for the thread (one already queued
    // counts) or `milliseconds` have passed, whichever comes first.
    virtual void waitForMessage(uint32_t milliseconds) = 0;

protected:
    ~EngineClock() = default;
};
