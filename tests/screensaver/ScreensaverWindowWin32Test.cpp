// The screensaver's own window procedure under Wine, installed over a window
// of the test's own whose procedure records what reaches it: that procedure
// stands for the engine's, which hands what it does not handle to
// DefWindowProc.
#include "screensaver/ScreensaverWindowWin32.h"
#include "screensaver/MonitorCoversWin32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using screensaver::MonitorCoversWin32;
using screensaver::MonitorLayout;
using screensaver::ScreenRect;
using screensaver::ScreensaverWindowWin32;

// Class registered in SetUp and unregistered in TearDown. The extra windows that some tests create
// use it too, so their messages are also recorded in received.
const char targetClass[] = "SCREENSAVER_WINDOW_TEST_TARGET";
// Both the target's placement and the reported primary monitor. The target is 900 x 700, the same
// size the display-change messages below carry.
const ScreenRect primary = {100, 50, 1000, 750}; // where the target stands

// One recorded message. The message and its wparam are enough to tell the commands apart.
struct Received {
    UINT message;
    WPARAM wparam;
};
// Global because a window procedure has no context pointer. Tests clear it just before the step
// they check.
std::vector<Received> received;

// Records every message before anything else. WM_SYSCOMMAND stops here so that a command such as
// SC_CLOSE cannot destroy the test window.
LRESULT CALLBACK targetProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    received.push_back({message, wparam});
    if (message == WM_SYSCOMMAND) {
        return 0; // recorded only: the test window must not close or move
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Both fields must match, so a WM_SYSCOMMAND with another command does not count.
bool reached(UINT message, WPARAM wparam) {
    for (const Received& r : received) {
        if (r.message == message && r.wparam == wparam) {
            return true;
        }
    }
    return false;
}

// The do-while dispatches at least once, even for zero. The unsigned subtraction still gives the
// elapsed time across a tick-count wrap.
void pumpMessages(DWORD forMs) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        Sleep(10);
    } while (GetTickCount() - start < forMs);
}

// Takes a quit message out of this thread's queue, if one is there.
bool quitPosted() {
    // The filter removes only a quit message and leaves the rest queued. Each call takes at most
    // one, so callers that must empty the queue loop on it.
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// The monitors the covers read through their seam.
MonitorLayout reportedMonitors;
// Tests assign reportedMonitors, the list of monitors and then the primary, before each open or
// display change they check.
MonitorLayout reportMonitors() {
    return reportedMonitors;
}

ScreenRect rectOf(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
            static_cast<int>(r.bottom)};
}

// Edges are exclusive. For {0,0,100,100} and {100,0,200,100}, the test 100 < 100 fails, so windows
// that only touch do not overlap.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class ScreensaverWindowWin32Test : public ::testing::Test {
protected:
    // Order matters: the target must be shown, activated and pumped before the assert on the
    // foreground window. Later tests build the screensaver window expecting the target to hold
    // activation.
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &targetProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = targetClass;
        ASSERT_NE(0, RegisterClassA(&windowClass));
        target =
            CreateWindowExA(0, targetClass, "target", WS_POPUP | WS_VISIBLE, primary.left,
                            primary.top, primary.right - primary.left, primary.bottom - primary.top,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, target);
        SetForegroundWindow(target);
        pumpMessages(200);
        ASSERT_EQ(target, GetForegroundWindow());
        covers.setMonitorSource(&reportMonitors);
        reportedMonitors = {{primary}, primary};
        // Clearing after the pump drops the creation and activation messages, so tests see only
        // what they send.
        received.clear();
        // Empties leftover quit messages, so quitPosted in a test reflects only what that test
        // caused.
        while (quitPosted()) {
        }
    }

    // The class is unregistered last because UnregisterClass fails while a window of that class
    // still exists.
    void TearDown() override {
        covers.close();
        if (target != nullptr) {
            DestroyWindow(target);
        }
        UnregisterClassA(targetClass, GetModuleHandleA(nullptr));
        while (quitPosted()) {
        }
    }

    // Uses the exclusive-edge overlap, so a cover that only borders the target passes.
    void expectNoCoverOverTheMovie() {
        for (HWND cover : covers.windows()) {
            EXPECT_FALSE(overlaps(rectOf(cover), primary)) << "a cover lies over the movie";
        }
    }

    HWND target = nullptr;
    MonitorCoversWin32 covers;
};

