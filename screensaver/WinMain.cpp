// Entry of the screensaver program: the switches, then the start-up and
// shut-down sequence.

#include "ph/Log.h"
#include "screensaver/CommandLine.h"
#include "screensaver/MonitorCoversWin32.h"
#include "screensaver/MovieChoice.h"
#include "screensaver/ScreensaverWindowWin32.h"
#include "screensaver/VideoPlayerApp.h"

#include <windows.h>

namespace {

void runScreensaver() {
    ph::logFileName = "scrsaver.log"; // before anything can log
    screensaver::VideoPlayerApp* app = new screensaver::VideoPlayerApp();
    app->switchToFullScreen();
    if (!app->initialize()) {
        app->release();
        return;
    }
    // The settings may have asked for a window: a screensaver fills the screen.
    app->switchToFullScreen();
    const std::string movie = screensaver::readCurrentMovie();
    if (!movie.empty()) {
        app->playMovie(movie);
    }
    // Black over every other monitor, closed before the engine shuts down.
    HWND window = reinterpret_cast<HWND>(app->windowHandle());
    screensaver::MonitorCoversWin32 covers;
    covers.openOverOtherMonitors(window);
    {
        // From here on, and not during start-up's own focus changes.
        screensaver::ScreensaverWindowWin32 screensaverWindow(window, covers);
        app->run();
    }
    covers.close();
    app->release();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (!screensaver::shouldRunScreensaver(commandLine ? commandLine : "")) {
        return 0;
    }
    runScreensaver();
    return 0;
}
