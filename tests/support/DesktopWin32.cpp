/*
 * Test helpers that observe and drive the real desktop. They find a visible top-level window by
 * owning process and class, capture screen areas as ScreenShot pixels, save them as PNG and
 * compare colours, and inject mouse and keyboard input. waitForWindow and hasWindow share one
 * enumeration that stops at the first match. Captures go through a 32-bit top-down DIB section
 * with the top byte masked off, so pixels read as 0x00RRGGBB. Each injected event is followed by a
 * short pause.
 */
#include "tests/support/DesktopWin32.h"

#include "tests/support/Files.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/Process.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace testsupport {

namespace {

// Carries the criteria into EnumWindows through its LPARAM and brings the match back out.
struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

// Returning FALSE stops the enumeration at the first visible match. Class names are read into 64
// bytes.
BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    if (owner == search->processId && lstrcmpA(name, search->className) == 0 &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Returns nullptr when no window matches.
HWND findWindow(DWORD processId, const char* className) {
    WindowSearch search = {processId, className, nullptr};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Injects one event.
void send(INPUT& input) {
    SendInput(1, &input, sizeof(INPUT));
    Sleep(30); // let the target's message loop take it before the next one
}

} // namespace

// Looks at least once even with a zero timeout, then polls every 20 ms. After the timeout it
// returns nullptr.
HWND waitForWindow(DWORD processId, const char* className, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND window = findWindow(processId, className);
        if (window != nullptr || GetTickCount() - start > timeoutMs) {
            return window;
        }
        Sleep(20);
    }
}

bool hasWindow(DWORD processId, const char* className) {
    return findWindow(processId, className) != nullptr;
}

namespace {

// The negative height makes row 0 the top of the area. GdiFlush lets the BitBlt finish before the
// bits are read.
ScreenShot captureArea(int left, int top, int width, int height) {
    ScreenShot shot;
    shot.width = width;
    shot.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, left, top, SRCCOPY);
    GdiFlush();
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    shot.pixels.assign(source, source + size_t(shot.width) * size_t(shot.height));
    for (uint32_t& pixel : shot.pixels) {
        // Masks off the top byte, so pixels compare on colour alone.
        pixel &= 0x00FFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

} // namespace

// The primary screen, whose origin is 0,0.
ScreenShot captureScreen() {
    return captureArea(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// The whole virtual desktop, whose origin can be negative when a monitor lies left of or above the
// primary.
ScreenShot captureDesktop() {
    return captureArea(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// Empty shots are skipped. The folder is created if absent; a failure because it exists is
// ignored.
void keepScreenShot(const ScreenShot& shot, const std::string& name) {
    if (shot.width <= 0 || shot.height <= 0) {
        return;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(shot.pixels.size() * 3);
    for (uint32_t pixel : shot.pixels) {
        rgb.push_back(uint8_t(pixel >> 16));
        rgb.push_back(uint8_t(pixel >> 8));
        rgb.push_back(uint8_t(pixel));
    }
    const std::string folder = programFolder() + "screenshots\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    writeFile(folder + name, pngFile(shot.width, shot.height, 3, rgb));
    std::cout << "screenshot: " << folder << name << "\n";
}

// Largest per-channel difference, from 0 to 255. For 0x102030 and 0x112040 the channels differ by
// 16, 0 and 1, giving 16.
int colourDistance(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = d > largest ? d : largest;
    }
    return largest;
}

void sendMouseMove(int x, int y) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute positions run 0..65535 over the primary screen.
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input);
}

void sendMouseMoveOnDesktop(int x, int y) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // With VIRTUALDESK, 0..65535 run over the whole virtual screen.
    input.mi.dx = MulDiv(x - GetSystemMetrics(SM_XVIRTUALSCREEN), 65535,
                         GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
    // Subtracting the virtual origin first means a monitor left of the primary, with negative x,
    // maps into 0..65535.
    input.mi.dy = MulDiv(y - GetSystemMetrics(SM_YVIRTUALSCREEN), 65535,
                         GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    send(input);
}

// Down then up, with no movement, so the click lands wherever the cursor is.
void sendMouseButton(DWORD downFlag, DWORD upFlag) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = downFlag;
    send(input);
    input.mi.dwFlags = upFlag;
    send(input);
}

void sendWheel(int clicks) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // WHEEL_DELTA per click. A negative count is stored as its two's complement in the DWORD.
    input.mi.mouseData = DWORD(clicks * WHEEL_DELTA);
    send(input);
}

// Presses and then releases the key, each followed by the pause.
void sendKey(WORD virtualKey) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    send(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    send(input);
}

} // namespace testsupport
