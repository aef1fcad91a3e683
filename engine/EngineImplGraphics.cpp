// The Direct3D 8 device: creation with the windowed and full-screen
// presentation parameters, the device-dependent resources, restore after a
// loss or mode change, window placement and release.
#include "engine/EngineImplWin32.h"

#include <vector>

#include "engine/DisplayModes.h"
#include "engine/SystemLibraryWin32.h"
#include "engine/d3dx/D3dx8.h"

namespace {

// The SDK version the device interfaces were written against.
const UINT sdkVersion = 120;

typedef IDirect3D8*(WINAPI* CreateDirect3D)(UINT);

// Loaded once and never unloaded: textures handed out may be released after
// shutdown, and their methods live in this library.
HMODULE direct3dLibrary() {
    static const HMODULE library = loadSystemLibrary("d3d8.dll");
    return library;
}

template <class T> void releaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

void EngineImpl::log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLogV(format, arguments);
    va_end(arguments);
}

bool EngineImpl::initGraphics() {
    // d3d8.dll is loaded at run time: the 64-bit toolchain has no import library for it.
    const HMODULE library = direct3dLibrary();
    CreateDirect3D create = library == nullptr
                                ? nullptr
                                : reinterpret_cast<CreateDirect3D>(reinterpret_cast<void*>(
                                      GetProcAddress(library, "Direct3DCreate8")));
    d3d = create != nullptr ? create(sdkVersion) : nullptr;
    if (d3d == nullptr) {
        fail("Can't create D3D interface");
        return false;
    }

    D3DADAPTER_IDENTIFIER8 identifier;
    ZeroMemory(&identifier, sizeof(identifier));
    d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier);
    System_WriteLog("D3D Driver: %s", identifier.Driver);
    System_WriteLog("Description: %s", identifier.Description);
    System_WriteLog("Version: %d.%d.%d.%d", HIWORD(identifier.DriverVersion.HighPart),
                    LOWORD(identifier.DriverVersion.HighPart),
                    HIWORD(identifier.DriverVersion.LowPart),
                    LOWORD(identifier.DriverVersion.LowPart));

    D3DCAPS8 caps;
    ZeroMemory(&caps, sizeof(caps));
    d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    System_WriteLog("MaxSimultaneousTextures: %d", static_cast<int>(caps.MaxSimultaneousTextures));
    if (caps.MaxSimultaneousTextures < 2) {
        fail("Single pass multitexturing not supported");
        return false;
    }

    D3DDISPLAYMODE desktop;
    if (FAILED(d3d->GetAdapterDisplayMode(0, &desktop)) || desktop.Format == D3DFMT_UNKNOWN) {
        fail("Can't determine desktop video mode");
        if (windowed) {
            return false;
        }
        ZeroMemory(&desktop, sizeof(desktop)); // format unknown, no size, no rate
    }

    const D3DSWAPEFFECT windowedSwap =
        frameRate == -1 ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_COPY;
    ZeroMemory(&windowedPresentation, sizeof(windowedPresentation));
    windowedPresentation.BackBufferWidth = screenWidth;
    windowedPresentation.BackBufferHeight = screenHeight;
    windowedPresentation.BackBufferFormat = desktop.Format;
    windowedPresentation.BackBufferCount = 1;
    windowedPresentation.MultiSampleType = D3DMULTISAMPLE_NONE;
    windowedPresentation.SwapEffect = windowedSwap;
    windowedPresentation.hDeviceWindow = window;
    windowedPresentation.Windowed = TRUE;
    windowedPresentation.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (depthBuffer) {
        windowedPresentation.EnableAutoDepthStencil = TRUE;
        windowedPresentation.AutoDepthStencilFormat = D3DFMT_D16;
    }

    std::vector<DisplayMode> modes;
    const UINT modeCount = d3d->GetAdapterModeCount(0);
    for (UINT i = 0; i < modeCount; ++i) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(d3d->EnumAdapterModes(0, i, &mode))) {
            modes.push_back({static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                             static_cast<uint32_t>(mode.Format), mode.RefreshRate});
        }
    }
    bestFullScreenFormat = static_cast<D3DFORMAT>(
        chooseFullScreenMode(modes.data(), modes.size(), screenWidth, screenHeight, screenDepth));
    if (bestFullScreenFormat == D3DFMT_UNKNOWN) {
        fail("Can't find appropriate full screen video mode");
        if (!windowed) {
            return false;
        }
    }

    const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
    windowedRect.right = windowedRect.left + screenWidth + frameWidth * 2;
    windowedRect.bottom =
        windowedRect.top + screenHeight + GetSystemMetrics(SM_CYCAPTION) + frameHeight * 2;
    if (parentWindow != nullptr) {
        // A child window has no frame of its own.
        windowedRect.right = windowedRect.left + screenWidth;
        windowedRect.bottom = windowedRect.top + screenHeight;
    }
    SetRect(&fullScreenRect, 0, 0, screenWidth, screenHeight);

    ZeroMemory(&fullScreenPresentation, sizeof(fullScreenPresentation));
    fullScreenPresentation.BackBufferWidth = screenWidth;
    fullScreenPresentation.BackBufferHeight = screenHeight;
    fullScreenPresentation.BackBufferFormat = bestFullScreenFormat;
    fullScreenPresentation.BackBufferCount = 1;
    fullScreenPresentation.MultiSampleType = D3DMULTISAMPLE_NONE;
    fullScreenPresentation.hDeviceWindow = window;
    fullScreenPresentation.Windowed = FALSE;
    fullScreenPresentation.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    fullScreenPresentation.FullScreen_RefreshRateInHz = fullScreenRefreshRate(
        modes.data(), modes.size(),
        {screenWidth, screenHeight, static_cast<uint32_t>(bestFullScreenFormat)},
        {static_cast<int>(desktop.Width), static_cast<int>(desktop.Height),
         static_cast<uint32_t>(desktop.Format), desktop.RefreshRate});
    if (frameRate == -1) {
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    } else {
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_FLIP;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    if (depthBuffer) {
        fullScreenPresentation.EnableAutoDepthStencil = TRUE;
        fullScreenPresentation.AutoDepthStencilFormat = D3DFMT_D16;
    }
    windowedPresentation.BackBufferWidth = screenWidth;
    windowedPresentation.BackBufferHeight = screenHeight;

    presentation = windowed ? &windowedPresentation : &fullScreenPresentation;
    screenDepth = presentation->BackBufferFormat == D3DFMT_A8R8G8B8 ||
                          presentation->BackBufferFormat == D3DFMT_X8R8G8B8
                      ? 32
                      : 16;

    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 presentation, &device))) {
        device = nullptr;
        fail("Can't create D3D device");
        return false;
    }

    adjustWindow();
    readRefreshRate();
    System_WriteLog("Mode: %d x %d x %s\n", screenWidth, screenHeight,
                    displayFormatName(bestFullScreenFormat));

    batcher().startOver(screenWidth, screenHeight);

    if (!createDeviceResources()) {
        return false;
    }
    Gfx_Clear(0);
    return true;
}

