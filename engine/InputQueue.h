#pragma once
// The portable half of the engine's input: the events the window reported
// since the frame began, the frame's key table, the last key and character,
// the wheel and the mouse position. The window procedure's half turns window
// messages into reports; the rules of what a report changes live here.

#include <deque>

#include "engine/Engine.h"

// One event as the window reported it, already in client coordinates.
struct InputReport {
    int type;  // EngineEventKeyDown ... EngineEventWheel
    int key;   // key or button code; the notches for a wheel event
    int chr;   // the key's character, 0 for none
    int flags; // EngineFlag*
    int x, y;  // x -1: at the mouse position
};

class InputQueue final {
public:
    // Queues the event with its position clamped to the screen and applies it
    // to the key table, the last key and character, the mouse and the wheel.
    void add(const InputReport& report, int screenWidth, int screenHeight);
    // The oldest event, false when none is left.
    bool pop(EngineEvent* event);

    // A frame ended: its events, key table, last key and character and wheel
    // go; the mouse stays where it is.
    void clearFrame();
    // Input starts over with the mouse at a position of the system's and no
    // key pressed or released; the events already queued stay.
    void startAt(float x, float y);

    bool wasPressed(int key) const { return (keyTable[key & 0xFF] & pressed) != 0; }
    bool wasReleased(int key) const { return (keyTable[key & 0xFF] & released) != 0; }
    int lastKey() const { return lastKeyCode; }
    int lastChar() const { return lastCharacter; }
    int wheel() const { return wheelNotches; }
    float mouseX() const { return mouseAtX; }
    float mouseY() const { return mouseAtY; }

private:
    static const unsigned char pressed = 1;
    static const unsigned char released = 2;

    std::deque<EngineEvent> events;
    unsigned char keyTable[256] = {};
    int lastKeyCode = 0, lastCharacter = 0, wheelNotches = 0;
    float mouseAtX = 0.0f, mouseAtY = 0.0f;
};
