#pragma once
// What the screensaver does with its window's messages beyond what every
// program of the framework does, installed over the window's procedure once
// start-up is over: losing activation to another program ends it (a second
// screensaver started over it, a window popping up), the system's command to
// start a screensaver is refused, and the black covers follow the monitors
// when the display changes. Everything else goes on to the window's own
// procedure. Used by WinMain.

#include <windows.h>

#include "screensaver/ActivationWatch.h"

namespace screensaver {

class MonitorCoversWin32;

class ScreensaverWindowWin32 {
public:
    // Installs itself over `window`'s procedure; `covers` must outlive it.
    ScreensaverWindowWin32(HWND window, MonitorCoversWin32& covers);
    // Puts the window's own procedure back, if the window is still there.
    ~ScreensaverWindowWin32();
    ScreensaverWindowWin32(const ScreensaverWindowWin32&) = delete;
    ScreensaverWindowWin32& operator=(const ScreensaverWindowWin32&) = delete;

    bool isInstalled() const { return previous != nullptr; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void uninstall();

    HWND window;
    MonitorCoversWin32& covers;
    WNDPROC previous = nullptr;
    ActivationWatch activation;
};

} // namespace screensaver
