// The real reelsaver.scr under Wine on a desktop of two monitors side by side
// (scripts/wine-run --monitors: an Xvfb screen split into two RandR monitors,
// which Wine reports through Xinerama): the movie on the primary, black on
// the other, and input over the other ending it as input over the movie does.
#include "screensaver/MonitorCoversWin32.h"
#include "tests/support/DesktopWin32.h"
#include "tests/support/Files.h"
#include "tests/support/GameFoldersWin32.h"
#include "tests/support/Process.h"
#include "tests/support/ProcessWin32.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

using testsupport::gameDataFolder;
using testsupport::windowsPath;

using screensaver::ScreenRect;
using testsupport::ScreenShot;

const char windowClass[] = "ENGINE__WNDCLASS";
const char backdropClass[] = "MONITORS_TEST_BACKDROP";
// The layout tests/screensaver/CMakeLists.txt gives this program's display.
const ScreenRect primary = {0, 0, 1024, 768};
const ScreenRect other = {1024, 0, 2048, 768};
const uint32_t backdropColour = 0xFF00FF;
const uint32_t movieColour = 0x00FF00; // the flat green below on screen

std::string greenMovie() {
    testsupport::TheoraClip clip;
    clip.width = 64;
    clip.height = 32;
    clip.levels.assign(10, testsupport::YCbCr{145, 54, 34});
    return testsupport::encodeTheora(clip);
}

// Polls the whole desktop until `test` holds, at most `timeoutMs`, painting
// this thread's windows meanwhile; `last` gets the last shot.
template <class Test> bool waitForDesktop(Test test, DWORD timeoutMs, ScreenShot& last) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        last = testsupport::captureDesktop();
        const bool held = test(last);
        if (held || GetTickCount() - start > timeoutMs) {
            return held;
        }
        Sleep(50);
    }
}

// Pixels of `area` (desktop coordinates) in `shot` that are not black.
int litPixels(const ScreenShot& shot, const ScreenRect& area) {
    int lit = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            lit += shot.at(x, y) != 0 ? 1 : 0;
        }
    }
    return lit;
}

class ScreensaverMonitorsWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<ScreenRect> monitors = screensaver::systemMonitorsWin32();
        ASSERT_EQ(2u, monitors.size()) << "the display has not two monitors";
        ASSERT_EQ(primary, screensaver::primaryMonitorWin32());
        ASSERT_TRUE(monitors[0] == other || monitors[1] == other);

        data = gameDataFolder();
        program = windowsPath(folder.file("reelsaver.scr"));
        const std::string built =
            testsupport::programFolder() + "..\\..\\screensaver\\reelsaver.scr";
        ASSERT_TRUE(CopyFileA(built.c_str(), program.c_str(), FALSE)) << built;
        CreateDirectoryA(windowsPath(folder.file("movies")).c_str(), nullptr);
        testsupport::writeFile(folder.file("movies/green.ogv"), greenMovie());
        testsupport::writeFile(data + "app.config", "current_scr = movies/green.ogv\r\n");
        // Wine reports the pointer once when the window appears; at (0, 0)
        // the screensaver drops it as no move at all.
        SetCursorPos(0, 0);
        showBackdrop();
    }

    void TearDown() override {
        if (process != nullptr) {
            testsupport::waitOrEnd(process, 0, nullptr);
            CloseHandle(process);
        }
        if (backdrop != nullptr) {
            DestroyWindow(backdrop);
            UnregisterClassA(backdropClass, GetModuleHandleA(nullptr));
            DeleteObject(brush);
        }
        DeleteFileA((data + "app.config").c_str());
    }

    // A window of the test's own over the other monitor, so that black there
    // can only be the screensaver's.
    void showBackdrop() {
        brush = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
        WNDCLASSA backdropWindowClass = {};
        backdropWindowClass.lpfnWndProc = &DefWindowProcA;
        backdropWindowClass.hInstance = GetModuleHandleA(nullptr);
        backdropWindowClass.hbrBackground = brush;
        backdropWindowClass.lpszClassName = backdropClass;
        ASSERT_NE(0, RegisterClassA(&backdropWindowClass));
        backdrop =
            CreateWindowExA(WS_EX_TOOLWINDOW, backdropClass, "", WS_POPUP | WS_VISIBLE, other.left,
                            other.top, other.right - other.left, other.bottom - other.top, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, backdrop);
        ScreenShot desktop;
        ASSERT_TRUE(waitForDesktop(
            [](const ScreenShot& s) {
                return s.at((other.left + other.right) / 2, 400) == backdropColour;
            },
            5000, desktop))
            << "the backdrop never showed";
    }

    // Started, with the movie showing on the primary.
    void startAndWaitForMovie() {
        process = testsupport::startProcess(program, "\"" + program + "\" /s",
                                            windowsPath(folder.path()), &processId);
        ASSERT_NE(nullptr, process);
        ASSERT_NE(nullptr, testsupport::waitForWindow(processId, windowClass, 15000))
            << "no screensaver window";
        ASSERT_TRUE(testsupport::waitForScreen(
            [](const ScreenShot& s) {
                return testsupport::colourDistance(movieColour, s.at(512, 384)) <= 24;
            },
            10000))
            << "the movie never appeared";
    }

    bool stillRunning(DWORD forMs) { return testsupport::stillRunning(process, forMs); }

    void expectEnded(DWORD withinMs) {
        std::string what;
        EXPECT_TRUE(testsupport::endedCleanly(process, withinMs, &what))
            << "the screensaver " << what;
    }

    testsupport::TempDir folder;
    std::string data;
    std::string program;
    HANDLE process = nullptr;
    DWORD processId = 0;
    HBRUSH brush = nullptr;
    HWND backdrop = nullptr;
};

