#pragma once
// The engine's one window: its class, creation and destruction, title and
// icon, the parent it may be a child of, and where it stands windowed and full
// screen. The settings that decide the mode and size stay with the engine and
// come in as arguments.

#include <windows.h>

class MainWindow final {
public:
    // The program's own module owns the class and the icon resource.
    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The class for `procedure`, with the icon set so far (or the system's).
    bool registerClass(WNDPROC procedure);
    void unregisterClass();
    // Places and styles for a client area of `width` x `height`. True when the
    // window will be a child of the parent set: such a window is always
    // windowed, filling the parent's corner.
    bool computeGeometry(int width, int height);
    // The window, windowed or full screen as computed; null when Windows
    // refuses it, and the class is unregistered then.
    HWND create(const char* title, bool windowed);
    // Windows sends the window procedure messages while it goes: the handle
    // stays valid until this returns.
    void destroy();
    HWND handle() const { return window; }

    // Taken only before the window exists (the engine checks).
    void setParent(HWND parent) { parentWindow = parent; }
    HWND parent() const { return parentWindow; }
    // Both apply at once to a window that exists.
    void setTitle(const char* title);
    const char* title() const { return windowTitle; }
    void setIcon(const char* resource);
    const char* icon() const { return iconResource; }

    void paintBlack();
    // The client area the device renders to: the windowed frame grows around
    // it from its top-left corner; full screen covers it exactly.
    void fitClientArea(int width, int height);
    // Keeps where the user left the window before it goes full screen.
    void rememberWindowedPlace();
    void setStyle(bool windowed);
    // Style, top-most state and place for the mode.
    void adjust(bool windowed);

private:
    HINSTANCE moduleInstance;
    HWND window = nullptr;
    HWND parentWindow = nullptr;
    const char* iconResource = nullptr;
    char windowTitle[256] = "Engine";
    RECT windowedRect = {0, 0, 0, 0};
    LONG windowedStyle = 0;
    RECT fullScreenRect = {0, 0, 0, 0};
    LONG fullScreenStyle = 0;
};
