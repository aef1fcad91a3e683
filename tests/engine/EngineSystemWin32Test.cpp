// The real engine under Wine: instance, state table, start-up and shut-down
// log lines, failures, and the frame loop driven by a scripted clock.
#include "tests/support/EngineFixtureWin32.h"

#include "engine/GraphicsDeviceDX8.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using EngineStateWin32 = EngineWin32Test;
using EngineSystemWin32 = EngineWin32Test;
using EngineLoopWin32 = EngineWin32Test;

// A plain function pointer suited to any callback slot; its address is compared when read back.
bool returnsTrue() {
    return true;
}

// Every flag, number, text, window and callback the engine reports before System_Initiate;
// PowerStatus reads -2 and a restore deadline of -1 means no restore is pending.
TEST_F(EngineStateWin32, DefaultsBeforeStartUp) {
    struct FlagCase {
        EngineFlagState state;
        bool value;
    };
    const FlagCase flags[] = {
        {Windowed, false},     {DepthBuffer, false}, {LinearFiltering, true}, {SoundEnabled, true},
        {RunUnfocused, false}, {HideCursor, true},   {ClampTextures, false},  {FramePacing, false}};
    for (const FlagCase& c : flags) {
        EXPECT_EQ(c.value, engine->System_GetFlag(c.state)) << c.state;
    }
    struct NumberCase {
        EngineNumberState state;
        int value;
    };
    const NumberCase numbers[] = {{ScreenWidth, 800},  {ScreenHeight, 600}, {ScreenDepth, 32},
                                  {SampleRate, 44100}, {EffectVolume, 100}, {MusicVolume, 100},
                                  {StreamVolume, 100}, {FrameRate, 0},      {PowerStatus, -2}};
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(c.value, engine->System_GetNumber(c.state)) << c.state;
    }
    EXPECT_STREQ("Engine", engine->System_GetText(WindowTitle));
    EXPECT_EQ(nullptr, engine->System_GetText(IniFile));
    EXPECT_EQ(nullptr, engine->System_GetText(IconResource));
    EXPECT_EQ(nullptr, engine->System_GetWindow(WindowHandle));
    EXPECT_EQ(nullptr, engine->System_GetCallback(FrameCallback));
    EXPECT_FLOAT_EQ(-1.0f, engine->fullScreenRestoreDeadline());
}

// A second AcquireEngine returns the same object; releasing it leaves the instance alive because
// the fixture still holds its own reference.
TEST_F(EngineStateWin32, AcquireSharesOneInstanceUntilTheLastRelease) {
    Engine* second = AcquireEngine();
    EXPECT_EQ(static_cast<Engine*>(engine), second);
    second->System_Release();
    EXPECT_EQ(engine, EngineImpl::instance());
}

// FramePacing is write-only: it always reads false, yet it drives frameClock().pacing(). The three
// listed callbacks also read back null, while CloseRequestCallback returns what was set.
TEST_F(EngineStateWin32, WriteOnlyAndReadOnlyStates) {
    engine->System_SetFlag(FramePacing, true);
    EXPECT_FALSE(engine->System_GetFlag(FramePacing));
    EXPECT_TRUE(engine->frameClock().pacing());
    engine->System_SetFlag(FramePacing, false);
    EXPECT_FALSE(engine->frameClock().pacing());

    const EngineCallbackState writeOnly[] = {DeviceRestoredCallback, ModeSwitchedCallback,
                                             ModeSwitchCallback};
    for (EngineCallbackState state : writeOnly) {
        engine->System_SetCallback(state, returnsTrue);
        EXPECT_EQ(nullptr, engine->System_GetCallback(state)) << state;
    }
    engine->System_SetCallback(CloseRequestCallback, returnsTrue);
    EXPECT_EQ(&returnsTrue, engine->System_GetCallback(CloseRequestCallback));

    // PowerStatus and WindowHandle are read-only: setting them leaves -2 and null.
    engine->System_SetNumber(PowerStatus, 50);
    EXPECT_EQ(-2, engine->System_GetNumber(PowerStatus));
    engine->System_SetParentWindow(WindowHandle, reinterpret_cast<EngineWindow>(1));
    EXPECT_EQ(nullptr, engine->System_GetWindow(WindowHandle));
    // Unknown identifiers are ignored and read as empty.
    engine->System_SetNumber(static_cast<EngineNumberState>(99), 5);
    EXPECT_EQ(0, engine->System_GetNumber(static_cast<EngineNumberState>(99)));
    EXPECT_FALSE(engine->System_GetFlag(static_cast<EngineFlagState>(7)));
}