TEST_F(ScreensaverMonitorsWin32, MovieOnThePrimaryAndTheOtherMonitorBlack) {
    startAndWaitForMovie();
    ScreenShot desktop;
    EXPECT_TRUE(
        waitForDesktop([](const ScreenShot& s) { return litPixels(s, other) == 0; }, 5000, desktop))
        << litPixels(desktop, other) << " pixels of the other monitor are not black";
    // The cover stops at the primary's edge: the movie shows right up to it.
    for (const int y : {1, 384, 766}) {
        EXPECT_LE(testsupport::colourDistance(movieColour, desktop.at(primary.right - 2, y)), 24)
            << std::hex << desktop.at(primary.right - 2, y);
    }
    testsupport::keepScreenShot(desktop, "two-monitors.png");

    testsupport::sendKey(VK_SPACE);
    expectEnded(10000);
}

struct InputThere {
    const char* name;
    void (*send)();
};

void PrintTo(const InputThere& input, std::ostream* out) {
    *out << input.name;
}

class ScreensaverEndsOnInputOverTheOtherMonitorWin32
    : public ScreensaverMonitorsWin32,
      public ::testing::WithParamInterface<InputThere> {};

// The first move of the run is forgiven there too; what follows ends it.
TEST_P(ScreensaverEndsOnInputOverTheOtherMonitorWin32, FirstMoveForgivenThenInputEndsIt) {
    startAndWaitForMovie();
    testsupport::sendMouseMoveOnDesktop(1500, 300);
    POINT pointer = {};
    GetCursorPos(&pointer);
    ASSERT_EQ(1500, pointer.x) << "the pointer did not reach the other monitor";
    EXPECT_TRUE(stillRunning(1000)) << "the first move ended it";
    GetParam().send();
    expectEnded(10000);
}

const InputThere inputsThere[] = {
    {"Click", [] { testsupport::sendMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }},
    {"RightClick",
     [] { testsupport::sendMouseButton(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }},
    {"Wheel", [] { testsupport::sendWheel(1); }},
    {"SecondMove", [] { testsupport::sendMouseMoveOnDesktop(1700, 500); }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ScreensaverEndsOnInputOverTheOtherMonitorWin32,
                         ::testing::ValuesIn(inputsThere),
                         [](const ::testing::TestParamInfo<InputThere>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
