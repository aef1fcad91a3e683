// The monitor covers' windows under Wine, over a window of the test's own that
// stands in for the screensaver's: where they are, that they are black and
// leave the focus alone, and that their input reaches that window as input
// over it would.
#include "screensaver/MonitorCoversWin32.h"
#include "tests/support/DesktopWin32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using screensaver::MonitorCoversWin32;
using screensaver::ScreenRect;

// Each SetUp registers a window class under this name, and TearDown removes it.
const char targetClass[] = "COVER_TEST_TARGET";
// Magenta reads 0xFF00FF in either byte order, so the screenshot check doesn't depend on how
// colours are packed.
const COLORREF targetColour = RGB(255, 0, 255);
// Screen rectangle of the target; a screen point maps into it by subtracting its top-left corner,
// 100, 50.
const RECT targetRect = {100, 50, 1000, 750};
// One over the target, one across its left edge.
const std::vector<ScreenRect> coverRects = {{500, 100, 800, 400}, {20, 450, 80, 500}};

struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
// Shared with the window procedure, which as a plain callback has no other place to store what it
// sees.
std::vector<Received> received;

// Records every mouse and keyboard message and swallows it. Everything else gets default handling,
// so the window can still be created, shown and painted.
LRESULT CALLBACK targetProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const bool input = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                       (message >= WM_KEYFIRST && message <= WM_KEYLAST);
    if (input) {
        received.push_back({message, wparam, lparam});
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Dispatches queued messages, sleeping 10 ms between rounds, until forMs have passed. The unsigned
// subtraction of tick counts stays right across a wrap of GetTickCount.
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

int signedX(LPARAM lparam) {
    // The coordinate is a signed 16-bit value; without the short cast, a point left of the target
    // such as -75 would read as 65461.
    return static_cast<short>(LOWORD(lparam));
}
int signedY(LPARAM lparam) {
    return static_cast<short>(HIWORD(lparam));
}

class MonitorCoversWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        brush = CreateSolidBrush(targetColour);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &targetProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = brush;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = targetClass;
        ASSERT_NE(0, RegisterClassA(&windowClass));
        target = CreateWindowExA(0, targetClass, "target", WS_POPUP | WS_VISIBLE, targetRect.left,
                                 targetRect.top, targetRect.right - targetRect.left,
                                 targetRect.bottom - targetRect.top, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, target);
        SetForegroundWindow(target);
        // Messages from creating and activating the window are pumped and then dropped, so the
        // tests see only their own input.
        pumpMessages(200);
        received.clear();
    }

    void TearDown() override {
        // The covers close before the target they forward input to is destroyed.
        covers.close();
        if (target != nullptr) {
            DestroyWindow(target);
        }
        UnregisterClassA(targetClass, GetModuleHandleA(nullptr));
        DeleteObject(brush);
    }

    void openCovers() {
        ASSERT_TRUE(covers.open(target, coverRects));
        ASSERT_EQ(coverRects.size(), covers.windows().size());
        // Lets the covers show and settle, then clears whatever arrived in the meantime.
        pumpMessages(300);
        received.clear();
    }

    HBRUSH brush = nullptr;
    HWND target = nullptr;
    MonitorCoversWin32 covers;
};

