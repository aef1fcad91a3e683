#pragma once
// What the power supply looks like, for the PowerStatus state: read through
// "kernel32.dll" from the system folder, whose entry point an old system may
// lack, and probed again once a second by the frame loop.

#include <windows.h>

class PowerStatusProbe final {
public:
    // What status() answers: on mains power, or nothing known (no battery,
    // no entry point, a failed call); else the battery's percentage.
    static const int onMains = -1;
    static const int unknown = -2;

    PowerStatusProbe() = default;
    PowerStatusProbe(const PowerStatusProbe&) = delete;
    PowerStatusProbe& operator=(const PowerStatusProbe&) = delete;

    // Loads the library and probes once.
    void start();
    void probe();
    // Unloads the library; the status stays as last probed.
    void stop();

    int status() const { return powerStatus; }
    // The library the entry point came from (null when not started), so a
    // test can tell which file was loaded.
    HMODULE libraryModule() const { return kernelLibrary; }

private:
    int powerStatus = unknown;
    HMODULE kernelLibrary = nullptr;
    BOOL(WINAPI* getSystemPowerStatus)(LPSYSTEM_POWER_STATUS) = nullptr;
};
