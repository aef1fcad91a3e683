// The screensaver's application natively, over the looping recording engine
// and the scripted shell: which input ends it, and how the movie is set up.
#include "screensaver/VideoPlayerApp.h"
#include "ph/Log.h"
#include "tests/support/LoopingEngine.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "wf/scene/Console.h"
#include "wf/scene/Element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::LoopingEngine;

// Fields start zeroed, so a key event carries no position and a move carries no key.
EngineEvent record(int type, int key = 0, float x = 0, float y = 0, int wheel = 0) {
    EngineEvent event = {};
    event.type = type;
    event.key = key;
    event.x = x;
    event.y = y;
    event.wheel = wheel;
    return event;
}

// events are delivered in frame 0; ends says whether the run stops early.
struct InputCase {
    const char* name;
    std::vector<EngineEvent> events;
    bool ends;
};

// Makes gtest print a case by its name rather than its bytes.
void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.name;
}

class VideoPlayerAppTest : public ::testing::TestWithParam<InputCase> {
protected:
    // The engine is made current and the app directory pointed at the temporary folder before the
    // app is constructed and initialized.
    void SetUp() override {
        testsupport::shellScript() = {};
        testsupport::RecordingEngine::makeCurrent(&engine);
        engine.texts[AppDirectory] = folder.path();
        ph::logFileName = "test.log";
        // Keeps the first-move state from carrying over between tests. Without it, FirstMove would
        // depend on which tests ran before it.
        screensaver::VideoPlayerApp::resetFirstMove();
        app = new screensaver::VideoPlayerApp();
        ASSERT_TRUE(app->initialize());
    }
    void TearDown() override {
        // The app is released before the engine stops being current.
        app->release();
        testsupport::RecordingEngine::makeCurrent(nullptr);
    }

    LoopingEngine engine;
    testsupport::TempDir folder;
    screensaver::VideoPlayerApp* app = nullptr;
};

// The events arrive in the first frame; a stop ends the loop at the second.
TEST_P(VideoPlayerAppTest, InputEndsTheScreensaver) {
    const InputCase& c = GetParam();
    // With no ending input all 10 frames run. A stop requested in frame 0 ends the run at frame 2.
    engine.frameLimit = 10;
    engine.beforeFrame = [&](int frame) {
        if (frame == 0) {
            engine.events.assign(c.events.begin(), c.events.end());
        }
    };
    app->run();
    EXPECT_EQ(c.ends ? 2 : 10, engine.framesRun);
    // Checked in every case, including the backquote key, which must end the run rather than open
    // the console.
    EXPECT_FALSE(wf::mainConsole()->isVisible()) << "the console opened";
}

// A lone middle button and a single move do not end it. A second move of 2 pixels does.
const InputCase inputCases[] = {
    {"NoInput", {}, false},
    {"KeyDown", {record(EngineEventKeyDown, 'A')}, true},
    {"KeyUp", {record(EngineEventKeyUp, 'A')}, true},
    {"BackquoteKey", {record(EngineEventKeyDown, 0xC0)}, true},
    {"LeftButtonDown", {record(EngineEventButtonDown, 1, 5, 5)}, true},
    {"LeftButtonUp", {record(EngineEventButtonUp, 1, 5, 5)}, true},
    {"RightButtonDown", {record(EngineEventButtonDown, 2, 5, 5)}, true},
    {"RightButtonUp", {record(EngineEventButtonUp, 2, 5, 5)}, true},
    {"Wheel", {record(EngineEventWheel, 0, 5, 5, -1)}, true},
    {"MiddleButtonAlone",
     {record(EngineEventButtonDown, 4, 5, 5), record(EngineEventButtonUp, 4, 5, 5)},
     false},
    {"FirstMove", {record(EngineEventMouseMove, 0, 10, 10)}, false},
    {"SecondMove",
     {record(EngineEventMouseMove, 0, 10, 10), record(EngineEventMouseMove, 0, 12, 10)},
     true},
};

// Test names come from the case names, so those must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Inputs, VideoPlayerAppTest, ::testing::ValuesIn(inputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

using VideoPlayerAppSetUp = VideoPlayerAppTest;

