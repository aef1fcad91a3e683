// The shell's portable decisions: the mode check's arithmetic, whether a
// window fits the desktop, the mouse-move de-duplication and the keyboard
// hook's Win+Tab table.
#include "wf/app/KeyboardHookRules.h"
#include "wf/app/ModeCheck.h"
#include "wf/app/MouseMoveFilter.h"

#include <gtest/gtest.h>

namespace {

using wf::Scale;
using wf::ScreenSize;

// 1024 / 800 and 768 / 600 both give 1.28; the requested size becomes the obtained one and the
// call answers true.
TEST(ModeCheck, ObtainedModeScalesDrawingAndReplacesRequestedSize) {
    ScreenSize requested{800, 600};
    Scale scale{1.0f, 1.0f};
    EXPECT_TRUE(wf::applyObtainedMode(requested, {1024, 768}, scale));
    EXPECT_FLOAT_EQ(1.28f, scale.x);
    EXPECT_FLOAT_EQ(1.28f, scale.y);
    EXPECT_EQ(1024, requested.width);
    EXPECT_EQ(768, requested.height);
}

// 2 * 1000 / 800 = 2.5 and 0.5 * 900 / 600 = 0.75: the ratio multiplies the scale already set.
TEST(ModeCheck, ScaleMultipliesWhatIsAlreadyInForce) {
    ScreenSize requested{800, 600};
    Scale scale{2.0f, 0.5f};
    EXPECT_TRUE(wf::applyObtainedMode(requested, {1000, 900}, scale));
    EXPECT_FLOAT_EQ(2.5f, scale.x);
    EXPECT_FLOAT_EQ(0.75f, scale.y);
}

// When obtained equals requested the call answers false and changes neither the scale nor the
// size.
TEST(ModeCheck, SameModeChangesNothing) {
    ScreenSize requested{800, 600};
    Scale scale{1.0f, 1.0f};
    EXPECT_FALSE(wf::applyObtainedMode(requested, {800, 600}, scale));
    EXPECT_FLOAT_EQ(1.0f, scale.x);
    EXPECT_EQ(800, requested.width);
}

// A requested width of 0 gives no ratio, so x stays 1; y is 480 / 600 = 0.8, and the width still
// becomes 640.
TEST(ModeCheck, ZeroRequestedSideLeavesItsScaleAlone) {
    ScreenSize requested{0, 600};
    Scale scale{1.0f, 1.0f};
    EXPECT_TRUE(wf::applyObtainedMode(requested, {640, 480}, scale));
    EXPECT_FLOAT_EQ(1.0f, scale.x);
    EXPECT_FLOAT_EQ(0.8f, scale.y);
    EXPECT_EQ(640, requested.width);
}

// An obtained side of 0 or less keeps that side's scale, yet the requested size still takes the
// obtained values as they are.
TEST(ModeCheck, SideThatIsNotPositiveKeepsItsScale) {
    struct Case {
        const char* name;
        ScreenSize obtained;
        Scale scale;
    };
    // 800 x 600 asked for; a factor of 0 would later divide the pointer by 0.
    const Case cases[] = {
        {"zero obtained width", {0, 768}, {1.0f, 1.28f}},
        {"zero obtained height", {1024, 0}, {1.28f, 1.0f}},
        {"zero obtained mode", {0, 0}, {1.0f, 1.0f}},
        {"negative obtained width", {-1024, 768}, {1.0f, 1.28f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSize requested{800, 600};
        Scale scale{1.0f, 1.0f};
        EXPECT_TRUE(wf::applyObtainedMode(requested, c.obtained, scale));
        EXPECT_FLOAT_EQ(c.scale.x, scale.x);
        EXPECT_FLOAT_EQ(c.scale.y, scale.y);
        EXPECT_EQ(c.obtained.width, requested.width);
        EXPECT_EQ(c.obtained.height, requested.height);
    }
}

// The desktop size is asked for only when both sides are positive; otherwise the 800 x 600
// fallback is asked for, even when it is larger than a known desktop.
TEST(ModeCheck, DesktopModeIsAskedForWhenKnown) {
    struct Case {
        const char* name;
        ScreenSize desktop;
        ScreenSize asked;
    };
    const Case cases[] = {
        {"wide desktop", {1920, 1080}, {1920, 1080}},
        {"desktop smaller than the fallback", {640, 480}, {640, 480}},
        {"unknown desktop", {0, 0}, {800, 600}},
        {"one side unknown", {1920, 0}, {800, 600}},
        {"width unknown", {0, 1080}, {800, 600}},
        {"negative side", {-1, 1080}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenSize asked = wf::desktopModeRequest(c.desktop, {800, 600});
        EXPECT_EQ(c.asked.width, asked.width);
        EXPECT_EQ(c.asked.height, asked.height);
    }
}

// Layout is the obtained size over the scale: 1024 / 1.28 = 800 and 768 / 1.28 = 600; with a scale
// of 1 the size passes through.
TEST(ModeCheck, LayoutSizeIsTheObtainedSizeOverTheScale) {
    ScreenSize requested{800, 600};
    Scale scale{1.0f, 1.0f};
    wf::applyObtainedMode(requested, {1024, 768}, scale);
    const ScreenSize layout = wf::layoutSizeOf(requested, scale);
    EXPECT_EQ(800, layout.width);
    EXPECT_EQ(600, layout.height);
    const ScreenSize unscaled = wf::layoutSizeOf({1023, 767}, {1.0f, 1.0f});
    EXPECT_EQ(1023, unscaled.width);
    EXPECT_EQ(767, unscaled.height);
}

// 1000 / 1.5 = 666.67 rounds up to 667 and 1000 / 3 = 333.33 rounds down to 333.
TEST(ModeCheck, LayoutSizeIsRoundedToTheNearestPixel) {
    const ScreenSize layout = wf::layoutSizeOf({1000, 1000}, {1.5f, 3.0f});
    EXPECT_EQ(667, layout.width);  // 666.67
    EXPECT_EQ(333, layout.height); // 333.33
}

// A window is too large when any known side is at least the desktop's; a desktop side of 0 is
// unknown and not checked, so 600 against 500 still refuses.
TEST(WindowFit, RequestedSizeAgainstDesktop) {
    struct Case {
        const char* name;
        ScreenSize requested, desktop;
        bool tooLarge;
    };
    const Case cases[] = {
        {"fits a larger desktop", {800, 600}, {1920, 1080}, false},
        {"same size does not fit", {800, 600}, {800, 600}, true},
        {"same width does not fit", {800, 500}, {800, 600}, true},
        {"wider than the desktop", {1024, 600}, {1000, 1000}, true},
        {"taller than the desktop", {800, 1000}, {1920, 1000}, true},
        {"unknown desktop never refuses", {800, 600}, {0, 0}, false},
        {"unknown width, height checked", {800, 600}, {0, 500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tooLarge, wf::windowTooLarge(c.requested, c.desktop));
    }
}

// Only a repeat of the last accepted position is dropped; returning to an earlier one counts as a
// move.
TEST(MouseMoveFilter, RepeatedPositionGivesOneMove) {
    wf::MouseMoveFilter filter;
    EXPECT_TRUE(filter.accept(10, 20));
    EXPECT_FALSE(filter.accept(10, 20));
    EXPECT_TRUE(filter.accept(11, 20));
    EXPECT_TRUE(filter.accept(10, 20)); // back to an earlier position is a move
}

// The filter starts as if the last position were (0, 0), so a first move there is dropped.
TEST(MouseMoveFilter, FirstMoveToOriginIsDropped) {
    wf::MouseMoveFilter filter;
    EXPECT_FALSE(filter.accept(0, 0));
    EXPECT_TRUE(filter.accept(0, 1));
}

// Every fact set so the hook takes the key: a Win+Tab press while the engine is active and full
// screen on major version 6.
wf::KeyboardHookFacts winTabInFullScreen() {
    wf::KeyboardHookFacts facts;
    facts.engineActive = true;
    facts.actionCode = true;
    facts.keyPress = true;
    facts.virtualKey = wf::virtualKeyTab;
    facts.windowsKeyHeld = true;
    facts.osMajorVersion = 6;
    facts.windowed = false;
    return facts;
}

// Major version 10 is taken as well, so any version of 6 or above qualifies.
TEST(KeyboardHookRules, WinTabInFullScreenOnWindows6IsTaken) {
    EXPECT_TRUE(wf::hookTakesWinTab(winTabInFullScreen()));
    wf::KeyboardHookFacts later = winTabInFullScreen();
    later.osMajorVersion = 10;
    EXPECT_TRUE(wf::hookTakesWinTab(later));
}

// Each case changes one fact of the taken baseline, and every such single change lets the key pass
// through.
TEST(KeyboardHookRules, EverythingElsePassesThrough) {
    struct Case {
        const char* name;
        void (*change)(wf::KeyboardHookFacts&);
    };
    const Case cases[] = {
        {"Windows 5.x", [](wf::KeyboardHookFacts& f) { f.osMajorVersion = 5; }},
        {"windowed", [](wf::KeyboardHookFacts& f) { f.windowed = true; }},
        {"engine inactive", [](wf::KeyboardHookFacts& f) { f.engineActive = false; }},
        {"not an action code", [](wf::KeyboardHookFacts& f) { f.actionCode = false; }},
        {"key release", [](wf::KeyboardHookFacts& f) { f.keyPress = false; }},
        {"Tab without a Windows key", [](wf::KeyboardHookFacts& f) { f.windowsKeyHeld = false; }},
        {"Win with another key", [](wf::KeyboardHookFacts& f) { f.virtualKey = 'D'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wf::KeyboardHookFacts facts = winTabInFullScreen();
        c.change(facts);
        EXPECT_FALSE(wf::hookTakesWinTab(facts));
    }
}

} // namespace