// The fixed interval is 1000 divided by the rate, truncated: 60 gives 16 ms and 30 gives 33. Zero
// and negative rates give no fixed interval, yet still read back as set.
TEST_F(EngineStateWin32, FrameRateSetsTheFixedInterval) {
    struct Case {
        int rate;
        uint32_t interval;
    };
    const Case cases[] = {{60, 16}, {0, 0}, {-1, 0}, {30, 33}};
    for (const Case& c : cases) {
        engine->System_SetNumber(FrameRate, c.rate);
        EXPECT_EQ(c.rate, engine->System_GetNumber(FrameRate));
        EXPECT_EQ(c.interval, engine->frameClock().fixedInterval()) << c.rate;
    }
}

TEST_F(EngineStateWin32, TextsAreResolvedCopiedAndCut) {
    // The relative path is joined to AppDirectory with '/' turned into '\\'; setting null clears
    // the value again.
    engine->System_SetText(IniFile, "sub/app.ini");
    EXPECT_EQ(std::string(engine->System_GetText(AppDirectory)) + "sub\\app.ini",
              engine->System_GetText(IniFile));
    engine->System_SetText(IniFile, nullptr);
    EXPECT_EQ(nullptr, engine->System_GetText(IniFile));

    const std::string longTitle(400, 't');
    // The 400-character title is cut to 255 characters.
    engine->System_SetText(WindowTitle, longTitle.c_str());
    EXPECT_EQ(std::string(255, 't'), engine->System_GetText(WindowTitle));

    // A resolved path beyond the path buffer is refused rather than cut.
    const std::string longName(300, 'n');
    engine->System_SetText(IniFile, longName.c_str());
    EXPECT_EQ(nullptr, engine->System_GetText(IniFile));

    // A log file that cannot be created is dropped.
    engine->System_SetText(LogFile, "no such folder/engine.log");
    EXPECT_EQ(nullptr, engine->System_GetText(LogFile));
}

// Once the device exists, screen size, depth and the depth buffer keep their start-up values.
// initiate() leaves sound off, so the sample rate is not locked.
TEST_F(EngineStateWin32, DeviceSettingsAreStoredOnlyBeforeTheDeviceExists) {
    engine->System_SetFlag(DepthBuffer, true);
    ASSERT_TRUE(initiate());
    struct Case {
        EngineNumberState state;
        int attempted;
    };
    const Case cases[] = {{ScreenWidth, 640}, {ScreenHeight, 480}, {ScreenDepth, 16}};
    for (const Case& c : cases) {
        const int before = engine->System_GetNumber(c.state);
        engine->System_SetNumber(c.state, c.attempted);
        EXPECT_EQ(before, engine->System_GetNumber(c.state)) << c.state;
    }
    engine->System_SetFlag(DepthBuffer, false);
    EXPECT_TRUE(engine->System_GetFlag(DepthBuffer));
    // Sound is not loaded, so the sample rate is still free to change.
    engine->System_SetNumber(SampleRate, 22050);
    EXPECT_EQ(22050, engine->System_GetNumber(SampleRate));
    // The parent window can no longer change once the window exists.
    engine->System_SetParentWindow(ParentWindow,
                                   reinterpret_cast<EngineWindow>(GetDesktopWindow()));
    EXPECT_EQ(nullptr, engine->System_GetWindow(ParentWindow));
    EXPECT_NE(nullptr, engine->System_GetWindow(WindowHandle));
}

