// The input rules without a window: what a sequence of reported events makes
// of the key table, the last key and character, the wheel, the mouse and the
// queue, and what the end of a frame keeps.
#include "engine/InputQueue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Every add gets this size, and moves clamp to 0..639 and 0..479.
const int width = 640, height = 480;

// Key reports give no position: x -1 makes the queued event take the current mouse position, as
// the first case shows.
InputReport keyDown(int key, int chr, int flags = 0) {
    return {EngineEventKeyDown, key, chr, flags, -1, -1};
}
InputReport keyUp(int key, int chr) {
    return {EngineEventKeyUp, key, chr, 0, -1, -1};
}
// Buttons carry their own position and no character.
InputReport button(int type, int key, int x, int y, int flags = 0) {
    return {type, key, 0, flags, x, y};
}
InputReport move(int x, int y) {
    return {EngineEventMouseMove, 0, 0, 0, x, y};
}
// The notches ride in the report's key slot and come back in the event's wheel field.
InputReport wheel(int notches, int x, int y) {
    return {EngineEventWheel, notches, 0, 0, x, y};
}

// The fields of a popped event that the tests compare; flags are not among them.
struct Popped {
    int type, key, chr, wheel;
    float x, y;
};

// Probes key slots 0 to 255 with the given test and returns those that answer true.
std::set<int> slotsWith(const InputQueue& queue, bool (InputQueue::*test)(int) const) {
    std::set<int> slots;
    for (int key = 0; key < 256; ++key) {
        if ((queue.*test)(key)) {
            slots.insert(key);
        }
    }
    return slots;
}

// Pops until pop fails, leaving the queue empty. Events come out in the order they were added.
std::vector<Popped> popAll(InputQueue& queue) {
    std::vector<Popped> popped;
    EngineEvent event;
    while (queue.pop(&event)) {
        popped.push_back({event.type, event.key, event.chr, event.wheel, event.x, event.y});
    }
    return popped;
}

