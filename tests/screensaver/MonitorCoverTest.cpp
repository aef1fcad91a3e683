/*
 * Tests the rectangle logic behind the monitor covers. monitorCover turns the monitor list and the
 * primary into the rectangles that need a cover: the parts of other monitors that the primary
 * doesn't show, with empty and nested monitors folded away. updateCovers compares the covers
 * already open with the wanted ones. It returns the indices to close and the rectangles to open,
 * so unchanged covers stay put.
 */
#include "screensaver/MonitorCover.h"

#include <gtest/gtest.h>

#include <ostream>

namespace screensaver {

// Lets gtest print rectangles in failure messages; it sits in the rectangle's own namespace so
// that gtest finds it.
void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

} // namespace screensaver

namespace {

using screensaver::ScreenRect;

TEST(MonitorCover, CoversWhatThePrimaryDoesNotShow) {
    struct Case {
        const char* name;
        std::vector<ScreenRect> monitors;
        ScreenRect primary;
        std::vector<ScreenRect> cover;
    };
    const ScreenRect hd = {0, 0, 1920, 1080};
    // OverlapAcrossTheCorner, worked through: the second monitor sticks out above the primary from
    // y -100 to 0 and to its right from x 1024 to 1536, giving bands {512, -100, 1536, 0} and
    // {1024, 0, 1536, 668}. {1920, 0, 1920, 1080} has width zero and is dropped.
    const Case cases[] = {
        {"OneMonitor", {hd}, hd, {}},
        {"TwoSideBySide", {hd, {1920, 0, 3840, 1080}}, hd, {{1920, 0, 3840, 1080}}},
        {"PrimaryOnTheRight", {{-1280, 0, 0, 1024}, hd}, hd, {{-1280, 0, 0, 1024}}},
        {"ThreeOnePortrait",
         {{-1024, 0, 0, 768}, hd, {1920, -420, 3000, 1500}},
         hd,
         {{-1024, 0, 0, 768}, {1920, -420, 3000, 1500}}},
        {"MirrorInsideThePrimary", {hd, {0, 0, 1280, 720}}, hd, {}},
        // Whichever of two nested monitors is listed first, the outer one covers both.
        {"SmallerMirrorListedFirstGetsNoCoverOfItsOwn",
         {hd, {2000, 100, 3000, 800}, {1920, 0, 3840, 1080}},
         hd,
         {{1920, 0, 3840, 1080}}},
        // Only the bands that stick out, so that no cover hides the movie.
        {"LargerMirrorGetsItsEdges",
         {{0, 0, 1024, 768}, {0, 0, 1280, 1024}},
         {0, 0, 1024, 768},
         {{0, 768, 1280, 1024}, {1024, 0, 1280, 768}}},
        {"OverlapAcrossTheCorner",
         {{0, 0, 1024, 768}, {512, -100, 1536, 668}},
         {0, 0, 1024, 768},
         {{512, -100, 1536, 0}, {1024, 0, 1536, 668}}},
        {"TwoMirroredSecondariesGetOneWindow",
         {hd, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, {2000, 100, 3000, 800}},
         hd,
         {{1920, 0, 3840, 1080}}},
        {"EmptyMonitorIgnored", {hd, {1920, 0, 1920, 1080}}, hd, {}},
        {"NoMonitorsListed", {}, hd, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The results are compared as whole vectors, so the order of the covers matters as well as
        // their rectangles.
        EXPECT_EQ(c.cover, screensaver::monitorCover(c.monitors, c.primary));
    }
}

TEST(MonitorCover, CoversFollowTheMonitors) {
    struct Case {
        const char* name;
        std::vector<ScreenRect> open;
        std::vector<ScreenRect> wanted;
        std::vector<size_t> close;
        std::vector<ScreenRect> toOpen;
    };
    const ScreenRect left = {-1280, 0, 0, 1024};
    const ScreenRect right = {1920, 0, 3840, 1080};
    const ScreenRect above = {0, -768, 1024, 0};
    // close holds indices into open. A cover whose rectangle is no longer wanted is closed, and a
    // changed one is closed and opened anew. Equal rectangles pair up one to one, so a second copy
    // of right still gets a cover of its own.
    const Case cases[] = {
        {"NothingChanged", {left, right}, {left, right}, {}, {}},
        {"MonitorPluggedInIsCoveredAtOnce", {left}, {left, right}, {}, {right}},
        {"FirstMonitorPluggedIn", {}, {right}, {}, {right}},
        {"RemovedMonitorsCoverCloses", {left, right}, {right}, {0}, {}},
        {"LastOtherMonitorRemoved", {left, right}, {}, {0, 1}, {}},
        {"ResizedMonitorGetsANewCover",
         {right},
         {{1920, 0, 3200, 1024}},
         {0},
         {{1920, 0, 3200, 1024}}},
        // Windows moves the window of a monitor that went away onto one that
        // is left: the primary, under the movie.
        {"CoverMovedOntoThePrimaryCloses", {left, {0, 0, 1280, 1024}}, {left}, {1}, {}},
        {"OneReplacedByAnother", {left, right}, {above, right}, {0}, {above}},
        {"EqualRectanglesPairUpOneToOne", {right}, {right, right}, {}, {right}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const screensaver::CoverUpdate update = screensaver::updateCovers(c.open, c.wanted);
        EXPECT_EQ(c.close, update.close);
        EXPECT_EQ(c.toOpen, update.open);
    }
}

} // namespace
