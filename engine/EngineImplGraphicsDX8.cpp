// The graphics device as the engine runs it: the instance made with its
// graphics components, start-up with the window's geometry, the device's
// resources, restore after a loss or mode change (the device-restored
// callback is called here), the back buffer saved, and release.
#include "engine/EngineImplWin32.h"

#include "engine/BatcherDX8.h"
#include "engine/DisplayModes.h"
#include "engine/GraphicsDeviceDX8.h"
#include "engine/SystemClockWin32.h"
#include "engine/TextureRegistryDX8.h"
#include "engine/d3dx/D3dxDX8.h"

namespace {

SystemClock systemClock;

} // namespace

// Here, where the graphics components are complete types.
EngineImpl::EngineImpl()
    : clock(systemClock), graphicsDevice(std::make_unique<GraphicsDeviceDX8>(engineLog)),
      textureRegistry(std::make_unique<TextureRegistryDX8>(engineLog)),
      drawBatcher(std::make_unique<BatcherDX8>(*graphicsDevice, engineLog)) {}

EngineImpl::~EngineImpl() = default;

bool EngineImpl::graphicsStarted() const {
    return graphics().ready();
}

bool EngineImpl::hasDevice() const {
    return graphics().hasDevice();
}

void EngineImpl::saveBackBuffer(const char* path) {
    IDirect3DDevice8* device = graphics().device();
    if (device == nullptr) {
        return;
    }
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) {
        D3DXSaveSurfaceToFileA(path, D3DXIFF_BMP, surface, nullptr, nullptr);
        surface->Release();
    }
}

DeviceRequest EngineImpl::deviceRequest() const {
    return {mainWindow.handle(), windowed, screenWidth, screenHeight, depthBuffer, frameRate};
}

bool EngineImpl::initGraphics() {
    AdapterModes adapter;
    if (!graphics().open(deviceRequest(), adapter, screenWidth, screenHeight)) {
        return false;
    }

    mainWindow.fitClientArea(screenWidth, screenHeight);

    if (!graphics().create(deviceRequest(), adapter)) {
        return false;
    }

    mainWindow.adjust(windowed);
    readRefreshRate();
    System_WriteLog("Mode: %d x %d x %s\n", screenWidth, screenHeight,
                    displayFormatName(graphics().fullScreenFormat()));

    batcher().startOver(screenWidth, screenHeight);

    if (!createDeviceResources()) {
        return false;
    }
    Gfx_Clear(0);
    return true;
}

void EngineImpl::readRefreshRate() {
    clock.setRefreshRate(graphics().refreshRate());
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
    const uint32_t now = clock.now();
    if (!graphics().mayRetryRestore(now)) {
        return false;
    }
    const bool restored = restoreDevice();
    graphics().restoreTried(now, restored);
    return restored;
}

void EngineImpl::resize(int width, int height) {
    if (mainWindow.parent() == nullptr) {
        return;
    }
    graphics().resizeWindowed(width, height);
    screenWidth = width;
    screenHeight = height;
    batcher().setProjection(width, height);
    restoreDevice();
}

void EngineImpl::releaseGraphics() {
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
