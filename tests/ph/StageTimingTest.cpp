/*
 * Checks ph::StageTotals, which gets a nanosecond timestamp on each enter and leave and charges
 * each stage only its own time: when a stage is entered inside another, the outer one stops
 * counting until the inner one leaves. Calls and byte counts are kept per stage, and report()
 * prints one tab-separated line per stage.
 */
#include "ph/StageTiming.h"

#include <gtest/gtest.h>

namespace {

using ph::Stage;

// Traced: scene step runs 100–130 and 200–260 (30 + 60), decode runs 130–150 and 190–200 (20 +
// 10), pack runs 150–190, and the three leaves empty the stack, so idle() holds.
TEST(StageTotalsTest, NestedStageTakesItsTimeFromTheOuterOne) {
    ph::StageTotals totals;
    totals.enter(Stage::SceneStep, 100);
    totals.enter(Stage::Decode, 130);
    totals.enter(Stage::Pack, 150);
    totals.leave(190); // pack: 40
    totals.leave(200); // decode: 20 + 10
    totals.leave(260); // scene step: 30 + 60
    EXPECT_EQ(90, totals.nanoseconds(Stage::SceneStep));
    EXPECT_EQ(30, totals.nanoseconds(Stage::Decode));
    EXPECT_EQ(40, totals.nanoseconds(Stage::Pack));
    EXPECT_EQ(1u, totals.calls(Stage::Pack));
    EXPECT_TRUE(totals.idle());
}

// The 990 ns between the first leave and the second enter goes to no stage, so Draw gets 10 + 10 =
// 20 over two calls.
TEST(StageTotalsTest, TimeBetweenStagesIsNobodys) {
    ph::StageTotals totals;
    totals.enter(Stage::Draw, 0);
    totals.leave(10);
    totals.enter(Stage::Draw, 1000);
    totals.leave(1010);
    EXPECT_EQ(20, totals.nanoseconds(Stage::Draw));
    EXPECT_EQ(2u, totals.calls(Stage::Draw));
}

// A leave with nothing entered is dropped, so the later Present pair still measures 70 − 60 = 10.
TEST(StageTotalsTest, UnmatchedLeaveChangesNothing) {
    ph::StageTotals totals;
    totals.leave(50);
    totals.enter(Stage::Present, 60);
    totals.leave(70);
    EXPECT_EQ(10, totals.nanoseconds(Stage::Present));
    EXPECT_EQ(1u, totals.calls(Stage::Present));
}

TEST(StageTotalsTest, ReportHasOneTabSeparatedLinePerStage) {
    ph::StageTotals totals;
    totals.enter(Stage::Convert, 5);
    totals.leave(12);
    totals.addBytes(Stage::Convert, 64);
    const std::string report = totals.report();
    // Columns are name, nanoseconds (12 − 5 = 7), calls and bytes; a stage never entered still
    // gets a line of zeros.
    EXPECT_NE(std::string::npos, report.find("conversion into texture\t7\t1\t64\n")) << report;
    EXPECT_NE(std::string::npos, report.find("demux+decode\t0\t0\t0\n")) << report;
    size_t lines = 0;
    for (char c : report) {
        lines += c == '\n';
    }
    EXPECT_EQ(size_t(Stage::Count), lines);
}

} // namespace
