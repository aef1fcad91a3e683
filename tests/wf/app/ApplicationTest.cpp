// wf::Application natively, over the looping recording engine and the
// scripted shell: engine references, the frame's drawing and pass numbers,
// the mode check's scale, the window-fit rules and the settings it writes.
#include "wf/app/Application.h"
#include "engine/MessageTable.h"
#include "ph/Log.h"
#include "pr/RenderContext.h"
#include "tests/support/LoopingEngine.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "wf/input/InputRouter.h"
#include "wf/scene/Console.h"
#include "wf/scene/InputEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::LoopingEngine;
using testsupport::shellScript;

// A child that remembers the pass numbers it was drawn with.
class PassProbe : public wf::Object {
public:
    // Appends every pass number in call order, so entry i is the pass this child was drawn with in
    // the i-th frame that drew it.
    void draw(int32_t pass) override { passes.push_back(pass); }
    std::vector<int32_t> passes;
};

// Each test runs the real wf::Application over a LoopingEngine made current for the test, with the
// app directory pointing at a fresh temporary folder.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // shellScript() is shared across tests, so each one starts from a blank script before
        // setting the answers it needs.
        shellScript() = {};
        // Makes this recording engine the one the application's engine calls reach, until TearDown
        // clears it again.
        testsupport::RecordingEngine::makeCurrent(&engine);
        engine.texts[AppDirectory] = folder.path();
        // A bare file name: initialize puts the app directory in front of it, as
        // InitializeSetsTheEngineUpForTheApplication checks, so the log lands in the temporary
        // folder.
        ph::logFileName = "test.log"; // lands in the scratch folder
    }
    // The application is released before the engine is cleared, so the engine references it gives
    // back at release still reach this engine and are counted.
    void TearDown() override {
        if (app != nullptr) {
            app->release();
        }
        testsupport::RecordingEngine::makeCurrent(nullptr);
    }

    // Keeps the application in `app` so TearDown releases it; EXPECT rather than ASSERT because
    // gtest's ASSERT only returns from functions that return void.
    wf::Application* makeInitialized() {
        app = new wf::Application();
        EXPECT_TRUE(app->initialize());
        return app;
    }

    // Clears `app` after the release so TearDown does not release the same application a second
    // time.
    void destroy() {
        app->release();
        app = nullptr;
    }

    // True when the exact call text was recorded at least once since the calls were last taken or
    // cleared.
    bool called(const std::string& call) {
        return std::count(engine.calls.begin(), engine.calls.end(), call) != 0;
    }

    LoopingEngine engine;
    testsupport::TempDir folder;
    wf::Application* app = nullptr;
};

// acquires must be above zero as well, or equal counts of zero would pass without any reference
// being taken.
TEST_F(ApplicationTest, EveryEngineReferenceIsGivenBackAtDestruction) {
    makeInitialized();
    engine.frameLimit = 5;
    app->run();
    destroy();
    EXPECT_GT(engine.acquires, 0);
    EXPECT_EQ(engine.acquires, engine.releases);
}

// With sceneResult false every frame's scene fails to open, so no frame reaches Gfx_EndScene; the
// frame must still drop its engine, or acquires would stay above releases.
TEST_F(ApplicationTest, FramesWhoseSceneCannotOpenStillGiveTheEngineBack) {
    makeInitialized();
    engine.sceneResult = false; // a lost device
    engine.frameLimit = 3;
    app->run();
    EXPECT_FALSE(called("Gfx_EndScene()"));
    EXPECT_EQ(nullptr, pr::currentRenderContext()->FrameEngine())
        << "the failed frame kept its engine reference";
    destroy();
    EXPECT_EQ(engine.acquires, engine.releases) << "the engine would never shut down";
}

// 1002 frames: frame index 999 is drawn with pass 1000, then index 1000 wraps to pass 1 and index
// 1001 gets pass 2.
TEST_F(ApplicationTest, PassNumbersRunToAThousandAndWrap) {
    makeInitialized();
    PassProbe* probe = new PassProbe();
    app->addChild(probe);
    engine.frameLimit = 1002;
    app->run();
    ASSERT_EQ(1002u, probe->passes.size());
    EXPECT_EQ(1, probe->passes[0]);
    EXPECT_EQ(1000, probe->passes[999]);
    EXPECT_EQ(1, probe->passes[1000]);
    EXPECT_EQ(2, probe->passes[1001]);
    // Drops the test's own reference from `new`; the application keeps the one addChild took.
    probe->release();
}