// Each case releases the current app and builds another under a new scripted primary size. The
// requested size is read before initialize. TearDown releases the last one.
TEST_F(VideoPlayerAppSetUp, AsksForThePrimaryDisplaysSizeAndDrawsItUnscaled) {
    struct Case {
        const char* name;
        wf::ScreenSize primary;
        wf::ScreenSize asked;
    };
    const Case cases[] = {
        {"WideDisplay", {1920, 1080}, {1920, 1080}},
        {"PortraitDisplay", {1080, 1920}, {1080, 1920}},
        {"UnknownDisplayKeepsTheDefault", {0, 0}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->release();
        testsupport::shellScript() = {};
        testsupport::shellScript().primaryScreen = c.primary;
        app = new screensaver::VideoPlayerApp();
        EXPECT_EQ(c.asked.width, app->getRequestedSize().width);
        EXPECT_EQ(c.asked.height, app->getRequestedSize().height);
        ASSERT_TRUE(app->initialize()); // the shell obtains the mode asked for
        EXPECT_EQ(c.asked.width, engine.numbers[ScreenWidth]);
        EXPECT_EQ(c.asked.height, engine.numbers[ScreenHeight]);
        EXPECT_FALSE(app->isResolutionScaled());
        EXPECT_EQ(1.0f, app->getResolutionScale().x);
        EXPECT_EQ(1.0f, app->getResolutionScale().y);
    }
}

// A stored windowed setting of 1 is overridden: the app starts full screen and writes 0 back. The
// mode-switch callback refuses, and no warning is raised.
TEST_F(VideoPlayerAppSetUp, WindowedSettingStartsFullScreenWithoutABox) {
    app->release();
    testsupport::shellScript() = {};
    engine.settingInts["SYSTEM/Windowed"] = 1;
    app = new screensaver::VideoPlayerApp();
    ASSERT_TRUE(app->initialize());
    EXPECT_FALSE(testsupport::shellScript().startedWindowed);
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_EQ(0, engine.settingInts["SYSTEM/Windowed"]);
    EXPECT_FALSE(engine.callbacks[ModeSwitchCallback]()) << "Alt+Enter";
    EXPECT_TRUE(testsupport::shellScript().warnings.empty());
}

// The movie file is missing, so the scale stays 1.
TEST_F(VideoPlayerAppSetUp, MovieIsCentredIgnoresInputAndHidesThePointer) {
    app->setRequestedSize({1023, 768});
    // Drops earlier recorded calls, so the search below sees only calls made by playMovie.
    engine.takeCalls();
    app->playMovie("movies/missing.ogv");
    ASSERT_EQ(2u, app->entryCount()); // the console, then the movie
    wf::Element* movie = dynamic_cast<wf::Element*>(app->entryAt(1));
    ASSERT_NE(nullptr, movie);
    EXPECT_TRUE(movie->flags() & wf::Element::IgnoresInput);
    // Half of 1023 gives 511, not 511.5, so the centre is taken in whole pixels.
    EXPECT_FLOAT_EQ(511.0f, movie->position().x);
    EXPECT_FLOAT_EQ(384.0f, movie->position().y);
    EXPECT_FLOAT_EQ(1.0f, movie->scale().x) << "a movie that did not open is not scaled";
    EXPECT_EQ(0, app->cursorMode());
    EXPECT_TRUE(engine.flags[HideCursor]);
    EXPECT_NE(engine.calls.end(),
              std::find(engine.calls.begin(), engine.calls.end(), "Input_SetCursor(0x0)"));
    EXPECT_EQ(1, testsupport::shellScript().cursorReapplied);
}

// The key arrives in frame 3 and the stop takes effect at the next frame, giving 5 frames. No
// EndScene shows nothing was drawn while the display was off.
TEST_F(VideoPlayerAppSetUp, DrawsOnlyOnChangeAndAKeyStillEndsItWhileTheDisplayIsOff) {
    EXPECT_TRUE(app->drawsOnlyOnChange());
    app->displayPowerChanged(wf::DisplayPower::Off);
    engine.frameLimit = 10;
    engine.beforeFrame = [&](int frame) {
        if (frame == 3) {
            engine.events.push_back(record(EngineEventKeyDown, 'A'));
        }
    };
    app->run();
    EXPECT_EQ(5, engine.framesRun);
    EXPECT_EQ(0, std::count(engine.calls.begin(), engine.calls.end(), "Gfx_EndScene()"));
}

} // namespace
