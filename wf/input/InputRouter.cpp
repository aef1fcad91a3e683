/*
 * Routes each input event either to scene responders or, while a pointer capture is on, to drag
 * and drop callbacks. Moves hit-test the scene at the scaled engine pointer and swap the hovered
 * element with exit and enter calls. Button and wheel events start at that hovered element, and
 * key events start at the key responder. deliver then walks the nextResponder chain until a
 * responder returns true. refreshPointer must run before every hit test and before a capture ends,
 * since both read the stored pointer.
 */
#include "wf/input/InputRouter.h"

#include "wf/input/Cursor.h"
#include "wf/scene/CompositeObject.h"
#include "wf/scene/ElementSearch.h"

#include "engine/Engine.h"

namespace wf {

namespace {

// The events' rule: a zero factor leaves the coordinate as it is.
float unscale(float value, float scale) {
    return scale != 0.0f ? value / scale : value;
}

} // namespace

ResponderOperation operationForKind(int32_t kind) {
    switch (kind) {
    case InputEvent::LeftButtonDown:
        return &Responder::leftButtonDown;
    case InputEvent::LeftButtonUp:
        return &Responder::leftButtonUp;
    case InputEvent::RightButtonDown:
        return &Responder::rightButtonDown;
    case InputEvent::RightButtonUp:
        return &Responder::rightButtonUp;
    case InputEvent::MouseMove:
        return &Responder::mouseMoved;
    case InputEvent::Wheel:
        return &Responder::wheelMoved;
    case InputEvent::KeyDown:
        return &Responder::keyDown;
    case InputEvent::KeyUp:
        return &Responder::keyUp;
    default:
        return nullptr;
    }
}

InputRouter::InputRouter(Engine* engineUsed, CompositeObject* sceneRoot, Responder* rootHandler)
    : engine(engineUsed), root(sceneRoot), rootResponder(rootHandler) {}

InputRouter::~InputRouter() = default;

void InputRouter::deliver(Responder* first, InputEvent* event, ResponderOperation operation) {
    // With nothing hovered, or no key responder set yet, delivery starts at the application's
    // responder, so a click over empty space reaches it directly.
    Responder* responder = first ? first : rootResponder;
    while (responder) {
        // A handler may relink the chain; the link in force before it runs counts.
        Responder* next = responder->nextResponder();
        // A true answer ends the walk: with the chain A, B, root, if B handles the event the root
        // never sees it.
        if ((responder->*operation)(event)) {
            return;
        }
        responder = next;
    }
}

Responder* InputRouter::hoveredResponder() const {
    return hovered ? static_cast<Responder*>(hovered.get()) : nullptr;
}

void InputRouter::handleEvent(InputEvent* event) {
    if (capturing) {
        handleCapturedEvent(event);
        return;
    }
    switch (event->kind) {
    case InputEvent::LeftButtonDown:
    case InputEvent::LeftButtonUp:
    case InputEvent::RightButtonDown:
    case InputEvent::RightButtonUp:
    case InputEvent::Wheel:
        // The element found by the last move, without a new search.
        deliver(hoveredResponder(), event, operationForKind(event->kind));
        break;
    case InputEvent::MouseMove:
        handlePointerMove(event);
        break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
        // keys starts as null, so until updateKeyResponder runs, key events go straight to the
        // root responder.
        deliver(keys, event, operationForKind(event->kind));
        break;
    default:
        break;
    }
}

void InputRouter::handlePointerMove(InputEvent* event) {
    refreshPointer();
    Element* hit = findElement(root, ElementHitTestPredicate(pointer.x, pointer.y));
    // This is also true when both are null, and then the move goes to the root responder through
    // deliver.
    if (hit == hovered.get()) {
        deliver(hoveredResponder(), event, &Responder::mouseMoved);
        return;
    }
    // A move that changes the hovered element sends only exit and enter; it is not delivered as a
    // move.
    if (hovered) {
        hoveredResponder()->mouseExited(event); // that element only, no chain
    }
    hovered = hit;
    if (hit) {
        static_cast<Responder*>(hit)->mouseEntered(event);
    }
}

void InputRouter::handleCapturedEvent(InputEvent* event) {
    // If the engine no longer reports the captured button as held, the capture ends at once, and
    // the drop gets the pointer as last read.
    if (!engine->Input_IsKeyHeld(captureButton)) {
        endCapture();
        return;
    }
    refreshPointer();
    // Only the up event of the captured button ends the capture; the other button's release and
    // all key and wheel events are dropped.
    const bool releasesCapture =
        (event->kind == InputEvent::LeftButtonUp && captureButton == InputEvent::LeftButton) ||
        (event->kind == InputEvent::RightButtonUp && captureButton == InputEvent::RightButton);
    if (releasesCapture) {
        endCapture();
    } else if (event->kind == InputEvent::MouseMove && dragCallback) {
        dragCallback->invoke(event->position);
    }
}

void InputRouter::refreshPointer() {
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePosition(&x, &y);
    // Example: a scale of (2, 2) and an engine position of (800, 600) give (400, 300); a scale of
    // (0, 1) leaves x at 800.
    pointer = ph::Vector<float>(unscale(x, resolutionScale.x), unscale(y, resolutionScale.y));
}

void InputRouter::updateKeyResponder(Element* console) {
    if (console && console->isVisible()) {
        // The console hands keys it refuses on to the root responder, so the backquote, which it
        // never types, still reaches the application's toggle.
        keys = console;
        console->setNextResponder(rootResponder);
    } else {
        keys = rootResponder;
    }
}

void InputRouter::toggleConsole(Element* console) {
    if (!console) {
        return;
    }
    if (console->isVisible()) {
        console->pause();
        console->setVisible(false);
    } else {
        console->resume();
        console->setVisible(true);
    }
    updateKeyResponder(console);
}

void InputRouter::beginCapture(int32_t button, PointCallback* drag, PointCallback* drop) {
    capturing = true;
    captureButton = button;
    dragCallback = drag;
    dropCallback = drop;
}

void InputRouter::endCapture() {
    if (!capturing) {
        return;
    }
    // Keep the callback alive through its call even if it starts a new capture.
    ph::Pointer<PointCallback> drop = dropCallback;
    // State is cleared before the drop runs, so a beginCapture made from inside the callback is
    // not wiped out afterwards.
    capturing = false;
    captureButton = -1;
    dragCallback.reset();
    dropCallback.reset();
    if (drop) {
        drop->invoke(pointer);
    }
}

} // namespace wf
