/*
 * Creates the Direct3D 8 object and device from a library loaded at run time, and keeps two
 * presentation sets so the device can be reset in either mode. open() must come before create():
 * open() logs the adapter, checks its caps and reads the desktop mode. It also lists the
 * full-screen modes and picks the full-screen format that create() then uses. The device, the
 * screen surfaces, the target surfaces and the batcher's buffers are released before each Reset
 * and made again after it. The draw and present counts are kept for observation.
 */
#include "engine/GraphicsDeviceDX8.h"

#include "engine/BatcherDX8.h"
#include "engine/EngineLog.h"
#include "engine/SystemLibraryWin32.h"
#include "engine/TextureRegistryDX8.h"
#include "ph/StageTiming.h"

namespace {

// The SDK version the device interfaces were written against.
const UINT sdkVersion = 120;

// The signature of Direct3DCreate8, looked up by name with GetProcAddress.
typedef IDirect3D8*(WINAPI* CreateDirect3D)(UINT);

// Loaded once and never unloaded: textures handed out may be released after
// shutdown, and their methods live in this library.
HMODULE direct3dLibrary() {
    // The function-local static loads the library on the first call only. A null result is kept as
    // well, so each later open fails the same way.
    static const HMODULE library = loadSystemLibrary("d3d8.dll");
    return library;
}

// The pointer is taken by reference so the member is cleared, and a second call does nothing.
template <class T> void releaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

GraphicsDeviceDX8::GraphicsDeviceDX8(EngineLog& log) : log(log) {
    // Both sets start zeroed, so their formats read as unknown until open() and create() fill
    // them.
    ZeroMemory(&windowedPresentation, sizeof(windowedPresentation));
    ZeroMemory(&fullScreenPresentation, sizeof(fullScreenPresentation));
}

bool GraphicsDeviceDX8::open(const DeviceRequest& request, AdapterModes& adapter, int& width,
                             int& height) {
    // d3d8.dll is loaded at run time: the 64-bit toolchain has no import library for it.
    const HMODULE library = direct3dLibrary();
    CreateDirect3D create = library == nullptr
                                ? nullptr
                                : reinterpret_cast<CreateDirect3D>(reinterpret_cast<void*>(
                                      GetProcAddress(library, "Direct3DCreate8")));
    d3d = create != nullptr ? create(sdkVersion) : nullptr;
    if (d3d == nullptr) {
        log.fail("Can't create D3D interface");
        return false;
    }

    D3DADAPTER_IDENTIFIER8 identifier;
    ZeroMemory(&identifier, sizeof(identifier));
    // The result is not checked. The zeroed identifier then logs empty strings and zero versions.
    d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier);
    log.write("D3D Driver: %s", identifier.Driver);
    log.write("Description: %s", identifier.Description);
    // DriverVersion is split into four 16-bit parts, most significant first.
    log.write("Version: %d.%d.%d.%d", HIWORD(identifier.DriverVersion.HighPart),
              LOWORD(identifier.DriverVersion.HighPart), HIWORD(identifier.DriverVersion.LowPart),
              LOWORD(identifier.DriverVersion.LowPart));

    D3DCAPS8 caps;
    ZeroMemory(&caps, sizeof(caps));
    // The zeroed caps make a failed query read as 0 textures, which the check below rejects.
    d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    log.write("MaxSimultaneousTextures: %d", static_cast<int>(caps.MaxSimultaneousTextures));
    if (caps.MaxSimultaneousTextures < 2) {
        log.fail("Single pass multitexturing not supported");
        return false;
    }

    D3DDISPLAYMODE desktop;
    // Only a windowed request stops here, because its back buffer takes the desktop's format. Full
    // screen goes on with a zeroed desktop mode.
    if (FAILED(d3d->GetAdapterDisplayMode(0, &desktop)) || desktop.Format == D3DFMT_UNKNOWN) {
        log.fail("Can't determine desktop video mode");
        if (request.windowed) {
            return false;
        }
        ZeroMemory(&desktop, sizeof(desktop)); // format unknown, no size, no rate
    }
    adapter.desktop = {static_cast<int>(desktop.Width), static_cast<int>(desktop.Height),
                       static_cast<uint32_t>(desktop.Format), desktop.RefreshRate};

