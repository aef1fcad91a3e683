/*
 * Opens and maintains the cover windows. listMonitors enumerates the monitors, keeps the first one
 * flagged as primary, and otherwise falls back to the primary screen's metrics. Each cover is
 * owned by the target and gets the target as its creation parameter. coverProcedure stores that
 * target at WM_NCCREATE and forwards mouse and key input to it. followMonitors reads the monitors
 * again, destroys covers that are no longer wanted and then opens the missing ones. close destroys
 * every cover and tries to unregister the class.
 */
#include "screensaver/MonitorCoversWin32.h"

#include <utility>

namespace screensaver {

namespace {

const char coverClassName[] = "SCREENSAVER_COVER";
// No taskbar button, never activated, above every window that is not topmost.
const DWORD coverExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

ScreenRect toScreenRect(const RECT& r) {
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
            static_cast<int>(r.bottom)};
}

struct MonitorList {
    std::vector<ScreenRect> all;
    bool primaryFound = false;
    ScreenRect primary = {0, 0, 0, 0};
};

// Returns TRUE in every case, so enumeration goes on past a monitor whose information could not be
// read; that monitor is simply left out.
BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    MonitorList& list = *reinterpret_cast<MonitorList*>(context);
    MONITORINFO info;
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        list.all.push_back(toScreenRect(info.rcMonitor));
        // Only the first monitor flagged as primary is taken, even if more than one carries the
        // flag.
        if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0 && !list.primaryFound) {
            list.primaryFound = true;
            list.primary = list.all.back();
        }
    }
    return TRUE;
}

MonitorList listMonitors() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&list));
    if (!list.primaryFound) {
        // The fallback sits at the origin with the primary screen's width and height.
        list.primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return list;
}

HWND targetOf(HWND cover) {
    return reinterpret_cast<HWND>(GetWindowLongPtrA(cover, GWLP_USERDATA));
}