TEST_F(ScreensaverWindowWin32Test, ScreenSaveCommandIsAnsweredAndGoesNoFurther) {
    ScreensaverWindowWin32 screensaverWindow(target, covers);
    ASSERT_TRUE(screensaverWindow.isInstalled());
    // The low four bits are the system's own.
    for (WPARAM command : {WPARAM(SC_SCREENSAVE), WPARAM(SC_SCREENSAVE | 3)}) {
        SCOPED_TRACE(command);
        received.clear();
        // The zero result and the absence from received together show the command was answered
        // without being passed on.
        EXPECT_EQ(0, SendMessageA(target, WM_SYSCOMMAND, command, 0));
        // SC_SCREENSAVE | 3 differs only in those bits, so a check on the whole wparam would let
        // it through.
        EXPECT_FALSE(reached(WM_SYSCOMMAND, command)) << "it went on to the default handling";
    }
    // The other commands still reach the window's own procedure.
    for (WPARAM command : {WPARAM(SC_MONITORPOWER), WPARAM(SC_CLOSE), WPARAM(SC_KEYMENU)}) {
        SCOPED_TRACE(command);
        received.clear();
        SendMessageA(target, WM_SYSCOMMAND, command, 2);
        EXPECT_TRUE(reached(WM_SYSCOMMAND, command));
    }
}

// A fresh ScreensaverWindowWin32 is built per case, so each case starts freshly installed while
// the target still holds activation.
TEST_F(ScreensaverWindowWin32Test, LosingActivationToAnotherProgramEndsIt) {
    HWND ownOther = CreateWindowExA(0, targetClass, "own", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, ownOther);
    // Any thread id other than this one; WM_ACTIVATEAPP's lParam names the thread gaining
    // activation.
    const LPARAM otherThread = LPARAM(GetCurrentThreadId() + 4);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        bool ends;
    };
    const Case cases[] = {
        {"AppDeactivatedForAnotherThread", WM_ACTIVATEAPP, FALSE, otherThread, true},
        {"DeactivatedForAnotherProgramsWindow", WM_ACTIVATE, WA_INACTIVE, 0, true},
        {"DeactivatedForAWindowOfItsOwn", WM_ACTIVATE, WA_INACTIVE, LPARAM(ownOther), false},
        {"Activated", WM_ACTIVATE, WA_ACTIVE, 0, false},
        {"AppActivated", WM_ACTIVATEAPP, TRUE, otherThread, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensaverWindowWin32 screensaverWindow(target, covers);
        received.clear();
        SendMessageA(target, c.message, c.wparam, c.lparam);
        // quitPosted also removes the quit message, so the next case starts with none.
        EXPECT_EQ(c.ends, quitPosted());
        EXPECT_TRUE(reached(c.message, c.wparam)) << "the window's own procedure missed it";
    }
    DestroyWindow(ownOther);
}

