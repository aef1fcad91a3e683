// Input: the event queue the window procedure fills, the per-frame key table,
// the mouse state and the input operations of Engine.
#include "engine/EngineImplWin32.h"

#include "engine/KeyNames.h"

namespace {

// Clamps a coordinate into 0..limit-1, upper bound first: with limit 800, 950 becomes 799 and -5
// becomes 0; with a limit of 0 or less the result is always 0.
int clampCoordinate(int value, int limit) {
    if (value > limit - 1) {
        value = limit - 1;
    }
    return value < 0 ? 0 : value;
}

} // namespace

// Builds one event from a window message, records presses and releases in the per-frame key table,
// updates the last key, mouse and wheel fields, and appends the event at the tail so
// Input_PopEvent returns events oldest first. Passing x == -1 means the stored mouse position is
// used instead of message coordinates.
void EngineImpl::addInputEvent(int type, int key, int scanCode, int flags, int x, int y) {
    EngineEventEntry* entry = new EngineEventEntry();
    EngineEvent& event = entry->event;
    event.chr = 0;
    BYTE keyboard[256];
    // One keyboard snapshot serves both the ToAscii translation and the modifier and lock flags
    // set further down.
    GetKeyboardState(keyboard);

    // The key table has 256 slots, so only the low byte of the key indexes it.
    const int slot = key & 0xFF;
    switch (type) {
    case EngineEventKeyDown:
    case EngineEventKeyUp: {
        if (type == EngineEventKeyUp) {
            // Bit 1 marks a press and bit 2 a release in the current frame; a key that goes down
            // and up before clearInput has both set.
            keyTable[slot] |= 2;
        } else if (!(flags & EngineFlagRepeat)) {
            keyTable[slot] |= 1;
        }
        WORD translated = 0;
        // ToAscii returns 1 only when the key yields exactly one character; no character, a dead
        // key or two characters leave chr at 0.
        if (ToAscii(static_cast<UINT>(key), static_cast<UINT>(scanCode), keyboard, &translated,
                    0) == 1) {
            event.chr = translated & 0xFF;
        }
        event.key = key;
        event.wheel = 0;
        break;
    }
    case EngineEventButtonDown:
        keyTable[slot] |= 1;
        // Capture keeps button-up and move messages coming while the pointer is outside the
        // window; updateMouseInside counts a captured mouse as inside.
        SetCapture(mainWindow.handle());
        captured = true;
        event.key = key;
        event.wheel = 0;
        break;
    case EngineEventButtonUp:
        keyTable[slot] |= 2;
        ReleaseCapture();
        // With a hidden cursor the system pointer is put back at the stored position, and the
        // event then reports that stored position rather than the message coordinates.
        if (hideCursor) {
            Input_SetMousePosition(mouseX, mouseY);
        }
        x = static_cast<int>(mouseX);
        y = static_cast<int>(mouseY);
        captured = false;
        event.key = key;
        event.wheel = 0;
        break;
    case EngineEventWheel: {
        event.key = 0;
        event.wheel = key;
        // The wheel message's point is converted from screen to client coordinates before the
        // shared clamp below.
        POINT point = {x, y};
        ScreenToClient(mainWindow.handle(), &point);
        x = point.x;
        y = point.y;
        break;
    }
    default:
        event.key = key;
        event.wheel = 0;
        break;
    }

    // For held keys the high bit of the state byte means down; for the lock keys the low bit means
    // toggled on.
    if (keyboard[VK_SHIFT] & 0x80) {
        flags |= EngineFlagShift;
    }
    if (keyboard[VK_CONTROL] & 0x80) {
        flags |= EngineFlagCtrl;
    }
    if (keyboard[VK_MENU] & 0x80) {
        flags |= EngineFlagAlt;
    }
    if (keyboard[VK_CAPITAL] & 0x1) {
        flags |= EngineFlagCapsLock;
    }
    if (keyboard[VK_SCROLL] & 0x1) {
        flags |= EngineFlagScrollLock;
    }
    if (keyboard[VK_NUMLOCK] & 0x1) {
        flags |= EngineFlagNumLock;
    }
    event.type = type;
    event.flags = flags;

    // Only x is tested for -1; y is then ignored.
    if (x == -1) {
        event.x = mouseX;
        event.y = mouseY;
    } else {
        event.x = static_cast<float>(clampCoordinate(x, screenWidth));
        event.y = static_cast<float>(clampCoordinate(y, screenHeight));
    }

    entry->next = nullptr;
    // The queue keeps no tail pointer, so each append walks every unpopped event.
    EngineEventEntry** tail = &eventQueue;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = entry;

    // Only downs set lastKey and lastChar; a mouse move stores the clamped position, and wheel
    // deltas add up until clearInput.
    if (type == EngineEventKeyDown || type == EngineEventButtonDown) {
        lastKey = event.key;
        lastChar = event.chr;
    } else if (type == EngineEventMouseMove) {
        mouseX = event.x;
        mouseY = event.y;
    } else if (type == EngineEventWheel) {
        wheel += event.wheel;
    }
}