// The default 800 x 600 request obtains 1024 x 768, so both scales are 1024 / 800 = 768 / 600 =
// 1.28 and the layout stays 1024 / 1.28 = 800 wide.
TEST_F(ApplicationTest, ObtainedModeScalesTheDrawing) {
    shellScript().obtainedMode = {1024, 768};
    makeInitialized();
    EXPECT_EQ(1024, app->getRequestedSize().width);
    EXPECT_EQ(768, app->getRequestedSize().height);
    EXPECT_FLOAT_EQ(1.28f, app->getResolutionScale().x);
    EXPECT_FLOAT_EQ(1.28f, pr::currentRenderContext()->ScaleY());
    EXPECT_EQ(800, app->getLayoutSize().width);
    // Drops the calls made during initialize, so only the frame's own calls are searched below.
    engine.takeCalls();
    engine.frameLimit = 1;
    app->run();
    // The frame sets a view transform scaled by 1.28 on both axes, then resets it to all zeros.
    EXPECT_TRUE(called("Gfx_SetViewTransform(0, 0, 0, 0, 0, 1.28, 1.28)"));
    EXPECT_TRUE(called("Gfx_SetViewTransform(0, 0, 0, 0, 0, 0, 0)"));
}

// When the obtained mode matches the request, a frame sets no view transform at all, not even the
// reset.
TEST_F(ApplicationTest, SameModeDrawsUnscaled) {
    makeInitialized();
    EXPECT_FALSE(app->isResolutionScaled());
    engine.takeCalls();
    engine.frameLimit = 1;
    app->run();
    for (const std::string& call : engine.calls) {
        EXPECT_EQ(std::string::npos, call.find("Gfx_SetViewTransform")) << call;
    }
}

// setCursorMode must come before initialize; mode 1 sets the engine's HideCursor flag and mode 2
// leaves it clear.
TEST_F(ApplicationTest, CursorModeOneHidesTheSystemCursor) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        app = new wf::Application();
        app->setCursorMode(mode);
        ASSERT_TRUE(app->initialize());
        EXPECT_EQ(mode == 1, engine.flags[HideCursor]);
        destroy();
    }
}

// Each pass fails exactly one step: the shell's initialize in the first pass, createRenderer in
// the second, while the other step is told to succeed.
TEST_F(ApplicationTest, InitializeFailsWhenTheShellOrRendererFails) {
    for (bool shellFails : {true, false}) {
        SCOPED_TRACE(shellFails ? "shell" : "renderer");
        shellScript().initializeResult = !shellFails;
        shellScript().createRendererResult = shellFails;
        app = new wf::Application();
        EXPECT_FALSE(app->initialize());
        EXPECT_EQ(0u, app->entryCount()) << "the console is attached only on success";
        destroy();
    }
}

// With no settings file the engine gets the ini path in the app folder, a frame rate of -1, no
// sound and full screen, and all six callbacks are registered.
TEST_F(ApplicationTest, InitializeSetsTheEngineUpForTheApplication) {
    makeInitialized();
    EXPECT_EQ(folder.path() + "app.ini", engine.texts[IniFile]);
    EXPECT_EQ(-1, engine.numbers[FrameRate]);
    EXPECT_FALSE(engine.flags[SoundEnabled]);
    EXPECT_FALSE(engine.flags[Windowed]); // no settings file: full screen
    EXPECT_EQ(1u, app->entryCount());     // the console
    EXPECT_EQ(folder.path() + "test.log", ph::logFileName);
    for (EngineCallbackState callback :
         {RenderCallback, FocusLostCallback, FocusGainedCallback, CloseRequestCallback,
          ModeSwitchedCallback, ModeSwitchCallback}) {
        EXPECT_NE(nullptr, engine.callbacks[callback]) << callback;
    }
}

// The application's own key handler, with the keys that reach it noted.
class KeyNotingApplication : public wf::Application {
public:
    // Notes the key and still forwards it to the base handler, so the console toggle keeps
    // working.
    bool keyDown(wf::InputEvent* event) override {
        keys.push_back(event->key);
        return wf::Application::keyDown(event);
    }
    std::vector<int32_t> keys;
};

