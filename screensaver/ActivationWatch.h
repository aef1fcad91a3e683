#pragma once
// When losing activation ends the screensaver: once it runs and has held
// activation, any other program taking it ends the screensaver, as a key
// would. The focus changes of start-up (the device going full screen, the
// covers opening) and the screensaver's own windows never do. Fed by
// ScreensaverWindowWin32 from WM_ACTIVATEAPP and WM_ACTIVATE.

namespace screensaver {

class ActivationWatch {
public:
    // Start-up is over; `activeNow`: whether the screensaver holds
    // activation at this moment.
    void startUpDone(bool activeNow);
    // Activation was gained (`active`) or lost; `toOwnWindow` when the
    // window that takes it is one of this program's. True exactly once: at
    // the report that ends the screensaver.
    bool changed(bool active, bool toOwnWindow);

private:
    bool running = false;
    bool heldActivation = false;
    bool ended = false;
};

} // namespace screensaver