TEST(InputQueue, EventSequences) {
    const int left = 1, right = 2;
    struct Case {
        const char* what;
        std::vector<InputReport> reports;
        std::set<int> pressed, released;
        int lastKey, lastChar, wheel;
        float mouseX, mouseY;
        std::vector<Popped> popped;
    };
    // Rules the cases hold: an auto-repeated key is no press, but a button flagged the same way
    // is. A button sets the last key to its number and the last character to 0, while a key up
    // changes neither. A button or wheel event keeps its own position without moving the mouse.
    // Only x -1 means "at the mouse", and y -1 is clamped to 0. Wheel notches add up, and the
    // wheel event's position is clamped too.
    const Case cases[] = {
        {"key down, at the mouse",
         {move(10, 20), keyDown('A', 'a')},
         {'A'},
         {},
         'A',
         'a',
         0,
         10,
         20,
         {{EngineEventMouseMove, 0, 0, 0, 10, 20}, {EngineEventKeyDown, 'A', 'a', 0, 10, 20}}},
        {"an auto-repeat alone is no press but is the last key",
         {keyDown('B', 'b', EngineFlagRepeat)},
         {},
         {},
         'B',
         'b',
         0,
         0,
         0,
         {{EngineEventKeyDown, 'B', 'b', 0, 0, 0}}},
        {"key up is a release and leaves the last key",
         {keyDown('A', 'a'), keyUp('C', 'c')},
         {'A'},
         {'C'},
         'A',
         'a',
         0,
         0,
         0,
         {{EngineEventKeyDown, 'A', 'a', 0, 0, 0}, {EngineEventKeyUp, 'C', 'c', 0, 0, 0}}},
        {"a key pressed and released in one frame",
         {keyDown('D', 'd'), keyUp('D', 'd')},
         {'D'},
         {'D'},
         'D',
         'd',
         0,
         0,
         0,
         {{EngineEventKeyDown, 'D', 'd', 0, 0, 0}, {EngineEventKeyUp, 'D', 'd', 0, 0, 0}}},
        {"buttons press, double clicks too, and release; no character",
         {keyDown('E', 'e'), button(EngineEventButtonDown, left, 5, 6),
          button(EngineEventButtonDown, right, 7, 8, EngineFlagRepeat),
          button(EngineEventButtonUp, left, 9, 9)},
         {'E', left, right},
         {left},
         right,
         0,
         0,
         0,
         0,
         {{EngineEventKeyDown, 'E', 'e', 0, 0, 0},
          {EngineEventButtonDown, left, 0, 0, 5, 6},
          {EngineEventButtonDown, right, 0, 0, 7, 8},
          {EngineEventButtonUp, left, 0, 0, 9, 9}}},
        {"only a move moves the mouse",
         {move(30, 40), button(EngineEventButtonDown, left, 50, 60)},
         {left},
         {},
         left,
         0,
         0,
         30,
         40,
         {{EngineEventMouseMove, 0, 0, 0, 30, 40}, {EngineEventButtonDown, left, 0, 0, 50, 60}}},
        {"clamped at the far edges",
         {move(width, height + 50), move(width - 1, height - 1)},
         {},
         {},
         0,
         0,
         0,
         width - 1,
         height - 1,
         {{EngineEventMouseMove, 0, 0, 0, width - 1, height - 1},
          {EngineEventMouseMove, 0, 0, 0, width - 1, height - 1}}},
        {"clamped at zero; x -1 alone means at the mouse",
         {move(5, 6), move(-2, -40), move(0, 0), move(5, 6), move(-1, 300), move(7, -1)},
         {},
         {},
         0,
         0,
         0,
         7,
         0,
         {{EngineEventMouseMove, 0, 0, 0, 5, 6},
          {EngineEventMouseMove, 0, 0, 0, 0, 0},
          {EngineEventMouseMove, 0, 0, 0, 0, 0},
          {EngineEventMouseMove, 0, 0, 0, 5, 6},
          {EngineEventMouseMove, 0, 0, 0, 5, 6},
          {EngineEventMouseMove, 0, 0, 0, 7, 0}}},
        {"wheel notches add up; the event carries its own",
         {wheel(1, 3, 4), wheel(-3, 900, 4)},
         {},
         {},
         0,
         0,
         -2,
         0,
         0,
         {{EngineEventWheel, 0, 0, 1, 3, 4}, {EngineEventWheel, 0, 0, -3, width - 1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputQueue queue;
        for (const InputReport& report : c.reports) {
            queue.add(report, width, height);
        }
        // Only slots 0 to 255 are compared.
        EXPECT_EQ(c.pressed, slotsWith(queue, &InputQueue::wasPressed));
        EXPECT_EQ(c.released, slotsWith(queue, &InputQueue::wasReleased));
        EXPECT_EQ(c.lastKey, queue.lastKey());
        EXPECT_EQ(c.lastChar, queue.lastChar());
        EXPECT_EQ(c.wheel, queue.wheel());
        EXPECT_FLOAT_EQ(c.mouseX, queue.mouseX());
        EXPECT_FLOAT_EQ(c.mouseY, queue.mouseY());
        // Compared field by field, in the order they were added.
        const std::vector<Popped> popped = popAll(queue);
        ASSERT_EQ(c.popped.size(), popped.size());
        for (size_t i = 0; i < popped.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.popped[i].type, popped[i].type);
            EXPECT_EQ(c.popped[i].key, popped[i].key);
            EXPECT_EQ(c.popped[i].chr, popped[i].chr);
            EXPECT_EQ(c.popped[i].wheel, popped[i].wheel);
            EXPECT_FLOAT_EQ(c.popped[i].x, popped[i].x);
            EXPECT_FLOAT_EQ(c.popped[i].y, popped[i].y);
        }
    }
}

// The key table uses only the low byte: 0x141 lands on 0x41 and 0x142 on 0x42, so
// wasPressed(0x242) sees the press of 0x142. The popped event keeps the full key and the flags as
// reported.
TEST(InputQueue, FlagsPassThroughAndKeysShareTheirLowByte) {
    InputQueue queue;
    queue.add(keyDown(0x141, 'a', EngineFlagShift | EngineFlagRepeat), width, height);
    queue.add(keyDown(0x142, 'b', EngineFlagCtrl), width, height);
    EXPECT_FALSE(queue.wasPressed('A')); // a repeat
    EXPECT_TRUE(queue.wasPressed('B'));
    EXPECT_TRUE(queue.wasPressed(0x242));
    EngineEvent event;
    ASSERT_TRUE(queue.pop(&event));
    EXPECT_EQ(0x141, event.key);
    EXPECT_EQ(EngineFlagShift | EngineFlagRepeat, event.flags);
}

// clearFrame drops the pressed and released keys, the last key and character, the wheel total and
// the queued events. It keeps the mouse, which a later key event still picks up.
TEST(InputQueue, TheEndOfAFrameKeepsOnlyTheMouse) {
    InputQueue queue;
    queue.add(move(12, 34), width, height);
    queue.add(keyDown('A', 'a'), width, height);
    queue.add(keyUp('B', 'b'), width, height);
    queue.add(wheel(2, 0, 0), width, height);
    queue.clearFrame();
    EXPECT_TRUE(slotsWith(queue, &InputQueue::wasPressed).empty());
    EXPECT_TRUE(slotsWith(queue, &InputQueue::wasReleased).empty());
    EXPECT_EQ(0, queue.lastKey());
    EXPECT_EQ(0, queue.lastChar());
    EXPECT_EQ(0, queue.wheel());
    EXPECT_TRUE(popAll(queue).empty());
    EXPECT_FLOAT_EQ(12.0f, queue.mouseX());
    EXPECT_FLOAT_EQ(34.0f, queue.mouseY());
    queue.add(keyDown('C', 'c'), width, height);
    EXPECT_FLOAT_EQ(12.0f, popAll(queue).at(0).x);
}

// startAt clears the pressed and released keys and sets the mouse as given, while the last key and
// both queued events stay.
TEST(InputQueue, StartingOverClearsTheKeysButKeepsTheQueue) {
    InputQueue queue;
    queue.add(keyDown('A', 'a'), width, height);
    queue.add(keyUp('B', 'b'), width, height);
    // The system's cursor may lie outside the window: not clamped.
    queue.startAt(-15.0f, 900.0f);
    EXPECT_TRUE(slotsWith(queue, &InputQueue::wasPressed).empty());
    EXPECT_TRUE(slotsWith(queue, &InputQueue::wasReleased).empty());
    EXPECT_EQ('A', queue.lastKey());
    EXPECT_FLOAT_EQ(-15.0f, queue.mouseX());
    EXPECT_FLOAT_EQ(900.0f, queue.mouseY());
    EXPECT_EQ(2u, popAll(queue).size());
}

} // namespace