TEST_F(MonitorCoversWin32Test, CoversAreBlackTopmostWindowsOverTheirRectanglesAndLeaveTheFocus) {
    openCovers();
    for (size_t i = 0; i < coverRects.size(); ++i) {
        SCOPED_TRACE(i);
        HWND cover = covers.windows()[i];
        RECT r = {};
        GetWindowRect(cover, &r);
        EXPECT_EQ(coverRects[i].left, r.left);
        EXPECT_EQ(coverRects[i].top, r.top);
        EXPECT_EQ(coverRects[i].right, r.right);
        EXPECT_EQ(coverRects[i].bottom, r.bottom);
        EXPECT_TRUE(IsWindowVisible(cover));
        EXPECT_NE(0, GetWindowLongPtrA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
    // The covers must not take activation: the target stays in the foreground.
    EXPECT_EQ(target, GetForegroundWindow());

    const uint32_t magenta = 0xFF00FF;
    testsupport::ScreenShot shot;
    ASSERT_TRUE(testsupport::waitForScreen(
        [](const testsupport::ScreenShot& s) { return s.at(650, 250) == 0; }, 5000, &shot))
        << std::hex << "the cover is not black: " << shot.at(650, 250);
    // 501, 101 and 799, 399 lie just inside cover 0, whose rectangle runs from 500, 100 up to but
    // not including 800, 400.
    for (const auto& p : {std::make_pair(501, 101), std::make_pair(799, 399)}) {
        EXPECT_EQ(0u, shot.at(p.first, p.second)) << p.first << ", " << p.second;
    }
    // Only its rectangle: the target shows right beside it.
    for (const auto& p :
         {std::make_pair(499, 250), std::make_pair(800, 250), std::make_pair(650, 401)}) {
        EXPECT_EQ(magenta, shot.at(p.first, p.second)) << p.first << ", " << p.second;
    }
}

TEST_F(MonitorCoversWin32Test, PointerInputReachesTheTargetAtTheSameScreenPoint) {
    openCovers();
    struct Case {
        UINT message;
        size_t cover;
        int x, y;             // in the cover
        int targetX, targetY; // the same screen point in the target
    };
    // Worked through: cover 0 sits at 500, 100, so its point 10, 20 is screen 510, 120 and target
    // 410, 70. Cover 1 sits at 20, 450, so its point 5, 5 is screen 25, 455, which lies left of
    // the target and gives -75, 405.
    const Case cases[] = {
        {WM_MOUSEMOVE, 0, 10, 20, 410, 70},
        {WM_LBUTTONDOWN, 0, 299, 299, 699, 349},
        {WM_RBUTTONUP, 0, 0, 0, 400, 50},
        {WM_MBUTTONDOWN, 0, 5, 6, 405, 56},
        {WM_LBUTTONDBLCLK, 0, 1, 2, 401, 52},
        {WM_MOUSEMOVE, 1, 5, 5, -75, 405}, // left of the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " at " << c.x << ", " << c.y);
        received.clear();
        SendMessageA(covers.windows()[c.cover], c.message, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        ASSERT_EQ(1u, received.size());
        EXPECT_EQ(c.message, received[0].message);
        // The button state in wparam must pass through unchanged.
        EXPECT_EQ(WPARAM(MK_LBUTTON), received[0].wparam);
        EXPECT_EQ(c.targetX, signedX(received[0].lparam));
        EXPECT_EQ(c.targetY, signedY(received[0].lparam));
    }
}

TEST_F(MonitorCoversWin32Test, KeysAndWheelReachTheTargetUnchanged) {
    openCovers();
    // Keyboard messages carry no point, and a wheel message's point is already in screen
    // coordinates, so each must arrive exactly as it was sent.
    const Received cases[] = {
        {WM_KEYDOWN, 'A', 0x001E0001},
        {WM_KEYUP, 'A', LPARAM(0xC01E0001u)},
        {WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {WM_SYSKEYUP, VK_MENU, LPARAM(0xC0380001u)},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(650, 250)}, // screen
    };
    for (const Received& c : cases) {
        SCOPED_TRACE(c.message);
        received.clear();
        SendMessageA(covers.windows()[0], c.message, c.wparam, c.lparam);
        ASSERT_EQ(1u, received.size());
        EXPECT_EQ(c.message, received[0].message);
        EXPECT_EQ(c.wparam, received[0].wparam);
        EXPECT_EQ(c.lparam, received[0].lparam);
    }
}

TEST_F(MonitorCoversWin32Test, RealClickOverACoverReachesTheTarget) {
    openCovers();
    // Screen point 600, 200 lies over cover 0, and in the target it is 500, 150.
    testsupport::sendMouseMove(600, 200);
    testsupport::sendMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    pumpMessages(300);
    bool clicked = false;
    // Other messages, such as moves, also arrive, so only the button-down is checked.
    for (const Received& r : received) {
        if (r.message == WM_LBUTTONDOWN) {
            clicked = true;
            EXPECT_EQ(500, signedX(r.lparam));
            EXPECT_EQ(150, signedY(r.lparam));
        }
    }
    EXPECT_TRUE(clicked);
}

TEST_F(MonitorCoversWin32Test, NoCursorOverACover) {
    openCovers();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    HWND cover = covers.windows()[0];
    SendMessageA(cover, WM_SETCURSOR, WPARAM(cover), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Once the cover has handled WM_SETCURSOR, no cursor is shown.
    EXPECT_EQ(nullptr, GetCursor());
}

TEST_F(MonitorCoversWin32Test, CloseDestroysTheCoversAndTheyOpenAgain) {
    openCovers();
    const std::vector<HWND> first = covers.windows();
    covers.close();
    EXPECT_TRUE(covers.windows().empty());
    for (HWND cover : first) {
        EXPECT_FALSE(IsWindow(cover));
    }
    // A second open after close must succeed and give windows again.
    openCovers();
}

TEST_F(MonitorCoversWin32Test, OneMonitorGetsNoCover) {
    const std::vector<ScreenRect> monitors = screensaver::systemMonitorsWin32();
    const ScreenRect primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Relies on the test display having a single monitor at the origin, sized as the screen
    // metrics report.
    ASSERT_EQ(1u, monitors.size()) << "the test display has one monitor";
    EXPECT_EQ(primary, monitors[0]);
    EXPECT_EQ(primary, screensaver::primaryMonitorWin32());
    // With nothing but the primary there is nothing to cover, yet opening still succeeds.
    EXPECT_TRUE(covers.openOverOtherMonitors(target));
    EXPECT_TRUE(covers.windows().empty());
}

} // namespace
