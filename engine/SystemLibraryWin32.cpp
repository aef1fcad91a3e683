#include "engine/SystemLibraryWin32.h"

#include <string>

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, spelled out: older headers lack it.
const DWORD searchSystemFolderOnly = 0x00000800;

// The flag is understood where AddDllDirectory exists (Windows 8, and
// Windows 7 with its loader update); older loaders reject the call.
bool loaderSearchesSystemFolderOnly() {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

std::string systemFolderPath(const char* name) {
    char folder[MAX_PATH] = "";
    const UINT length = GetSystemDirectoryA(folder, sizeof(folder));
    if (length == 0 || length >= sizeof(folder)) {
        return std::string();
    }
    std::string path(folder, length);
    if (path.back() != '\\') {
        path += '\\';
    }
    return path + name;
}

} // namespace

HMODULE loadSystemLibrary(const char* name) {
    if (loaderSearchesSystemFolderOnly()) {
        return LoadLibraryExA(name, nullptr, searchSystemFolderOnly);
    }
    const std::string path = systemFolderPath(name);
    if (path.empty()) {
        return nullptr;
    }
    // The library's own dependencies are then looked for beside it first.
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
