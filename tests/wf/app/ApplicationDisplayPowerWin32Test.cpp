// Under Wine: an application that draws only on change, on the real shell,
// window, device and frame loop, told by the system's messages that the
// display went off and came back. Timers deliver the messages from inside
// the running loop, as the system would.
#include "engine/EngineImplWin32.h"
#include "engine/GraphicsDeviceDX8.h"
#include "tests/support/TempDir.h"
#include "wf/app/Application.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT powerSettingChange = 0x8013; // PBT_POWERSETTINGCHANGE
const GUID consoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// The report Windows 8 and later send: the setting and its 32-bit state.
struct DisplayStateReport {
    GUID setting;
    DWORD dataLength;
    DWORD state;
};

// Changes its picture at every update, like a movie at the display's rate.
class Animated : public wf::Object {
public:
    bool update(float) override {
        ++updates;
        updateTicks.push_back(GetTickCount());
        setNeedsDisplay();
        expectDisplayChangeIn(0.0f);
        return true;
    }
    int updates = 0;
    std::vector<DWORD> updateTicks;
};

// Any key stops it, as it stops the screensaver.
class KeyStops : public wf::Application {
public:
    bool keyDown(wf::InputEvent*) override {
        stoppedByKey = true;
        runLoop().requestStop();
        return true;
    }
    bool stoppedByKey = false;
};

struct Observed {
    unsigned presentsAtOff = 0, presentsBeforeOn = 0, presentsAfterOn = 0;
    int updatesAtOff = 0, updatesBeforeOn = 0, updatesAfterOn = 0;
};

KeyStops* running = nullptr;
Animated* animated = nullptr;
Observed observed;
int step = 0;

HWND engineWindow() {
    return reinterpret_cast<HWND>(EngineImpl::instance()->System_GetWindow(WindowHandle));
}

unsigned presents() {
    return EngineImpl::instance()->graphics().stats().presents;
}

void sendDisplayState(DWORD state) {
    DisplayStateReport report = {consoleDisplayState, sizeof(DWORD), state};
    SendMessageA(engineWindow(), WM_POWERBROADCAST, powerSettingChange,
                 reinterpret_cast<LPARAM>(&report));
}

// One step of the script every 700 ms.
void CALLBACK scriptStep(HWND, UINT, UINT_PTR, DWORD) {
    switch (step++) {
    case 0:
        sendDisplayState(0); // off
        observed.presentsAtOff = presents();
        observed.updatesAtOff = animated->updates;
        break;
    case 1:
        observed.presentsBeforeOn = presents();
        observed.updatesBeforeOn = animated->updates;
        sendDisplayState(2); // dimmed: plays as on
        break;
    case 2:
        observed.presentsAfterOn = presents();
        observed.updatesAfterOn = animated->updates;
        // The older systems' report: off again, then a key must still end it.
        SendMessageA(engineWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
        PostMessageA(engineWindow(), WM_KEYDOWN, 'A', 0);
        break;
    default:
        running->runLoop().requestStop(); // a key that never arrived
        break;
    }
}

std::string windowsPath(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// A small window that draws only on change, with one animated element.
void startApplicationDrawingOnChange(const testsupport::TempDir& data) {
    running = new KeyStops();
    running->setDrawsOnlyOnChange(true);
    running->setDataFolderPath(windowsPath(data.path()));
    running->setRequestedSize({320, 240});
    ASSERT_TRUE(running->initialize());
    animated = new Animated();
    running->addChild(animated);
    animated->release();
}

TEST(ApplicationDisplayPowerWin32, NothingIsSteppedOrDrawnWhileTheDisplayIsOff) {
    testsupport::TempDir data;
    ASSERT_NO_FATAL_FAILURE(startApplicationDrawingOnChange(data));
    step = 0;
    observed = Observed();

    const UINT_PTR timer = SetTimer(nullptr, 0, 700, &scriptStep);
    const DWORD begin = GetTickCount();
    running->run();
    const DWORD took = GetTickCount() - begin;
    KillTimer(nullptr, timer);
    const bool byKey = running->stoppedByKey;
    const int lastUpdates = animated->updates;
    delete running;
    running = nullptr;
    MSG message; // the destroyed window's quit message is not for later tests
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_GT(observed.presentsAtOff, 2u) << "it did not play before the display went off";
    EXPECT_EQ(observed.presentsAtOff, observed.presentsBeforeOn) << "presented while off";
    EXPECT_EQ(observed.updatesAtOff, observed.updatesBeforeOn) << "stepped while off";
    EXPECT_GT(observed.presentsAfterOn, observed.presentsBeforeOn + 2) << "did not resume";
    EXPECT_GT(observed.updatesAfterOn, observed.updatesBeforeOn + 2);
    EXPECT_EQ(observed.updatesAfterOn, lastUpdates) << "stepped after the second off";
    EXPECT_TRUE(byKey) << "the key did not end it while the display was off";
    EXPECT_LT(took, 10000u);
}

// Another program's view: reports come from another thread, the "off" posted
// and the "on" sent, as Windows sends its power broadcasts. A sent message
// is handled inside the loop's own peek, which then finds nothing.
struct OtherThreadScript {
    HWND window = nullptr;
    DWORD loopThread = 0;
    DWORD offAt = 0, onAt = 0;
};

DWORD WINAPI reportFromAnotherThread(void* argument) {
    OtherThreadScript& script = *static_cast<OtherThreadScript*>(argument);
    Sleep(700);
    script.offAt = GetTickCount();
    PostMessageA(script.window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    Sleep(700);
    script.onAt = GetTickCount();
    DisplayStateReport report = {consoleDisplayState, sizeof(DWORD), 1};
    SendMessageA(script.window, WM_POWERBROADCAST, powerSettingChange,
                 reinterpret_cast<LPARAM>(&report));
    Sleep(1500);
    PostMessageA(script.window, WM_KEYDOWN, 'A', 0);
    Sleep(3000);
    PostThreadMessageA(script.loopThread, WM_QUIT, 0, 0); // the key was not taken
    return 0;
}

size_t updatesBetween(const std::vector<DWORD>& ticks, DWORD from, DWORD to) {
    size_t count = 0;
    for (DWORD tick : ticks) {
        count += tick - from < to - from ? 1 : 0;
    }
    return count;
}

TEST(ApplicationDisplayPowerWin32, DisplaySentBackOnFromAnotherThreadResumesWithoutInput) {
    testsupport::TempDir data;
    ASSERT_NO_FATAL_FAILURE(startApplicationDrawingOnChange(data));

    OtherThreadScript script;
    script.window = engineWindow();
    script.loopThread = GetCurrentThreadId();
    HANDLE other = CreateThread(nullptr, 0, &reportFromAnotherThread, &script, 0, nullptr);
    ASSERT_NE(nullptr, other);
    running->run();
    const bool byKey = running->stoppedByKey;
    const std::vector<DWORD> ticks = animated->updateTicks;
    delete running;
    running = nullptr;
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_GT(updatesBetween(ticks, 0, script.offAt), 2u) << "it did not play before";
    EXPECT_EQ(0u, updatesBetween(ticks, script.offAt + 200, script.onAt)) << "played while off";
    EXPECT_GT(updatesBetween(ticks, script.onAt, script.onAt + 500), 2u)
        << "still frozen half a second after the display came back on";
    EXPECT_TRUE(byKey);
}

} // namespace
