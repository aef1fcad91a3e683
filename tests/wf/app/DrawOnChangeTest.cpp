// Drawing only on change, natively: the schedule's own rules, then
// wf::Application opted in over the looping recording engine, where a frame
// that draws is one that reaches Gfx_EndScene (the present).
#include "ph/Log.h"
#include "tests/support/LoopingEngine.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "wf/app/Application.h"
#include "wf/app/PresentSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::LoopingEngine;
using testsupport::shellScript;

// --- The schedule ------------------------------------------------------------

wf::DisplayChanges expecting(float seconds) {
    // Builds a change report that expects the display to change `seconds` from now.
    wf::DisplayChanges changes;
    changes.expectChangeIn(seconds);
    return changes;
}

// Each case draws at 10.0 first, then asks how long the engine may idle at 10.0 + now; nothing
// expected caps the wait at 100 ms.
TEST(PresentSchedule, FrameWaitRunsToTheSoonestOfChangeAndKeepAlive) {
    struct Case {
        const char* name;
        float now; // seconds after the last draw, at 10.0
        wf::DisplayChanges scene;
        int frameWait;
    };
    // 0.03 s gives 31 ms, a millisecond past the change; at 0.9375 s the one-second keep-alive
    // leaves 62.5 ms, rounded to 63 and sooner than the 500 ms change.
    const Case cases[] = {
        {"NothingExpectedIdlesAtMostTheLongestIdle", 0.0f, {}, 100},
        {"MovieFrameDueSoonWakesJustAfterIt", 0.0f, expecting(0.03f), 31},
        {"ChangeAtEveryFrameAsksForNoIdle", 0.0f, expecting(0.0f), 0},
        {"KeepAliveSoonerThanTheChange", 0.9375f, expecting(0.5f), 63},
        {"KeepAliveDueAsksForNoIdle", 1.5f, {}, 0},
        {"DistantChangeIdlesAtMostTheLongestIdle", 0.0f, expecting(0.5f), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wf::PresentSchedule schedule;
        // The first shouldDraw always draws, which makes 10.0 the time of the last draw for
        // frameWait.
        ASSERT_TRUE(schedule.shouldDraw(10.0f, {}));
        EXPECT_EQ(c.frameWait, schedule.frameWait(10.0f + c.now, c.scene));
    }
}

// While off, sceneStep answers false, nothing draws even when a change is due now, and frameWait
// is -1.
TEST(PresentSchedule, DisplayOffStepsAndDrawsNothingUntilItComesBack) {
    wf::PresentSchedule schedule;
    ASSERT_TRUE(schedule.shouldDraw(0.0f, {}));
    float step = -1.0f;
    schedule.setDisplayPower(wf::DisplayPower::Off);
    EXPECT_FALSE(schedule.sceneStep(0.04f, step));
    EXPECT_FALSE(schedule.shouldDraw(5.0f, expecting(0.0f))) << "not even the keep-alive";
    EXPECT_EQ(-1, schedule.frameWait(5.0f, expecting(0.01f)));

    schedule.setDisplayPower(wf::DisplayPower::On);
    // Coming back, a step of 300 s is answered with a step of 0, so the time spent off is not
    // played through the scene.
    ASSERT_TRUE(schedule.sceneStep(300.0f, step));
    EXPECT_EQ(0.0f, step) << "the scene goes on from where it stood";
    ASSERT_TRUE(schedule.sceneStep(0.04f, step));
    EXPECT_FLOAT_EQ(0.04f, step);
    // The first shouldDraw after the return draws although nothing changed.
    EXPECT_TRUE(schedule.shouldDraw(5.1f, {})) << "the picture comes back at once";
}

// Dimmed is a lit display: coming back to it from off is coming back.
TEST(PresentSchedule, DisplayComingBackDimmedDrawsAtOnce) {
    wf::PresentSchedule schedule;
    ASSERT_TRUE(schedule.shouldDraw(10.0f, {}));
    schedule.setDisplayPower(wf::DisplayPower::Off);
    EXPECT_FALSE(schedule.shouldDraw(10.2f, {}));

    schedule.setDisplayPower(wf::DisplayPower::Dimmed);
    float step = -1.0f;
    ASSERT_TRUE(schedule.sceneStep(300.0f, step));
    EXPECT_EQ(0.0f, step) << "the scene goes on from where it stood";
    // Well within the keep-alive: only the return itself draws.
    EXPECT_TRUE(schedule.shouldDraw(10.3f, {})) << "the picture did not come back at once";
}

// Dimmed counts as lit: steps pass through unchanged, the first shouldDraw draws, 0.1 without a
// change does not, and 0.2 with a marked change does.
TEST(PresentSchedule, DimmedDisplayKeepsPlaying) {
    wf::PresentSchedule schedule;
    schedule.setDisplayPower(wf::DisplayPower::Dimmed);
    float step = 0.0f;
    ASSERT_TRUE(schedule.sceneStep(0.04f, step));
    EXPECT_FLOAT_EQ(0.04f, step);
    EXPECT_TRUE(schedule.shouldDraw(0.0f, {}));
    EXPECT_FALSE(schedule.shouldDraw(0.1f, {}));
    wf::DisplayChanges changed;
    changed.markChanged();
    EXPECT_TRUE(schedule.shouldDraw(0.2f, changed));
}

// Console states 0, 1 and 2 read as off, on and dimmed, and any other state reads as on.
TEST(DisplayPower, ReportsReadAsOffOnOrDimmed) {
    using wf::DisplayPower;
    EXPECT_EQ(DisplayPower::Off, wf::displayPowerFromConsoleState(0));
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromConsoleState(1));
    EXPECT_EQ(DisplayPower::Dimmed, wf::displayPowerFromConsoleState(2));
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromConsoleState(7));
    // Monitor power 1 and 2 read as off; -1, 0 and every other value read as on.
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromMonitorPower(-1));
    EXPECT_EQ(DisplayPower::Off, wf::displayPowerFromMonitorPower(1));
    EXPECT_EQ(DisplayPower::Off, wf::displayPowerFromMonitorPower(2));
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromMonitorPower(0));
    // An argument nobody documents never stops the picture.
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromMonitorPower(3));
    EXPECT_EQ(DisplayPower::On, wf::displayPowerFromMonitorPower(-2));
}

