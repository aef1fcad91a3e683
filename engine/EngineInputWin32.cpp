/*
 * Turns the window procedure's messages into input reports and tracks mouse capture, the cursor
 * and whether the mouse is over the window. addEvent fills each report with the character from the
 * keyboard state and the held modifier and lock keys. It sets or releases capture around button
 * presses and passes the report, with the screen size, to the InputQueue. reset places the queue's
 * mouse at the system cursor. Capture, which lasts from a button down to its release, makes
 * updateMouseInside count the mouse as inside.
 */
#include "engine/EngineInputWin32.h"

EngineInputWin32::EngineInputWin32() : cursor(LoadCursorA(nullptr, IDC_ARROW)) {}

void EngineInputWin32::addEvent(HWND window, bool hideCursor, int screenWidth, int screenHeight,
                                int type, int key, int scanCode, int flags, int x, int y) {
    InputReport report = {type, key, 0, flags, x, y};
    BYTE keyboard[256];
    GetKeyboardState(keyboard);

    switch (type) {
    case EngineEventKeyDown:
    case EngineEventKeyUp: {
        WORD translated = 0;
        // ToAscii returns 1 only when the key yields exactly one character. Dead keys and
        // two-character results leave chr at 0.
        if (ToAscii(static_cast<UINT>(key), static_cast<UINT>(scanCode), keyboard, &translated,
                    0) == 1) {
            report.chr = translated & 0xFF;
        }
        break;
    }
    case EngineEventButtonDown:
        SetCapture(window);
        captured = true;
        break;
    case EngineEventButtonUp:
        ReleaseCapture();
        if (hideCursor) {
            setMousePosition(window, queue.mouseX(), queue.mouseY());
        }
        // A release counts at the engine's mouse position, not the message's.
        report.x = static_cast<int>(queue.mouseX());
        report.y = static_cast<int>(queue.mouseY());
        captured = false;
        break;
    case EngineEventWheel: {
        POINT point = {x, y};
        ScreenToClient(window, &point);
        report.x = point.x;
        report.y = point.y;
        break;
    }
    default:
        break;
    }

    // Shift, Ctrl and Alt are read from the high bit, which means held. The lock keys are read
    // from the low bit, which means toggled on.
    if (keyboard[VK_SHIFT] & 0x80) {
        report.flags |= EngineFlagShift;
    }
    if (keyboard[VK_CONTROL] & 0x80) {
        report.flags |= EngineFlagCtrl;
    }
    if (keyboard[VK_MENU] & 0x80) {
        report.flags |= EngineFlagAlt;
    }
    if (keyboard[VK_CAPITAL] & 0x1) {
        report.flags |= EngineFlagCapsLock;
    }
    if (keyboard[VK_SCROLL] & 0x1) {
        report.flags |= EngineFlagScrollLock;
    }
    if (keyboard[VK_NUMLOCK] & 0x1) {
        report.flags |= EngineFlagNumLock;
    }
    queue.add(report, screenWidth, screenHeight);
}

void EngineInputWin32::reset(HWND window) {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    queue.startAt(static_cast<float>(point.x), static_cast<float>(point.y));
}

void EngineInputWin32::updateMouseInside(HWND window) {
    if (captured) {
        inside = true;
        return;
    }
    POINT point;
    GetCursorPos(&point);
    RECT client;
    GetClientRect(window, &client);
    // Maps the client rectangle's two corners to screen coordinates to match GetCursorPos.
    // WindowFromPoint rules out points covered by another window.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    inside = PtInRect(&client, point) && WindowFromPoint(point) == window;
}

void EngineInputWin32::setMousePosition(HWND window, float x, float y) {
    POINT point = {static_cast<LONG>(x), static_cast<LONG>(y)};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

bool EngineInputWin32::isKeyHeld(int key) const {
    return (GetKeyState(key) & 0x8000) != 0;
}

void EngineInputWin32::showCursor(bool hidden) const {
    // Setting a null cursor hides it.
    SetCursor(hidden ? nullptr : cursor);
}