    const D3DSWAPEFFECT windowedSwap =
        request.frameRate == -1 ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_COPY;
    ZeroMemory(&windowedPresentation, sizeof(windowedPresentation));
    windowedPresentation.BackBufferWidth = width;
    windowedPresentation.BackBufferHeight = height;
    // The format is unknown only when the desktop could not be read, which happens only for a
    // full-screen request.
    windowedPresentation.BackBufferFormat = desktop.Format;
    windowedPresentation.BackBufferCount = 1;
    windowedPresentation.MultiSampleType = D3DMULTISAMPLE_NONE;
    windowedPresentation.SwapEffect = windowedSwap;
    windowedPresentation.hDeviceWindow = request.window;
    windowedPresentation.Windowed = TRUE;
    windowedPresentation.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (request.depthBuffer) {
        windowedPresentation.EnableAutoDepthStencil = TRUE;
        windowedPresentation.AutoDepthStencilFormat = D3DFMT_D16;
    }

    // The list is rebuilt on each open. Modes whose enumeration fails are skipped.
    adapter.modes.clear();
    const UINT modeCount = d3d->GetAdapterModeCount(0);
    for (UINT i = 0; i < modeCount; ++i) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(d3d->EnumAdapterModes(0, i, &mode))) {
            adapter.modes.push_back({static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                                     static_cast<uint32_t>(mode.Format), mode.RefreshRate});
        }
    }
    bestFullScreenFormat = static_cast<D3DFORMAT>(
        chooseFullScreenMode(adapter.modes.data(), adapter.modes.size(), width, height, depth));
    // D3DFMT_UNKNOWN means no listed mode suited.
    if (bestFullScreenFormat == D3DFMT_UNKNOWN) {
        log.fail("Can't find appropriate full screen video mode");
        // A windowed request survives without a full-screen format. bothModesKnown() then reports
        // the switch as unavailable.
        if (!request.windowed) {
            return false;
        }
    }
    return true;
}

bool GraphicsDeviceDX8::create(const DeviceRequest& request, const AdapterModes& adapter) {
    ZeroMemory(&fullScreenPresentation, sizeof(fullScreenPresentation));
    fullScreenPresentation.BackBufferWidth = request.width;
    fullScreenPresentation.BackBufferHeight = request.height;
    fullScreenPresentation.BackBufferFormat = bestFullScreenFormat;
    fullScreenPresentation.BackBufferCount = 1;
    fullScreenPresentation.MultiSampleType = D3DMULTISAMPLE_NONE;
    fullScreenPresentation.hDeviceWindow = request.window;
    fullScreenPresentation.Windowed = FALSE;
    fullScreenPresentation.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // The rate is picked from the listed modes that match this size and format, with the desktop
    // mode also passed in.
    fullScreenPresentation.FullScreen_RefreshRateInHz = fullScreenRefreshRate(
        adapter.modes.data(), adapter.modes.size(),
        {request.width, request.height, static_cast<uint32_t>(bestFullScreenFormat)},
        adapter.desktop);
    // FrameRate -1 waits for the display at present. Any other rate flips at once, and the
    // FrameClock does the pacing.
    if (request.frameRate == -1) {
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    } else {
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_FLIP;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    if (request.depthBuffer) {
        fullScreenPresentation.EnableAutoDepthStencil = TRUE;
        fullScreenPresentation.AutoDepthStencilFormat = D3DFMT_D16;
    }
    // The windowed set takes the request's size too, so a later switch to windowed starts at that
    // size.
    windowedPresentation.BackBufferWidth = request.width;
    windowedPresentation.BackBufferHeight = request.height;

    presentation = request.windowed ? &windowedPresentation : &fullScreenPresentation;
    // Only the two 8-bit-per-channel formats count as 32 bits. Every other format counts as 16.
    depth = presentation->BackBufferFormat == D3DFMT_A8R8G8B8 ||
                    presentation->BackBufferFormat == D3DFMT_X8R8G8B8
                ? 32
                : 16;

    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, request.window,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, presentation, &d3dDevice))) {
        // The pointer is cleared so hasDevice() stays false after the failure.
        d3dDevice = nullptr;
        log.fail("Can't create D3D device");
        return false;
    }
    return true;
}

void GraphicsDeviceDX8::release() {
    // The device goes before the object that made it.
    releaseAndClear(d3dDevice);
    releaseAndClear(d3d);
}

GraphicsDeviceDX8::Condition GraphicsDeviceDX8::condition() const {
    // Any result other than these two errors counts as Ready.
    const HRESULT level = d3dDevice->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) {
        return Condition::Lost;
    }
    return level == D3DERR_DEVICENOTRESET ? Condition::NeedsReset : Condition::Ready;
}