void EngineImpl::readRefreshRate() {
    D3DDISPLAYMODE mode;
    const bool known = device != nullptr && SUCCEEDED(device->GetDisplayMode(&mode));
    displayPacer.setRefreshRate(known ? static_cast<int>(mode.RefreshRate) : 0);
}

bool EngineImpl::createDeviceResources() {
    // A child window's first size message restores the device while start-up
    // still runs, so they may exist already: buffers made twice would leak,
    // and a default-pool leftover makes every later Reset fail.
    releaseDeviceResources();
    device->GetRenderTarget(&screenSurface);
    if (FAILED(device->GetDepthStencilSurface(&screenDepthSurface))) {
        screenDepthSurface = nullptr;
    }

    textures().createTargetSurfaces(device, presentation->BackBufferFormat);

    if (!batcher().createBuffers()) {
        return false;
    }
    batcher().applyDeviceDefaults(linearFiltering, clampTextures);
    return true;
}

void EngineImpl::releaseDeviceResources() {
    releaseAndClear(screenSurface);
    releaseAndClear(screenDepthSurface);
    // Target records stay: the next resource creation gives them new surfaces.
    textures().releaseTargetSurfaces();
    batcher().releaseBuffers();
}

bool EngineImpl::restoreDevice() {
    if (device == nullptr) {
        return false;
    }
    releaseDeviceResources();
    if (FAILED(device->Reset(presentation))) {
        // Resources made on a device that was not reset are lost at once:
        // the next restore makes them.
        return false;
    }
    readRefreshRate();
    if (!createDeviceResources()) {
        return false;
    }
    return deviceRestoredCallback != nullptr ? deviceRestoredCallback() : true;
}

bool EngineImpl::retryRestore() {
    const uint32_t now = clock->now();
    if (!deviceRecovery.mayTry(now)) {
        return false;
    }
    const bool restored = restoreDevice();
    deviceRecovery.tried(now, restored);
    return restored;
}

void EngineImpl::adjustWindow() {
    const RECT& rect = windowed ? windowedRect : fullScreenRect;
    SetWindowLongPtrA(window, GWL_STYLE, windowed ? windowedStyle : fullScreenStyle);
    LONG_PTR extended = GetWindowLongPtrA(window, GWL_EXSTYLE);
    extended =
        windowed ? (extended & ~static_cast<LONG_PTR>(WS_EX_TOPMOST)) : (extended | WS_EX_TOPMOST);
    SetWindowLongPtrA(window, GWL_EXSTYLE, extended);
    SetWindowPos(window, windowed ? HWND_NOTOPMOST : HWND_TOPMOST, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, SWP_FRAMECHANGED);
}

void EngineImpl::resize(int width, int height) {
    if (parentWindow == nullptr) {
        return;
    }
    windowedPresentation.BackBufferWidth = width;
    windowedPresentation.BackBufferHeight = height;
    screenWidth = width;
    screenHeight = height;
    batcher().setProjection(width, height);
    restoreDevice();
}

void EngineImpl::releaseGraphics() {
    while (const EngineTexture texture = textures().anyLoaded()) {
        Gfx_FreeTexture(texture);
    }
    if (device != nullptr) {
        releaseDeviceResources();
    }
    textures().deleteTargets();
    batcher().forgetDeviceState();
    releaseAndClear(device);
    releaseAndClear(d3d);
}
