// The engine window procedure: turns window messages into input events, focus
// changes, the Alt+Enter toggle and vetoable close requests.
#include "engine/EngineImplWin32.h"

namespace {

// Coordinates can be negative, for instance with a captured mouse left of the window, so the
// 16-bit halves are read as signed short: 0xFFFF becomes -1.
int signedLow(LPARAM value) {
    return static_cast<short>(LOWORD(value));
}
int signedHigh(LPARAM value) {
    return static_cast<short>(HIWORD(value));
}

// Bits 16 to 23 of a key message's lParam hold the scan code.
int scanCodeOf(LPARAM lparam) {
    return static_cast<int>((lparam >> 16) & 0xFF);
}

// Any other message counts as the middle button.
int buttonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return VK_RBUTTON;
    default:
        return VK_MBUTTON;
    }
}

} // namespace

LRESULT CALLBACK EngineImpl::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    // Messages can arrive before the instance exists or after its release; the default handler
    // takes those.
    EngineImpl* engine = instance();
    if (engine == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return engine->handleMessage(window, message, wparam, lparam);
}

LRESULT EngineImpl::handleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Asked once per message, because windows send messages while graphics starts or stops.
    const bool graphicsReady = graphicsStarted();
    switch (message) {
    case WM_CREATE:
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;

    case WM_SIZE:
        // Only SIZE_RESTORED resizes; minimising and maximising are ignored.
        if (graphicsReady && wparam == SIZE_RESTORED) {
            resize(LOWORD(lparam), HIWORD(lparam));
        }
        break;

    case WM_ACTIVATE: {
        // A nonzero HIWORD means the window is minimised, so a minimised activation counts as
        // inactive.
        const bool nowActive = LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0;
        if (graphicsReady && nowActive != active) {
            focusChange(nowActive);
        }
        if (nowActive) {
            // With a restore pending in windowed mode, activation sets the deadline one second
            // ahead: activated at 10.0 s, the toggle runs once the running time reaches 11.0 s.
            restoreDeadline = restoreFullScreenPending && windowed ? Clock_GetTime() + 1.0f : -1.0f;
        } else {
            // Losing focus while a restore is counting down minimises the window; either way the
            // deadline is cancelled.
            if (restoreFullScreenPending && windowed && restoreDeadline > 0.0f) {
                ShowWindow(hwnd, SW_MINIMIZE);
            }
            restoreDeadline = -1.0f;
        }
        return 0;
    }

    case WM_DISPLAYCHANGE:
        // The display's rate may have changed with its mode: display-paced
        // frames follow it from the next frame on.
        if (hasDevice()) {
            readRefreshRate();
        }
        break;

    case WM_PAINT:
        if (graphicsReady && hasDevice()) {
            if (renderCallback != nullptr && windowed) {
                renderCallback();
            }
        } else {
            mainWindow.paintBlack();
        }
        break;

    case WM_SETCURSOR:
        // showCursor(true) hides the cursor. It is hidden only over the client area of the active
        // window, and only when hideCursor is set.
        if (active && LOWORD(lparam) == HTCLIENT && hideCursor) {
            userInput.showCursor(true);
        } else {
            userInput.showCursor(false);
        }
        return 0;

    case WM_KEYDOWN:
        if (wparam == VK_LWIN || wparam == VK_RWIN) {
            return 0;
        }
        addInputEvent(EngineEventKeyDown, static_cast<int>(wparam), scanCodeOf(lparam),
                      (lparam & 0x40000000) ? EngineFlagRepeat : 0, -1, -1);
        return 0;

    case WM_KEYUP:
    case WM_SYSKEYUP:
        addInputEvent(EngineEventKeyUp, static_cast<int>(wparam), scanCodeOf(lparam), 0, -1, -1);
        return 0;

    case WM_SYSKEYDOWN:
        // A close callback returning false swallows Alt+F4. Otherwise break passes the key to
        // DefWindowProcA, which issues the close command.
        if (wparam == VK_F4) {
            if (closeRequestCallback != nullptr && !closeRequestCallback()) {
                return 0;
            }
            break;
        }
        if (wparam == VK_RETURN) {
            // Alt+Enter toggles the mode and produces no key event.
            return toggleFullScreen() ? 1 : 0;
        }
        addInputEvent(EngineEventKeyDown, static_cast<int>(wparam), scanCodeOf(lparam),
                      (lparam & 0x40000000) ? EngineFlagRepeat : 0, -1, -1);
        return 0;

    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE) {
            if (closeRequestCallback != nullptr && !closeRequestCallback()) {
                return 0;
            }
            // The close was accepted: the engine goes inactive and DefWindowProcA carries out the
            // close.
            active = false;
        }
        break;

    case WM_MOUSEMOVE:
        addInputEvent(EngineEventMouseMove, 0, 0, 0, signedLow(lparam), signedHigh(lparam));
        return 0;

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(hwnd);
        addInputEvent(EngineEventButtonDown, buttonOf(message), 0, 0, signedLow(lparam),
                      signedHigh(lparam));
        return 0;

    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        addInputEvent(EngineEventButtonUp, buttonOf(message), 0, 0, signedLow(lparam),
                      signedHigh(lparam));
        return 0;

    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // A double click is reported as another button-down that carries the repeat flag.
        addInputEvent(EngineEventButtonDown, buttonOf(message), 0, EngineFlagRepeat,
                      signedLow(lparam), signedHigh(lparam));
        return 0;

    case WM_MOUSEWHEEL:
        // The delta is counted in notches of WHEEL_DELTA (120): +120 gives 1 and -240 gives -2.
        // The wheel's lParam holds screen coordinates.
        addInputEvent(EngineEventWheel, static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA, 0, 0,
                      signedLow(lparam), signedHigh(lparam));
        return 0;

    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}
