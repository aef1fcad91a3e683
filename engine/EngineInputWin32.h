#pragma once
// The engine's input on Win32: reads the keyboard state into the reports of
// window messages, captures the mouse while a button is down, keeps the
// cursor and whether the mouse is over the window. The window procedure
// calls it; the window itself is the caller's and is passed in.

#include <windows.h>

#include "engine/InputQueue.h"

class EngineInputWin32 final {
public:
    EngineInputWin32(); // the arrow cursor until the application picks one

    // A window message's input: `x` -1 puts it at the mouse, a wheel's `x`, `y`
    // are screen coordinates. A released button puts the system cursor back
    // where the engine's mouse is when the cursor is hidden.
    void addEvent(HWND window, bool hideCursor, int screenWidth, int screenHeight, int type,
                  int key, int scanCode, int flags, int x, int y);
    // The frame's input is used up.
    void clearFrame() { queue.clearFrame(); }
    // Start-up: the mouse where the system cursor is, no keys in the table.
    void reset(HWND window);

    // Captured, the mouse counts as inside wherever it is.
    void updateMouseInside(HWND window);
    bool mouseInside() const { return inside; }
    void setMousePosition(HWND window, float x, float y);
    bool isKeyHeld(int key) const;

    void setCursor(HCURSOR chosen) { cursor = chosen; }
    // Shows the chosen cursor, or none when it is hidden over the client area.
    void showCursor(bool hidden) const;

    InputQueue& events() { return queue; }
    const InputQueue& events() const { return queue; }

private:
    InputQueue queue;
    HCURSOR cursor;
    bool captured = false;
    bool inside = false;
};