bool GraphicsDeviceDX8::createResources(TextureRegistryDX8& textures, BatcherDX8& batcher,
                                        const DrawingDefaults& defaults) {
    // A child window's first size message restores the device while start-up
    // still runs, so they may exist already: buffers made twice would leak,
    // and a default-pool leftover makes every later Reset fail.
    releaseResources(textures, batcher);
    // Both surfaces hold a reference until releaseResources() releases them.
    d3dDevice->GetRenderTarget(&screenSurface);
    if (FAILED(d3dDevice->GetDepthStencilSurface(&screenDepthSurface))) {
        // With no depth buffer the call fails. Null keeps the later release from touching it.
        screenDepthSurface = nullptr;
    }
    textures.createTargetSurfaces(d3dDevice, presentation->BackBufferFormat);
    // On failure the screen surfaces stay held until the next releaseResources(), which restore()
    // and createResources() both call first.
    if (!batcher.createBuffers()) {
        return false;
    }
    batcher.applyDeviceDefaults(defaults.linearFiltering, defaults.clampTextures);
    return true;
}

void GraphicsDeviceDX8::releaseResources(TextureRegistryDX8& textures, BatcherDX8& batcher) {
    releaseAndClear(screenSurface);
    releaseAndClear(screenDepthSurface);
    // Target records stay: the next resource creation gives them new surfaces.
    textures.releaseTargetSurfaces();
    batcher.releaseBuffers();
}

bool GraphicsDeviceDX8::restore(TextureRegistryDX8& textures, BatcherDX8& batcher,
                                const DrawingDefaults& defaults,
                                const std::function<void()>& resetDone) {
    if (d3dDevice == nullptr) {
        return false;
    }
    // Reset cannot succeed while these resources still exist, so they go first.
    releaseResources(textures, batcher);
    if (FAILED(d3dDevice->Reset(presentation))) {
        // Resources made on a device that was not reset are lost at once:
        // the next restore makes them.
        return false;
    }
    // The callback runs after a successful Reset and before the resources exist again.
    resetDone();
    return createResources(textures, batcher, defaults);
}

bool GraphicsDeviceDX8::followDesktopFormat() {
    D3DDISPLAYMODE desktop;
    if (FAILED(d3d->GetAdapterDisplayMode(0, &desktop)) || desktop.Format == D3DFMT_UNKNOWN) {
        log.fail("Can't determine desktop video mode");
        return false;
    }
    // Only the windowed set follows the desktop. The full-screen set keeps the format open()
    // chose.
    windowedPresentation.BackBufferFormat = desktop.Format;
    depth = displayFormatRank(desktop.Format) < 4 ? 16 : 32;
    return true;
}

bool GraphicsDeviceDX8::bothModesKnown() const {
    return windowedPresentation.BackBufferFormat != D3DFMT_UNKNOWN &&
           fullScreenPresentation.BackBufferFormat != D3DFMT_UNKNOWN;
}

void GraphicsDeviceDX8::usePresentation(bool windowed) {
    presentation = windowed ? &windowedPresentation : &fullScreenPresentation;
    // Uses the same rank threshold as followDesktopFormat(): rank 4 and above gives 32 bits.
    depth = displayFormatRank(presentation->BackBufferFormat) >= 4 ? 32 : 16;
}

// Only the stored sets change. The device uses them when restore() next resets it.
void GraphicsDeviceDX8::setDisplayPaced(bool paced) {
    if (paced) {
        windowedPresentation.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    } else {
        windowedPresentation.SwapEffect = D3DSWAPEFFECT_COPY;
        fullScreenPresentation.SwapEffect = D3DSWAPEFFECT_FLIP;
        fullScreenPresentation.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
}

void GraphicsDeviceDX8::resizeWindowed(int width, int height) {
    windowedPresentation.BackBufferWidth = width;
    windowedPresentation.BackBufferHeight = height;
}

int GraphicsDeviceDX8::refreshRate() const {
    D3DDISPLAYMODE mode;
    // Without a device, or when the query fails, `mode` is never read and the result is 0.
    const bool known = d3dDevice != nullptr && SUCCEEDED(d3dDevice->GetDisplayMode(&mode));
    return known ? static_cast<int>(mode.RefreshRate) : 0;
}

void GraphicsDeviceDX8::present(bool readBack, bool toScreen) {
    const ph::StageTimer timer(ph::Stage::Present);
    if (screenSurface != nullptr && readBack) {
        D3DLOCKED_RECT locked;
        // The read-only lock is released at once. Only a lock that succeeds counts as a read-back.
        if (SUCCEEDED(screenSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            screenSurface->UnlockRect();
            ++counts.readBacks;
        }
    }
    if (toScreen) {
        // The result of Present is not checked here; condition() reports a lost device.
        d3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
        ++counts.presents;
    }
}

void GraphicsDeviceDX8::countDraw(unsigned primitives) {
    // Overwritten on each call, so it holds the last draw's count only.
    counts.lastPrimitives = primitives;
    ++counts.drawCalls;
}
