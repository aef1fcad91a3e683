/*
 * Ranks, names and picks full-screen back-buffer formats from a display-mode list the caller
 * supplies. Naming and the depth filter both go through displayFormatRank. chooseFullScreenMode
 * looks for the exact requested size first, then falls back to the nearest listed size and
 * rewrites the caller's width and height; fullScreenRefreshRate then checks the chosen mode
 * against the desktop's.
 */
#include "engine/DisplayModes.h"

bool isKnownRefreshRate(int hertz) {
    const int lowestRefreshRate = 20;
    return hertz >= lowestRefreshRate;
}

int displayFormatRank(uint32_t format) {
    switch (format) {
    case DisplayFormatR5G6B5:
        return 1;
    case DisplayFormatX1R5G5B5:
        return 2;
    case DisplayFormatA1R5G5B5:
        return 3;
    case DisplayFormatX8R8G8B8:
        return 4;
    case DisplayFormatA8R8G8B8:
        return 5;
    default:
        return 0;
    }
}

const char* displayFormatName(uint32_t format) {
    // Indexed by rank, so these names must stay in displayFormatRank's order: rank 0 gives
    // "UNKNOWN", rank 5 gives "A8R8G8B8".
    static const char* const names[] = {"UNKNOWN",  "R5G6B5",   "X1R5G5B5",
                                        "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};
    return names[displayFormatRank(format)];
}

namespace {

bool allowedAtDepth(uint32_t format, int depth) {
    // Ranks above 3 are the two 32-bit formats, so only depth 16 shuts them out.
    return !(depth == 16 && displayFormatRank(format) > 3);
}

float squaredDistance(int width, int height, int toWidth, int toHeight) {
    const float dx = static_cast<float>(width - toWidth);
    const float dy = static_cast<float>(height - toHeight);
    return dx * dx + dy * dy;
}

} // namespace

uint32_t chooseFullScreenMode(const DisplayMode* modes, size_t count, int& width, int& height,
                              int depth) {
    uint32_t best = 0;
    bool exactSize = false;
    for (size_t i = 0; i < count; ++i) {
        const DisplayMode& mode = modes[i];
        if (mode.width != width || mode.height != height) {
            continue;
        }
        // Any mode of the exact size ends the search, even if none of its formats is allowed at
        // this depth; the answer is then 0.
        exactSize = true;
        if (!allowedAtDepth(mode.format, depth)) {
            continue;
        }
        if (displayFormatRank(mode.format) > displayFormatRank(best)) {
            best = mode.format;
        }
    }
    if (exactSize) {
        return best;
    }

    const int wantedWidth = width;
    const int wantedHeight = height;
    // From here the caller's request is overwritten. The first mode is always taken, and a later
    // one replaces it when its squared distance is no greater, so ties go to the later mode. An
    // empty list leaves 320 x 320 and answers 0.
    width = 320;
    height = 320;
    for (size_t i = 0; i < count; ++i) {
        const DisplayMode& mode = modes[i];
        const float current = squaredDistance(width, height, wantedWidth, wantedHeight);
        const float candidate = squaredDistance(mode.width, mode.height, wantedWidth, wantedHeight);
        if (i != 0 && candidate > current && current != 0.0f) {
            continue;
        }
        width = mode.width;
        height = mode.height;
        if (allowedAtDepth(mode.format, depth) &&
            displayFormatRank(mode.format) >= displayFormatRank(best)) {
            best = mode.format;
        }
    }
    return best;
}

uint32_t fullScreenRefreshRate(const DisplayMode* modes, size_t count, const DisplayMode& chosen,
                               const DisplayMode& desktop) {
    if (!isKnownRefreshRate(static_cast<int>(desktop.refreshRate)) ||
        chosen.width != desktop.width || chosen.height != desktop.height) {
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        const DisplayMode& mode = modes[i];
        if (mode.width == chosen.width && mode.height == chosen.height &&
            mode.format == chosen.format && mode.refreshRate == desktop.refreshRate) {
            return desktop.refreshRate;
        }
    }
    return 0;
}
