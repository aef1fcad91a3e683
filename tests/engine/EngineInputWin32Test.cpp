// The engine window procedure and input under Wine: messages sent to the real
// engine window become queued events, key-table bits, focus changes, the
// Alt+Enter toggle and vetoable close requests.
#include "tests/support/EngineFixtureWin32.h"

#include "engine/GraphicsDeviceDX8.h"

#include <string>

namespace enginetest {
namespace {

// Each test starts with an initiated engine and a zeroed keyboard state for this thread. The
// engine reads modifier and lock flags from that state, so a bit left set by another test would
// change the flags of every key event.
class EngineWindowTest : public EngineWin32Test {
protected:
    // Initiation comes after the base SetUp so the fixture's engine exists, and ASSERT_TRUE ends
    // the test at once if start-up fails. The screen size is read only after initiation, so it is
    // the size the window actually got.
    void SetUp() override {
        EngineWin32Test::SetUp();
        ASSERT_TRUE(initiate());
        width = engine->System_GetNumber(ScreenWidth);
        height = engine->System_GetNumber(ScreenHeight);
        BYTE keys[256] = {};
        SetKeyboardState(keys);
    }

    // SendMessageA runs the engine's window procedure before returning, so its effects can be
    // checked right after the call. The returned value is the procedure's own result.
    LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) {
        return SendMessageA(engineWindow(), message, wparam, lparam);
    }

    // Pops until Input_PopEvent reports false, so each call also leaves the queue empty. Tests
    // call it to throw away events from setup steps they do not want to check.
    std::vector<EngineEvent> events() {
        std::vector<EngineEvent> popped;
        EngineEvent event;
        while (engine->Input_PopEvent(&event)) {
            popped.push_back(event);
        }
        return popped;
    }

    // The screen size, used to build a position past the right edge and the clamped value the
    // engine should report for it.
    int width = 0, height = 0;
};

using EngineWindowProcedureWin32 = EngineWindowTest;
using EngineInputWin32 = EngineWindowTest;

// Each coordinate is cut to its low 16 bits, as a mouse message carries it. A negative coordinate
// keeps its bit pattern: -5 becomes 0xFFFB in the high word.
LPARAM at(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The first move sets the stored mouse position to (33, 44), and its event is discarded. Key
// events carry the stored position, which is why every key case expects 33, 44. The client origin
// in screen coordinates is needed because the wheel message carries screen coordinates and its
// event must come out in client ones.
TEST_F(EngineWindowProcedureWin32, MessagesBecomeEvents) {
    send(WM_MOUSEMOVE, 0, at(33, 44));
    events();
    POINT client = {0, 0};
    ClientToScreen(engineWindow(), &client);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        int type, key, repeat;
        float x, y;
        int wheel;
    };
    // Each case must yield exactly one event, and the order matters. Bit 30 of a key message's
    // lParam (key already down) makes the second case a repeat. Button downs report their own
    // lParam. The right-button-up case reports the position left by the clamped move, (width - 1,
    // 0), so the move cases must stay before it. A double click is reported as a repeated button
    // down. A wheel delta of -240 is two notches of 120 downwards, giving -2.
    const Case cases[] = {
        {"key down at the mouse position", WM_KEYDOWN, 'A', 0x1E0001, EngineEventKeyDown, 'A', 0,
         33, 44, 0},
        {"auto-repeated key", WM_KEYDOWN, 'A', 0x401E0001, EngineEventKeyDown, 'A',
         EngineFlagRepeat, 33, 44, 0},
        {"key up", WM_KEYUP, 'B', 0x300001, EngineEventKeyUp, 'B', 0, 33, 44, 0},
        {"system key down", WM_SYSKEYDOWN, 'X', 0x2D0001, EngineEventKeyDown, 'X', 0, 33, 44, 0},
        {"system key up", WM_SYSKEYUP, 'X', 0x2D0001, EngineEventKeyUp, 'X', 0, 33, 44, 0},
        {"mouse move", WM_MOUSEMOVE, 0, at(10, 20), EngineEventMouseMove, 0, 0, 10, 20, 0},
        {"mouse move clamped", WM_MOUSEMOVE, 0, at(width + 100, -5), EngineEventMouseMove, 0, 0,
         float(width - 1), 0, 0},
        {"left button down", WM_LBUTTONDOWN, 0, at(5, 6), EngineEventButtonDown, VK_LBUTTON, 0, 5,
         6, 0},
        {"right button up at the stored position", WM_RBUTTONUP, 0, at(50, 60), EngineEventButtonUp,
         VK_RBUTTON, 0, float(width - 1), 0, 0},
        {"middle double click", WM_MBUTTONDBLCLK, 0, at(7, 8), EngineEventButtonDown, VK_MBUTTON,
         EngineFlagRepeat, 7, 8, 0},
        {"wheel in screen coordinates", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)),
         at(client.x + 9, client.y + 11), EngineEventWheel, 0, 0, 9, 11, -2},
    };
    // ASSERT_EQ ends the test on the first case that does not give exactly one event, so popped[0]
    // is never read from an empty vector. Only the repeat bit of the flags is compared.
    for (const Case& c : cases) {
        send(c.message, c.wparam, c.lparam);
        const std::vector<EngineEvent> popped = events();
        ASSERT_EQ(1u, popped.size()) << c.what;
        const EngineEvent& e = popped[0];
        EXPECT_EQ(c.type, e.type) << c.what;
        EXPECT_EQ(c.key, e.key) << c.what;
        EXPECT_EQ(c.repeat, e.flags & EngineFlagRepeat) << c.what;
        EXPECT_FLOAT_EQ(c.x, e.x) << c.what;
        EXPECT_FLOAT_EQ(c.y, e.y) << c.what;
        EXPECT_EQ(c.wheel, e.wheel) << c.what;
    }
}

