// A stranger's "d3d8.dll" planted beside a test program: it says so in the
// process's environment the moment it is loaded, and makes no device.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetEnvironmentVariableA("PLANTED_D3D8_LOADED", "1");
    }
    return TRUE;
}

extern "C" __declspec(dllexport) void* WINAPI Direct3DCreate8(UINT) {
    return nullptr;
}
