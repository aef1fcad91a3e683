#pragma once
// The frame loop's clock when no test replaced it: the multimedia timer,
// Sleep, and a wait that any message ends.

#include <windows.h>

#include <mmsystem.h>

#include "engine/EngineClock.h"

class SystemClock final : public EngineClock {
public:
    uint32_t now() override { return timeGetTime(); }
    void sleep(uint32_t milliseconds) override { Sleep(milliseconds); }
    void waitForMessage(uint32_t milliseconds) override {
        // Input already seen by an earlier peek but left queued wakes it too.
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds == forever ? INFINITE : milliseconds,
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
};
