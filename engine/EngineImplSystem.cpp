// The engine instance: acquisition and release, start-up and shut-down, the
// frame loop with its timing, logging, documents and screenshots.
#include "engine/EngineImplWin32.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>

#include "engine/BatcherDX8.h"
#include "engine/FrameRateEstimator.h"
#include "engine/FrameTiming.h"
#include "engine/GraphicsDeviceDX8.h"
#include "engine/SystemLibraryWin32.h"
#include "engine/SystemVersionWin32.h"
#include "engine/TextureRegistryDX8.h"
#include "engine/d3dx/D3dx8.h"

namespace {

// The same class name is used to register, create with and unregister the window class.
const char windowClassName[] = "ENGINE__WNDCLASS";

// These hold one engine shared by every caller. `AcquireEngine` adds a reference, `System_Release`
// removes one, and the engine is deleted at zero.
EngineImpl* engineInstance = nullptr;
int engineReferences = 0;

// This is the default clock; `setClock` can put another in its place and go back to this one when
// given null.
class SystemClock : public EngineClock {
public:
    // `timeGetTime` counts milliseconds and wraps. The loop only subtracts ticks as `uint32_t`, so
    // a step across the wrap still comes out right.
    uint32_t now() override { return timeGetTime(); }
    void sleep(uint32_t milliseconds) override { Sleep(milliseconds); }
    // `forever` is mapped to `INFINITE`, and any message in the queue ends the wait.
    void waitForMessage(uint32_t milliseconds) override {
        // Input already seen by an earlier peek but left queued wakes it too.
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds == forever ? INFINITE : milliseconds,
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
};

SystemClock systemClock;

} // namespace

// The instance is created on the first call, and every call must be matched by one
// `System_Release`.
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

// The engine itself is passed to the graphics objects as their `GraphicsReport`. The batcher takes
// the graphics device by reference, so the device must be created before it.
EngineImpl::EngineImpl() : clock(&systemClock) {
    moduleInstance = GetModuleHandleA(nullptr);
    cursor = LoadCursorA(nullptr, IDC_ARROW);
    GraphicsReport& report = *this;
    graphicsDevice = std::make_unique<GraphicsDeviceDX8>(report);
    textureRegistry = std::make_unique<TextureRegistryDX8>(report);
    drawBatcher = std::make_unique<BatcherDX8>(*graphicsDevice, report);
    ZeroMemory(&searchRecord, sizeof(searchRecord));

    char executable[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, executable, sizeof(executable));
    // The terminator is forced in case the name was truncated to fit the buffer.
    executable[sizeof(executable) - 1] = '\0';
    // The path is cut just after the last backslash so the trailing slash is kept, e.g.
    // `C:\Games\app.exe` becomes `C:\Games\`. Without a backslash the whole name is kept.
    char* lastSlash = strrchr(executable, '\\');
    if (lastSlash != nullptr) {
        lastSlash[1] = '\0';
    }
    enginepaths::copyBounded(appDirectory, sizeof(appDirectory), executable);
}

// Only the last release tears down. It shuts down if the window still exists, drops archives and
// the estimator, clears the shared instance and deletes the object, so no pointer to it may be
// used afterwards.
void EngineImpl::System_Release() {
    if (--engineReferences > 0) {
        return;
    }
    if (window != nullptr) {
        System_Shutdown();
    }
    Data_RemoveAllArchives();
    delete estimator;
    estimator = nullptr;
    engineInstance = nullptr;
    delete this;
}

void EngineImpl::setClock(EngineClock* replacement) {
    clock = replacement != nullptr ? replacement : &systemClock;
}

// The text is kept, truncated if needed, for `System_GetLastError`, and it is also written to the
// log.
void EngineImpl::fail(const char* text) {
    enginepaths::copyBounded(lastError, sizeof(lastError), text);
    System_WriteLog("%s", text);
}

const char* EngineImpl::System_GetLastError() {
    return lastError;
}

void EngineImpl::writeLogV(const char* format, va_list arguments) {
    // With no log file name nothing is written. The file is opened and closed for every line, so
    // each line is on disk before the call returns, and a newline is always added.
    if (logFile[0] == '\0') {
        return;
    }
    FILE* file = fopen(logFile, "a");
    if (file == nullptr) {
        return;
    }
    vfprintf(file, format, arguments);
    fputs("\n", file);
    fclose(file);
}

void EngineImpl::System_WriteLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLogV(format, arguments);
    va_end(arguments);
}

