/*
 * Manages one Win32 window of a fixed class name. The order is registerClass, then
 * computeGeometry, then create; fitClientArea, rememberWindowedPlace and adjust move it between
 * windowed and full screen later. The windowed and full-screen rectangles and styles are stored
 * here and applied by create, setStyle and adjust. Setting a parent turns the windowed mode into a
 * frameless child placed at the parent's origin.
 */
#include "engine/MainWindowWin32.h"

#include "engine/EnginePaths.h"

namespace {

// Registration, creation and unregisterClass all look the class up by this name.
const char windowClassName[] = "ENGINE__WNDCLASS";

} // namespace

MainWindow::MainWindow() : moduleInstance(GetModuleHandleA(nullptr)) {}

bool MainWindow::registerClass(WNDPROC procedure) {
    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    // CS_DBLCLKS lets the procedure receive double-click messages.
    windowClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = moduleInstance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // An icon resource that was set is loaded from the program's module; otherwise the stock
    // application icon is used.
    windowClass.hIcon = iconResource != nullptr ? LoadIconA(moduleInstance, iconResource)
                                                : LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = windowClassName;
    return RegisterClassA(&windowClass) != 0;
}

void MainWindow::unregisterClass() {
    UnregisterClassA(windowClassName, moduleInstance);
}

bool MainWindow::computeGeometry(int width, int height) {
    const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
    // The outer size adds the fixed frame on both sides and the caption on top. For example,
    // 640x480 with a 3-pixel frame and a 19-pixel caption gives 646x505, which is then centred on
    // the primary screen.
    const int outerWidth = width + frameWidth * 2;
    const int outerHeight = height + frameHeight * 2 + GetSystemMetrics(SM_CYCAPTION);
    windowedRect.left = (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
    windowedRect.top = (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
    windowedRect.right = windowedRect.left + outerWidth;
    windowedRect.bottom = windowedRect.top + outerHeight;
    windowedStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    SetRect(&fullScreenRect, 0, 0, width, height);
    fullScreenStyle = WS_POPUP | WS_VISIBLE;
    // Without a parent, the centred frame stands. With one, the windowed rectangle becomes the
    // bare client size at the parent's origin.
    if (parentWindow == nullptr) {
        return false;
    }
    SetRect(&windowedRect, 0, 0, width, height);
    windowedStyle = WS_CHILD | WS_VISIBLE;
    return true;
}

HWND MainWindow::create(const char* title, bool windowed) {
    if (windowed) {
        window = CreateWindowExA(0, windowClassName, title, windowedStyle, windowedRect.left,
                                 windowedRect.top, windowedRect.right - windowedRect.left,
                                 windowedRect.bottom - windowedRect.top, parentWindow, nullptr,
                                 moduleInstance, nullptr);
    } else {
        // The full-screen window is created top-most at zero size; fullScreenRect is not used
        // here.
        window = CreateWindowExA(WS_EX_TOPMOST, windowClassName, title, fullScreenStyle, 0, 0, 0, 0,
                                 nullptr, nullptr, moduleInstance, nullptr);
    }
    if (window == nullptr) {
        // A failure unregisters the class, so registerClass must run again before another create.
        unregisterClass();
    }
    return window;
}

void MainWindow::destroy() {
    if (window != nullptr) {
        DestroyWindow(window);
        window = nullptr;
    }
}

void MainWindow::setTitle(const char* title) {
    // The title is copied into the 256-byte buffer through copyBounded, with null taken as empty.
    enginepaths::copyBounded(windowTitle, sizeof(windowTitle), title != nullptr ? title : "");
    if (window != nullptr) {
        SetWindowTextA(window, windowTitle);
    }
}

void MainWindow::setIcon(const char* resource) {
    // Only the pointer is kept, so the resource name must stay valid for a later registerClass.
    iconResource = resource;
    if (window != nullptr) {
        // This changes the icon of the class, which every window of that class shares.
        SetClassLongPtrA(window, GCLP_HICON,
                         reinterpret_cast<LONG_PTR>(LoadIconA(moduleInstance, resource)));
    }
}

void MainWindow::paintBlack() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // Fills the whole client area, not just the update region, with the stock black brush.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
}

void MainWindow::fitClientArea(int width, int height) {
    const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
    // The left and top corner are kept, so the window grows to the right and down.
    windowedRect.right = windowedRect.left + width + frameWidth * 2;
    windowedRect.bottom =
        windowedRect.top + height + GetSystemMetrics(SM_CYCAPTION) + frameHeight * 2;
    if (parentWindow != nullptr) {
        // A child window has no frame of its own.
        windowedRect.right = windowedRect.left + width;
        windowedRect.bottom = windowedRect.top + height;
    }
    SetRect(&fullScreenRect, 0, 0, width, height);
}

void MainWindow::rememberWindowedPlace() {
    // GetWindowRect gives the outer frame in screen coordinates, the same form computeGeometry
    // stores for a top-level window.
    GetWindowRect(window, &windowedRect);
}

void MainWindow::setStyle(bool windowed) {
    SetWindowLongPtrA(window, GWL_STYLE, windowed ? windowedStyle : fullScreenStyle);
}

void MainWindow::adjust(bool windowed) {
    const RECT& rect = windowed ? windowedRect : fullScreenRect;
    setStyle(windowed);
    // Windowed mode clears WS_EX_TOPMOST and full screen sets it. SetWindowPos with the matching
    // insert-after handle changes the z-order, and SWP_FRAMECHANGED makes the new styles take
    // effect.
    LONG_PTR extended = GetWindowLongPtrA(window, GWL_EXSTYLE);
    extended =
        windowed ? (extended & ~static_cast<LONG_PTR>(WS_EX_TOPMOST)) : (extended | WS_EX_TOPMOST);
    SetWindowLongPtrA(window, GWL_EXSTYLE, extended);
    SetWindowPos(window, windowed ? HWND_NOTOPMOST : HWND_TOPMOST, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, SWP_FRAMECHANGED);
}
