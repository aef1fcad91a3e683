#include "screensaver/MonitorCover.h"

#include <gtest/gtest.h>

#include <ostream>

namespace screensaver {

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
    const Case cases[] = {
        {"OneMonitor", {hd}, hd, {}},
        {"TwoSideBySide", {hd, {1920, 0, 3840, 1080}}, hd, {{1920, 0, 3840, 1080}}},
        {"PrimaryOnTheRight", {{-1280, 0, 0, 1024}, hd}, hd, {{-1280, 0, 0, 1024}}},
        {"ThreeOnePortrait",
         {{-1024, 0, 0, 768}, hd, {1920, -420, 3000, 1500}},
         hd,
         {{-1024, 0, 0, 768}, {1920, -420, 3000, 1500}}},
        {"MirrorInsideThePrimary", {hd, {0, 0, 1280, 720}}, hd, {}},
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
        EXPECT_EQ(c.cover, screensaver::monitorCover(c.monitors, c.primary));
    }
}

} // namespace
