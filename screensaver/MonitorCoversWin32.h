#pragma once
// Black, topmost windows without a cursor over the desktop areas that the
// movie on the primary display does not fill (monitorCover), for as long as
// the screensaver runs. Their input goes to the screensaver's own window, in
// that window's client coordinates, so that it ends the screensaver exactly
// as input over the movie does. Used by WinMain.

#include <windows.h>

#include <vector>

#include "screensaver/MonitorCover.h"

namespace screensaver {

// The monitors as the system reports them now, and the primary one (the
// primary screen's metrics when no monitor says it is the primary).
std::vector<ScreenRect> systemMonitorsWin32();
ScreenRect primaryMonitorWin32();
MonitorLayout systemMonitorLayoutWin32();

class MonitorCoversWin32 {
public:
    MonitorCoversWin32() = default;
    // Closes the windows still open.
    ~MonitorCoversWin32();
    MonitorCoversWin32(const MonitorCoversWin32&) = delete;
    MonitorCoversWin32& operator=(const MonitorCoversWin32&) = delete;

    // Covers every monitor area outside the primary display, where `target`
    // shows the movie. With one monitor no window opens.
    bool openOverOtherMonitors(HWND target);
    // After the monitors changed: reads them again and brings the covers
    // opened by openOverOtherMonitors in line (updateCovers), closing first
    // so that no cover stands over the movie meanwhile. They then cover
    // every monitor area outside the target's window, which need no longer
    // be the primary display.
    bool followMonitors();
    // Test seam: where the monitors come from (systemMonitorLayoutWin32
    // unless set).
    void setMonitorSource(MonitorLayout (*source)()) { monitorSource = source; }
    // One window per rectangle, owned by `target`, shown without taking the
    // focus from it. False when a window could not be made; those that could
    // stay open.
    bool open(HWND target, const std::vector<ScreenRect>& rects);
    // Destroys the windows; the screensaver calls it before the engine shuts
    // down.
    void close();

    const std::vector<HWND>& windows() const { return covers; }

private:
    HWND followed = nullptr;
    MonitorLayout (*monitorSource)() = &systemMonitorLayoutWin32;
    std::vector<HWND> covers;
};

} // namespace screensaver
