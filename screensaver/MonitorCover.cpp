/*
 * monitorCover removes the primary from each non-empty monitor through addUncovered, then drops
 * every piece that another piece contains. updateCovers matches each wanted rectangle against the
 * open ones, using each open cover at most once. Wanted rectangles left without a match are to be
 * opened, and open covers left unmatched are to be closed, their indices listed in ascending
 * order.
 */
#include "screensaver/MonitorCover.h"

#include <algorithm>

namespace screensaver {

namespace {

bool isEmpty(const ScreenRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool contains(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// `monitor` less `primary`: up to four bands, the full-width ones above and
// below, the others beside the primary.
void addUncovered(const ScreenRect& monitor, const ScreenRect& primary,
                  std::vector<ScreenRect>& pieces) {
    // These four values are the intersection of monitor and primary. For example, monitor
    // {0,0,3840,1080} with primary {0,0,1920,1080} gives {0,0,1920,1080}; the bands above, below
    // and to the left are empty, and only {1920,0,3840,1080} is kept.
    const int top = std::max(monitor.top, primary.top);
    const int bottom = std::min(monitor.bottom, primary.bottom);
    const int left = std::max(monitor.left, primary.left);
    const int right = std::min(monitor.right, primary.right);
    // With an empty primary, or no overlap, the whole monitor is left uncovered by the movie.
    if (isEmpty(primary) || top >= bottom || left >= right) {
        pieces.push_back(monitor);
        return;
    }
    const ScreenRect bands[] = {
        {monitor.left, monitor.top, monitor.right, top},
        {monitor.left, bottom, monitor.right, monitor.bottom},
        {monitor.left, top, left, bottom},
        {right, top, monitor.right, bottom},
    };
    for (const ScreenRect& band : bands) {
        if (!isEmpty(band)) {
            pieces.push_back(band);
        }
    }
}

} // namespace

bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::vector<ScreenRect> monitorCover(const std::vector<ScreenRect>& monitors,
                                     const ScreenRect& primary) {
    std::vector<ScreenRect> pieces;
    for (const ScreenRect& monitor : monitors) {
        if (!isEmpty(monitor)) {
            addUncovered(monitor, primary, pieces);
        }
    }
    std::vector<ScreenRect> cover;
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool redundant = false;
        for (size_t j = 0; j < pieces.size() && !redundant; ++j) {
            // Of two equal pieces the first stays.
            redundant = j != i && contains(pieces[j], pieces[i]) &&
                        (j < i || !contains(pieces[i], pieces[j]));
        }
        if (!redundant) {
            cover.push_back(pieces[i]);
        }
    }
    return cover;
}

CoverUpdate updateCovers(const std::vector<ScreenRect>& open,
                         const std::vector<ScreenRect>& wanted) {
    CoverUpdate update;
    std::vector<bool> kept(open.size(), false);
    for (const ScreenRect& rect : wanted) {
        bool found = false;
        for (size_t i = 0; i < open.size() && !found; ++i) {
            // Marking an open cover as kept stops a second equal wanted rectangle from matching
            // it, so each duplicate needs its own cover.
            found = !kept[i] && open[i] == rect;
            kept[i] = kept[i] || found;
        }
        if (!found) {
            update.open.push_back(rect);
        }
    }
    for (size_t i = 0; i < open.size(); ++i) {
        if (!kept[i]) {
            update.close.push_back(i);
        }
    }
    return update;
}

} // namespace screensaver