// Both Windows keys are swallowed: the procedure returns 0, queues no event, and leaves the key
// table untouched.
TEST_F(EngineWindowProcedureWin32, WindowsKeysAreIgnored) {
    EXPECT_EQ(0, send(WM_KEYDOWN, VK_LWIN, 0));
    EXPECT_EQ(0, send(WM_KEYDOWN, VK_RWIN, 0));
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(engine->Input_WasPressed(VK_LWIN));
}

// The callbacks take no arguments, so their counters and switches are globals. Each test resets
// them after registering its callbacks.
int closeRequests = 0;
// Returning false refuses the close.
bool vetoClose() {
    ++closeRequests;
    return false;
}

// Alt+F4, sent as a system key with bit 29 (Alt down) set, and the system menu's close command
// both go to the callback, so it counts 2. Once the callback refuses, the window stays and no key
// event is queued.
TEST_F(EngineWindowProcedureWin32, CloseRequestsCanBeVetoed) {
    engine->System_SetCallback(CloseRequestCallback, vetoClose);
    closeRequests = 0;
    EXPECT_EQ(0, send(WM_SYSKEYDOWN, VK_F4, 0x20000000));
    EXPECT_EQ(0, send(WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_EQ(2, closeRequests);
    EXPECT_TRUE(IsWindow(engineWindow()));
    EXPECT_TRUE(events().empty());
}

int modeSwitches = 0;
int modeSwitchedCalls = 0;
bool allowSwitch = true;
// Its result, taken from allowSwitch, decides whether the Alt+Enter toggle goes ahead.
bool onModeSwitch() {
    ++modeSwitches;
    return allowSwitch;
}
bool onModeSwitched() {
    ++modeSwitchedCalls;
    return true;
}

// In the refused run, the switch callback runs but the switched callback does not, the procedure
// returns 0, the engine stays windowed, and the pending full-screen restore is still cleared.
TEST_F(EngineWindowProcedureWin32, AltEnterRunsTheToggleUnlessRefused) {
    engine->System_SetCallback(ModeSwitchCallback, onModeSwitch);
    engine->System_SetCallback(ModeSwitchedCallback, onModeSwitched);
    modeSwitches = modeSwitchedCalls = 0;
    allowSwitch = false;
    // Marks a full-screen restore as pending, so the first half can show that even a refused
    // toggle cancels it.
    engine->restoreFullScreenLater();
    EXPECT_EQ(0, send(WM_SYSKEYDOWN, VK_RETURN, 0x20000000));
    EXPECT_EQ(1, modeSwitches);
    EXPECT_EQ(0, modeSwitchedCalls);
    EXPECT_FALSE(engine->fullScreenRestorePending());
    EXPECT_TRUE(engine->System_GetFlag(Windowed));

    // Without a full-screen format the switch itself does nothing, but the
    // toggle still reports success and tells the application.
    allowSwitch = true;
    // With no full-screen format the toggle keeps the window. It still returns 1 and calls the
    // switched callback once, making two switch calls in all.
    engine->graphics().arrangeNoFullScreenFormat();
    EXPECT_EQ(1, send(WM_SYSKEYDOWN, VK_RETURN, 0x20000000));
    EXPECT_EQ(2, modeSwitches);
    EXPECT_EQ(1, modeSwitchedCalls);
    EXPECT_TRUE(engine->System_GetFlag(Windowed));
    EXPECT_TRUE(events().empty());
}

int focusLost = 0, focusGained = 0;
bool onFocusLost() {
    ++focusLost;
    return true;
}
bool onFocusGained() {
    ++focusGained;
    return true;
}

// The first activation runs before the callbacks are registered, so the engine starts active
// without counting a focus change. Running time 5000 means 5 seconds, and the expected deadline
// 6.0 is that plus the one-second delay.
TEST_F(EngineWindowProcedureWin32, ActivationRunsFocusChangesAndTheDelayedRestore) {
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    engine->System_SetCallback(FocusLostCallback, onFocusLost);
    engine->System_SetCallback(FocusGainedCallback, onFocusGained);
    focusLost = focusGained = 0;
    engine->frameClock().setRunningTime(5000);

    // Not pending: activation clears any deadline.
    engine->restoreFullScreenAt(3.0f);
    // Deactivation counts one focus loss and clears the deadline set by restoreFullScreenAt,
    // because no restore was pending.
    send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(engine->isActive());
    EXPECT_EQ(1, focusLost);
    EXPECT_FLOAT_EQ(-1.0f, engine->fullScreenRestoreDeadline());
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(engine->isActive());
    EXPECT_EQ(1, focusGained);
    EXPECT_FLOAT_EQ(-1.0f, engine->fullScreenRestoreDeadline());

    // Pending in windowed mode: full screen returns one second after activation,
    // and losing the focus before that minimises the window.
    engine->restoreFullScreenLater();
    // With a restore pending, activation sets the deadline to 5 + 1 = 6.0.
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FLOAT_EQ(6.0f, engine->fullScreenRestoreDeadline());
    EXPECT_EQ(1, focusGained); // already active: no second focus change
    // Losing the focus before the deadline clears it and minimises the window.
    send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FLOAT_EQ(-1.0f, engine->fullScreenRestoreDeadline());
    EXPECT_TRUE(IsIconic(engineWindow()));
    // A minimised activation counts as inactive.
    send(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
    // A non-zero high word in WM_ACTIVATE's wParam marks the window as minimised.
    EXPECT_FALSE(engine->isActive());
}

int renders = 0;
bool countRender() {
    ++renders;
    return false;
}

// The window is invalidated first, so WM_PAINT has a non-empty update region to handle and draws
// one frame through the render callback.
TEST_F(EngineWindowProcedureWin32, PaintRendersAndTheCursorHidesOverTheClientArea) {
    engine->System_SetCallback(RenderCallback, countRender);
    renders = 0;
    InvalidateRect(engineWindow(), nullptr, FALSE);
    send(WM_PAINT, 0, 0);
    EXPECT_EQ(1, renders);

    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    engine->Input_SetCursor(reinterpret_cast<EngineCursor>(cross));
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    // While hiding is on, the client area gets a null cursor and the procedure returns 0. Over the
    // caption, the cursor set through Input_SetCursor is used instead.
    EXPECT_EQ(
        0, send(WM_SETCURSOR, reinterpret_cast<WPARAM>(engineWindow()), MAKELPARAM(HTCLIENT, 0)));
    EXPECT_EQ(nullptr, GetCursor());
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(engineWindow()), MAKELPARAM(HTCAPTION, 0));
    EXPECT_EQ(cross, GetCursor());
    // With hiding off, the client area shows the set cursor too.
    engine->System_SetFlag(HideCursor, false);
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(engineWindow()), MAKELPARAM(HTCLIENT, 0));
    EXPECT_EQ(cross, GetCursor());
}

TEST_F(EngineWindowProcedureWin32, TitleFollowsTheStateAndDocumentsNeedAHandler) {
    // Setting the title renames the engine window at once.
    engine->System_SetText(WindowTitle, "Renamed");
    char caption[64] = "";
    GetWindowTextA(engineWindow(), caption, sizeof(caption));
    EXPECT_STREQ("Renamed", caption);
    // A document that does not exist, with an extension nothing is registered for, cannot be
    // opened.
    EXPECT_FALSE(engine->System_OpenDocument(engine->Data_ResolvePath("missing.nothing")));
}

// A press of A, an auto-repeat of A, then a release of C. The character comes out as lower case
// 'a' because the keyboard state is zeroed, with no Shift or Caps Lock. Each message also queues
// an event, and key-up events carry a character too ('c').
TEST_F(EngineInputWin32, KeyTableLastKeyAndCharacter) {
    send(WM_KEYDOWN, 'A', 0x1E0001);
    send(WM_KEYDOWN, 'A', 0x401E0001);
    send(WM_KEYUP, 'C', 0x2E0001);
    EXPECT_TRUE(engine->Input_WasPressed('A'));
    EXPECT_FALSE(engine->Input_WasReleased('A'));
    EXPECT_TRUE(engine->Input_WasReleased('C'));
    EXPECT_FALSE(engine->Input_WasPressed('C'));
    EXPECT_EQ('A', engine->Input_LastKey());
    EXPECT_EQ('a', engine->Input_LastChar());
    const std::vector<EngineEvent> popped = events();
    ASSERT_EQ(3u, popped.size());
    EXPECT_EQ('a', popped[0].chr);
    EXPECT_EQ('c', popped[2].chr);

    // An auto-repeat alone does not count as a press.
    engine->input().clearFrame();
    send(WM_KEYDOWN, 'A', 0x401E0001);
    EXPECT_FALSE(engine->Input_WasPressed('A'));
    EXPECT_EQ('A', engine->Input_LastKey());
}

// In a keyboard-state array, the high bit (0x80) marks a key as down and the low bit (0x01) marks
// a toggle key as on. Shift and Alt are set down, Caps Lock and Num Lock on, and each becomes its
// own event flag.
TEST_F(EngineInputWin32, ModifierAndLockFlagsComeFromTheKeyboardState) {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = 0x80;
    keys[VK_MENU] = 0x80;
    keys[VK_CAPITAL] = 0x01;
    keys[VK_NUMLOCK] = 0x01;
    SetKeyboardState(keys);
    send(WM_KEYDOWN, 'Q', 0x100001);
    const std::vector<EngineEvent> popped = events();
    ASSERT_EQ(1u, popped.size());
    EXPECT_EQ(EngineFlagShift | EngineFlagAlt | EngineFlagCapsLock | EngineFlagNumLock,
              popped[0].flags);
    // Held keys are read live from the system, not from the frame's key table.
    EXPECT_TRUE(engine->Input_IsKeyHeld(VK_SHIFT));
    // Q's key-down reached only the window, not the keyboard state, so the live read finds Q up.
    EXPECT_FALSE(engine->Input_IsKeyHeld('Q'));
    // The state is zeroed again so these bits do not outlive the test in this thread.
    BYTE none[256] = {};
    SetKeyboardState(none);
}

// A double click counts as a press, sets the last key to the button, and captures the mouse to the
// engine window. The release is recorded and frees the capture.
TEST_F(EngineInputWin32, ButtonsCaptureAndDoubleClicksPress) {
    send(WM_LBUTTONDBLCLK, 0, at(3, 4));
    EXPECT_TRUE(engine->Input_WasPressed(VK_LBUTTON));
    EXPECT_EQ(engineWindow(), GetCapture());
    EXPECT_EQ(VK_LBUTTON, engine->Input_LastKey());
    engine->System_SetFlag(HideCursor, false);
    send(WM_LBUTTONUP, 0, at(3, 4));
    EXPECT_TRUE(engine->Input_WasReleased(VK_LBUTTON));
    EXPECT_EQ(nullptr, GetCapture());
}

// Each 120-unit delta is one notch, and notches add up within a frame: two messages give 2 and
// queue two events.
TEST_F(EngineInputWin32, WheelNotchesAddUpUntilTheFrameEnds) {
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(2, engine->Input_GetWheel());
    EXPECT_EQ(2u, events().size());
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    // Clearing the frame zeroes the wheel and last key, and also discards the third message's
    // still-queued event.
    engine->input().clearFrame();
    EXPECT_EQ(0, engine->Input_GetWheel());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(0, engine->Input_LastKey());
}

// Code 200 has no name, so its name is "?".
TEST_F(EngineInputWin32, KeyNamesCursorAndMousePosition) {
    EXPECT_STREQ("Enter", engine->Input_KeyName(13));
    EXPECT_STREQ("?", engine->Input_KeyName(200));
    send(WM_MOUSEMOVE, 0, at(12, 34));
    float x = 0, y = 0;
    engine->Input_GetMousePosition(&x, &y);
    EXPECT_FLOAT_EQ(12.0f, x);
    EXPECT_FLOAT_EQ(34.0f, y);
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    engine->Input_SetCursor(reinterpret_cast<EngineCursor>(cross));
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(engineWindow()), MAKELPARAM(HTCAPTION, 0));
    EXPECT_EQ(cross, GetCursor());

    // The fractions are dropped: 20.7, 30.2 puts the cursor at client pixel (20, 30), converted to
    // screen coordinates for the check.
    engine->Input_SetMousePosition(20.7f, 30.2f);
    POINT expected = {20, 30};
    ClientToScreen(engineWindow(), &expected);
    POINT cursorAt;
    GetCursorPos(&cursorAt);
    EXPECT_EQ(expected.x, cursorAt.x);
    EXPECT_EQ(expected.y, cursorAt.y);
    engine->input().updateMouseInside(engineWindow());
    // The inside test must agree with whichever window the system reports at the cursor position.
    EXPECT_EQ(WindowFromPoint(cursorAt) == engineWindow(), engine->Input_IsMouseInside());
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

using EngineModeSwitchWin32 = EngineWin32Test;

// This fixture's SetUp does not initiate, so the test does it itself. The windowed style is saved
// to check that the caption comes back. In full screen the caption is gone, the window is topmost,
// and the device uses the full-screen presentation parameters. After toggling back, the device
// must still begin a scene.
TEST_F(EngineModeSwitchWin32, ToggleSwitchesFullScreenAndBack) {
    ASSERT_TRUE(initiate());
    const LONG_PTR windowedStyle = GetWindowLongPtrA(engineWindow(), GWL_STYLE);
    EXPECT_TRUE(engine->toggleFullScreen());
    EXPECT_FALSE(engine->System_GetFlag(Windowed));
    EXPECT_EQ(&engine->graphics().presentationFor(false),
              &engine->graphics().currentPresentation());
    EXPECT_EQ(0, GetWindowLongPtrA(engineWindow(), GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLongPtrA(engineWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(engine->toggleFullScreen());
    EXPECT_TRUE(engine->System_GetFlag(Windowed));
    EXPECT_EQ(windowedStyle & WS_CAPTION,
              GetWindowLongPtrA(engineWindow(), GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(GetWindowLongPtrA(engineWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr)) << "the device still draws";
    engine->Gfx_EndScene();
}

} // namespace
} // namespace enginetest
