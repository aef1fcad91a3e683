#pragma once
// The Direct3D 8 object and device: the windowed and full-screen
// presentation sets and the one in use, the full-screen mode, the screen's
// own surfaces, bringing the device back after a loss or a mode change, and
// a count of what the device was asked to do. Windows only.

#include <d3d8.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/DeviceRecovery.h"
#include "engine/DisplayModes.h"

class BatcherDX8;
class EngineLog;
class TextureRegistryDX8;

// What the device was asked to do, so batching and presenting can be observed.
struct EngineDrawStats {
    unsigned drawCalls;
    unsigned presents;
    unsigned readBacks;      // frames finished by reading the back buffer
    unsigned lastPrimitives; // of the last draw call
};

// The engine's settings as the device is made with them.
struct DeviceRequest {
    HWND window;
    bool windowed;
    int width, height;
    bool depthBuffer;
    int frameRate; // -1: presents wait for the display
};

// The sampler settings every new or reset device starts with.
struct DrawingDefaults {
    bool linearFiltering;
    bool clampTextures;
};

// What the adapter offers, read once while the device is being made.
struct AdapterModes {
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
};

class GraphicsDeviceDX8 final {
public:
    enum class Condition { Ready, Lost, NeedsReset };

    explicit GraphicsDeviceDX8(EngineLog& log);
    GraphicsDeviceDX8(const GraphicsDeviceDX8&) = delete;
    GraphicsDeviceDX8& operator=(const GraphicsDeviceDX8&) = delete;

    // Making the device, in two steps. The first makes the Direct3D object
    // and chooses the full-screen mode; without one of the requested size the
    // nearest replaces `width` and `height`. False (reported) when nothing can
    // be drawn; some failures only rule out one of the two modes.
    bool open(const DeviceRequest& request, AdapterModes& adapter, int& width, int& height);
    // The second fills both presentation sets and makes the device on the one
    // for the requested mode.
    bool create(const DeviceRequest& request, const AdapterModes& adapter);
    // The device then the Direct3D object; their resources are gone already.
    void release();

    // The Direct3D object exists: start-up got that far and shutdown not yet.
    // Asked anew every time, as windows send messages while graphics goes.
    bool ready() const { return d3d != nullptr; }
    bool hasDevice() const { return d3dDevice != nullptr; }
    IDirect3DDevice8* device() const { return d3dDevice; }
    Condition condition() const;

    // The screen's surfaces, the targets' surfaces and the batcher's buffers
    // with the device's default state; false (reported) without buffers.
    bool createResources(TextureRegistryDX8& textures, BatcherDX8& batcher,
                         const DrawingDefaults& defaults);
    void releaseResources(TextureRegistryDX8& textures, BatcherDX8& batcher);
    // Releases the resources, resets the device on the current presentation
    // set, tells `resetDone` and makes the resources again. False when the
    // reset or the re-creation failed: a later restore tries again.
    bool restore(TextureRegistryDX8& textures, BatcherDX8& batcher, const DrawingDefaults& defaults,
                 const std::function<void()>& resetDone);
    // Whether a device that needs a reset may be restored now (DeviceRecovery).
    bool mayRetryRestore(uint32_t now) const { return recovery.mayTry(now); }
    void restoreTried(uint32_t now, bool restored) { recovery.tried(now, restored); }
    unsigned restoreAttempts() const { return recovery.attempts(); }

    // A windowed device that needs a reset takes the desktop's format: the
    // desktop may have changed its mode meanwhile. False (reported) when it
    // cannot be read.
    bool followDesktopFormat();
    // Both modes have a format: the windowed switch has somewhere to go.
    bool bothModesKnown() const;
    // The presentation set for the mode, with the screen depth it gives;
    // takes effect at the next restore.
    void usePresentation(bool windowed);
    void setDisplayPaced(bool paced);
    // A child window's new size, for the next restore.
    void resizeWindowed(int width, int height);

    // The bits per pixel: as asked before the device exists, as the device
    // has them after.
    int screenDepth() const { return depth; }
    void requestScreenDepth(int bits) { depth = bits; }
    uint32_t fullScreenFormat() const { return static_cast<uint32_t>(bestFullScreenFormat); }
    // The display's refresh rate in hertz, 0 when unknown.
    int refreshRate() const;
    IDirect3DSurface8* screenColour() const { return screenSurface; }
    IDirect3DSurface8* screenDepthBuffer() const { return screenDepthSurface; }

    // Ends a frame: when `readBack`, reads the back buffer so the driver
    // finishes the frame; presents when the scene drew to the screen.
    void present(bool readBack, bool toScreen);
    void countDraw(unsigned primitives);
    EngineDrawStats stats() const { return counts; }

    // The presentation set for each mode, and the one the device runs on.
    const D3DPRESENT_PARAMETERS& presentationFor(bool windowedMode) const {
        return windowedMode ? windowedPresentation : fullScreenPresentation;
    }
    const D3DPRESENT_PARAMETERS& currentPresentation() const { return *presentation; }
    // For tests: as when the adapter lists no full-screen mode.
    void arrangeNoFullScreenFormat() { fullScreenPresentation.BackBufferFormat = D3DFMT_UNKNOWN; }

private:
    EngineLog& log;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* d3dDevice = nullptr;
    D3DPRESENT_PARAMETERS* presentation = nullptr;
    D3DPRESENT_PARAMETERS windowedPresentation;
    D3DPRESENT_PARAMETERS fullScreenPresentation;
    D3DFORMAT bestFullScreenFormat = D3DFMT_UNKNOWN;
    int depth = 32;
    IDirect3DSurface8* screenSurface = nullptr;
    IDirect3DSurface8* screenDepthSurface = nullptr;
    DeviceRecovery recovery;
    EngineDrawStats counts = {0, 0, 0, 0};
};