// --- The application ---------------------------------------------------------

// A child that changes what it shows at the updates the test names, says
// when it will change next if told to, and remembers the steps it was
// updated with.
class ChangeProbe : public wf::Object {
public:
    // The update number is the count of steps so far minus one, so changeAt = {0} marks the very
    // first update.
    bool update(float dt) override {
        steps.push_back(dt);
        if (changeAt.count(int(steps.size()) - 1) != 0) {
            setNeedsDisplay();
        }
        // A negative nextChangeIn means no expected change is reported.
        if (nextChangeIn >= 0.0f) {
            expectDisplayChangeIn(nextChangeIn);
        }
        // Answers true on every update.
        return true;
    }
    std::set<int> changeAt; // update numbers, from 0
    float nextChangeIn = -1.0f;
    std::vector<float> steps;
};

// The application opts in with setDrawsOnlyOnChange before initialize, and every test starts with
// a ChangeProbe as its only added child.
class DrawOnChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        shellScript() = {};
        testsupport::RecordingEngine::makeCurrent(&engine);
        engine.texts[AppDirectory] = folder.path();
        ph::logFileName = "test.log";
        app = new wf::Application();
        app->setDrawsOnlyOnChange(true);
        ASSERT_TRUE(app->initialize());
        probe = new ChangeProbe();
        app->addChild(probe);
        // Drops the test's reference from `new`; the pointer stays usable because the application
        // holds another.
        probe->release(); // the application holds it
    }
    void TearDown() override {
        app->release();
        testsupport::RecordingEngine::makeCurrent(nullptr);
    }

    // Runs `count` frames of `step` seconds each; `before` runs ahead of a
    // frame. Answers, for every frame, whether it presented; `waits` gets the
    // FrameWait each frame left.
    std::vector<bool> runFrames(int count, float step,
                                const std::function<void(int)>& before = nullptr) {
        // beforeFrame runs ahead of each frame, so the result for frame n is taken at the start of
        // frame n + 1, and the last frame's after run returns.
        std::vector<bool> drawn;
        waits.clear();
        size_t presents = 0;
        engine.frameLimit = count;
        engine.beforeFrame = [&](int frame) {
            if (frame > 0) {
                // A frame presented when Gfx_EndScene was recorded more often than at its start.
                drawn.push_back(presentCount() > presents);
                waits.push_back(engine.numbers[FrameWait]);
            }
            presents = presentCount();
            // Moves the engine clock and frame time by one step before the frame reads them.
            engine.time += step;
            engine.frameTime = step;
            engine.numbers[FrameWait] = 0; // as the engine does when a frame begins
            if (before) {
                before(frame);
            }
        };
        app->run();
        drawn.push_back(presentCount() > presents);
        waits.push_back(engine.numbers[FrameWait]);
        return drawn;
    }

    // Counts the presents recorded since the calls were last cleared.
    size_t presentCount() const {
        return size_t(std::count(engine.calls.begin(), engine.calls.end(), "Gfx_EndScene()"));
    }

    // Expected drawn flags: true only at the given frame indexes, false at every other frame.
    static std::vector<bool> drawnAt(int frames, std::set<int> at) {
        std::vector<bool> expected(size_t(frames), false);
        for (int frame : at) {
            expected[size_t(frame)] = true;
        }
        return expected;
    }

    LoopingEngine engine;
    testsupport::TempDir folder;
    wf::Application* app = nullptr;
    ChangeProbe* probe = nullptr;
    std::vector<int> waits;
};

