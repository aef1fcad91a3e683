/*
 * Builds the one Direct3D 8 device the Win32 tests share. open loads d3d8.dll at run time, creates
 * a window, and creates a windowed HAL device whose back buffer uses the desktop format. shared
 * opens this device once, on first use. When a step fails, open stops and records the reason for
 * error(); anything already created stays for the destructor to release.
 */
#include "tests/engine/d3dx/DX8TestDevice.h"

namespace testsupport {

namespace {

const char kWindowClass[] = "D3DX_TEST_WINDOW";

} // namespace

// Releases in reverse order of creation: the device before the Direct3D object that made it, and
// the library last, because the objects' Release code lives in it.
DX8TestDevice::~DX8TestDevice() {
    if (dev) {
        dev->Release();
    }
    if (d3d) {
        d3d->Release();
    }
    if (window) {
        DestroyWindow(window);
    }
    if (library) {
        FreeLibrary(library);
    }
}

bool DX8TestDevice::open(UINT width, UINT height) {
    library = LoadLibraryA("d3d8.dll");
    if (!library) {
        failure = "d3d8.dll not found";
        return false;
    }
    using CreateFn = IDirect3D8*(WINAPI*)(UINT);
    // The entry point is looked up by name, so the program needs no link-time import of d3d8.dll.
    auto create = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate8")));
    if (!create || !(d3d = create(D3D_SDK_VERSION))) {
        failure = "Direct3DCreate8 failed";
        return false;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc); // a second device finds the class registered already
    window = CreateWindowA(kWindowClass, "d3dx test", WS_OVERLAPPEDWINDOW, 0, 0, int(width) + 64,
                           int(height) + 64, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) {
        failure = "CreateWindow failed";
        return false;
    }
    D3DDISPLAYMODE mode;
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        failure = "no display mode";
        return false;
    }
    // Kept so supportsTexture can check formats against the adapter format the device runs in.
    displayFormat = mode.Format;
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    // The back buffer takes the desktop format, so what the saver test reads is in whatever format
    // the display uses.
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    // Lockable, so the back buffer's pixels can be read back from the CPU.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev))) {
        // Cleared so the destructor never releases whatever CreateDevice left in dev on failure.
        dev = nullptr;
        failure = "CreateDevice failed";
        return false;
    }
    failure = "";
    return true;
}

DX8TestDevice& DX8TestDevice::shared() {
    // Closed when main returns: a device still open when the process exits
    // leaves Wine's Direct3D thread running while its libraries unload.
    static DX8TestDevice device;
    // The static initialiser runs open exactly once, thread-safely, however often shared is
    // called. Its result is unused because callers test device() for null and read error().
    static const bool opened = device.open(64, 48);
    (void)opened;
    return device;
}

bool DX8TestDevice::supportsTexture(D3DFORMAT format) const {
    // Asks whether the default HAL adapter takes textures of that format while the display is in
    // displayFormat; it answers false when no Direct3D object was made.
    return d3d && SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                   displayFormat, 0, D3DRTYPE_TEXTURE, format));
}

} // namespace testsupport
