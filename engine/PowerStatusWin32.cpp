/*
 * Looks up GetSystemPowerStatus at run time and maps its answer to onMains, unknown or a battery
 * percentage, which status() returns until the next probe.
 */
#include "engine/PowerStatusWin32.h"

#include "engine/SystemLibraryWin32.h"

void PowerStatusProbe::start() {
    kernelLibrary = loadSystemLibrary("kernel32.dll");
    if (kernelLibrary != nullptr) {
        // A missing entry point leaves the pointer null, and probe then answers unknown.
        getSystemPowerStatus = reinterpret_cast<BOOL(WINAPI*)(LPSYSTEM_POWER_STATUS)>(
            reinterpret_cast<void*>(GetProcAddress(kernelLibrary, "GetSystemPowerStatus")));
    }
    probe();
}

void PowerStatusProbe::probe() {
    SYSTEM_POWER_STATUS status;
    if (getSystemPowerStatus == nullptr || !getSystemPowerStatus(&status)) {
        powerStatus = unknown;
    } else if (status.ACLineStatus == 1) {
        powerStatus = onMains;
    } else if (status.BatteryFlag & 128) {
        powerStatus = unknown;
    } else {
        powerStatus = status.BatteryLifePercent;
    }
}

void PowerStatusProbe::stop() {
    if (kernelLibrary != nullptr) {
        FreeLibrary(kernelLibrary);
        kernelLibrary = nullptr;
        getSystemPowerStatus = nullptr;
    }
}