// Frees every unpopped event and clears the press and release bits, lastKey, lastChar and the
// wheel total; the mouse position survives.
void EngineImpl::clearInput() {
    while (eventQueue != nullptr) {
        EngineEventEntry* next = eventQueue->next;
        delete eventQueue;
        eventQueue = next;
    }
    ZeroMemory(keyTable, sizeof(keyTable));
    lastKey = 0;
    lastChar = 0;
    wheel = 0;
}

// Re-reads the pointer in client coordinates and clears the key table but leaves the event queue
// as it is.
void EngineImpl::resetInput() {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(mainWindow.handle(), &point);
    mouseX = static_cast<float>(point.x);
    mouseY = static_cast<float>(point.y);
    ZeroMemory(keyTable, sizeof(keyTable));
}

// Outside capture the pointer must lie in the client area and the window under it must be the main
// window, so another window covering the client area makes the mouse count as outside.
void EngineImpl::updateMouseInside() {
    if (captured) {
        mouseInside = true;
        return;
    }
    POINT point;
    GetCursorPos(&point);
    RECT client;
    GetClientRect(mainWindow.handle(), &client);
    // The RECT is passed as two POINTs so both corners move to screen space, matching
    // GetCursorPos.
    MapWindowPoints(mainWindow.handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    mouseInside = PtInRect(&client, point) && WindowFromPoint(point) == mainWindow.handle();
}

void EngineImpl::Input_GetMousePosition(float* x, float* y) {
    *x = mouseX;
    *y = mouseY;
}

void EngineImpl::Input_SetMousePosition(float x, float y) {
    // The cast truncates toward zero; client coordinates are turned into screen ones for
    // SetCursorPos.
    POINT point = {static_cast<LONG>(x), static_cast<LONG>(y)};
    ClientToScreen(mainWindow.handle(), &point);
    SetCursorPos(point.x, point.y);
}

// Sum of wheel deltas since the last clearInput.
int EngineImpl::Input_GetWheel() {
    return wheel;
}

bool EngineImpl::Input_IsMouseInside() {
    return mouseInside;
}

// True when a press was recorded since the last clearInput, even if the key is already up again.
bool EngineImpl::Input_WasPressed(int key) {
    return (keyTable[key & 0xFF] & 1) != 0;
}

bool EngineImpl::Input_WasReleased(int key) {
    return (keyTable[key & 0xFF] & 2) != 0;
}

// Asks the system for the key's current state, independent of queued events; the high bit means
// down.
bool EngineImpl::Input_IsKeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

const char* EngineImpl::Input_KeyName(int key) {
    return engineKeyName(key);
}

int EngineImpl::Input_LastKey() {
    return lastKey;
}

int EngineImpl::Input_LastChar() {
    return lastChar;
}

// Copies the oldest event out and frees its entry; on an empty queue it returns false and leaves
// *event untouched.
bool EngineImpl::Input_PopEvent(EngineEvent* event) {
    if (eventQueue == nullptr) {
        return false;
    }
    EngineEventEntry* oldest = eventQueue;
    *event = oldest->event;
    eventQueue = oldest->next;
    delete oldest;
    return true;
}

void EngineImpl::Input_SetCursor(EngineCursor newCursor) {
    // The handle is only stored here.
    cursor = reinterpret_cast<HCURSOR>(newCursor);
}
