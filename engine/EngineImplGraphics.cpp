// The graphics device as the engine runs it: start-up with the window's
// geometry, the device's resources, restore after a loss or mode change
// (the device-restored callback is called here), window placement and
// release.
#include "engine/EngineImplWin32.h"

#include "engine/BatcherDX8.h"
#include "engine/DisplayModes.h"
#include "engine/GraphicsDeviceDX8.h"
#include "engine/TextureRegistryDX8.h"

namespace {

// Gathers the engine fields the device is opened and created with.
DeviceRequest requestOf(const EngineImpl& engine) {
    return {engine.window,       engine.windowed,    engine.screenWidth,
            engine.screenHeight, engine.depthBuffer, engine.frameRate};
}

} // namespace

EngineImpl::~EngineImpl() = default;

void EngineImpl::log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLogV(format, arguments);
    va_end(arguments);
}

bool EngineImpl::initGraphics() {
    AdapterModes adapter;
    // The window's geometry is worked out between open and create, from screenWidth and
    // screenHeight as they stand after open.
    if (!graphics().open(requestOf(*this), adapter, screenWidth, screenHeight)) {
        return false;
    }

    const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
    // The outer size is the client size plus a fixed frame on each side, and also the caption for
    // the height. A 640 by 480 client with 3-pixel frames and a 19-pixel caption gives 646 by 505.
    windowedRect.right = windowedRect.left + screenWidth + frameWidth * 2;
    windowedRect.bottom =
        windowedRect.top + screenHeight + GetSystemMetrics(SM_CYCAPTION) + frameHeight * 2;
    if (parentWindow != nullptr) {
        // A child window has no frame of its own.
        windowedRect.right = windowedRect.left + screenWidth;
        windowedRect.bottom = windowedRect.top + screenHeight;
    }
    SetRect(&fullScreenRect, 0, 0, screenWidth, screenHeight);

    if (!graphics().create(requestOf(*this), adapter)) {
        return false;
    }

    adjustWindow();
    readRefreshRate();
    System_WriteLog("Mode: %d x %d x %s\n", screenWidth, screenHeight,
                    displayFormatName(graphics().fullScreenFormat()));

    // The batcher is reset to the screen size before the device resources are made.
    batcher().startOver(screenWidth, screenHeight);

    if (!createDeviceResources()) {
        return false;
    }
    Gfx_Clear(0);
    return true;
}

void EngineImpl::readRefreshRate() {
    displayPacer.setRefreshRate(graphics().refreshRate());
}

bool EngineImpl::createDeviceResources() {
    return graphics().createResources(textures(), batcher(), {linearFiltering, clampTextures});
}

void EngineImpl::releaseDeviceResources() {
    graphics().releaseResources(textures(), batcher());
}

bool EngineImpl::restoreDevice() {
    // The pacer takes the display's rate as soon as the reset took, before
    // the resources are made again.
    if (!graphics().restore(textures(), batcher(), {linearFiltering, clampTextures},
                            [this] { readRefreshRate(); })) {
        return false;
    }
    return deviceRestoredCallback != nullptr ? deviceRestoredCallback() : true;
}

bool EngineImpl::retryRestore() {
    // One timestamp is used both for the check and for recording the attempt, so the throttle
    // measures from when this attempt began.
    const uint32_t now = clock->now();
    if (!graphics().mayRetryRestore(now)) {
        return false;
    }
    const bool restored = restoreDevice();
    graphics().restoreTried(now, restored);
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
    // Only a window with a parent is resized this way; a top-level window returns at once.
    if (parentWindow == nullptr) {
        return;
    }
    graphics().resizeWindowed(width, height);
    screenWidth = width;
    screenHeight = height;
    batcher().setProjection(width, height);
    // The device is restored right away at the new size; its result is not checked.
    restoreDevice();
}

void EngineImpl::releaseGraphics() {
    // Textures are freed one at a time until the registry reports none loaded. That happens before
    // the device resources and the device itself are released.
    while (const EngineTexture texture = textures().anyLoaded()) {
        Gfx_FreeTexture(texture);
    }
    if (graphics().hasDevice()) {
        releaseDeviceResources();
    }
    textures().deleteTargets();
    batcher().forgetDeviceState();
    graphics().release();
}
