/*
 * Application is the root of the scene tree and ties the engine, the run loop and the input router
 * together. The constructor registers the instance in a file-scope pointer, which the
 * plain-function engine callbacks use to forward to it. initialize must succeed before run. It
 * sets the folders and settings file, applies the window settings, installs the callbacks, creates
 * the renderer, fonts and render context, and attaches the console. runLoopUpdate and render
 * either step and draw every frame or, when onlyOnChange is set, let `schedule` decide the step,
 * whether to draw and how long the engine idles. The destructor tears down the children, the
 * render globals, the engine and the loop in that order.
 */
#include "wf/app/Application.h"

#include <cstdio>

#include "engine/MessageTable.h"
#include "ph/AutoreleasePool.h"
#include "ph/FileSystem.h"
#include "ph/Log.h"
#include "ph/StageTiming.h"
#include "pr/FontRegistry.h"
#include "pr/RenderContext.h"
#include "wf/input/Cursor.h"
#include "wf/input/InputRouter.h"
#include "wf/scene/Console.h"
#include "wf/scene/InputEvent.h"

namespace wf {

namespace {

// Set by the constructor and read by the engine callbacks, which cannot carry an object pointer.
Application* currentApplication = nullptr;

const char settingsSection[] = "SYSTEM";
const int32_t consoleToggleKey = InputRouter::ConsoleToggleKey;

// The engine callbacks: each does nothing and answers false while there is
// no application.
bool renderCallback() {
    if (currentApplication != nullptr) {
        currentApplication->render();
    }
    return false;
}
bool focusLostCallback() {
    return currentApplication != nullptr && currentApplication->focusLost();
}
bool focusGainedCallback() {
    return currentApplication != nullptr && currentApplication->focusGained();
}
bool closeRequestCallback() {
    return currentApplication != nullptr && currentApplication->canClose();
}
bool modeSwitchedCallback() {
    if (currentApplication != nullptr) {
        currentApplication->modeSwitched();
    }
    return false;
}
bool deviceRestoredCallback() {
    // Unlike the other callbacks, this one answers true when there is no application.
    return currentApplication == nullptr || currentApplication->deviceRestored();
}
bool modeSwitchCallback() {
    if (currentApplication == nullptr) {
        return false;
    }
    // The pool drains on return, after any warning that confirmWindowedSwitch shows.
    ph::AutoreleasePool pool;
    return currentApplication->confirmWindowedSwitch();
}

// Copies `from` to `to` unless `to` exists; a missing `from` is no error.
void copyWithoutOverwriting(const std::string& from, const std::string& to) {
    FILE* existing = std::fopen(to.c_str(), "rb");
    if (existing != nullptr) {
        std::fclose(existing);
        return;
    }
    FILE* source = std::fopen(from.c_str(), "rb");
    if (source == nullptr) {
        return;
    }
    FILE* target = std::fopen(to.c_str(), "wb");
    if (target != nullptr) {
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof(buffer), source)) > 0) {
            std::fwrite(buffer, 1, count, target);
        }
        std::fclose(target);
    }
    std::fclose(source);
}

} // namespace

Application::Application() {
    engine = AcquireEngine();
    loop = ph::adopt(new RunLoop());
    loop->setDelegate(this);
    router.reset(new InputRouter(engine, this, this));
    // Registered last, once the engine, loop and router exist for the callbacks to reach.
    currentApplication = this;
}

Application::~Application() {
    {
        // The children go first and for good (the pool drains here), so
        // nothing in the tree outlives the layers below it.
        ph::AutoreleasePool pool;
        for (uint32_t index = 0; index < entryCount(); ++index) {
            detachChildAt(index);
        }
        compactChildren();
        console = nullptr;
        router->setCursor(nullptr);
        router->clearHover();
    }

    // The render context and font registry are deleted and their globals set to null, so
    // drawFrame, which checks for a null context, never reaches freed objects.
    delete pr::currentRenderContext();
    pr::setCurrentRenderContext(nullptr);
    if (pr::FontRegistry* fonts = pr::currentFontRegistry()) {
        fonts->Clear();
        delete fonts;
        pr::setCurrentFontRegistry(nullptr);
    }

    // The engine is released only after the scene and the render globals are gone, and before the
    // router and loop.
    engine->System_Release();
    engine = nullptr;
    router.reset();
    loop->setDelegate(nullptr);
    loop.reset();
    // Cleared only when still this instance, so a newer Application's registration survives.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::current() {
    return currentApplication;
}

