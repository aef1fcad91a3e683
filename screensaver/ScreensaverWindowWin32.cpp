#include "screensaver/ScreensaverWindowWin32.h"

#include "screensaver/MonitorCoversWin32.h"

namespace screensaver {

namespace {

// The object behind a window, kept in a property of the window: its user
// data belongs to the window's own procedure.
const char objectProperty[] = "ReelsaverScreensaverWindow";

bool belongsToThisProcess(HWND other) {
    DWORD process = 0;
    return other != nullptr && GetWindowThreadProcessId(other, &process) != 0 &&
           process == GetCurrentProcessId();
}

bool holdsActivation(HWND window) {
    return GetForegroundWindow() == window || GetActiveWindow() == window;
}

// As a closed window would: the engine's loop ends at its next message, even
// while it idles, unfocused, waiting for one.
void endScreensaver() {
    PostQuitMessage(0);
}

} // namespace

ScreensaverWindowWin32::ScreensaverWindowWin32(HWND window, MonitorCoversWin32& covers)
    : window(window), covers(covers) {
    if (window == nullptr || !SetPropA(window, objectProperty, this)) {
        return;
    }
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScreensaverWindowWin32::procedure)));
    if (previous == nullptr) {
        RemovePropA(window, objectProperty);
        return;
    }
    activation.startUpDone(holdsActivation(window));
}

ScreensaverWindowWin32::~ScreensaverWindowWin32() {
    uninstall();
}

void ScreensaverWindowWin32::uninstall() {
    if (previous == nullptr) {
        return;
    }
    if (IsWindow(window)) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, objectProperty);
    }
    previous = nullptr;
}

LRESULT CALLBACK ScreensaverWindowWin32::procedure(HWND window, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
    ScreensaverWindowWin32* self =
        static_cast<ScreensaverWindowWin32*>(GetPropA(window, objectProperty));
    if (self == nullptr || self->previous == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return self->handle(message, wparam, lparam);
}

LRESULT ScreensaverWindowWin32::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ACTIVATEAPP: // lparam: the thread that takes activation
        if (activation.changed(wparam != FALSE,
                               static_cast<DWORD>(lparam) == GetCurrentThreadId())) {
            endScreensaver();
        }
        break;
    case WM_ACTIVATE: // lparam: the window that takes activation, when losing it
        if (activation.changed(LOWORD(wparam) != WA_INACTIVE,
                               belongsToThisProcess(reinterpret_cast<HWND>(lparam)))) {
            endScreensaver();
        }
        break;
    case WM_SYSCOMMAND:
        // The default handling would start the configured screensaver over
        // this one.
        if ((wparam & 0xFFF0) == SC_SCREENSAVE) {
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        covers.followMonitors();
        break;
    case WM_NCDESTROY: {
        const WNDPROC own = previous;
        uninstall();
        return CallWindowProcA(own, window, message, wparam, lparam);
    }
    default:
        break;
    }
    return CallWindowProcA(previous, window, message, wparam, lparam);
}

} // namespace screensaver