// The console is hidden at first, so 'A' reaches the application and the console's line stays
// empty.
TEST_F(ApplicationTest, BackquoteTogglesTheConsoleWhichTakesTheKeysFirstWhileShown) {
    KeyNotingApplication* noting = new KeyNotingApplication();
    app = noting;
    ASSERT_TRUE(app->initialize());
    wf::Console* console = wf::mainConsole();
    ASSERT_FALSE(console->isVisible());
    // Sends each key through the application's own handleEvent with its run loop, as a real key
    // down would arrive.
    auto press = [&](int32_t key, int32_t character) {
        wf::InputEvent e(wf::InputEvent::KeyDown, key);
        e.character = character;
        app->handleEvent(app->runLoop(), e);
    };
    const int32_t toggle = wf::InputRouter::ConsoleToggleKey;

    press('A', 'a');
    EXPECT_EQ(console->inputLine(), "") << "hidden: straight to the application";
    press(toggle, '`');
    EXPECT_TRUE(console->isVisible());
    EXPECT_FALSE(console->isPaused());
    EXPECT_EQ(app->keyResponder(), console);
    // While shown the console keeps 'A' for its line, so only the toggle key, F1 and the toggle
    // key again reach the application in the list checked below.
    press('A', 'a');
    press(0x70, 0);     // F1: the console passes it on
    press(toggle, '`'); // so it does the toggle key
    EXPECT_EQ(console->inputLine(), "a");
    EXPECT_FALSE(console->isVisible());
    EXPECT_TRUE(console->isPaused());
    // Hiding the console pauses it and gives the keys back to the application.
    EXPECT_EQ(app->keyResponder(), static_cast<wf::Responder*>(app));
    EXPECT_EQ(noting->keys, (std::vector<int32_t>{'A', toggle, 0x70, toggle}));

    press(toggle, '`');
    EXPECT_EQ(console->inputLine(), "") << "showing again clears the line";
    EXPECT_EQ(console->nextResponder(), static_cast<wf::Responder*>(app));
    // mainConsole() is shared, so it is hidden again rather than left visible for later tests.
    press(toggle, '`'); // the console is shared: leave it hidden
}

// The desktop the window must fit, and what happens when focus returns.
struct FitCase {
    // Names the case for the test name generated at INSTANTIATE_TEST_SUITE_P.
    const char* name;
    bool windowed;
    wf::ScreenSize desktop;
    // When set, the case expects exactly one warning box, full screen and the setting rewritten to
    // 0; when clear, no box and the windowed state unchanged.
    bool forced; // switched to full screen with the warning
};

// Parameterized over the fixture, so each case gets the same fresh engine, folder and initialized
// application.
class WindowFitTest : public ApplicationTest, public ::testing::WithParamInterface<FitCase> {};

// The focus-gained callback reads the desktop size from the shell's registry answer and then
// decides whether the 800 x 600 window must be forced to full screen.
TEST_P(WindowFitTest, FocusGainedChecksTheWindowFits) {
    const FitCase& c = GetParam();
    makeInitialized();
    engine.flags[Windowed] = c.windowed;
    shellScript().registryDesktop = c.desktop;
    engine.takeCalls();
    // The callback answers false in every case; the desktop width it read must be kept.
    EXPECT_FALSE(engine.callbacks[FocusGainedCallback]());
    EXPECT_EQ(c.desktop.width, app->getDesktopSize().width);
    EXPECT_TRUE(app->flags() & wf::Application::HasFocus);
    if (c.forced) {
        ASSERT_EQ(1u, shellScript().warnings.size());
        EXPECT_EQ("Warning!", shellScript().warnings[0].first);
        EXPECT_EQ(lookupMessage("FORCING_FULLSCREEN"), shellScript().warnings[0].second);
        EXPECT_FALSE(engine.flags[Windowed]);
        EXPECT_TRUE(called("Settings_WriteInt(SYSTEM, Windowed, 0)"));
    } else {
        EXPECT_TRUE(shellScript().warnings.empty());
        EXPECT_EQ(c.windowed, engine.flags[Windowed]);
    }
    // ForcingFullScreen is set only while the switch is underway, so it is clear again once the
    // callback returns.
    EXPECT_FALSE(app->flags() & wf::Application::ForcingFullScreen);
}

// An 800 x 600 window on an 800 x 600 desktop is forced, since a window the size of the desktop
// does not fit; a desktop of 0 x 0 is unknown and never forces.
const FitCase fitCases[] = {
    {"WindowFitsALargeDesktop", true, {1920, 1080}, false},
    {"WindowAsLargeAsTheDesktopIsForced", true, {800, 600}, true},
    {"FullScreenIsLeftAlone", false, {800, 600}, false},
    {"UnknownDesktopNeverForces", true, {0, 0}, false},
};

// Uses each case's own name, so a failure names the desktop case.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowFitTest, ::testing::ValuesIn(fitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.name);
                         });

// Starting full screen, focus gained forces nothing; asking to go windowed on an 800 x 600 desktop
// is refused with one warning box.
TEST_F(ApplicationTest, WindowedSwitchIsRefusedWhileTheWindowCannotFit) {
    shellScript().primaryScreen = {800, 600};
    shellScript().registryDesktop = {800, 600};
    makeInitialized();
    engine.callbacks[FocusGainedCallback](); // full screen: nothing to force
    ASSERT_TRUE(shellScript().warnings.empty());
    EXPECT_FALSE(engine.callbacks[ModeSwitchCallback]());
    ASSERT_EQ(1u, shellScript().warnings.size());
    EXPECT_EQ("Warning!", shellScript().warnings[0].first);
    EXPECT_EQ("The game cannot be switched to windowed mode\nbecause your screen resolution is "
              "not supported.",
              shellScript().warnings[0].second);

    // The desktop is only read again at focus gained, so the switch is allowed only after that
    // callback runs with the larger desktop, and no new box appears.
    shellScript().registryDesktop = {1920, 1080};
    engine.callbacks[FocusGainedCallback]();
    EXPECT_TRUE(engine.callbacks[ModeSwitchCallback]());
    EXPECT_EQ(1u, shellScript().warnings.size());
}