bool Application::initialize() {
    ph::AutoreleasePool pool;
    const char* appDirectory = engine->System_GetText(AppDirectory);
    // A missing application directory becomes an empty root.
    const std::string programFolder = appDirectory != nullptr ? appDirectory : "";
    ph::FileSystem::instance().setRoot(programFolder);
    if (dataFolder.empty()) {
        dataFolder = programFolder;
    }
    // The log goes into the data folder, which defaults to the program folder.
    ph::logFileName = dataFolder + ph::logFileName;
    desktopSize = primaryScreenSize();

    // This must come before the Settings_Read calls because it sets IniFile, the file that those
    // reads consult.
    copySettingsFile();
    engine->System_SetNumber(ScreenWidth, requestedSize.width);
    engine->System_SetNumber(ScreenHeight, requestedSize.height);
    // With no stored value, the default of 0 starts the application fullscreen.
    engine->System_SetFlag(Windowed, engine->Settings_ReadInt(settingsSection, "Windowed", 0) != 0);
    if (fullScreenOnly) {
        switchToFullScreen(); // before the window exists, so it never shows windowed
    }
    engine->System_SetFlag(SoundEnabled, false);
    installEngineCallbacks();
    engine->System_SetNumber(FrameRate, -1); // in step with the display
    setMessageLanguage(engine->Settings_ReadString(settingsSection, "Language", ""));

    // On failure, no font registry, render context or console is created.
    if (!ApplicationWin32::initialize()) {
        PH_LOG(2) << "system initialization failed.";
        return false;
    }
    if (!createRenderer()) {
        PH_LOG(2) << "renderer creation failed.";
        return false;
    }
    PH_LOG(2) << "system initialization successful.";

    pr::setCurrentFontRegistry(new pr::FontRegistry());
    // The system cursor is hidden when the router draws its own cursor.
    engine->System_SetFlag(HideCursor, cursorMode() == InputRouter::CursorDrawn);
    engine->Rand_SetSeed(0);
    pr::RenderContext* context = new pr::RenderContext();
    context->SetScale(resolutionScale.x, resolutionScale.y);
    pr::setCurrentRenderContext(context);
    router->setResolutionScale(ph::Vector<float>(resolutionScale.x, resolutionScale.y));
    // desktopSize, which this check compares against, was read above.
    checkWindowFits();
    attachConsole();
    updateKeyResponder();
    PH_LOG(2) << "Engine initialization complete.";
    return true;
}

// The data folder gets a one-time copy of the settings file, and the engine reads and writes that
// copy from then on. Later edits to the original are ignored once the copy exists.
void Application::copySettingsFile() {
    const std::string path = dataFolder + settingsFile;
    copyWithoutOverwriting(settingsFile, path);
    engine->System_SetText(IniFile, path.c_str());
}

void Application::installEngineCallbacks() {
    engine->System_SetCallback(RenderCallback, &renderCallback);
    engine->System_SetCallback(FocusLostCallback, &focusLostCallback);
    engine->System_SetCallback(FocusGainedCallback, &focusGainedCallback);
    engine->System_SetCallback(CloseRequestCallback, &closeRequestCallback);
    engine->System_SetCallback(ModeSwitchedCallback, &modeSwitchedCallback);
    engine->System_SetCallback(ModeSwitchCallback, &modeSwitchCallback);
    engine->System_SetCallback(DeviceRestoredCallback, &deviceRestoredCallback);
}

void Application::attachConsole() {
    console = mainConsole();
    console->setScreenWidth(static_cast<float>(getLayoutSize().width));
    addChild(console);
    console->setNextResponder(static_cast<Responder*>(this));
}