// Sets the window to the desktop's size and compares the full-screen presentation rate with the
// adapter's current mode, then checks that switching to full screen leaves width, height and rate
// unchanged.
TEST_F(EngineStateWin32, FullScreenAtTheDesktopsSizeKeepsItsRefreshRate) {
    engine->System_SetNumber(ScreenWidth, GetSystemMetrics(SM_CXSCREEN));
    engine->System_SetNumber(ScreenHeight, GetSystemMetrics(SM_CYSCREEN));
    engine->System_SetFlag(Windowed, true);
    engine->System_SetFlag(SoundEnabled, false);
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetLastError();
    IDirect3D8* d3d = nullptr;
    ASSERT_EQ(D3D_OK, engineDevice()->GetDirect3D(&d3d));
    D3DDISPLAYMODE desktop;
    const HRESULT read = d3d->GetAdapterDisplayMode(0, &desktop);
    d3d->Release();
    ASSERT_EQ(D3D_OK, read);
    // A display that gives no rate (64-bit Wine's here) leaves the default, 0.
    EXPECT_EQ(desktop.RefreshRate,
              engine->graphics().presentationFor(false).FullScreen_RefreshRateInHz);

    // The switch to full screen takes that rate: the display mode stays as it was.
    engine->System_SetFlag(Windowed, false);
    ASSERT_FALSE(engine->System_GetFlag(Windowed));
    D3DDISPLAYMODE now;
    ASSERT_EQ(D3D_OK, engineDevice()->GetDisplayMode(&now));
    EXPECT_EQ(desktop.Width, now.Width);
    EXPECT_EQ(desktop.Height, now.Height);
    EXPECT_EQ(desktop.RefreshRate, now.RefreshRate);
}

// A global, because callbacks are plain functions with no context argument.
int deviceRestores = 0;
bool countRestore() {
    ++deviceRestores;
    return true;
}

// Moving FrameRate between negative and non-negative resets the device, which the restore callback
// counts: -1 selects the vsync copy effects with a one-refresh interval, 60 brings back COPY
// windowed and FLIP full screen.
TEST_F(EngineStateWin32, VerticalSyncSwitchesTheSwapEffects) {
    ASSERT_TRUE(initiate());
    engine->System_SetCallback(DeviceRestoredCallback, countRestore);
    deviceRestores = 0;
    engine->System_SetNumber(FrameRate, -1);
    EXPECT_EQ(1, deviceRestores);
    EXPECT_EQ(D3DSWAPEFFECT_COPY_VSYNC, engine->graphics().presentationFor(true).SwapEffect);
    EXPECT_EQ(D3DSWAPEFFECT_COPY_VSYNC, engine->graphics().presentationFor(false).SwapEffect);
    EXPECT_EQ(static_cast<UINT>(D3DPRESENT_INTERVAL_ONE),
              engine->graphics().presentationFor(false).FullScreen_PresentationInterval);
    engine->System_SetNumber(FrameRate, 60);
    EXPECT_EQ(D3DSWAPEFFECT_COPY, engine->graphics().presentationFor(true).SwapEffect);
    EXPECT_EQ(D3DSWAPEFFECT_FLIP, engine->graphics().presentationFor(false).SwapEffect);
    EXPECT_EQ(16u, engine->frameClock().fixedInterval());
    EXPECT_EQ(2, deviceRestores);
    engine->System_SetNumber(FrameRate, 30); // same sign: no reset
    EXPECT_EQ(2, deviceRestores);
    // While a scene is drawn the setting is ignored entirely.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->System_SetNumber(FrameRate, 25);
    engine->Gfx_EndScene();
    EXPECT_EQ(30, engine->System_GetNumber(FrameRate));
}

