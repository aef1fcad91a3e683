/*
 * Defines ApplicationWin32's members for native tests, where each member reads or records the
 * shared ShellScript instead of touching a window or the system. The constructor makes the newest
 * instance current. The destructor clears that pointer only if it still names the instance being
 * destroyed. initialize reads the script, drives the recording engine through EngineReference, and
 * passes the chosen mode to acceptObtainedMode.
 */
#include "tests/support/RecordingShell.h"

#include "engine/EngineReference.h"
#include "wf/app/ApplicationWin32.h"

namespace testsupport {

// A function-local static: it is built on first use and shared by every test in the program, so
// scripted values and counters carry over from one test to the next unless a test resets it.
ShellScript& shellScript() {
    static ShellScript script;
    return script;
}

} // namespace testsupport

namespace wf {

namespace {
// Holds only the most recently constructed shell; building a second one replaces it.
ApplicationWin32* currentShell = nullptr;
}

ApplicationWin32::ApplicationWin32() {
    currentShell = this;
}

ApplicationWin32::~ApplicationWin32() {
    // Checked so that destroying an older shell after a newer one was built leaves the newer one
    // current.
    if (currentShell == this) {
        currentShell = nullptr;
    }
}

ApplicationWin32* ApplicationWin32::current() {
    return currentShell;
}

bool ApplicationWin32::initialize() {
    const testsupport::ShellScript& script = testsupport::shellScript();
    // A scripted failure returns before any engine call, so the Windowed flag is not sampled and
    // no screen size is set.
    if (!script.initializeResult) {
        return false;
    }
    EngineReference engine;
    // Written through shellScript() because script is a const reference. It is read before
    // System_Initiate runs.
    testsupport::shellScript().startedWindowed = engine->System_GetFlag(Windowed);
    engine->System_Initiate();
    ScreenSize obtained = script.obtainedMode;
    // Only both zero means "use the requested size". For example, obtainedMode {0, 0} with
    // requestedSize {800, 600} sets ScreenWidth 800 and ScreenHeight 600, while {0, 480} is used
    // exactly as given.
    if (obtained.width == 0 && obtained.height == 0) {
        obtained = requestedSize;
    }
    engine->System_SetNumber(ScreenWidth, obtained.width);
    engine->System_SetNumber(ScreenHeight, obtained.height);
    acceptObtainedMode(obtained);
    return true;
}

EngineWindow ApplicationWin32::windowHandle() {
    return window;
}
intptr_t ApplicationWin32::openDocument(const std::string&) {
    return 0;
}
long ApplicationWin32::setAsScreenSaver(bool) {
    return -1;
}
void ApplicationWin32::setWallpaper(const std::string&) {}
void ApplicationWin32::runProcessAndWait(const std::string&, const std::string&) {}
bool ApplicationWin32::copyToDesktop(const std::string&, bool) {
    return false;
}
bool ApplicationWin32::copyToDocuments(const std::string&, bool) {
    return false;
}
std::string ApplicationWin32::documentsPath(const std::string&) {
    return std::string();
}
void ApplicationWin32::updateWindowTitle() {}
void ApplicationWin32::setDataFolder(const std::string&, const std::string&) {}

bool ApplicationWin32::createRenderer() {
    return testsupport::shellScript().createRendererResult;
}

ScreenSize ApplicationWin32::primaryScreenSize() {
    return testsupport::shellScript().primaryScreen;
}
ScreenSize ApplicationWin32::registryDesktopMode() {
    return testsupport::shellScript().registryDesktop;
}
// Counts instead of repainting, so a test can check how often a repaint was asked for.
void ApplicationWin32::invalidateWindow() {
    ++testsupport::shellScript().invalidations;
}
void ApplicationWin32::reapplyCursorPosition() {
    ++testsupport::shellScript().cursorReapplied;
}
// Records caption and text in call order; no box is shown.
void ApplicationWin32::showWarningBox(const std::string& caption, const std::string& text) {
    testsupport::shellScript().warnings.emplace_back(caption, text);
}

} // namespace wf