// 20 frames of 0.02 s take 0.4 s, short of the one-second keep-alive, so only the first frame
// draws.
TEST_F(DrawOnChangeTest, FramesWithoutChangeDrawNothing) {
    EXPECT_EQ(drawnAt(20, {0}), runFrames(20, 0.02f));
    EXPECT_EQ(20u, probe->steps.size()) << "the scene is still stepped every frame";
}

// Changes at consecutive updates 5 and 6 draw both frames; no frame draws twice or late.
TEST_F(DrawOnChangeTest, ASceneChangeIsDrawnExactlyOnce) {
    probe->changeAt = {5, 6, 12};
    EXPECT_EQ(drawnAt(20, {0, 5, 6, 12}), runFrames(20, 0.02f));
}

// Each outside event is raised ahead of frame 3 and must draw that frame and no other.
TEST_F(DrawOnChangeTest, OutsideChangesAreDrawnAtTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(LoopingEngine&, wf::Application&)> change;
    };
    const Case cases[] = {
        {"DeviceRestored",
         [](LoopingEngine& e, wf::Application&) {
             // The device-restored callback must answer true, or the restore would stop.
             EXPECT_TRUE(e.callbacks[DeviceRestoredCallback]()) << "the restore must go on";
         }},
        {"WindowExposed", [](LoopingEngine&, wf::Application& a) { a.windowExposed(); }},
        {"FocusGained",
         [](LoopingEngine& e, wf::Application&) { e.callbacks[FocusGainedCallback](); }},
        {"FocusLost", [](LoopingEngine& e, wf::Application&) { e.callbacks[FocusLostCallback](); }},
        {"ChildAdded",
         [](LoopingEngine&, wf::Application& a) {
             wf::Object* child = new wf::Object();
             a.addChild(child);
             child->release();
         }},
    };
    // Uses up the first frame's draw, so frame 0 of each case draws only on a change; the 31
    // frames of 0.02 s run 0.62 s, short of the keep-alive.
    runFrames(1, 0.02f); // the first frame always draws
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.calls.clear();
        const std::vector<bool> drawn = runFrames(6, 0.02f, [&](int frame) {
            if (frame == 3) {
                c.change(engine, *app);
            }
        });
        EXPECT_EQ(drawnAt(6, {3}), drawn);
    }
}

// 0.125 s steps reach one second every 8 frames, so frames 0, 8 and 16 draw.
TEST_F(DrawOnChangeTest, KeepAliveDrawsOnceASecond) {
    EXPECT_EQ(drawnAt(20, {0, 8, 16}), runFrames(20, 0.125f));
}

// With nothing due the wait is 100 ms; with the probe expecting a change in 0.03 s it becomes 31
// ms.
TEST_F(DrawOnChangeTest, EachFrameTellsTheEngineHowLongItMayIdle) {
    runFrames(2, 0.02f);
    EXPECT_EQ((std::vector<int>{100, 100}), waits) << "nothing due within the longest idle";
    probe->nextChangeIn = 0.03f; // a movie's next frame
    runFrames(2, 0.02f);
    EXPECT_EQ((std::vector<int>{31, 31}), waits);
}