// Start-up and shut-down lines are matched by prefix, in order, and the line count must match too,
// so any extra or missing line fails.
TEST_F(EngineSystemWin32, StartUpAndShutDownWriteTheirLinesInOrder) {
    engine->System_SetText(WindowTitle, "Log Test");
    ASSERT_TRUE(initiate());
    engine->System_Shutdown();
    const std::vector<std::string> lines = logLines();
    // Fixed lines must come in this order; the lines between them vary by machine.
    const std::vector<std::string> expectedPrefixes = {
        "Engine Started..",
        "",
        "Engine version: 1.80",
        "Date: ",
        "",
        "Application: Log Test",
        "OS: Windows ",
        "Memory: ",
        "",
        "D3D Driver: ",
        "Description: ",
        "Version: ",
        "MaxSimultaneousTextures: ",
        "Mode: ",
        "",
        "Init done.",
        "",
        "",
        "Finishing..",
        "The End.",
    };
    ASSERT_EQ(expectedPrefixes.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // rfind(prefix, 0) == 0 means the line starts with the prefix. An empty prefix matches
        // anything, so the next check demands that such lines really are empty.
        EXPECT_EQ(0u, lines[i].rfind(expectedPrefixes[i], 0)) << "line " << i << ": " << lines[i];
        if (expectedPrefixes[i].empty()) {
            EXPECT_EQ("", lines[i]) << "line " << i;
        }
    }
    // Shutdown also destroys the window.
    EXPECT_EQ(nullptr, engine->System_GetWindow(WindowHandle));
}

// Each start failure is stored as the last error and written to the log, the first even before
// initiation.
TEST_F(EngineSystemWin32, StartFailuresStoreAndLogTheirTexts) {
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ("System_Start: System_Initiate wasn't called", engine->System_GetLastError());
    ASSERT_TRUE(initiate());
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ("System_Start: No frame function defined", engine->System_GetLastError());
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ("System_Start: System_Initiate wasn't called", lines.at(0));
    EXPECT_EQ("System_Start: No frame function defined", lines.back());
}

// Registering the engine's own class name first makes its RegisterClass fail; the class is
// unregistered afterwards so later tests can start normally.
TEST_F(EngineSystemWin32, TakenWindowClassFailsStartUp) {
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = "ENGINE__WNDCLASS";
    ASSERT_TRUE(RegisterClassA(&taken));
    engine->System_SetFlag(Windowed, true);
    EXPECT_FALSE(engine->System_Initiate());
    EXPECT_STREQ("Can't register window class", engine->System_GetLastError());
    EXPECT_EQ("Can't register window class", logLines().back());
    UnregisterClassA("ENGINE__WNDCLASS", GetModuleHandleA(nullptr));
}

// The first line goes to the fixture's log file; after the log file is cleared, "lost" is written
// nowhere.
TEST_F(EngineSystemWin32, WriteLogAppendsOnlyWithALogFile) {
    engine->System_WriteLog("value %d", 7);
    engine->System_SetText(LogFile, nullptr);
    engine->System_WriteLog("lost");
    EXPECT_EQ(std::vector<std::string>{"value 7"}, logLines());
}

// Frame loop ------------------------------------------------------------------

struct FrameRecord {
    float frameTime;
    float time;
    int frameRate;
};

// Frame-loop state lives in globals because recordFrame is a plain callback with no context; each
// test sets what it needs before runFrames.
std::vector<FrameRecord> frames;
size_t framesWanted = 0;
ScriptedClock* loopClock = nullptr;
uint32_t frameCost = 0; // milliseconds each frame callback lets pass
int frameWaitAsked = 0; // FrameWait each frame sets

// The callback gets no engine pointer, so it acquires one and releases it. It records the clock
// values, requests FrameWait when asked, moves the scripted clock on by frameCost and returns true
// to end the loop once enough frames are recorded.
bool recordFrame() {
    Engine* engine = AcquireEngine();
    frames.push_back(
        {engine->Clock_GetFrameTime(), engine->Clock_GetTime(), engine->Clock_GetFrameRate()});
    if (frameWaitAsked != 0) {
        engine->System_SetNumber(FrameWait, frameWaitAsked);
    }
    engine->System_Release();
    loopClock->time += frameCost;
    return frames.size() >= framesWanted;
}

