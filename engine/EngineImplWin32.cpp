// The engine instance: acquisition and release, start-up and shut-down, the
// frame loop, logging, documents and screenshot names.
#include "engine/EngineImplWin32.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>

#include "engine/SystemVersionWin32.h"

namespace {

// The single shared instance. The first AcquireEngine creates it and the last System_Release
// clears it; instance() and the window procedure read it from here.
EngineImpl* engineInstance = nullptr;
// Counts AcquireEngine calls that System_Release has not yet matched. The instance is torn down
// only when this count drops to zero or below.
int engineReferences = 0;

} // namespace

// Every call returns the same instance and adds one reference, so two acquisitions need two
// System_Release calls before the engine goes away.
Engine* AcquireEngine() {
    if (engineInstance == nullptr) {
        engineInstance = new EngineImpl();
    }
    ++engineReferences;
    return engineInstance;
}

EngineImpl* EngineImpl::instance() {
    return engineInstance;
}

void EngineImpl::System_Release() {
    // The count is decremented before the test. With two references, the first release leaves one
    // and returns; the second reaches zero and tears down.
    if (--engineReferences > 0) {
        return;
    }
    // A window handle that is still present means shutdown is still due, so System_Shutdown runs
    // only while the window exists.
    if (mainWindow.handle() != nullptr) {
        System_Shutdown();
    }
    Data_RemoveAllArchives();
    // Cleared before the delete so that instance() returns null and the window procedure hands any
    // later message to DefWindowProcA.
    engineInstance = nullptr;
    // Nothing after this line may touch a member.
    delete this;
}

void EngineImpl::fail(const char* text) {
    engineLog.fail(text);
}

const char* EngineImpl::System_GetLastError() {
    return engineLog.lastError();
}

void EngineImpl::System_WriteLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    engineLog.writeV(format, arguments);
    va_end(arguments);
}

bool EngineImpl::System_OpenDocument(const char* path) {
    const HINSTANCE result =
        ShellExecuteA(mainWindow.handle(), nullptr, path, nullptr, nullptr, SW_SHOWMAXIMIZED);
    // ShellExecuteA reports success with a value above 32; values of 32 and below are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void EngineImpl::System_SaveScreenshot(const char* path) {
    char shotName[enginepaths::maxPath];
    if (path == nullptr) {
        int count = 0;
        // Data_FindFiles starts a search when given a mask and continues it when given null,
        // returning null at the end. The number of matches is the first candidate number: with
        // shot000.bmp and shot002.bmp present, count starts at 2, shot002 exists, so the shot
        // becomes shot003.bmp.
        for (const char* found = Data_FindFiles("shot???.bmp"); found != nullptr;
             found = Data_FindFiles(nullptr)) {
            ++count;
        }
        // Counting alone would overwrite a later shot when an earlier one was
        // deleted: move on to the first number without a file.
        for (;; ++count) {
            char name[32];
            snprintf(name, sizeof(name), "shot%03d.bmp", count);
            const char* resolved = Data_ResolvePath(name);
            // An empty resolved path also ends the search. The name resolved below is then empty
            // too, and the check at the end skips the save.
            if (resolved[0] == '\0' || GetFileAttributesA(resolved) == INVALID_FILE_ATTRIBUTES) {
                break;
            }
        }
        char name[32];
        snprintf(name, sizeof(name), "shot%03d.bmp", count);
        enginepaths::copyBounded(shotName, sizeof(shotName), Data_ResolvePath(name));
        path = shotName;
    }
    if (path[0] != '\0') {
        saveBackBuffer(path);
    }
}

bool EngineImpl::System_Initiate() {
    System_WriteLog("Engine Started..\n");
    // The high byte and the low byte are printed in hex, so version 0x180 logs as "1.80".
    System_WriteLog("Engine version: %X.%X", version >> 8, version & 0xFF);
    SYSTEMTIME now;
    GetLocalTime(&now);
    System_WriteLog("Date: %02d.%02d.%d, %02d:%02d:%02d\n", now.wDay, now.wMonth, now.wYear,
                    now.wHour, now.wMinute, now.wSecond);
    System_WriteLog("Application: %s", mainWindow.title());

    const OSVERSIONINFOA os = systemVersion();
    System_WriteLog("OS: Windows %ld.%ld.%ld", static_cast<long>(os.dwMajorVersion),
                    static_cast<long>(os.dwMinorVersion), static_cast<long>(os.dwBuildNumber));
    MEMORYSTATUSEX memory;
    // GlobalMemoryStatusEx requires dwLength to be set to the structure's size before the call.
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatusEx(&memory);
    System_WriteLog("Memory: %ldK total, %ldK free\n",
                    static_cast<long>(memory.ullTotalPhys / 1024),
                    static_cast<long>(memory.ullAvailPhys / 1024));

    // Each step needs the one before it: the window needs the registered class, the devices show
    // and draw into the window, and sound is started with the window handle.
    if (!registerWindowClass(&EngineImpl::windowProcedure)) {
        fail("Can't register window class");
        return false;
    }
    if (createWindow(mainWindow.title()) == nullptr) {
        fail("Can't create window");
        return false;
    }
    if (!startDevices()) {
        return false;
    }
    // Sound starts only when enabled. Its failure shuts everything down, because by then graphics
    // and the window are already running.
    if (soundEnabled && !audio.start(mainWindow.handle())) {
        System_Shutdown();
        return false;
    }
    System_WriteLog("Init done.\n");
    // The clock is restarted only now, so the running time begins after start-up has finished.
    finishStartUp();
    return true;
}

