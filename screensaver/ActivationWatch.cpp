/*
 * Ignores reports before startUpDone and after the end; a gain is remembered, and a loss ends the
 * screensaver only after a gain and not to its own window.
 */
#include "screensaver/ActivationWatch.h"

namespace screensaver {

void ActivationWatch::startUpDone(bool activeNow) {
    running = true;
    heldActivation = activeNow;
}

bool ActivationWatch::changed(bool active, bool toOwnWindow) {
    if (!running || ended) {
        return false;
    }
    if (active) {
        heldActivation = true;
        return false;
    }
    ended = heldActivation && !toOwnWindow;
    return ended;
}

} // namespace screensaver
