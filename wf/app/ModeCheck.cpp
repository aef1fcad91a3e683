#include "wf/app/ModeCheck.h"

namespace wf {

namespace {

// A side that is not positive is unknown: its scale stays. A zero requested
// side would divide by zero here, a zero obtained one later in the pointer's
// division by the scale.
float sideFactor(int obtained, int requested) {
    if (obtained <= 0 || requested <= 0) {
        return 1.0f;
    }
    return static_cast<float>(obtained) / static_cast<float>(requested);
}

} // namespace

bool applyObtainedMode(ScreenSize& requested, ScreenSize obtained, Scale& scale) {
    if (obtained.width == requested.width && obtained.height == requested.height) {
        return false;
    }
    scale.x *= sideFactor(obtained.width, requested.width);
    scale.y *= sideFactor(obtained.height, requested.height);
    requested = obtained;
    return true;
}

ScreenSize layoutSizeOf(ScreenSize obtained, Scale scale) {
    ScreenSize layout = obtained;
    if (scale.x > 0.0f) {
        layout.width = static_cast<int>(static_cast<float>(obtained.width) / scale.x + 0.5f);
    }
    if (scale.y > 0.0f) {
        layout.height = static_cast<int>(static_cast<float>(obtained.height) / scale.y + 0.5f);
    }
    return layout;
}

ScreenSize desktopModeRequest(ScreenSize desktop, ScreenSize fallback) {
    return desktop.width > 0 && desktop.height > 0 ? desktop : fallback;
}

bool windowTooLarge(ScreenSize requested, ScreenSize desktop) {
    return (desktop.width > 0 && requested.width >= desktop.width) ||
           (desktop.height > 0 && requested.height >= desktop.height);
}

} // namespace wf