void Application::run() {
    // Reseeding here makes the loop's random sequence independent of any draws made during
    // initialization.
    engine->Rand_SetSeed(0);
    loop->run();
}

bool Application::update(float dt) {
    updateChildren(dt);
    router->updateCursor(dt);
    return true;
}

void Application::runLoopUpdate(RunLoop&, float elapsedSeconds) {
    const ph::StageTimer timer(ph::Stage::SceneStep);
    ph::AutoreleasePool pool;
    // Sampled before refreshPointer so that pointer movement in this step can be detected.
    const ph::Vector<float> before = router->pointerPosition();
    router->refreshPointer();
    if (!onlyOnChange) {
        update(elapsedSeconds);
        return;
    }
    float step = 0.0f;
    // When the schedule gives no step, the scene is not updated and no redraw is requested.
    if (!schedule.sceneStep(elapsedSeconds, step)) {
        return;
    }
    if (Cursor* drawn = router->cursor()) {
        const ph::Vector<float> after = router->pointerPosition();
        const pr::Animation* picture = drawn->picture();
        // An animated cursor counts only when it is playing and has more than one frame.
        if (after.x != before.x || after.y != before.y ||
            (picture != nullptr && picture->IsPlaying() && picture->FrameCount() > 1)) {
            setNeedsDisplay(); // the drawn cursor moved, or animates
        }
    }
    update(step);
}

void Application::handleEvent(RunLoop&, InputEvent& event) {
    ph::AutoreleasePool pool;
    router->handleEvent(&event);
}

// Answers true for every key, whether or not it toggled the console.
bool Application::keyDown(InputEvent* event) {
    if (event->key == consoleToggleKey && console != nullptr) {
        router->toggleConsole(console);
        updateKeyResponder();
    }
    return true;
}

void Application::updateKeyResponder() {
    router->updateKeyResponder(console);
}

void Application::render() {
    if (!onlyOnChange) {
        drawFrame();
        return;
    }
    // take() consumes the pending changes, so each change is weighed by one render call.
    const DisplayChanges scene = displayChanges().take();
    const float now = engine->Clock_GetTime();
    const bool draws = schedule.shouldDraw(now, scene);
    // Known before the present, the idle time also spares the engine its
    // wait for the frame to finish.
    engine->System_SetNumber(FrameWait, schedule.frameWait(now, scene));
    if (draws) {
        drawFrame();
    }
}

void Application::windowExposed() {
    schedule.markChanged();
    planChanged();
}

void Application::displayPowerChanged(DisplayPower power) {
    schedule.setDisplayPower(power);
    planChanged();
}

bool Application::deviceRestored() {
    schedule.markChanged();
    planChanged();
    return true;
}

void Application::planChanged() {
    // Windows sends most such reports rather than posting them: the loop
    // sees no message of its own then, only the idle it was asked for.
    if (onlyOnChange) {
        engine->System_SetNumber(FrameWait, 0);
    }
}

// Drawing order is: sort, scale, draw the children, draw the cursor on top, unscale, end the
// frame.
void Application::drawFrame() {
    const ph::StageTimer timer(ph::Stage::Draw);
    ph::AutoreleasePool pool;
    pr::RenderContext* context = pr::currentRenderContext();
    if (context == nullptr) {
        return;
    }
    if (!context->BeginFrame()) {
        // A lost device: the frame's engine reference must still go back, or
        // the engine would never shut down.
        context->EndFrame();
        return;
    }
    const int32_t pass = context->FrameCounter();
    sortIfNeeded();
    beginScaledDrawing(pass);
    drawChildren(pass);
    // The cursor is drawn only when both PresentsCursor and HasFocus are set and the mouse is
    // inside the window.
    if (router->cursor() != nullptr &&
        (flagsWord & (PresentsCursor | HasFocus)) == (PresentsCursor | HasFocus) &&
        engine->Input_IsMouseInside()) {
        router->drawCursor();
    }
    endScaledDrawing(pass);
    context->EndFrame();
}

