#pragma once
// Which parts of the desktop the screensaver blacks out besides the movie:
// every monitor area that the primary display, where the movie plays, does
// not show. MonitorCoversWin32 opens one window per rectangle.

#include <cstddef>
#include <vector>

namespace screensaver {

// A desktop rectangle in virtual-screen pixels; right and bottom exclusive.
struct ScreenRect {
    int left, top, right, bottom;
};

bool operator==(const ScreenRect& a, const ScreenRect& b);

// Each monitor less the primary display. A monitor wholly inside the primary
// (the primary itself, or a mirror of it) needs nothing; one that overlaps it
// in part gets the bands that stick out, so that no cover hides the movie.
// Empty monitors, and pieces that another piece already covers (two monitors
// mirroring each other), give nothing.
std::vector<ScreenRect> monitorCover(const std::vector<ScreenRect>& monitors,
                                     const ScreenRect& primary);

// The monitors as the system reports them, and the primary one among them.
struct MonitorLayout {
    std::vector<ScreenRect> monitors;
    ScreenRect primary;
};

// How covers standing over `open` become the covers `wanted`: the indices
// of `open` to close and the rectangles to open. A cover still in the right
// place stays, so a display change does not make it flicker; one that is
// not (its monitor went away, or Windows moved it onto another monitor) is
// closed, since left as it is it could lie over the movie.
struct CoverUpdate {
    std::vector<size_t> close;
    std::vector<ScreenRect> open;
};
CoverUpdate updateCovers(const std::vector<ScreenRect>& open,
                         const std::vector<ScreenRect>& wanted);

} // namespace screensaver