class EngineLoopTest : public EngineWin32Test {
protected:
    // frameWaitAsked is reset here because a nonzero value would change every later test's frames.
    void SetUp() override {
        EngineWin32Test::SetUp();
        frameWaitAsked = 0;
    }
    // RunUnfocused keeps the loop running when the test window has no focus. System_Start returns
    // when recordFrame asks to stop, and at least one frame must have run.
    void runFrames(size_t count) {
        frames.clear();
        framesWanted = count;
        loopClock = &clock;
        engine->System_SetCallback(FrameCallback, recordFrame);
        engine->System_SetFlag(RunUnfocused, true);
        ASSERT_TRUE(engine->System_Start());
        ASSERT_GE(frames.size(), std::min<size_t>(count, 1));
    }
};

using EngineLoopTimingWin32 = EngineLoopTest;

TEST_F(EngineLoopTimingWin32, RawStepIsNeverBelowOneMillisecond) {
    ASSERT_TRUE(initiate());
    frameCost = 0;
    clock.advancePerRead = 0;
    // The first read after start-up is already 1 ms late; after it, time
    // moves only while the loop waits, which it does rather than spin.
    clock.time += 1;
    runFrames(2);
    ASSERT_EQ(2u, frames.size());
    EXPECT_FLOAT_EQ(0.001f, frames[0].frameTime);
    EXPECT_FLOAT_EQ(0.001f, frames[1].frameTime);
    EXPECT_EQ(std::vector<uint32_t>{1}, clock.waits);
}

// The first step, 150 ms, is reported as it is; a 500 ms step is reported as 10 ms, so the third
// frame's time is 0.15 + 0.01 + 0.01 = 0.17. With FrameRate 60, the same long steps report the
// fixed 16 ms.
TEST_F(EngineLoopTimingWin32, LongStepsAreClampedToANominalFrame) {
    ASSERT_TRUE(initiate());
    clock.time += 150;
    frameCost = 500;
    runFrames(3);
    ASSERT_EQ(3u, frames.size());
    EXPECT_FLOAT_EQ(0.15f, frames[0].frameTime);
    EXPECT_FLOAT_EQ(0.01f, frames[1].frameTime);
    EXPECT_FLOAT_EQ(0.17f, frames[2].time);

    engine->System_SetNumber(FrameRate, 60);
    runFrames(2);
    ASSERT_EQ(2u, frames.size());
    EXPECT_FLOAT_EQ(0.016f, frames[0].frameTime);
    EXPECT_FLOAT_EQ(0.016f, frames[1].frameTime);
}

// Each clock read advances 1 ms, so the loop must wait out the rest of every 16 ms interval.
TEST_F(EngineLoopTimingWin32, FixedIntervalFramesWaitForTheFullInterval) {
    ASSERT_TRUE(initiate());
    engine->System_SetNumber(FrameRate, 60);
    frameCost = 0;
    clock.advancePerRead = 1;
    runFrames(5);
    for (const FrameRecord& frame : frames) {
        EXPECT_FLOAT_EQ(0.016f, frame.frameTime);
    }
    // It sleeps only while more than 3 ms are left, 1 ms at a time.
    ASSERT_FALSE(clock.sleeps.empty());
    for (uint32_t sleep : clock.sleeps) {
        EXPECT_EQ(1u, sleep);
    }
}

