/*
 * Tests how engine records become InputEvents and how the router delivers those events to
 * responders. The fixture builds a root CompositeObject with one probe widget, plus an "app" probe
 * that the router falls back to. Each probe writes what it receives into a shared journal.
 * delivered() drops the hit-test lines from that journal, so tests compare only the calls the
 * responders received. The cases cover hover enter, move and exit, buttons sent to the last
 * hovered element, a removed element's lifetime, the responder chain, pointer scaling and button
 * capture.
 */
#include "wf/input/InputRouter.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/SceneProbes.h"
#include "wf/scene/CompositeObject.h"

#include "ph/AutoreleasePool.h"
#include "ph/Pointer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::Journal;
using testsupport::ProbeElement;

// The recording engine with a pointer and held buttons the test sets.
struct PointerEngine : testsupport::RecordingEngine {
    // Input_GetMousePosition returns these values. Tests set them before refreshPointer or before
    // a capture's release reads the pointer.
    float mouseX = 0, mouseY = 0;
    // Input_IsKeyHeld reports whether a button is in this set. A capture uses that to learn
    // whether its button is still down.
    std::set<int> held;
    void Input_GetMousePosition(float* x, float* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    bool Input_IsKeyHeld(int key) override { return held.count(key) != 0; }
};

// The value-initialised record starts with flags, chr, wheel and every other field not passed here
// at zero.
EngineEvent record(int type, int key = 0, float x = 0, float y = 0) {
    EngineEvent e = {};
    e.type = type;
    e.key = key;
    e.x = x;
    e.y = y;
    return e;
}

TEST(InputEvent, KindComesFromTheRecordTypeAndButton) {
    struct Case {
        int type, key;
        int32_t kind;
    };
    // Buttons 1 and 2 map to left and right. Button 4 and the unknown types 0 and 99 give None
    // rather than a guess.
    const Case cases[] = {
        {EngineEventButtonDown, 1, wf::InputEvent::LeftButtonDown},
        {EngineEventButtonUp, 1, wf::InputEvent::LeftButtonUp},
        {EngineEventButtonDown, 2, wf::InputEvent::RightButtonDown},
        {EngineEventButtonUp, 2, wf::InputEvent::RightButtonUp},
        {EngineEventButtonDown, 4, wf::InputEvent::None}, // the middle button
        {EngineEventButtonUp, 4, wf::InputEvent::None},
        {EngineEventMouseMove, 0, wf::InputEvent::MouseMove},
        {EngineEventWheel, 0, wf::InputEvent::Wheel},
        {EngineEventKeyDown, 0x41, wf::InputEvent::KeyDown},
        {EngineEventKeyUp, 0x41, wf::InputEvent::KeyUp},
        {0, 0, wf::InputEvent::None},
        {99, 1, wf::InputEvent::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
        // A unit output scale, because only the kind is checked here.
        EXPECT_EQ(wf::InputEvent(record(c.type, c.key), {1, 1}).kind, c.kind);
    }
}

TEST(InputEvent, CopiesTheRecordAndDividesThePositionByTheOutputScale) {
    EngineEvent r = record(EngineEventKeyDown, 0x56, 300, 100);
    r.flags = EngineFlagCtrl;
    r.chr = 'v';
    r.wheel = -1;
    // Each axis is divided by its own factor: 300 / 1.5 = 200 and 100 / 0.5 = 200.
    const wf::InputEvent e(r, {1.5f, 0.5f});
    EXPECT_FLOAT_EQ(e.position.x, 200);
    EXPECT_FLOAT_EQ(e.position.y, 200);
    EXPECT_EQ(e.key, 0x56);
    // The engine's Ctrl flag becomes the event's CtrlModifier.
    EXPECT_EQ(e.modifiers, wf::InputEvent::CtrlModifier);
    EXPECT_EQ(e.character, 'v');
    EXPECT_EQ(e.wheel, -1);
}

class InputRouting : public testing::Test {
protected:
    // After its creation reference is released, the widget stays alive only through the tree (and
    // the router while it is hovered). The removal test relies on this, since the widget dies once
    // both let go.
    InputRouting() {
        widget = new ProbeElement("widget", &journal);
        root.addChild(widget);
        widget->release();
    }

    // The event carries only a kind and a key, so its position is left at the default.
    void send(int32_t kind, int32_t key = 0) {
        wf::InputEvent e(kind, key);
        router.handleEvent(&e);
    }
    // What the responders received, without the hit tests of the search.
    Journal delivered() {
        Journal result;
        for (const std::string& line : journal) {
            // Lines starting with "hit " record the router's hit tests, not deliveries.
            if (line.compare(0, 4, "hit ") != 0) {
                result.push_back(line);
            }
        }
        // The journal is cleared, so each call returns only what happened since the previous call.
        journal.clear();
        return result;
    }

    Journal journal; // outlives the pool, whose drain destroys probes
    ph::AutoreleasePool pool;
    PointerEngine engine;
    wf::CompositeObject root;
    // The root responder, which receives pointer events that no hovered element takes.
    ph::Pointer<ProbeElement> app = ph::adopt(new ProbeElement("app", &journal));
    ProbeElement* widget;
    // Declared last, so the router is built after the engine, root and app it is given, and
    // destroyed before them.
    wf::InputRouter router{&engine, &root, app.get()};
};

TEST_F(InputRouting, MiddleButtonReachesNobody) {
    // The middle button's kind is None, so nothing is delivered, not even to app.
    wf::InputEvent middle(record(EngineEventButtonDown, 4), {1, 1});
    router.handleEvent(&middle);
    EXPECT_EQ(delivered(), Journal{});
}

TEST_F(InputRouting, PointerEventsWithNothingHoveredGoToTheRootResponder) {
    // No move has made the widget hovered, so every pointer event falls back to app.
    send(wf::InputEvent::LeftButtonDown);
    send(wf::InputEvent::RightButtonUp);
    send(wf::InputEvent::Wheel);
    EXPECT_EQ(delivered(), (Journal{"leftButtonDown app", "rightButtonUp app", "wheelMoved app"}));
}

TEST_F(InputRouting, HoverEntersOnceMovesThenExitsOnce) {
    widget->hits = true;
    // The first move only enters, and the second only moves: entering does not also report a move.
    send(wf::InputEvent::MouseMove);
    send(wf::InputEvent::MouseMove);
    EXPECT_EQ(router.hoveredElement(), widget);
    widget->hits = false;
    send(wf::InputEvent::MouseMove);
    EXPECT_EQ(delivered(),
              (Journal{"mouseEntered widget", "mouseMoved widget", "mouseExited widget"}));
    EXPECT_EQ(router.hoveredElement(), nullptr);
    // With nothing hovered, the move goes to app, like the button events in the earlier test.
    send(wf::InputEvent::MouseMove);
    EXPECT_EQ(delivered(), Journal{"mouseMoved app"});
}

TEST_F(InputRouting, MovingStraightOntoAnotherElementExitsTheFirstThenEntersTheSecond) {
    ProbeElement* other = new ProbeElement("other", &journal);
    root.addChild(other);
    other->release();
    widget->hits = true;
    send(wf::InputEvent::MouseMove);
    widget->hits = false;
    other->hits = true;
    // One move produces both the exit and the enter, with the exit first.
    send(wf::InputEvent::MouseMove);
    EXPECT_EQ(delivered(),
              (Journal{"mouseEntered widget", "mouseExited widget", "mouseEntered other"}));
    EXPECT_EQ(router.hoveredElement(), other);
}

TEST_F(InputRouting, ButtonsGoToTheElementOfTheLastMoveWithoutANewSearch) {
    widget->hits = true;
    send(wf::InputEvent::MouseMove);
    // Cleared directly rather than through delivered(), so any hit-test line from the button would
    // show up in the check.
    journal.clear();
    widget->hits = false;
    // The widget consumes the event, so nothing is passed on to app.
    widget->handles = true;
    send(wf::InputEvent::LeftButtonDown);
    EXPECT_EQ(journal, Journal{"leftButtonDown widget"}) << "no hit test, no chain";
}

TEST_F(InputRouting, HoveredElementLivesAfterRemovalUntilTheNextMove) {
    widget->hits = true;
    send(wf::InputEvent::MouseMove);
    {
        // This pool drains at the end of the block. The removed widget survives it because the
        // router still holds it as hovered.
        ph::AutoreleasePool frame;
        root.removeChild(widget);
    }
    EXPECT_EQ(delivered(), Journal{"mouseEntered widget"}) << "still alive";
    send(wf::InputEvent::MouseMove);
    // The next move sends the exit and then lets go, which destroys the widget.
    EXPECT_EQ(delivered(), (Journal{"mouseExited widget", "~widget"}));
}

TEST_F(InputRouting, ChainUsesTheNextResponderReadBeforeEachCall) {
    ProbeElement second("second", &journal);
    ProbeElement third("third", &journal);
    widget->setNextResponder(&second);
    // The widget's handler relinks it to third during the call, yet second receives the event. The
    // next responder was therefore read before the call that changed it.
    widget->relinkTo = &third;
    router.deliver(widget, nullptr, &wf::Responder::keyUp);
    EXPECT_EQ(delivered(), (Journal{"keyUp widget", "keyUp second"}));
}

TEST_F(InputRouting, PointerIsTheEnginesDividedByTheResolutionScale) {
    struct Case {
        const char* name;
        ph::Vector<float> scale;
        ph::Vector<float> pointer; // for the engine's (128, 96)
    };
    // For the engine's (128, 96): 128 / 1.28 = 100 and 96 / 1.28 = 75, while 128 / 2 = 64 and 96 /
    // 1.5 = 64. A zero factor leaves its axis undivided.
    const Case cases[] = {
        {"uniform", {1.28f, 1.28f}, {100, 75}},
        {"each axis by its own factor", {2, 1.5f}, {64, 64}},
        // A zero factor is left out, as for the events' positions.
        {"zero x factor", {0, 1.28f}, {128, 75}},
        {"zero y factor", {1.28f, 0}, {100, 96}},
    };
    engine.mouseX = 128;
    engine.mouseY = 96;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router.setResolutionScale(c.scale);
        router.refreshPointer();
        EXPECT_FLOAT_EQ(router.pointerPosition().x, c.pointer.x);
        EXPECT_FLOAT_EQ(router.pointerPosition().y, c.pointer.y);
    }
}

TEST_F(InputRouting, CaptureIsDroppedByItsOwnButtonsReleaseOnly) {
    std::vector<ph::Vector<float>> drags, drops;
    ph::Pointer<wf::PointCallback> drag =
        ph::adopt(new wf::PointCallback([&](ph::Vector<float> p) { drags.push_back(p); }));
    ph::Pointer<wf::PointCallback> drop =
        ph::adopt(new wf::PointCallback([&](ph::Vector<float> p) { drops.push_back(p); }));
    // LeftButton counts as held, so the capture survives the held-button check that ends it in the
    // next test.
    engine.held = {wf::InputEvent::LeftButton};
    router.beginCapture(wf::InputEvent::LeftButton, drag.get(), drop.get());

    wf::InputEvent move(wf::InputEvent::MouseMove);
    move.position = {3, 4};
    router.handleEvent(&move);
    // A release of another button and a key press leave the capture in place, and neither reaches
    // a responder.
    send(wf::InputEvent::RightButtonUp);
    send(wf::InputEvent::KeyDown, 'A');
    EXPECT_TRUE(router.isCapturing());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], ph::Vector<float>(3, 4)) << "drags get the event's position";

    engine.mouseX = 7;
    engine.mouseY = 8;
    // Only the captured button's release ends the capture. The drop gets the engine's pointer (7,
    // 8), not the event's position.
    send(wf::InputEvent::LeftButtonUp);
    EXPECT_FALSE(router.isCapturing());
    EXPECT_EQ(drops, (std::vector<ph::Vector<float>>{{7, 8}})) << "the drop gets the pointer";
    // A count of 1 means only the test's pointer still holds the drop callback.
    EXPECT_EQ(drop->retainCount(), 1) << "the router let go of the callbacks";
    EXPECT_EQ(delivered(), Journal{}) << "no responder saw anything during the capture";
}

TEST_F(InputRouting, CaptureEndsWhenItsButtonIsNoLongerHeld) {
    int dropped = 0;
    ph::Pointer<wf::PointCallback> drop =
        ph::adopt(new wf::PointCallback([&](ph::Vector<float>) { ++dropped; }));
    // RightButton is not in held, and no drag callback is given.
    router.beginCapture(wf::InputEvent::RightButton, nullptr, drop.get());
    // The first move finds the button released, calls the drop once and ends the capture.
    send(wf::InputEvent::MouseMove);
    EXPECT_FALSE(router.isCapturing());
    EXPECT_EQ(dropped, 1);
    // Once the capture has ended, moves reach responders again, here app since nothing is hovered.
    send(wf::InputEvent::MouseMove);
    EXPECT_EQ(delivered(), Journal{"mouseMoved app"});
}

} // namespace