bool EngineImpl::System_OpenDocument(const char* path) {
    const HINSTANCE result =
        ShellExecuteA(window, nullptr, path, nullptr, nullptr, SW_SHOWMAXIMIZED);
    // `ShellExecuteA` returns a value greater than 32 on success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void EngineImpl::System_SaveScreenshot(const char* path) {
    char shotName[enginepaths::maxPath];
    if (path == nullptr) {
        // With no path given, the first free name `shotNNN.bmp` is picked.
        int count = 0;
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
            // An empty resolved path also stops the search. The empty name then makes the save
            // return without writing.
            if (resolved[0] == '\0' || GetFileAttributesA(resolved) == INVALID_FILE_ATTRIBUTES) {
                break;
            }
        }
        char name[32];
        snprintf(name, sizeof(name), "shot%03d.bmp", count);
        enginepaths::copyBounded(shotName, sizeof(shotName), Data_ResolvePath(name));
        path = shotName;
    }
    // The back buffer is saved as BMP, and the surface is released whether or not the save worked.
    IDirect3DDevice8* device = graphics().device();
    if (device == nullptr || path[0] == '\0') {
        return;
    }
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) {
        D3DXSaveSurfaceToFileA(path, D3DXIFF_BMP, surface, nullptr, nullptr);
        surface->Release();
    }
}

void EngineImpl::paintBlack() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
}

// The windowed outer size is the client size plus a fixed frame on both sides and a caption,
// centred on the screen. For example, 800x600 with 3-pixel frames and a 19-pixel caption gives
// 806x625.
void EngineImpl::computeWindowGeometry() {
    const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int width = screenWidth + frameWidth * 2;
    const int height = screenHeight + frameHeight * 2 + GetSystemMetrics(SM_CYCAPTION);
    windowedRect.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    windowedRect.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    windowedRect.right = windowedRect.left + width;
    windowedRect.bottom = windowedRect.top + height;
    windowedStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    SetRect(&fullScreenRect, 0, 0, screenWidth, screenHeight);
    fullScreenStyle = WS_POPUP | WS_VISIBLE;
    // A child window fills exactly the client size at the parent's origin and is forced into
    // windowed mode.
    if (parentWindow != nullptr) {
        SetRect(&windowedRect, 0, 0, screenWidth, screenHeight);
        windowedStyle = WS_CHILD | WS_VISIBLE;
        windowed = true;
    }
}

// Start-up runs in order: log header, window class, window, devices, sound. A failed class
// registration has nothing to undo, and `createWindow` unregisters the class itself.
// `startDevices` shuts down on its own failure, while a sound failure is shut down here.
bool EngineImpl::System_Initiate() {
    System_WriteLog("Engine Started..\n");
    // The version is printed in hex as high byte then low byte, e.g. 0x181 gives "1.81".
    System_WriteLog("Engine version: %X.%X", version >> 8, version & 0xFF);
    SYSTEMTIME now;
    GetLocalTime(&now);
    System_WriteLog("Date: %02d.%02d.%d, %02d:%02d:%02d\n", now.wDay, now.wMonth, now.wYear,
                    now.wHour, now.wMinute, now.wSecond);
    System_WriteLog("Application: %s", windowTitle);

    const OSVERSIONINFOA os = systemVersion();
    System_WriteLog("OS: Windows %ld.%ld.%ld", static_cast<long>(os.dwMajorVersion),
                    static_cast<long>(os.dwMinorVersion), static_cast<long>(os.dwBuildNumber));
    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatusEx(&memory);
    System_WriteLog("Memory: %ldK total, %ldK free\n",
                    static_cast<long>(memory.ullTotalPhys / 1024),
                    static_cast<long>(memory.ullAvailPhys / 1024));

    if (!registerWindowClass(&EngineImpl::windowProcedure)) {
        fail("Can't register window class");
        return false;
    }
    if (createWindow(windowTitle) == nullptr) {
        fail("Can't create window");
        return false;
    }
    if (!startDevices()) {
        return false;
    }
    if (!startSound()) {
        System_Shutdown();
        return false;
    }
    System_WriteLog("Init done.\n");
    finishStartUp();
    return true;
}

bool EngineImpl::registerWindowClass(WNDPROC procedure) {
    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = moduleInstance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The icon comes from the named resource when one is set, or from the stock application icon
    // otherwise.
    windowClass.hIcon = iconResource != nullptr ? LoadIconA(moduleInstance, iconResource)
                                                : LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = windowClassName;
    return RegisterClassA(&windowClass) != 0;
}