// A client position of `from` as the same screen point in `to`'s client
// coordinates: the target's mouse-move filter then compares positions of one
// space, and a move onto a cover is never mistaken for no move.
LPARAM clientPositionIn(HWND from, HWND to, LPARAM position) {
    // LOWORD and HIWORD are unsigned, so the cast through short restores negative positions. After
    // mapping, a cover lying left of or above the target gives negative x or y, which the WORD
    // casts pack back as 16-bit two's complement.
    POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    MapWindowPoints(from, to, &point, 1);
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

LRESULT CALLBACK coverProcedure(HWND cover, UINT message, WPARAM wparam, LPARAM lparam) {
    // lpCreateParams holds the target passed as CreateWindowExA's last argument. Messages arriving
    // before this one find a null target, which IsWindow rejects.
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* created = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(cover, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        return DefWindowProcA(cover, message, wparam, lparam);
    }
    HWND target = targetOf(cover);
    switch (message) {
    case WM_SETCURSOR:
        // A null cursor hides the pointer while it is over a cover.
        SetCursor(nullptr);
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A click does not activate the cover, so activation stays where it was.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (IsWindow(target)) {
            return SendMessageA(target, message, wparam, clientPositionIn(cover, target, lparam));
        }
        return 0;
    // These are forwarded unchanged: the wheel already carries screen coordinates, and key
    // messages carry no position.
    case WM_MOUSEWHEEL: // screen coordinates already
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (IsWindow(target)) {
            return SendMessageA(target, message, wparam, lparam);
        }
        return 0;
    default:
        return DefWindowProcA(cover, message, wparam, lparam);
    }
}

bool registerCoverClass(HINSTANCE module) {
    WNDCLASSA coverClass;
    ZeroMemory(&coverClass, sizeof(coverClass));
    coverClass.lpfnWndProc = &coverProcedure;
    coverClass.hInstance = module;
    coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    coverClass.lpszClassName = coverClassName;
    // A class that is already registered counts as success, so opening covers again, or a second
    // set, still works.
    return RegisterClassA(&coverClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

std::vector<ScreenRect> systemMonitorsWin32() {
    return listMonitors().all;
}

ScreenRect primaryMonitorWin32() {
    return listMonitors().primary;
}

MonitorLayout systemMonitorLayoutWin32() {
    MonitorList list = listMonitors();
    return {std::move(list.all), list.primary};
}

MonitorCoversWin32::~MonitorCoversWin32() {
    close();
}

bool MonitorCoversWin32::openOverOtherMonitors(HWND target) {
    // Remembered so that followMonitors knows which window's rectangle the covers must keep clear.
    followed = target;
    const MonitorLayout monitors = monitorSource();
    return open(target, monitorCover(monitors.monitors, monitors.primary));
}

bool MonitorCoversWin32::followMonitors() {
    if (followed == nullptr || !IsWindow(followed)) {
        return false;
    }
    const MonitorLayout monitors = monitorSource();
    // The movie stays where its window is, even when the primary moved
    // elsewhere or changed its size: no cover may lie over it.
    ScreenRect movie = monitors.primary;
    RECT shown = {0, 0, 0, 0};
    // The target's own rectangle is used only when it is not minimized and not empty; otherwise
    // the primary stands for the movie.
    if (!IsIconic(followed) && GetWindowRect(followed, &shown) && shown.right > shown.left &&
        shown.bottom > shown.top) {
        movie = toScreenRect(shown);
    }
    // Where the covers stand now: Windows may have moved one.
    std::vector<ScreenRect> standing;
    for (HWND cover : covers) {
        RECT r = {0, 0, 0, 0};
        if (!IsWindow(cover) || !GetWindowRect(cover, &r)) {
            r = RECT{0, 0, 0, 0}; // gone: never matches a wanted cover
        }
        standing.push_back(toScreenRect(r));
    }
    const CoverUpdate update = updateCovers(standing, monitorCover(monitors.monitors, movie));
    std::vector<HWND> kept;
    // The indices in update.close are ascending, so one walk with `next` finds them all, and the
    // surviving covers keep their order. Covers are destroyed before any new one opens.
    for (size_t i = 0, next = 0; i < covers.size(); ++i) {
        if (next < update.close.size() && update.close[next] == i) {
            ++next;
            if (IsWindow(covers[i])) {
                DestroyWindow(covers[i]);
            }
        } else {
            kept.push_back(covers[i]);
        }
    }
    covers = std::move(kept);
    return open(followed, update.open);
}

bool MonitorCoversWin32::open(HWND target, const std::vector<ScreenRect>& rects) {
    // With nothing to open, this returns true without registering the class.
    if (rects.empty()) {
        return true;
    }
    const HINSTANCE module = GetModuleHandleA(nullptr);
    if (!registerCoverClass(module)) {
        return false;
    }
    bool allOpen = true;
    for (const ScreenRect& r : rects) {
        HWND cover =
            CreateWindowExA(coverExStyle, coverClassName, "", WS_POPUP, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, target, nullptr, module, target);
        if (cover == nullptr) {
            // A window that failed is skipped; the rest still open, and the result reports false.
            allOpen = false;
            continue;
        }
        ShowWindow(cover, SW_SHOWNOACTIVATE);
        UpdateWindow(cover);
        covers.push_back(cover);
    }
    return allOpen;
}

void MonitorCoversWin32::close() {
    // Clearing `followed` makes a later followMonitors return false until openOverOtherMonitors
    // runs again.
    followed = nullptr;
    if (covers.empty()) {
        return;
    }
    for (HWND cover : covers) {
        // Gone already when its owner, the screensaver's window, went first.
        if (IsWindow(cover)) {
            DestroyWindow(cover);
        }
    }
    covers.clear();
    // Fails while another set still has windows of the class; harmless.
    UnregisterClassA(coverClassName, GetModuleHandleA(nullptr));
}

} // namespace screensaver
