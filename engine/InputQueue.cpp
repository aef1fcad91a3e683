/*
 * Each window report becomes one queued event and also updates the frame's input state: key table
 * bits, last key and character, mouse position and wheel total. The frame drains events with pop,
 * reads the state through the accessors, then wipes both with clearFrame.
 */
#include "engine/InputQueue.h"

#include <cstring>

namespace {

// The upper bound is applied first, so a limit of 0 or less yields 0. Example with a limit of 800:
// 800 becomes 799, and -5 becomes 0.
int clampCoordinate(int value, int limit) {
    if (value > limit - 1) {
        value = limit - 1;
    }
    return value < 0 ? 0 : value;
}

} // namespace

void InputQueue::add(const InputReport& report, int screenWidth, int screenHeight) {
    EngineEvent event;
    event.type = report.type;
    event.flags = report.flags;
    event.chr = report.chr;
    // Only the low byte indexes the 256-entry table, so codes 0x141 and 0x41 share one slot.
    const int slot = report.key & 0xFF;
    switch (report.type) {
    case EngineEventKeyDown:
    case EngineEventKeyUp:
        if (report.type == EngineEventKeyUp) {
            keyTable[slot] |= released;
        } else if (!(report.flags & EngineFlagRepeat)) {
            keyTable[slot] |= pressed;
        }
        break;
    case EngineEventButtonDown:
        // A double click presses again, repeat flag or not.
        keyTable[slot] |= pressed;
        break;
    case EngineEventButtonUp:
        keyTable[slot] |= released;
        break;
    default:
        break;
    }
    // A wheel report carries its notches in key. The event moves them to wheel and reports key 0.
    if (report.type == EngineEventWheel) {
        event.key = 0;
        event.wheel = report.key;
    } else {
        event.key = report.key;
        event.wheel = 0;
    }

    // An x of -1 places the event at the last stored mouse position, which is already clamped; y
    // is then ignored.
    if (report.x == -1) {
        event.x = mouseAtX;
        event.y = mouseAtY;
    } else {
        event.x = static_cast<float>(clampCoordinate(report.x, screenWidth));
        event.y = static_cast<float>(clampCoordinate(report.y, screenHeight));
    }
    events.push_back(event);

    // Only down events set the last key and character; key-ups and other events leave them as they
    // were.
    if (report.type == EngineEventKeyDown || report.type == EngineEventButtonDown) {
        lastKeyCode = event.key;
        lastCharacter = event.chr;
    } else if (report.type == EngineEventMouseMove) {
        mouseAtX = event.x;
        mouseAtY = event.y;
    } else if (report.type == EngineEventWheel) {
        // Notches add up over the frame until clearFrame resets them.
        wheelNotches += event.wheel;
    }
}

bool InputQueue::pop(EngineEvent* event) {
    if (events.empty()) {
        return false;
    }
    *event = events.front();
    events.pop_front();
    return true;
}

void InputQueue::clearFrame() {
    events.clear();
    std::memset(keyTable, 0, sizeof(keyTable));
    lastKeyCode = 0;
    lastCharacter = 0;
    wheelNotches = 0;
}

void InputQueue::startAt(float x, float y) {
    mouseAtX = x;
    mouseAtY = y;
    // The last key, last character and wheel total are left as they were.
    std::memset(keyTable, 0, sizeof(keyTable));
}