void Application::beginScaledDrawing(int32_t) {
    if (isResolutionScaled()) {
        // The scaled view transform stays in effect for the whole frame and is reset to zeros by
        // endScaledDrawing. The pass number is not used by either method.
        engine->Gfx_SetViewTransform(0, 0, 0, 0, 0, resolutionScale.x, resolutionScale.y);
    }
}

void Application::endScaledDrawing(int32_t) {
    if (isResolutionScaled()) {
        engine->Gfx_SetViewTransform(0, 0, 0, 0, 0, 0, 0);
    }
}

bool Application::focusGained() {
    schedule.markChanged();
    // The desktop size is refreshed before checkWindowFits compares the requested window against
    // it.
    desktopSize = registryDesktopMode();
    flagsWord |= HasFocus;
    checkWindowFits();
    return false;
}

bool Application::focusLost() {
    schedule.markChanged();
    flagsWord &= ~HasFocus;
    invalidateWindow();
    return false;
}

void Application::showSystemMessage(const std::string& caption, const std::string& text) {
    PH_LOG(2) << "Displaying system message " << caption << " : " << text;
    // In fullscreen-only mode the message is logged but not shown.
    if (!fullScreenOnly) {
        showWarningBox(caption, text);
    }
}

// Recomputes WindowTooLarge on every call and forces fullscreen only when the window is too large
// and still windowed. ForcingFullScreen stays set during the message and the switch, so a nested
// call from those steps returns at once.
void Application::checkWindowFits() {
    if (flagsWord & ForcingFullScreen) {
        return;
    }
    if (windowTooLarge(requestedSize, desktopSize)) {
        flagsWord |= WindowTooLarge;
    } else {
        flagsWord &= ~WindowTooLarge;
    }
    if (!(flagsWord & WindowTooLarge) || isFullScreen()) {
        return;
    }
    PH_LOG(2) << "Forcing fullscreen mode.";
    flagsWord |= ForcingFullScreen;
    showSystemMessage(lookupMessage("WARNING"), lookupMessage("FORCING_FULLSCREEN"));
    switchToFullScreen();
    flagsWord &= ~ForcingFullScreen;
}

// Refuses when fullscreen is mandatory, or when the window would not fit, in which case it also
// shows a warning. Otherwise, and whenever the app is already windowed, it allows the switch.
bool Application::confirmWindowedSwitch() {
    if (fullScreenOnly && isFullScreen()) {
        return false;
    }
    if (isFullScreen() && (flagsWord & WindowTooLarge)) {
        showSystemMessage(lookupMessage("WARNING"), lookupMessage("CANNOT_SWITCH_WINDOWED"));
        return false;
    }
    return true;
}

// Stores the new mode, so the next initialize reads it back into the Windowed flag.
bool Application::modeSwitched() {
    engine->Settings_WriteInt(settingsSection, "Windowed",
                              engine->System_GetFlag(Windowed) ? 1 : 0);
    return false;
}

bool Application::isFullScreen() {
    return !engine->System_GetFlag(Windowed);
}

// Does nothing when already fullscreen. Otherwise it also stores 0 for "Windowed", so the next
// start is fullscreen as well.
void Application::switchToFullScreen() {
    if (isFullScreen()) {
        return;
    }
    PH_LOG(2) << "Trying switch fullscreen mode " << true;
    engine->System_SetFlag(Windowed, false);
    engine->Settings_WriteInt(settingsSection, "Windowed", 0);
    PH_LOG(2) << "Switch fullscreen mode complete " << true;
}

int32_t Application::cursorMode() const {
    return router->cursorMode();
}

void Application::setCursorMode(int32_t mode) {
    router->setCursorMode(mode);
}

Cursor* Application::cursor() const {
    return router->cursor();
}

void Application::setCursor(Cursor* value) {
    router->setCursor(value);
}

ph::Vector<float> Application::pointerPosition() const {
    return router->pointerPosition();
}

Responder* Application::keyResponder() const {
    return router->keyResponder();
}

} // namespace wf
