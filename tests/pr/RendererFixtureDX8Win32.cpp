/*
 * Sets up and tears down a real windowed DX8 engine and renderer for each test, and reads results
 * back from the device's back buffer and from textures. SetUp points the engine's directory and
 * log at the test's folder, initiates the engine and wraps its device in a renderer. TearDown
 * releases them in reverse order and then drains the thread's message queue. The readers lock
 * read-only, copy rows by pitch, unlock and release what they took, and return a sentinel, empty
 * or false result on failure.
 */
#include "tests/pr/RendererFixtureDX8Win32.h"

#include "engine/EngineDeviceDX8.h"
#include "engine/d3dx/D3dxDX8.h"

#include <windows.h>

namespace prtest {

void RendererDX8Win32Test::SetUp() {
    engine = AcquireEngine();
    std::string directory = folder.path();
    for (char& c : directory) {
        // The folder path may hold forward slashes; the engine is always given backslashes.
        c = c == '/' ? '\\' : c;
    }
    engine->System_SetText(AppDirectory, directory.c_str());
    engine->System_SetText(LogFile, "engine.log");
    engine->System_SetFlag(Windowed, true);
    engine->System_SetFlag(SoundEnabled, false);
    engine->System_SetNumber(ScreenWidth, 800);
    engine->System_SetNumber(ScreenHeight, 600);
    // The engine's last error goes into the failure message, and on failure SetUp stops before the
    // device and renderer are made.
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetLastError();
    device = EngineDevice(engine);
    ASSERT_NE(device, nullptr);
    renderer = new pr::DX8Renderer(device);
}

void RendererDX8Win32Test::TearDown() {
    if (renderer != nullptr) {
        renderer->release();
    }
    // Releasing the renderer must also clear the current renderer.
    EXPECT_EQ(pr::currentRenderer(), nullptr);
    if (engine != nullptr) {
        engine->System_Release();
    }
    // Destroying the engine window posts a quit message; the next test must not see it.
    MSG message;
    // The empty body is intended: each PeekMessageA with PM_REMOVE takes one message, until none
    // are left.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

uint32_t RendererDX8Win32Test::screenPixel(int x, int y) {
    IDirect3DSurface8* back = nullptr;
    // 0xDEADBEEF is returned when the back buffer cannot be got or locked; a pixel that was read
    // never equals it, because its top byte is masked off.
    uint32_t value = 0xDEADBEEF;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return value;
    }
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Pitch is in bytes, so the row is found through a char pointer before x indexes 32-bit
        // pixels; masking the top byte leaves only the colour to compare.
        value = reinterpret_cast<const uint32_t*>(static_cast<const char*>(locked.pBits) +
                                                  y * locked.Pitch)[x] &
                0xFFFFFF;
        back->UnlockRect();
    }
    // GetBackBuffer added a reference, which is released here whether or not the lock succeeded.
    back->Release();
    return value;
}

std::vector<uint32_t> RendererDX8Win32Test::screenPixels() {
    std::vector<uint32_t> pixels;
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return pixels;
    }
    D3DSURFACE_DESC description;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(back->GetDesc(&description)) &&
        SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Stores the width so callers can index the flat result as y * screenWidth + x.
        screenWidth = int(description.Width);
        for (UINT y = 0; y < description.Height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const char*>(locked.pBits) + y * locked.Pitch);
            // Only Width pixels are copied per row, leaving out any padding the pitch adds.
            pixels.insert(pixels.end(), row, row + description.Width);
        }
        back->UnlockRect();
    }
    back->Release();
    return pixels;
}

bool RendererDX8Win32Test::saveScreen(const std::string& path) {
    IDirect3DSurface8* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return false;
    }
    bool saved =
        SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, back, nullptr, nullptr));
    back->Release();
    return saved;
}

std::vector<uint32_t> RendererDX8Win32Test::texturePixels(pr::Texture& texture) {
    std::vector<uint32_t> pixels;
    const uint32_t* locked = texture.Lock(pr::Rect(), pr::LockReadOnly);
    if (locked == nullptr) {
        return pixels;
    }
    // Rows are SurfaceWidth words apart in the result but Pitch bytes apart in the locked memory.
    for (int y = 0; y < texture.SurfaceHeight(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const char*>(locked) + y * texture.Pitch());
        pixels.insert(pixels.end(), row, row + texture.SurfaceWidth());
    }
    texture.Unlock();
    return pixels;
}

} // namespace prtest