HWND EngineImpl::createWindow(const char* title) {
    computeWindowGeometry();
    // A windowed window uses the computed rectangle and the parent. A full-screen window is
    // topmost, has no parent and is created with zero size.
    if (windowed) {
        window = CreateWindowExA(0, windowClassName, title, windowedStyle, windowedRect.left,
                                 windowedRect.top, windowedRect.right - windowedRect.left,
                                 windowedRect.bottom - windowedRect.top, parentWindow, nullptr,
                                 moduleInstance, nullptr);
    } else {
        window = CreateWindowExA(WS_EX_TOPMOST, windowClassName, title, fullScreenStyle, 0, 0, 0, 0,
                                 nullptr, nullptr, moduleInstance, nullptr);
    }
    if (window == nullptr) {
        UnregisterClassA(windowClassName, moduleInstance);
    }
    return window;
}

bool EngineImpl::startDevices() {
    paintBlack();
    ShowWindow(window, SW_SHOW);
    // This 1 ms timer resolution is ended by the `timeEndPeriod` in `System_Shutdown`.
    timeBeginPeriod(1);
    Rand_SetSeed(0);
    setUpPowerStatus();
    resetInput();
    if (!initGraphics()) {
        System_Shutdown();
        return false;
    }
    return true;
}

// The timing state is reset, so the first frame's step is measured from the end of start-up and
// not from the start of `System_Initiate`.
void EngineImpl::finishStartUp() {
    paintBlack();
    elapsed.restart();
    lastFrameTick = lastRateTick = clock->now();
    frameCounter = 0;
    lastRawStep = 0;
    framesPerSecond = 0;
    startNesting = 0;
}

// Shutdown is also reached after a partial start-up. Each resource is freed only if it is held and
// its handle is cleared, and the class is always unregistered.
void EngineImpl::System_Shutdown() {
    System_WriteLog("\nFinishing..");
    timeEndPeriod(1);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        search = INVALID_HANDLE_VALUE;
    }
    clearInput();
    stopSound();
    releaseGraphics();
    if (kernelLibrary != nullptr) {
        FreeLibrary(kernelLibrary);
        kernelLibrary = nullptr;
        getSystemPowerStatus = nullptr;
    }
    if (window != nullptr) {
        DestroyWindow(window);
        window = nullptr;
    }
    UnregisterClassA(windowClassName, moduleInstance);
    System_WriteLog("The End.");
}

// Only runs after `System_Initiate` and with a frame callback set. `startNesting` counts nested
// calls, so only the outermost one clears `active`.
bool EngineImpl::System_Start() {
    if (window == nullptr) {
        fail("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (frameCallback == nullptr) {
        fail("System_Start: No frame function defined");
        return false;
    }
    ++startNesting;
    active = true;
    idleAfterFrame = frametiming::IdleRequest();

    for (;;) {
        // Without a parent, one pending message is handled per pass, and `continue` drains the
        // queue before any frame runs. With a parent, the host pumps the messages.
        if (parentWindow == nullptr) {
            MSG message;
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    break;
                }
                DispatchMessageA(&message);
                messageSinceFrame = true;
                continue;
            }
        }
        updateMouseInside();
        // While unfocused and not allowed to run, no frames are made. The child case polls every 1
        // ms because it has no message wait.
        if (!active && !runUnfocused) {
            // Only a message (activation, input, quit) changes anything now.
            idleFor(parentWindow != nullptr ? 1 : EngineClock::forever);
            continue;
        }

        const uint32_t now = clock->now();
        const uint32_t rawStep = now - lastFrameTick;
        // A wait asked for by the previous frame (through `frameWait`) is served first.
        uint32_t wait = frametiming::idleLeft(idleAfterFrame, now, messageSinceFrame);
        if (wait == 0 && fixedInterval != 0) {
            // In fixed-interval mode a frame that is not yet due sleeps only when `shouldIdle`
            // allows it, then polls again.
            if (!frametiming::frameDue(rawStep, fixedInterval, extraDelay)) {
                if (frametiming::shouldIdle(rawStep, fixedInterval)) {
                    clock->sleep(1);
                }
                checkDelayedRestore();
                continue;
            }
        } else if (wait == 0) {
            // -1 follows the display; 0 only needs the timer to move on.
            wait = frameRate < 0 ? displayPacer.waitAt(now) : (rawStep < 1 ? 1u : 0u);
        }
        if (wait > 0) {
            idleFor(wait);
            checkDelayedRestore();
            continue;
        }
        // The step is kept only once a frame really runs.
        lastRawStep = rawStep;

        frameStep = elapsed.advance(rawStep, fixedInterval);

        const uint32_t frameTick = clock->now();
        lastFrameTick = frameTick;
        displayPacer.frameBegan(frameTick);
        // Once more than 1000 ms have passed, the frames counted become the rate and power status
        // is probed again. The frame that crosses the mark is not counted.
        if (frameTick - lastRateTick > 1000) {
            framesPerSecond = frameCounter;
            frameCounter = 0;
            lastRateTick = frameTick;
            probePowerStatus();
        } else {
            ++frameCounter;
        }

        // `frameWait` is cleared before the callback, so only a value set during this frame shapes
        // the next idle. A true return from the frame callback ends the loop.
        frameWait = 0;
        messageSinceFrame = false;
        if (frameCallback()) {
            break;
        }
        if (renderCallback != nullptr) {
            renderCallback();
        }
        idleAfterFrame = frametiming::idleRequestFor(frameWait, frameTick);
        if (framePacing) {
            // The estimator is created on first use and deleted by `System_Release`. Its delay
            // feeds the `frameDue` test of later passes.
            if (estimator == nullptr) {
                estimator = new FrameRateEstimator();
            }
            extraDelay = estimator->pace(clock->now() - lastFrameTick, fixedInterval);
        }
        // An embedded engine runs exactly one frame per `System_Start` call.
        if (parentWindow != nullptr) {
            break;
        }
        // Input is cleared after each frame, so each event is seen by one frame only.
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
    // A positive deadline in clock seconds triggers one mode toggle, and -1 disarms it.
    if (restoreDeadline > 0.0f && Clock_GetTime() >= restoreDeadline) {
        toggleFullScreen();
        restoreDeadline = -1.0f;
    }
}

