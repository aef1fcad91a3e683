// Input: the input operations of Engine, answered by the input component
// that the window procedure fills.
#include "engine/EngineImplWin32.h"

#include "engine/KeyNames.h"

// The component gets the window handle, the hidden-cursor flag and the screen size alongside the
// message data, since capturing, repositioning and clamping need them.
void EngineImpl::addInputEvent(int type, int key, int scanCode, int flags, int x, int y) {
    userInput.addEvent(mainWindow.handle(), hideCursor, screenWidth, screenHeight, type, key,
                       scanCode, flags, x, y);
}

void EngineImpl::clearInput() {
    userInput.clearFrame();
}

void EngineImpl::resetInput() {
    userInput.reset(mainWindow.handle());
}

void EngineImpl::updateMouseInside() {
    userInput.updateMouseInside(mainWindow.handle());
}

// The position comes from the component's stored event state, not from the system.
void EngineImpl::Input_GetMousePosition(float* x, float* y) {
    *x = userInput.events().mouseX();
    *y = userInput.events().mouseY();
}

void EngineImpl::Input_SetMousePosition(float x, float y) {
    userInput.setMousePosition(mainWindow.handle(), x, y);
}

int EngineImpl::Input_GetWheel() {
    return userInput.events().wheel();
}

bool EngineImpl::Input_IsMouseInside() {
    return userInput.mouseInside();
}

bool EngineImpl::Input_WasPressed(int key) {
    return userInput.events().wasPressed(key);
}

bool EngineImpl::Input_WasReleased(int key) {
    return userInput.events().wasReleased(key);
}

// Held state is answered by the component itself, while WasPressed and WasReleased read only what
// its event state recorded.
bool EngineImpl::Input_IsKeyHeld(int key) {
    return userInput.isKeyHeld(key);
}

// Key names are looked up directly, not through the input component.
const char* EngineImpl::Input_KeyName(int key) {
    return engineKeyName(key);
}

int EngineImpl::Input_LastKey() {
    return userInput.events().lastKey();
}

int EngineImpl::Input_LastChar() {
    return userInput.events().lastChar();
}

bool EngineImpl::Input_PopEvent(EngineEvent* event) {
    return userInput.events().pop(event);
}

void EngineImpl::Input_SetCursor(EngineCursor newCursor) {
    userInput.setCursor(reinterpret_cast<HCURSOR>(newCursor));
}