// Frames 0 and 1 both draw; each present must be preceded by the call asking for the 31 ms wait.
TEST_F(DrawOnChangeTest, ADrawnFrameTellsItsIdleTimeBeforeItPresents) {
    // The engine finishes a frame by reading it back unless the frame asked
    // for idle time by the present.
    probe->changeAt = {1};
    probe->nextChangeIn = 0.03f;
    engine.calls.clear();
    ASSERT_EQ(drawnAt(2, {0, 1}), runFrames(2, 0.02f));
    bool asked = false;
    int presents = 0;
    for (const std::string& call : engine.calls) {
        if (call == "System_SetNumber(54, 31)") {
            asked = true;
        } else if (call == "Gfx_EndScene()") {
            EXPECT_TRUE(asked) << "present " << presents << " came before the idle time";
            // Clears the flag at each present, so each present must be preceded by a call of its
            // own.
            asked = false;
            ++presents;
        }
    }
    EXPECT_EQ(2, presents);
}

// Off before frame 2 and on before frame 8: frames 2 to 7 neither update nor draw, and frame 8
// draws because the display came back.
TEST_F(DrawOnChangeTest, DisplayOffStopsSteppingAndDrawingUntilItComesBack) {
    const std::vector<bool> drawn = runFrames(12, 0.02f, [&](int frame) {
        if (frame == 2) {
            app->displayPowerChanged(wf::DisplayPower::Off);
        }
        if (frame == 8) {
            app->displayPowerChanged(wf::DisplayPower::On);
        }
    });
    EXPECT_EQ(drawnAt(12, {0, 8}), drawn);
    // waits[7] is the last frame while off; waits[8] is the frame after the return, with nothing
    // due.
    EXPECT_EQ(-1, waits[7]) << "idle until a message while off";
    EXPECT_EQ(100, waits[8]);
    // Updates at frames 0 and 1, none for frames 2 to 7, frame 8 with a step of 0, then frames 9
    // to 11: six steps in all.
    const std::vector<float> steps = {0.02f, 0.02f, 0.0f, 0.02f, 0.02f, 0.02f};
    EXPECT_EQ(steps, probe->steps) << "updates 2 to 7 skipped, then on from where it stood";
}

// Without setDrawsOnlyOnChange all 10 frames present and no frame wait is ever written.
TEST(DrawEveryFrame, ApplicationThatDoesNotOptInDrawsEveryFrame) {
    shellScript() = {};
    LoopingEngine engine;
    testsupport::RecordingEngine::makeCurrent(&engine);
    testsupport::TempDir folder;
    engine.texts[AppDirectory] = folder.path();
    ph::logFileName = "test.log";
    wf::Application* app = new wf::Application();
    ASSERT_TRUE(app->initialize());
    engine.frameLimit = 10;
    app->run();
    EXPECT_EQ(10, std::count(engine.calls.begin(), engine.calls.end(), "Gfx_EndScene()"));
    EXPECT_EQ(0u, engine.numbers.count(FrameWait)) << "the engine was asked to idle";
    app->release();
    testsupport::RecordingEngine::makeCurrent(nullptr);
}

// A report that arrives while the engine idles must set FrameWait to 0, so the idle ends.
TEST_F(DrawOnChangeTest, ChangesReportedBetweenFramesEndTheEnginesIdle) {
    // Windows sends these reports while the engine idles for the FrameWait
    // the last frame asked; the loop sees no message of its own then.
    struct Case {
        const char* name;
        bool displayOffBefore;
        std::function<void(LoopingEngine&, wf::Application&)> report;
    };
    const Case cases[] = {
        {"DisplayBackOn", true,
         [](LoopingEngine&, wf::Application& a) { a.displayPowerChanged(wf::DisplayPower::On); }},
        {"DisplayBackDimmed", true,
         [](LoopingEngine&, wf::Application& a) {
             a.displayPowerChanged(wf::DisplayPower::Dimmed);
         }},
        {"WindowExposed", false, [](LoopingEngine&, wf::Application& a) { a.windowExposed(); }},
        {"DeviceRestored", false,
         [](LoopingEngine& e, wf::Application&) { e.callbacks[DeviceRestoredCallback](); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the display into the state each case starts from, so the next frame leaves -1 when
        // off and 100 when on.
        app->displayPowerChanged(c.displayOffBefore ? wf::DisplayPower::Off : wf::DisplayPower::On);
        runFrames(1, 0.02f);
        ASSERT_EQ(c.displayOffBefore ? -1 : 100, waits.back());
        c.report(engine, *app);
        // The report alone, with no frame between, has already set the wait to 0.
        EXPECT_EQ(0, engine.numbers[FrameWait]);
    }
}

} // namespace
