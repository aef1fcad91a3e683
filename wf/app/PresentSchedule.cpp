#include "wf/app/PresentSchedule.h"

#include <cmath>

namespace wf {

void PresentSchedule::setDisplayPower(DisplayPower next) {
    if (isDisplayOff() && next != DisplayPower::Off) {
        changed = true;
        resuming = true;
    }
    power = next;
}

bool PresentSchedule::sceneStep(float elapsed, float& step) {
    if (isDisplayOff()) {
        return false;
    }
    step = resuming ? 0.0f : elapsed;
    resuming = false;
    return true;
}

bool PresentSchedule::shouldDraw(float now, const DisplayChanges& scene) {
    if (isDisplayOff()) {
        return false;
    }
    if (!changed && !scene.hasChanged() && now - lastDrawn < keepAlive) {
        return false;
    }
    changed = false;
    lastDrawn = now;
    return true;
}

int PresentSchedule::frameWait(float now, const DisplayChanges& scene) const {
    if (isDisplayOff()) {
        return -1;
    }
    float wait = lastDrawn + keepAlive - now;
    int margin = 0;
    if (scene.nextChangeIn() >= 0.0f && scene.nextChangeIn() < wait) {
        wait = scene.nextChangeIn();
        margin = 1; // waking a little late finds the change, a little early not
    }
    if (wait > longestIdle) {
        wait = longestIdle;
        margin = 0;
    }
    return wait > 0.0f ? static_cast<int>(std::ceil(wait * 1000.0f)) + margin : 0;
}

} // namespace wf