// Settings that ask for a window the desktop cannot hold: an ordinary program
// opens it, warns and switches; a full-screen-only one never opens it.
TEST_F(ApplicationTest, WindowedSettingIsOverruledWithoutABoxOnlyForFullScreenOnly) {
    // Each case asks for a windowed start through the saved setting while the primary screen is
    // only 800 x 600.
    struct Case {
        const char* name;
        bool fullScreenOnly;
        bool startedWindowed;
        size_t boxes;
    };
    const Case cases[] = {
        {"OrdinaryProgram", false, true, 1},
        {"FullScreenOnly", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shellScript() = {};
        shellScript().primaryScreen = {800, 600};
        // A saved 1 asks for a windowed start; both cases must end full screen with 0 written
        // back.
        engine.settingInts["SYSTEM/Windowed"] = 1;
        app = new wf::Application();
        app->setFullScreenOnly(c.fullScreenOnly);
        ASSERT_TRUE(app->initialize());
        // The ordinary program opens the window first and shows one box; full-screen-only never
        // opens it and shows none.
        EXPECT_EQ(c.startedWindowed, shellScript().startedWindowed);
        EXPECT_EQ(c.boxes, shellScript().warnings.size());
        EXPECT_FALSE(engine.flags[Windowed]);
        EXPECT_EQ(0, engine.settingInts["SYSTEM/Windowed"]);
        destroy();
    }
}

// Full-screen-only refuses a windowed switch even when the window would fit the 1920 x 1080
// desktop, and shows no box.
TEST_F(ApplicationTest, FullScreenOnlyRefusesEveryWindowedSwitchSilently) {
    shellScript().registryDesktop = {1920, 1080}; // an 800 x 600 window would fit
    app = new wf::Application();
    app->setFullScreenOnly(true);
    ASSERT_TRUE(app->initialize());
    engine.callbacks[FocusGainedCallback]();
    EXPECT_FALSE(engine.callbacks[ModeSwitchCallback]());
    EXPECT_TRUE(shellScript().warnings.empty());
    // Once already windowed, the same callback answers true, letting the switch back to full
    // screen go on.
    engine.flags[Windowed] = true; // windowed after all: going back is allowed
    EXPECT_TRUE(engine.callbacks[ModeSwitchCallback]());
}

// The mode-switched callback writes whatever Windowed holds at the time: 1 after the first call, 0
// after the second.
TEST_F(ApplicationTest, ModeSwitchesAreWrittenToTheSettings) {
    makeInitialized();
    engine.takeCalls();
    engine.flags[Windowed] = true;
    engine.callbacks[ModeSwitchedCallback]();
    engine.flags[Windowed] = false;
    engine.callbacks[ModeSwitchedCallback]();
    EXPECT_TRUE(called("Settings_WriteInt(SYSTEM, Windowed, 1)"));
    EXPECT_TRUE(called("Settings_WriteInt(SYSTEM, Windowed, 0)"));
}

// In full screen the call writes nothing; only once windowed does it clear Windowed and write 0.
TEST_F(ApplicationTest, SwitchToFullScreenActsOnlyWhenWindowed) {
    makeInitialized();
    engine.takeCalls();
    app->switchToFullScreen();
    EXPECT_FALSE(called("Settings_WriteInt(SYSTEM, Windowed, 0)"));
    engine.flags[Windowed] = true;
    app->switchToFullScreen();
    EXPECT_FALSE(engine.flags[Windowed]);
    EXPECT_TRUE(called("Settings_WriteInt(SYSTEM, Windowed, 0)"));
}

// Losing focus clears HasFocus and asks the shell for exactly one repaint.
TEST_F(ApplicationTest, FocusLostClearsTheFocusAndRepaints) {
    makeInitialized();
    engine.callbacks[FocusLostCallback]();
    EXPECT_FALSE(app->flags() & wf::Application::HasFocus);
    EXPECT_EQ(1, shellScript().invalidations);
}

// The callbacks are copied while the application exists; after it is destroyed they answer false
// and make no engine call at all.
TEST_F(ApplicationTest, CallbacksDoNothingWithoutAnApplication) {
    makeInitialized();
    const EngineCallback render = engine.callbacks[RenderCallback];
    const EngineCallback switching = engine.callbacks[ModeSwitchCallback];
    destroy();
    engine.takeCalls();
    EXPECT_FALSE(render());
    EXPECT_FALSE(switching());
    EXPECT_TRUE(engine.calls.empty());
}

} // namespace
