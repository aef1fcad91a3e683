#pragma once
// When an application that draws only on change presents, and how long the
// engine may idle after a frame. A change in the scene, in the window
// (exposed, activated, resized) or of the device (restored) is drawn at the
// next frame, once; without any, one frame a second keeps the display live;
// while the display is off nothing is stepped or drawn. Times are the
// engine's clock in seconds.

#include "wf/app/DisplayPower.h"
#include "wf/scene/DisplayChanges.h"

namespace wf {

class PresentSchedule {
public:
    // The longest time between two presents while the display is on.
    static constexpr float keepAlive = 1.0f;
    // The longest idle wait asked of the engine: its frame steps stay below
    // its 0.2 s stall limit, so the scene's clock stays exact.
    static constexpr float longestIdle = 0.1f;

    // Something outside the scene changed what is on screen.
    void markChanged() { changed = true; }
    void setDisplayPower(DisplayPower power);
    bool isDisplayOff() const { return power == DisplayPower::Off; }

    // The step to update the scene with, or false: none while the display is
    // off. The first frame after it came back steps by nothing, so the scene
    // goes on from where it stood.
    bool sceneStep(float elapsed, float& step);
    // Whether the frame beginning at `now` draws, given the scene's changes.
    // A frame that draws takes the pending change.
    bool shouldDraw(float now, const DisplayChanges& scene);
    // The engine's FrameWait after the frame beginning at `now`: milliseconds
    // until the next expected change (and one more, so that the change has
    // come when the frame runs) or the keep-alive, at most `longestIdle`;
    // 0 for none; -1 (display off) until a message comes.
    int frameWait(float now, const DisplayChanges& scene) const;

private:
    bool changed = true; // the first frame draws
    float lastDrawn = 0.0f;
    DisplayPower power = DisplayPower::On;
    bool resuming = false;
};

} // namespace wf
