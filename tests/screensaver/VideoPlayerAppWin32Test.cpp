// Under Wine: the screensaver's application on the real shell, window and
// Direct3D device, in a test program that carries the screensaver's manifest,
// so that it sees the screen as reelsaver.scr does. (Wine runs every program
// as per-monitor DPI aware, so only Windows would show a program without the
// manifest asking for a scaled-down size.)
#include "engine/EngineDeviceDX8.h"
#include "engine/EngineImplWin32.h"
#include "engine/EngineReference.h"
#include "engine/GraphicsDeviceDX8.h"
#include "screensaver/VideoPlayerApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string windowsPath(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// The display's current mode: physical pixels whatever the DPI setting.
wf::ScreenSize physicalDisplayMode() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        return {0, 0};
    }
    return {int(mode.dmPelsWidth), int(mode.dmPelsHeight)};
}

TEST(VideoPlayerAppWin32, AsksForThePhysicalDesktopSizeAndObtainsThatMode) {
    const wf::ScreenSize physical = physicalDisplayMode();
    ASSERT_GT(physical.width, 0);
    testsupport::LogCapture log; // information lines too
    testsupport::TempDir data;
    auto* app = new screensaver::VideoPlayerApp();
    app->setDataFolderPath(windowsPath(data.path()));
    const wf::ScreenSize asked = app->getRequestedSize();
    EXPECT_EQ(physical.width, asked.width);
    EXPECT_EQ(physical.height, asked.height);

    ASSERT_TRUE(app->initialize());
    wf::ScreenSize obtained = {0, 0};
    RECT window = {};
    {
        EngineReference engine;
        obtained = {engine->System_GetNumber(ScreenWidth), engine->System_GetNumber(ScreenHeight)};
        GetWindowRect(reinterpret_cast<HWND>(engine->System_GetWindow(WindowHandle)), &window);
    }
    std::printf("physical display %d x %d, asked for %d x %d, obtained %d x %d, scale %g x %g\n",
                physical.width, physical.height, asked.width, asked.height, obtained.width,
                obtained.height, app->getResolutionScale().x, app->getResolutionScale().y);
    for (const std::string& line : log.messages()) {
        std::printf("log: %s\n", line.c_str());
    }
    EXPECT_EQ(physical.width, obtained.width);
    EXPECT_EQ(physical.height, obtained.height);
    EXPECT_FALSE(app->isResolutionScaled());
    EXPECT_EQ(1.0f, app->getResolutionScale().x);
    EXPECT_EQ(1.0f, app->getResolutionScale().y);
    EXPECT_EQ(physical.width, int(window.right - window.left));
    EXPECT_EQ(physical.height, int(window.bottom - window.top));
    app->release();
    MSG message; // the destroyed window's quit message is not for later tests
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

screensaver::VideoPlayerApp* playing = nullptr;
HWND playingWindow = nullptr;
bool gaveUp = false;

void CALLBACK pressKey(HWND, UINT, UINT_PTR, DWORD) {
    PostMessageA(playingWindow, WM_KEYDOWN, 'A', 0);
}

void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD) {
    gaveUp = true;
    playing->runLoop().requestStop();
}

// A device that Direct3D refuses to reset (a default-pool buffer of the
// test's own is left, and one Reset was refused): the screensaver draws
// nothing, and a key must still end it.
TEST(VideoPlayerAppWin32, KeyEndsItWhileTheDeviceCannotBeReset) {
    testsupport::TempDir data;
    playing = new screensaver::VideoPlayerApp();
    playing->setDataFolderPath(windowsPath(data.path()));
    ASSERT_TRUE(playing->initialize());
    playingWindow = reinterpret_cast<HWND>(playing->windowHandle());
    IDirect3DVertexBuffer8* blocker = nullptr;
    {
        EngineReference engine;
        IDirect3DDevice8* device = EngineDevice(&*engine);
        ASSERT_EQ(D3D_OK,
                  device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &blocker));
        D3DPRESENT_PARAMETERS parameters = EngineImpl::instance()->graphics().currentPresentation();
        ASSERT_TRUE(FAILED(device->Reset(&parameters)));
        ASSERT_EQ(D3DERR_DEVICENOTRESET, device->TestCooperativeLevel());
    }

    gaveUp = false;
    const UINT_PTR key = SetTimer(nullptr, 0, 1500, &pressKey);
    const UINT_PTR limit = SetTimer(nullptr, 0, 8000, &giveUp);
    const DWORD begin = GetTickCount();
    playing->run();
    const DWORD took = GetTickCount() - begin;
    KillTimer(nullptr, key);
    KillTimer(nullptr, limit);
    blocker->Release();
    playing->release();
    playing = nullptr;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_FALSE(gaveUp) << "the key did not end it";
    EXPECT_LT(took, 4000u);
    EXPECT_EQ(nullptr, EngineImpl::instance()) << "the engine was not shut down";
}

} // namespace