void EngineImpl::idleFor(uint32_t milliseconds) {
    if (parentWindow != nullptr) {
        // With a parent no messages are waited on, so "forever" becomes a 1 ms sleep.
        clock->sleep(milliseconds == EngineClock::forever ? 1 : milliseconds);
    } else {
        clock->waitForMessage(milliseconds);
    }
}

float EngineImpl::Clock_GetTime() {
    return elapsed.seconds();
}

float EngineImpl::Clock_GetFrameTime() {
    return frameStep;
}

// This is the count from the last window of more than one second, not a live value.
int EngineImpl::Clock_GetFrameRate() {
    return framesPerSecond;
}

void EngineImpl::setUpPowerStatus() {
    kernelLibrary = loadSystemLibrary("kernel32.dll");
    if (kernelLibrary != nullptr) {
        // The function is looked up at run time; if it is missing, the status reads -2.
        getSystemPowerStatus = reinterpret_cast<BOOL(WINAPI*)(LPSYSTEM_POWER_STATUS)>(
            reinterpret_cast<void*>(GetProcAddress(kernelLibrary, "GetSystemPowerStatus")));
    }
    probePowerStatus();
}

void EngineImpl::probePowerStatus() {
    SYSTEM_POWER_STATUS status;
    // The encoding is -2 when unknown or when there is no system battery (flag 128), -1 when on AC
    // power, and otherwise the battery percent.
    if (getSystemPowerStatus == nullptr || !getSystemPowerStatus(&status)) {
        powerStatus = -2;
    } else if (status.ACLineStatus == 1) {
        powerStatus = -1;
    } else if (status.BatteryFlag & 128) {
        powerStatus = -2;
    } else {
        powerStatus = status.BatteryLifePercent;
    }
}

// `active` is updated before the matching callback runs, so the callback sees the new state.
void EngineImpl::focusChange(bool nowActive) {
    active = nowActive;
    EngineCallback callback = nowActive ? focusGainedCallback : focusLostCallback;
    if (callback != nullptr) {
        callback();
    }
}

// Clears any pending delayed restore. The mode-switch callback can veto by returning false.
// `System_SetFlag` may itself refuse the switch, yet the switched callback still runs and true is
// returned.
bool EngineImpl::toggleFullScreen() {
    restoreDeadline = -1.0f;
    restoreFullScreenPending = false;
    if (modeSwitchCallback != nullptr && !modeSwitchCallback()) {
        return false;
    }
    System_SetFlag(Windowed, !windowed);
    if (modeSwitchedCallback != nullptr) {
        modeSwitchedCallback();
    }
    return true;
}