// Starting the clock 100 ms ahead makes the first frame's step 100 ms as well.
TEST_F(EngineLoopTimingWin32, FrameRateIsPublishedOncePerSecondWithoutTheTickFrame) {
    ASSERT_TRUE(initiate());
    frameCost = 100;
    clock.time += 100;
    runFrames(23);
    ASSERT_EQ(23u, frames.size());
    // Frames at 100 ms steps: the 11th frame is the first more than 1000 ms on.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(0, frames[i].frameRate) << i;
    }
    EXPECT_EQ(10, frames[10].frameRate);
    // The publishing frame is not counted: again 10, not 11, a second later.
    EXPECT_EQ(10, frames[21].frameRate);
    EXPECT_EQ(10, frames[22].frameRate);
}

// Each frame costs 30 ms against a 16 ms interval; after 1500 frames the extra delay must have
// settled at 13 ms, and an estimator must exist.
TEST_F(EngineLoopTimingWin32, FramePacingSettlesAtThirteenMilliseconds) {
    ASSERT_TRUE(initiate());
    engine->System_SetNumber(FrameRate, 60);
    engine->System_SetFlag(FramePacing, true);
    frameCost = 30;
    clock.time += 30;
    runFrames(1500);
    EXPECT_EQ(13u, engine->frameClock().extraDelay());
    ASSERT_NE(nullptr, engine->frameClock().estimator());
}

// With a parent window, the engine is forced into a windowed child. Each System_Start runs exactly
// one frame, whatever the callback returns, and leaves the message posted to the parent in its
// queue.
TEST_F(EngineLoopTimingWin32, ChildWindowDrawsOneFramePerCallAndLeavesMessages) {
    WNDCLASSA parentClass = {};
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.hInstance = GetModuleHandleA(nullptr);
    parentClass.lpszClassName = "EngineTestParent";
    RegisterClassA(&parentClass);
    HWND parent = CreateWindowA("EngineTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 400, 300, nullptr, nullptr, parentClass.hInstance, nullptr);
    ASSERT_NE(nullptr, parent);
    engine->System_SetParentWindow(ParentWindow, reinterpret_cast<EngineWindow>(parent));
    engine->System_SetFlag(Windowed, false); // forced back to true by the parent
    engine->System_SetFlag(SoundEnabled, false);
    engine->System_SetNumber(ScreenWidth, 320);
    engine->System_SetNumber(ScreenHeight, 240);
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetLastError();
    EXPECT_TRUE(engine->System_GetFlag(Windowed));
    EXPECT_EQ(WS_CHILD, GetWindowLongPtrA(engineWindow(), GWL_STYLE) & WS_CHILD);

    PostMessageA(parent, WM_USER + 7, 0, 0);
    clock.time += 20;
    frameCost = 20;
    runFrames(1000); // the callback never asks to stop
    EXPECT_EQ(1u, frames.size());
    runFrames(1000);
    EXPECT_EQ(1u, frames.size());
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, parent, WM_USER + 7, WM_USER + 7, PM_REMOVE));

    // A child engine follows its window's size.
    SendMessageA(engineWindow(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150));
    EXPECT_EQ(200, engine->System_GetNumber(ScreenWidth));
    EXPECT_EQ(150, engine->System_GetNumber(ScreenHeight));
    EXPECT_EQ(200u, engine->graphics().presentationFor(true).BackBufferWidth);
    EXPECT_EQ(D3D_OK, engineDevice()->TestCooperativeLevel()) << "the reset was refused";
    EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_EndScene();

    engine->System_Shutdown();
    DestroyWindow(parent);
    UnregisterClassA("EngineTestParent", parentClass.hInstance);
}