bool EngineImpl::registerWindowClass(WNDPROC procedure) {
    return mainWindow.registerClass(procedure);
}

HWND EngineImpl::createWindow(const char* title) {
    if (mainWindow.computeGeometry(screenWidth, screenHeight)) {
        windowed = true; // a child window cannot go full screen
    }
    return mainWindow.create(title, windowed);
}

bool EngineImpl::startDevices() {
    mainWindow.paintBlack();
    ShowWindow(mainWindow.handle(), SW_SHOW);
    // Requests 1 ms timer resolution for frame pacing; System_Shutdown pairs it with
    // timeEndPeriod(1).
    timeBeginPeriod(1);
    Rand_SetSeed(0);
    powerProbe.start();
    resetInput();
    // A graphics failure shuts everything down here, so the caller only has to return false.
    if (!initGraphics()) {
        System_Shutdown();
        return false;
    }
    return true;
}

void EngineImpl::finishStartUp() {
    mainWindow.paintBlack();
    clock.restart();
    startNesting = 0;
}

void EngineImpl::System_Shutdown() {
    System_WriteLog("\nFinishing..");
    timeEndPeriod(1);
    resources.closeSearch();
    clearInput();
    audio.stop();
    releaseGraphics();
    powerProbe.stop();
    mainWindow.destroy();
    mainWindow.unregisterClass();
    System_WriteLog("The End.");
}

// Returns when the frame callback returns true or WM_QUIT arrives, and after a single frame when
// the window has a parent. Once both preconditions pass, it returns true.
bool EngineImpl::System_Start() {
    if (mainWindow.handle() == nullptr) {
        fail("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (frameCallback == nullptr) {
        fail("System_Start: No frame function defined");
        return false;
    }
    // The nesting count lets System_Start be entered again from inside a callback; only the
    // outermost exit clears active.
    ++startNesting;
    active = true;
    clock.loopStarted();

    for (;;) {
        // Only a window without a parent pumps its own messages here. Each message restarts the
        // loop, so the queue is drained before any frame runs.
        if (mainWindow.parent() == nullptr) {
            MSG message;
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    break;
                }
                DispatchMessageA(&message);
                clock.messageArrived();
                continue;
            }
        }
        updateMouseInside();
        if (!active && !runUnfocused) {
            // Only a message (activation, input, quit) changes anything now.
            clock.idle(EngineClock::forever, mainWindow.parent() != nullptr);
            continue;
        }

        const uint32_t now = clock.now();
        // The clock decides whether a frame is due now. Otherwise the loop waits out the step and
        // checks the delayed restore while waiting.
        const FrameClock::Step step = clock.next(now);
        if (step.kind != FrameClock::Step::Frame) {
            clock.waitOut(step, mainWindow.parent() != nullptr);
            checkDelayedRestore();
            continue;
        }
        const FrameClock::FrameStart frame = clock.beginFrame(now);
        if (frame.secondPassed) {
            // The power status is probed at most once per second of frames.
            powerProbe.probe();
        }
        // A true return ends the loop before rendering and before the input is cleared.
        if (frameCallback()) {
            break;
        }
        if (renderCallback != nullptr) {
            renderCallback();
        }
        clock.endFrame(frame.tick);
        if (mainWindow.parent() != nullptr) {
            break;
        }
        // Input is cleared after every frame, so presses and releases count for one frame only.
        clearInput();
        checkDelayedRestore();
    }

    clearInput();
    if (--startNesting == 0) {
        active = false;
    }
    return true;
}

void EngineImpl::checkDelayedRestore() {
    if (restoreDeadline > 0.0f && Clock_GetTime() >= restoreDeadline) {
        toggleFullScreen();
        restoreDeadline = -1.0f;
    }
}

float EngineImpl::Clock_GetTime() {
    return clock.seconds();
}

float EngineImpl::Clock_GetFrameTime() {
    return clock.frameStep();
}

int EngineImpl::Clock_GetFrameRate() {
    return clock.framesPerSecond();
}

void EngineImpl::focusChange(bool nowActive) {
    active = nowActive;
    EngineCallback callback = nowActive ? focusGainedCallback : focusLostCallback;
    if (callback != nullptr) {
        callback();
    }
}

bool EngineImpl::toggleFullScreen() {
    // Both delayed-restore markers are cleared before the callbacks run, so a vetoed switch also
    // drops a pending restore.
    restoreDeadline = -1.0f;
    restoreFullScreenPending = false;
    // A modeSwitchCallback returning false vetoes the switch. modeSwitchedCallback runs only after
    // the Windowed flag has been flipped.
    if (modeSwitchCallback != nullptr && !modeSwitchCallback()) {
        return false;
    }
    System_SetFlag(Windowed, !windowed);
    if (modeSwitchedCallback != nullptr) {
        modeSwitchedCallback();
    }
    return true;
}