// Another window of this process takes the foreground before the screensaver window is built. A
// later loss of activation then posts no quit.
TEST_F(ScreensaverWindowWin32Test, NotHoldingActivationAtTheEndOfStartUpItIsNotEndedByALoss) {
    HWND other = CreateWindowExA(0, targetClass, "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, other);
    SetForegroundWindow(other);
    pumpMessages(200);
    ASSERT_NE(target, GetForegroundWindow());
    {
        ScreensaverWindowWin32 screensaverWindow(target, covers);
        SendMessageA(target, WM_ACTIVATEAPP, FALSE, LPARAM(GetCurrentThreadId() + 4));
        EXPECT_FALSE(quitPosted());
    }
    DestroyWindow(other);
}

// After the object goes, the original procedure is back. A loss of activation then posts no quit.
TEST_F(ScreensaverWindowWin32Test, RemovedItLeavesTheWindowsOwnProcedure) {
    const LONG_PTR own = GetWindowLongPtrA(target, GWLP_WNDPROC);
    {
        ScreensaverWindowWin32 screensaverWindow(target, covers);
        EXPECT_NE(own, GetWindowLongPtrA(target, GWLP_WNDPROC));
    }
    EXPECT_EQ(own, GetWindowLongPtrA(target, GWLP_WNDPROC));
    SendMessageA(target, WM_ACTIVATEAPP, FALSE, LPARAM(GetCurrentThreadId() + 4));
    EXPECT_FALSE(quitPosted());
}

// Three monitors give two covers, right then below, and the test holds on to their handles. Each
// display change then checks which covers are closed, kept or opened.
TEST_F(ScreensaverWindowWin32Test, CoversFollowTheMonitorsWhenTheDisplayChanges) {
    const ScreenRect right = {1100, 50, 1400, 300};
    const ScreenRect below = {20, 800, 300, 900};
    const ScreenRect lower = {1100, 400, 1400, 700};
    reportedMonitors = {{primary, right, below}, primary};
    ASSERT_TRUE(covers.openOverOtherMonitors(target));
    ASSERT_EQ(2u, covers.windows().size());
    const HWND rightCover = covers.windows()[0];
    const HWND belowCover = covers.windows()[1];
    ScreensaverWindowWin32 screensaverWindow(target, covers);

    // The right-hand monitor unplugged, another one plugged in.
    reportedMonitors = {{primary, below, lower}, primary};
    received.clear();
    // wparam 32 is the colour depth. MAKELPARAM(900, 700) is the target's size.
    SendMessageA(target, WM_DISPLAYCHANGE, 32, MAKELPARAM(900, 700));
    EXPECT_TRUE(reached(WM_DISPLAYCHANGE, 32)) << "the window's own procedure missed it";
    EXPECT_FALSE(IsWindow(rightCover)) << "the removed monitor's cover is still open";
    ASSERT_EQ(2u, covers.windows().size());
    // Comparing handles shows the below cover was kept, not destroyed and recreated.
    EXPECT_EQ(belowCover, covers.windows()[0]) << "a cover still in place was opened again";
    EXPECT_TRUE(rectOf(covers.windows()[1]) == lower);
    EXPECT_TRUE(IsWindowVisible(covers.windows()[1]));
    EXPECT_EQ(target, GetForegroundWindow()) << "the new cover took the focus";

    // Windows moves the window of a monitor that goes away onto one that is
    // left: here onto the primary, over the movie.
    SetWindowPos(covers.windows()[1], nullptr, primary.left, primary.top, 300, 300,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND movedCover = covers.windows()[1];
    reportedMonitors = {{primary, below}, primary};
    SendMessageA(target, WM_DISPLAYCHANGE, 32, MAKELPARAM(900, 700));
    EXPECT_FALSE(IsWindow(movedCover));
    ASSERT_EQ(1u, covers.windows().size());
    EXPECT_EQ(belowCover, covers.windows()[0]);
    expectNoCoverOverTheMovie();

    // Another monitor made the primary: the movie's window stays where it
    // is, and the monitor it no longer fills is black.
    reportedMonitors = {{primary, below}, below};
    // 280 x 100 is the size of below (300 - 20 by 900 - 800), now the reported primary. The kept
    // cover and the target's rectangle are checked as before.
    SendMessageA(target, WM_DISPLAYCHANGE, 32, MAKELPARAM(280, 100));
    expectNoCoverOverTheMovie();
    ASSERT_EQ(1u, covers.windows().size());
    EXPECT_EQ(belowCover, covers.windows()[0]);
}

} // namespace