// Waiting for the display, each frame after the first takes one refresh period in whole
// milliseconds, e.g. at 60 Hz 1000 / 60 = 16 and (1000 + 59) / 60 = 17. Frame 0 is skipped because
// its step includes start-up.
TEST_F(EngineLoopTimingWin32, DisplayPacedFramesStartOneRefreshPeriodApart) {
    engine->System_SetNumber(FrameRate, -1);
    ASSERT_TRUE(initiate());
    settleWindowMessages();
    const int rate = engine->frameClock().refreshRate();
    ASSERT_GT(rate, 0);
    frameCost = 2; // a present that returns at once
    clock.time += 1;
    runFrames(31);
    ASSERT_EQ(31u, frames.size());
    const float shortest = float(1000 / rate) / 1000.0f;
    const float longest = float((1000 + rate - 1) / rate) / 1000.0f;
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i].frameTime, shortest - 1e-6f) << i;
        EXPECT_LE(frames[i].frameTime, longest + 1e-6f) << i;
    }
    // Thirty periods between the first and last frame must sum to 30 / rate seconds within 1.5 ms,
    // and no sleep may have been used.
    EXPECT_NEAR(30.0f / float(rate), frames.back().time - frames.front().time, 0.0015f);
    EXPECT_TRUE(clock.sleeps.empty()) << "the loop slept instead of waiting for messages";
}

TEST_F(EngineLoopTimingWin32, DisplayChangeRereadsTheRefreshRate) {
    engine->System_SetNumber(FrameRate, -1);
    ASSERT_TRUE(initiate());
    const int rate = engine->frameClock().refreshRate();
    // Pretends the display ran at some other rate; WM_DISPLAYCHANGE must bring back the rate
    // actually read.
    engine->frameClock().setRefreshRate(rate == 144 ? 75 : 144); // what the display ran at before
    SendMessageA(engineWindow(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    EXPECT_EQ(rate, engine->frameClock().refreshRate());
}

// The callback itself sets FrameWait, so only frames after the first wait the full 40 ms, even
// though each costs just 2 ms.
TEST_F(EngineLoopTimingWin32, FrameWaitHoldsTheNextFrameBackUntilItsTime) {
    ASSERT_TRUE(initiate());
    settleWindowMessages();
    frameWaitAsked = 40;
    frameCost = 2;
    clock.time += 1;
    runFrames(3);
    ASSERT_EQ(3u, frames.size());
    EXPECT_FLOAT_EQ(0.040f, frames[1].frameTime);
    EXPECT_FLOAT_EQ(0.040f, frames[2].frameTime);
}

TEST_F(EngineLoopTimingWin32, FrameWaitOfMinusOneWaitsForAMessage) {
    ASSERT_TRUE(initiate());
    settleWindowMessages();
    frameWaitAsked = -1;
    clock.time += 1;
    int endlessWaits = 0;
    // Each endless wait moves the clock 300 ms on and posts WM_NULL to wake the loop. The wait
    // happens after the first and second frames only, since the third frame ends the loop.
    clock.onEndlessWait = [&] {
        ++endlessWaits;
        clock.time += 300;
        PostMessageA(engineWindow(), WM_NULL, 0, 0);
    };
    runFrames(3);
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(2, endlessWaits);
    // Each message let one frame run; its long step counts as a stall.
    EXPECT_FLOAT_EQ(0.01f, frames[1].frameTime);
}

int modeSwitchCalls = 0;
// Returns false to refuse the switch, and counts how often the switch was asked for.
bool refuseModeSwitch() {
    ++modeSwitchCalls;
    return false;
}

// The restore deadline is set to 0.05 s and frames come 20 ms apart, so the third frame passes it.
// The toggle runs exactly once, after which the deadline reads -1 and nothing is pending.
TEST_F(EngineLoopTimingWin32, DelayedRestoreRunsTheToggleOnceItsDeadlinePasses) {
    ASSERT_TRUE(initiate());
    settleWindowMessages(); // a late activation would move the deadline
    engine->System_SetCallback(ModeSwitchCallback, refuseModeSwitch);
    modeSwitchCalls = 0;
    engine->restoreFullScreenLater();
    engine->restoreFullScreenAt(0.05f);
    frameCost = 20;
    clock.time += 20;
    runFrames(5);
    EXPECT_EQ(1, modeSwitchCalls);
    EXPECT_FLOAT_EQ(-1.0f, engine->fullScreenRestoreDeadline());
    EXPECT_FALSE(engine->fullScreenRestorePending());
}

} // namespace
} // namespace enginetest
