// soak_probe counts PROGRAM | soak_probe key PROGRAM: what the soak run reads
// of a running program from outside, and how it ends it.
//   counts: one line "handles H gdi G user U threads T windows W" for the
//   first process whose executable is PROGRAM: its kernel handles
//   (GetProcessHandleCount, else the system's process list), GDI and
//   USER objects (-1 where the system does not count them), threads, and
//   top-level windows;
//   key: a key press posted to the program's first visible window, as a
//   user's would reach it.
#include <windows.h>

#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Found {
    DWORD id = 0;
    long threads = 0;
};

Found findProcess(const char* executable) {
    Found found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, executable) == 0) {
            found.id = entry.th32ProcessID;
            found.threads = static_cast<long>(entry.cntThreads);
            break;
        }
    }
    CloseHandle(snapshot);
    return found;
}

struct WindowCount {
    DWORD process;
    long count;
    HWND firstVisible;
};

BOOL CALLBACK countWindow(HWND window, LPARAM context) {
    WindowCount& windows = *reinterpret_cast<WindowCount*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows.process) {
        ++windows.count;
        if (windows.firstVisible == nullptr && IsWindowVisible(window)) {
            windows.firstVisible = window;
        }
    }
    return TRUE;
}

WindowCount windowsOf(DWORD process) {
    WindowCount windows = {process, 0, nullptr};
    EnumWindows(&countWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The kernel handles of a process as the system's process list reports
// them; -1 when it cannot be read. Wine's GetProcessHandleCount answers 0.
long listedHandles(DWORD processId) {
    typedef NTSTATUS(WINAPI * QuerySystem)(SYSTEM_INFORMATION_CLASS, void*, ULONG, ULONG*);
    const QuerySystem query = reinterpret_cast<QuerySystem>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) {
        return -1;
    }
    std::vector<unsigned char> buffer(1 << 20);
    ULONG size = 0;
    if (query(SystemProcessInformation, buffer.data(), ULONG(buffer.size()), &size) != 0) {
        return -1;
    }
    for (size_t offset = 0;;) {
        const SYSTEM_PROCESS_INFORMATION* entry =
            reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (reinterpret_cast<uintptr_t>(entry->UniqueProcessId) == processId) {
            return static_cast<long>(entry->HandleCount);
        }
        if (entry->NextEntryOffset == 0) {
            return -1;
        }
        offset += entry->NextEntryOffset;
    }
}

// -1 where the system does not count them (Wine's GetGuiResources is a stub
// that reports 0 with ERROR_CALL_NOT_IMPLEMENTED).
long guiObjects(HANDLE process, DWORD kind) {
    SetLastError(0);
    const DWORD count = GetGuiResources(process, kind);
    return count == 0 && GetLastError() != 0 ? -1 : static_cast<long>(count);
}

int printCounts(const char* executable) {
    const Found found = findProcess(executable);
    if (found.id == 0) {
        std::fprintf(stderr, "soak_probe: no process %s\n", executable);
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, found.id);
    if (process == nullptr) {
        std::fprintf(stderr, "soak_probe: cannot open process %lu\n",
                     static_cast<unsigned long>(found.id));
        return 1;
    }
    DWORD handles = 0;
    long handleCount = GetProcessHandleCount(process, &handles) ? long(handles) : -1;
    if (handleCount <= 0) { // a running process holds some
        handleCount = listedHandles(found.id);
    }
    const long gdi = guiObjects(process, GR_GDIOBJECTS);
    const long user = guiObjects(process, GR_USEROBJECTS);
    CloseHandle(process);
    const WindowCount windows = windowsOf(found.id);
    std::printf("handles %ld gdi %ld user %ld threads %ld windows %ld\n", handleCount, gdi, user,
                found.threads, windows.count);
    return 0;
}

int pressKey(const char* executable) {
    const HWND window = windowsOf(findProcess(executable).id).firstVisible;
    if (window == nullptr) {
        std::fprintf(stderr, "soak_probe: no window of %s\n", executable);
        return 1;
    }
    const LPARAM spaceDown = 0x00390001; // repeat 1, scan code of the space bar
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, spaceDown);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "counts") == 0) {
        return printCounts(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "key") == 0) {
        return pressKey(argv[2]);
    }
    std::fprintf(stderr, "usage: soak_probe counts PROGRAM | soak_probe key PROGRAM\n");
    return 2;
}
